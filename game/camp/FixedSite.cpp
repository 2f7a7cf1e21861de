/*
 * Decides which look a site shows and which window the player's visit opens. The saved records
 * settle whether it is bought: CheckActive finds one by scene and siteNumber, and its presence
 * alone marks the site active. That lookup runs on start, on the checkSite event and on entry
 * while the site is inactive. Entry then opens the built site or offers it through BuyPanel, and
 * exit closes the matching window.
 */
#include "game/camp/FixedSite.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/camp/BuyPanel.h"
#include "game/camp/CampUi.h"
#include "game/camp/SitePrice.h"
#include "game/camp/SiteNumber.h"
#include "game/shell/EventHub.h"
#include "game/shop/Shop.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(FixedSite)

void FixedSite::DeclareFields(engine::Fields& f) {
    f("building", building)("siteNumber", siteNumber)("isActive", isActive)("listNumber", listNumber)(
        "previous", previous)("replacement", replacement);
}

std::string FixedSite::CheckFields() const {
    if (building != Building::Shop && building != Building::Bridge) return "_building must be Shop or Bridge";
    return {};
}

void FixedSite::OnEnable() { EventHub::checkSite.Subscribe(this, &FixedSite::CheckBuilding); }
void FixedSite::OnDisable() {
    // Must name the same object and method as the subscription in OnEnable.
    EventHub::checkSite.Unsubscribe(this, &FixedSite::CheckBuilding);
}

void FixedSite::OnStart() {
    // Read before CheckBuilding, which searches the records by this number.
    if (const SiteNumber* id = GetComponent<SiteNumber>()) siteNumber = id->pointLength;
    // Starts from the not-built look; CheckBuilding swaps it if a record exists.
    camp_ui::ShowBuilt(replacement, previous, false);
    CheckBuilding();
}

void FixedSite::CheckBuilding() {
    if (!CheckActive()) return;
    isActive = true;
    Replace();
}

bool FixedSite::CheckActive() {
    const int index = camp_ui::FindSiteRecord(GameState::fixedSites, GameState::sceneToLoad, siteNumber);
    if (index < 0) return false;
    isActive = true;
    // Kept for OnTriggerExit, which reads the record by this index.
    listNumber = index;
    return true;
}

void FixedSite::Replace() { camp_ui::ShowBuilt(replacement, previous, true); }

void FixedSite::OpenObject() {
    Replace();
    if (building != Building::Shop) return;
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->OpenShop();
}

void FixedSite::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // The records are searched only while the flag is unset, so a purchase recorded since the last
    // check is still noticed.
    if (isActive || CheckActive()) {
        OpenObject();
    } else if (BuyPanel* buy = GetRuntime().FindObjectOfType<BuyPanel>()) {
        // A site without a SitePrice on its object is not offered at all.
        if (SitePrice* cost = GetComponent<SitePrice>()) buy->OpenBuyPanel(cost, this);
    }
}

void FixedSite::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    engine::Runtime& rt = GetRuntime();
    if (!isActive) {
        if (BuyPanel* buy = rt.FindObjectOfType<BuyPanel>()) buy->CloseBuyPanel();
        return;
    }
    Ref<List<FixedSiteRecord>> list;
    if (!GameState::fixedSites ||
        !GameState::fixedSites->TryGetValue(GameState::sceneToLoad, list) || !list) {
        return;
    }
    // The stored index is checked against the current list, which may be shorter than when the
    // index was taken.
    if (listNumber < 0 || listNumber >= static_cast<int>(list->size())) return;
    const auto& r = (*list)[static_cast<std::size_t>(listNumber)];
    // The kind comes from the saved record here, while OpenObject goes by the component's own
    // field.
    if (r && r->building == Building::Shop) {
        if (Shop* shop = rt.FindObjectOfType<Shop>()) shop->CloseShop();
    }
}

}  // namespace outpost
