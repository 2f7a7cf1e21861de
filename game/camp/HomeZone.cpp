/*
 * Reacts to the player crossing the border of the camp's home zone by switching shared flags in
 * AllScore and then saving the game. Entry also scales the regeneration total and searches the
 * saved buildings for a full storage to announce. Both trigger handlers save last, so the save
 * runs after the flags have their new values.
 */
#include "game/camp/HomeZone.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/camp/FinishWarkPanel.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"

namespace outpost {

OUTPOST_COMPONENT(HomeZone)

void HomeZone::OnStart() { Saver(); }

outpost::SaveLoad* HomeZone::Saver() {
    // The search is repeated while the cached reference is empty, so a SaveLoad that appears after
    // OnStart is still found.
    if (!_saveLoad) _saveLoad = GetRuntime().FindObjectOfType<outpost::SaveLoad>();
    return _saveLoad.Get();
}

void HomeZone::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    AllScore::_saveHomeZone = true;
    AllScore::_backPacUp = false;
    AllScore::_totalRegen = AllScore::_totalRegen * kRegenFactor;
    ChecBuildMining();
    SaveLoad();
}

void HomeZone::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    EventMenu::CharPlassItemUpdate();
    AllScore::_saveHomeZone = false;
    SaveLoad();
}

void HomeZone::ChecBuildMining() {
    if (!AllScore::_buildingHomeSave) return;
    bool full = false;
    AllScore::_buildingHomeSave->ForEach([&full](int, const Ref<List<BuildingHomesSave>>& list) {
        // A return leaves only this callback, not ForEach, so the flag turns the calls for the
        // remaining lists into no-ops.
        if (full || !list) return;
        for (const auto& r : *list) {
            if (r && r->_amountProduced >= r->_storegeVolume) {
                full = true;
                return;
            }
        }
    });
    if (!full) return;
    if (FinishWarkPanel* notice = GetRuntime().FindObjectOfType<FinishWarkPanel>()) notice->OpenPanel(60);
}

void HomeZone::SaveLoad() {
    if (outpost::SaveLoad* saver = Saver()) saver->SaveGame();
}

}  // namespace outpost
