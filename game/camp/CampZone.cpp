/*
 * Reacts to the tagged player crossing the camp's trigger volume. Both crossings change the shared
 * GameState first and save last, so the save call follows the changes; entry also looks for full
 * storages in between.
 */
#include "game/camp/CampZone.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/camp/FinishedWorkNotice.h"
#include "game/shell/EventHub.h"
#include "game/state/GameState.h"
#include "game/state/SaveLoad.h"

namespace outpost {

OUTPOST_COMPONENT(CampZone)

void CampZone::OnStart() { Saver(); }

// The saver is searched for again only when the weak reference is empty. The type is qualified
// because plain SaveLoad means the method inside this class.
outpost::SaveLoad* CampZone::Saver() {
    if (!saveLoad) saveLoad = GetRuntime().FindObjectOfType<outpost::SaveLoad>();
    return saveLoad.Get();
}

void CampZone::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    GameState::inCampZone = true;
    GameState::backpackUpgradeOpen = false;
    GameState::totalRegen = GameState::totalRegen * kRegenFactor;
    CheckSiteUpgrade();
    SaveLoad();
}

void CampZone::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    EventHub::ItemBonusesChanged();
    GameState::inCampZone = false;
    SaveLoad();
}

void CampZone::CheckSiteUpgrade() {
    if (!GameState::productionSites) return;
    bool full = false;
    GameState::productionSites->ForEach([&full](int, const Ref<List<ProductionSiteRecord>>& list) {
        // The return leaves only this lambda, so the flag lets the calls for later scenes end at
        // once.
        if (full || !list) return;
        for (const auto& r : *list) {
            // Exactly full counts: 50 of 50 triggers the notice, 49 does not.
            if (r && r->amountProduced >= r->storageVolume) {
                full = true;
                return;
            }
        }
    });
    if (!full) return;
    if (FinishedWorkNotice* notice = GetRuntime().FindObjectOfType<FinishedWorkNotice>()) notice->OpenPanel(60);
}

void CampZone::SaveLoad() {
    if (outpost::SaveLoad* saver = Saver()) saver->SaveGame();
}

}  // namespace outpost
