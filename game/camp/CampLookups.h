#pragma once
// What the camp's components look up in the game state: the treasury field
// of a resource or of a production building's product, a bought site's
// saved record; and two steps several of them take (a site's look, the
// ready queue). The panel helpers they use are in game/shell/PanelUi.h.
#include <cstddef>

#include "engine/scene/scene_object.h"
#include "game/shell/PanelUi.h"
#include "game/state/GameState.h"

namespace outpost::camp_lookups {

// The treasury field of a resource; null for a value outside Resource or
// before the first new game.
inline float* TreasuryOf(Resource r) {
    if (!GameState::treasury) return nullptr;
    Treasury& k = *GameState::treasury;
    switch (r) {
        case Resource::Tree: return &k.woodTotal;
        case Resource::Stone: return &k.stoneTotal;
        case Resource::Steel: return &k.steelTotal;
        case Resource::Gold: return &k.goldTotal;
    }
    return nullptr;
}

// The treasury field that receives a production building's product; null
// for the kinds that produce nothing.
inline float* ProductTreasury(Building b) {
    switch (b) {
        case Building::Sawmill: return TreasuryOf(Resource::Tree);
        case Building::StoneQuarry: return TreasuryOf(Resource::Stone);
        case Building::SteelOre: return TreasuryOf(Resource::Steel);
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
        if (r && r->siteNumber == id) return static_cast<int>(i);
    }
    return -1;
}

// A site's look: the built one (`built`) or the not-built one.
inline void ShowBuilt(engine::SceneObject* builtLook, engine::SceneObject* notBuiltLook, bool built) {
    panel_ui::Show(builtLook, built);
    panel_ui::Show(notBuiltLook, !built);
}

// The record at `index` of scene `scene`'s production list, or null.
inline ProductionSiteRecord* HomeRecord(int scene, int index) {
    if (!GameState::productionSites) return nullptr;
    Ref<List<ProductionSiteRecord>> list;
    if (!GameState::productionSites->TryGetValue(scene, list) || !list) return nullptr;
    if (index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(index)].get();
}

// Takes one announced full storage off the ready queue, if there is one.
inline void TakeReadyEntry() {
    if (!GameState::fullStorages.empty()) GameState::fullStorages.pop_front();
}

}  // namespace outpost::camp_lookups
