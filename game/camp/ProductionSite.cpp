/*
 * Connects a building in the scene with its saved record, runs its production and opens the
 * matching panel when the player comes near. CheckActive finds the record by siteNumber and keeps
 * its index in listNumber; Record resolves that index again at each use, and the Product routine
 * changes the stored amount through it. Start and the check-building event both go through
 * CheckBuilding, while a purchase can hand over a new index through UpdateAfterSave.
 */
#include "game/camp/ProductionSite.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/camp/BuildingPanel.h"
#include "game/camp/BuyPanel.h"
#include "game/camp/CampUi.h"
#include "game/camp/SitePrice.h"
#include "game/camp/FinishedWorkNotice.h"
#include "game/camp/SiteNumber.h"
#include "game/shell/EventHub.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(ProductionSite)

void ProductionSite::DeclareFields(engine::Fields& f) {
    f("building", building)("amountProduced", amountProduced)("storageVolume", storageVolume)("level", level)(
        "maxLevel", maxLevel)("amountPerStep", amountPerStep)("secondsPerStep", secondsPerStep)(
        "startUpgradePrice", startUpgradePrice)("upgradePriceGold", upgradePriceGold)(
        "autoDeliveryPrice", autoDeliveryPrice)("isActive", isActive)("siteNumber", siteNumber)(
        "listNumber", listNumber)("previous", previous)("replacement", replacement);
}

std::string ProductionSite::CheckFields() const {
    if (!camp_ui::IsProductionKind(building)) return "_building must be Sawmill, StoneQuarry or SteelOre";
    // Written as a negated comparison so that NaN is refused too, which a plain <= 0 test would
    // let through.
    if (!(secondsPerStep > 0.0f)) return "secondsPerStep must be more than 0 seconds";
    if (maxLevel < level) return "maxLevel is below _level";
    return {};
}

void ProductionSite::OnEnable() { EventHub::checkSite.Subscribe(this, &ProductionSite::CheckBuilding); }
void ProductionSite::OnDisable() { EventHub::checkSite.Unsubscribe(this, &ProductionSite::CheckBuilding); }

void ProductionSite::OnStart() {
    // The number must be set before CheckBuilding below, since the record is looked up by it.
    if (const SiteNumber* id = GetComponent<SiteNumber>()) siteNumber = id->pointLength;
    upgradePriceGold = startUpgradePrice;
    // The not-built look is the starting point; CheckBuilding swaps it if a record is found.
    camp_ui::ShowBuilt(replacement, previous, false);
    Panel();
    // A scene reached without the check-building event (the way back from a
    // dungeon) would otherwise show its bought buildings unbuilt and idle.
    CheckBuilding();
}

BuildingPanel* ProductionSite::Panel() {
    if (!sitePanel) sitePanel = GetRuntime().FindObjectOfType<BuildingPanel>();
    return sitePanel.Get();
}

void ProductionSite::CheckBuilding() {
    if (!CheckActive()) return;
    isActive = true;
    Replace();
    CollectProduct();
}

bool ProductionSite::CheckActive() {
    // A negative index means that this site has no record in the loaded scene; isActive and
    // listNumber then stay as they were.
    const int index = camp_ui::FindSiteRecord(GameState::productionSites, GameState::sceneToLoad, siteNumber);
    if (index < 0) return false;
    isActive = true;
    listNumber = index;
    return true;
}

void ProductionSite::Replace() { camp_ui::ShowBuilt(replacement, previous, true); }

void ProductionSite::CollectProduct() {
    // Stopping the running cycle first keeps a single Product loop per site; two loops would add
    // the product twice. The time already waited in the current cycle is lost.
    StopAllRoutines();
    StartRoutine(Product());
}

void ProductionSite::UpdateAfterSave(int listIndex) {
    // The index must be in place before the restart, because the routine reads its record through
    // it.
    listNumber = listIndex;
    CollectProduct();
}

ProductionSiteRecord* ProductionSite::Record() const { return camp_ui::HomeRecord(GameState::sceneToLoad, listNumber); }

// One cycle per pass; the loop is the restart at the end of every cycle.
engine::Routine ProductionSite::Product() {
    for (;;) {
        co_await engine::RealSeconds(secondsPerStep);
        // The record is fetched after the wait, not kept across it, as the saved list may change
        // meanwhile. If it is missing, the loop just waits another cycle.
        ProductionSiteRecord* r = Record();
        if (!r) continue;
        // With capacity 10, step 4 and an empty storage, the cycles give 4, 8 and 10 (12 is cut),
        // and the fourth announces. productReady then blocks repeats until a cycle finds the
        // storage below capacity again.
        if (r->amountProduced < r->storageVolume) {
            productReady = false;
            r->amountProduced += r->amountPerStep;
            if (r->amountProduced > r->storageVolume) r->amountProduced = r->storageVolume;
        } else if (!productReady) {
            productReady = true;
            // The queue entry is added even when the scene has no notice panel to show the text.
            GameState::fullStorages.push_back(1);
            if (FinishedWorkNotice* notice = GetRuntime().FindObjectOfType<FinishedWorkNotice>()) {
                notice->OpenPanel(SiteText());
            }
        }
    }
}

int ProductionSite::SiteText() const {
    switch (building) {
        case Building::Sawmill: return 58;
        case Building::StoneQuarry: return 59;
        case Building::SteelOre: return 57;
        default: return 0;
    }
}

void ProductionSite::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    BuildingPanel* panel = Panel();
    // CheckActive runs only for a site not yet known as bought, and sets the listNumber that the
    // panel call below uses.
    if (isActive || CheckActive()) {
        if (panel) panel->ActivatePanel(listNumber);
        Replace();
    } else if (BuyPanel* buy = GetRuntime().FindObjectOfType<BuyPanel>()) {
        if (SitePrice* cost = GetComponent<SitePrice>()) buy->OpenBuyPanel(cost, this);
    }
}

void ProductionSite::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    BuildingPanel* panel = Panel();
    if (isActive && panel) panel->SiteInfoUpdate();
}

void ProductionSite::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // Both panels are closed because the site does not remember which one the entry opened.
    if (BuildingPanel* panel = Panel()) panel->CloseSitePanel();
    if (BuyPanel* buy = GetRuntime().FindObjectOfType<BuyPanel>()) buy->CloseBuyPanel();
}

}  // namespace outpost
