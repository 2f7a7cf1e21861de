#pragma once
// Small helpers of the shop's components: texts, labels, the treasury stock
// and unit price of a resource.
#include <string>

#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "game/flow/Leng_select.h"
#include "game/flow/PanelUi.h"
#include "game/state/AllScore.h"

namespace outpost::shop_ui {

inline void SetLabel(engine::LabelBase* label, const std::string& text) {
    if (label) label->SetText(text);
}
inline void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The treasury stock of wood, stone or iron; null for any other value.
inline float* Stock(Resurse r) {
    if (!AllScore::_kazna) return nullptr;
    switch (r) {
        case Resurse::Tree: return &AllScore::_kazna->_treeTotal;
        case Resurse::Stone: return &AllScore::_kazna->_stonesTotal;
        case Resurse::Steel: return &AllScore::_kazna->_steelTotal;
        default: return nullptr;
    }
}

// Gold per unit of wood, stone or iron; 0 for any other value.
inline float UnitPrice(Resurse r) {
    switch (r) {
        case Resurse::Tree: return AllScore::_costTrees;
        case Resurse::Stone: return AllScore::_costStones;
        case Resurse::Steel: return AllScore::_costSteel;
        default: return 0.0f;
    }
}

inline void AddGold(float gold) {
    if (AllScore::_kazna) AllScore::_kazna->_goldTotal += gold;
}

using panel_ui::ClearChildren;

}  // namespace outpost::shop_ui
