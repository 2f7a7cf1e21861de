#pragma once
// A production site of the camp: a sawmill, stone quarry or ore mine.
//
// Not bought, it shows its not-built look (previous) and the player's entry
// offers it for sale (BuyPanel, with the SitePrice on the same object).
// Bought, it shows its built look (replacement) and its state lives in the saved
// record GameState::productionSites[scene][listNumber]: the first twelve
// fields below are only the start values the purchase copies into it. While
// its scene is loaded it adds the record's amountPerStep every secondsPerStep
// seconds of real time (so also while the game is paused), up to the
// capacity; the cycle after the one that filled the storage announces it once
// (ready queue and FinishedWorkNotice notice), until the product is taken.
//
// The site finds its record again on start, on the check-building event and
// on the player's entry; so a scene loaded by any route (the menu, a
// dungeon's exit) shows and runs its bought buildings.
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/state/Records.h"

namespace outpost {

class BuildingPanel;

class ProductionSite : public engine::ComponentOf<ProductionSite> {
public:
    Building building = Building::Sawmill;
    float amountProduced = 0.0f;
    float storageVolume = 0.0f;
    float level = 0.0f;
    float maxLevel = 0.0f;
    float amountPerStep = 0.0f;      // product added per production cycle
    float secondsPerStep = 0.0f;  // seconds of real time per cycle
    float startUpgradePrice = 0.0f;
    float upgradePriceGold = 0.0f;  // set to startUpgradePrice on start
    float autoDeliveryPrice = 0.0f;      // carried into the record; nothing reads it
    bool isActive = false;           // bought
    int siteNumber = 0;         // from the SiteNumber on the same object, on start

    int listNumber = 0;  // index of the record in its scene's list
    engine::SceneObject* previous = nullptr;    // not-built look
    engine::SceneObject* replacement = nullptr;  // built look
    bool productReady = false;  // the full storage was announced; not saved

    // Handler of the check-building event: a found record makes the site
    // bought, built-looking and producing.
    void CheckBuilding();
    // Finds the record of this site in the loaded scene's list by its
    // identification number (the first match wins).
    bool CheckActive();
    void Replace();
    // (Re)starts the production cycle.
    void CollectProduct();
    void UpdateAfterSave(int listIndex);
    // Text id of this kind's "finished work" notice; 0 for other kinds.
    int SiteText() const;
    // The saved record this site addresses, or null.
    ProductionSiteRecord* Record() const;

    void DeclareFields(engine::Fields& f) override;
    void DeclareState(engine::Fields& f) override { f("productReady", productReady); }
    std::string CheckFields() const override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine Product();
    BuildingPanel* Panel();

    engine::Weak<BuildingPanel> sitePanel;
};

}  // namespace outpost
