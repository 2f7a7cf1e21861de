#pragma once
// Small helpers the camp's components share: texts by id, label and button
// filling, and the treasury field each resource or product lands in.
#include <string>

#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/flow/ColorGame.h"
#include "game/flow/Leng_select.h"
#include "game/flow/PanelUi.h"
#include "game/state/AllScore.h"

namespace outpost::camp_ui {

inline std::string MenuText(int id) { return Leng_select::TextRetern(ChouseText::_menuText, id).value_or(""); }

// A label or object the designer left unset is skipped.
inline void SetLabel(engine::LabelBase* label, const std::string& text) {
    if (label) label->SetText(text);
}
inline void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Green and pressable when the action can be paid, grey and ignored when not.
inline void SetAffordable(engine::Selectable* button, bool affordable) {
    if (!button) return;
    button->SetColor(affordable ? ColorGame::_greenActiveCol : ColorGame::_notActiveCol);
    button->SetInteractable(affordable);
}

// The treasury field of a resource; null for a value outside Resurse or
// before the first new game.
inline float* TreasuryOf(Resurse r) {
    if (!AllScore::_kazna) return nullptr;
    Kazna& k = *AllScore::_kazna;
    switch (r) {
        case Resurse::Tree: return &k._treeTotal;
        case Resurse::Stone: return &k._stonesTotal;
        case Resurse::Steel: return &k._steelTotal;
        case Resurse::Goold: return &k._goldTotal;
    }
    return nullptr;
}

// The treasury field that receives a production building's product; null
// for the kinds that produce nothing.
inline float* ProductTreasury(Building b) {
    switch (b) {
        case Building::Sawmill: return TreasuryOf(Resurse::Tree);
        case Building::StoneQuarry: return TreasuryOf(Resurse::Stone);
        case Building::SteelOre: return TreasuryOf(Resurse::Steel);
        default: return nullptr;
    }
}

inline bool IsProductionKind(Building b) {
    return b == Building::Sawmill || b == Building::StoneQuarry || b == Building::SteelOre;
}

// The index of the first record of scene `scene` in `byScene` (a bought
// site's records by scene number) whose identification number is `id`; -1
// when there is none.
template <class Save>
int FindSiteRecord(const Ref<Dictionary<int, Ref<List<Save>>>>& byScene, int scene, int id) {
    if (!byScene) return -1;
    Ref<List<Save>> list;
    if (!byScene->TryGetValue(scene, list) || !list) return -1;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& r = (*list)[i];
        if (r && r->_identifNamber == id) return static_cast<int>(i);
    }
    return -1;
}

// A site's look: the built one (`built`) or the not-built one.
inline void ShowBuilt(engine::SceneObject* builtLook, engine::SceneObject* notBuiltLook, bool built) {
    Show(builtLook, built);
    Show(notBuiltLook, !built);
}

// The record at `index` of scene `scene`'s production list, or null.
inline BuildingHomesSave* HomeRecord(int scene, int index) {
    if (!AllScore::_buildingHomeSave) return nullptr;
    Ref<List<BuildingHomesSave>> list;
    if (!AllScore::_buildingHomeSave->TryGetValue(scene, list) || !list) return nullptr;
    if (index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(index)].get();
}

using panel_ui::ClearChildren;

// Takes one announced full storage off the ready queue, if there is one.
inline void TakeReadyEntry() {
    if (!AllScore::_redyAutoget.empty()) AllScore::_redyAutoget.pop_front();
}

}  // namespace outpost::camp_ui
