/*
 * Offers an unbought site for sale, lists its price against the treasury and turns a purchase into
 * a saved record. Each OpenBuyPanel overload remembers one kind of site and clears the other, then
 * Open fills the panel from the price component. Buy checks the price again, charges it, marks the
 * site as bought and appends its record to the loaded scene's list. A production site then gets
 * its building panel, and a shop opens its window.
 */
#include "game/camp/BuyPanel.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/camp/ProductionSite.h"
#include "game/camp/FixedSite.h"
#include "game/camp/BuildingPanel.h"
#include "game/camp/CampLookups.h"
#include "game/shell/PanelUi.h"
#include "game/camp/SitePrice.h"
#include "game/camp/CostLine.h"
#include "game/shop/Shop.h"
#include "game/state/GameState.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(BuyPanel)

namespace {

[[maybe_unused]] const bool actionsOfBuyPanel = [] {
    using engine::ui::Actions;
    Actions::Register("BuyPanel", "Buy", &BuyPanel::Buy);
    Actions::Register("BuyPanel", "CloseBuyPanel", &BuyPanel::CloseBuyPanel);
    return true;
}();

// The resource's numeric value is the index into the pictures; a value beyond the list gives null
// rather than a read out of bounds.
const engine::Picture* ResourcePicture(Resource r) {
    const auto i = static_cast<std::size_t>(r);
    return i < GameState::resourcePictures.size() ? GameState::resourcePictures[i] : nullptr;
}

}  // namespace

void BuyPanel::DeclareFields(engine::Fields& f) {
    f("buyPanelObject", buyPanelObject)("costLinePrefab", costLinePrefab)("costObject", costObject)(
        "buyNameText", buyNameText)("iconPicture", iconPicture)("buyButton", buyButton);
}

void BuyPanel::OnStart() { panel_ui::Show(buyPanelObject, false); }

void BuyPanel::OpenBuyPanel(SitePrice* sitePrice, ProductionSite* productionSite) {
    siteHome = productionSite;
    // Clearing the other kind matters because Buy handles whichever references are set; a leftover
    // one would be bought along with this site.
    fixedSiteRecord = nullptr;
    Open(sitePrice);
}

void BuyPanel::OpenBuyPanel(SitePrice* sitePrice, FixedSite* fixedSite) {
    siteHome = nullptr;
    fixedSiteRecord = fixedSite;
    Open(sitePrice);
}

void BuyPanel::Open(SitePrice* cost) {
    // Stored before the calls below, since ButtonColor and InfoOutput read the price from this
    // field and not from the argument.
    sitePriceComponent = cost;
    panel_ui::Show(buyPanelObject, true);
    panel_ui::SetLabel(buyNameText, cost ? panel_ui::MenuText(cost->siteName) : "");
    if (iconPicture) iconPicture->SetSprite(cost ? cost->iconSprite : nullptr);
    ButtonColor();
    InfoOutput();
}

void BuyPanel::CloseBuyPanel() { panel_ui::Show(buyPanelObject, false); }

void BuyPanel::InfoOutput() {
    // Old rows go first; otherwise each opening would add its rows below those of the previous
    // site.
    panel_ui::ClearChildren(costObject);
    const SitePrice* cost = sitePriceComponent.Get();
    if (!cost || !cost->resourceCosts || !costLinePrefab || !costObject) return;
    for (const auto& line : *cost->resourceCosts) {
        if (!line) continue;
        engine::SceneObject* o = GetRuntime().Instantiate(*costLinePrefab, costObject);
        const float* stock = camp_lookups::TreasuryOf(line->resource);
        if (CostLine* panel = o->GetComponent<CostLine>()) {
            // The row shows price, then stock, such as 50/120. A resource without a treasury entry
            // shows a stock of 0.
            panel->UpdateCostLines(ResourcePicture(line->resource),
                                       NumberText::FormatOrZero(line->price) + "/" + NumberText::FormatOrZero(stock ? *stock : 0.0f));
        }
    }
}

bool BuyPanel::CanAfford() const {
    const SitePrice* cost = sitePriceComponent.Get();
    // A missing or empty price list counts as not affordable, so a site without a price cannot be
    // bought for nothing.
    if (!cost || !cost->resourceCosts || cost->resourceCosts->empty()) return false;
    for (const auto& line : *cost->resourceCosts) {
        if (!line) continue;
        const float* stock = camp_lookups::TreasuryOf(line->resource);
        // Each line is compared with its own resource, and a single shortage refuses the whole
        // purchase. A price of 50 with 50 in stock passes.
        if (!stock || line->price > *stock) return false;
    }
    return true;
}

void BuyPanel::ButtonColor() { panel_ui::SetAffordable(buyButton, CanAfford()); }

// Does no checking of its own: it subtracts whatever the lines say, so CanAfford must have
// succeeded just before.
void BuyPanel::PayPrice() {
    const SitePrice* cost = sitePriceComponent.Get();
    if (!cost || !cost->resourceCosts) return;
    for (const auto& line : *cost->resourceCosts) {
        if (!line) continue;
        if (float* stock = camp_lookups::TreasuryOf(line->resource)) *stock -= line->price;
    }
}

void BuyPanel::Buy() {
    // Checked again at the moment of purchase, because the button's look was set when the panel
    // opened and the treasury may have changed since.
    if (!CanAfford()) return;
    ProductionSite* home = siteHome.Get();
    FixedSite* fixed = fixedSiteRecord.Get();
    if (!home && !fixed) return;  // the site on offer is gone: nothing to charge for
    PayPrice();
    const int scene = GameState::sceneToLoad;
    if (home) {
        // Set before the record is filled, so that the copy of isActive below carries the bought
        // mark.
        home->isActive = true;
        home->Replace();
        auto& homes = *GameState::productionSites;
        if (!homes.ContainsKey(scene)) homes.Add(scene, std::make_shared<List<ProductionSiteRecord>>());
        // A reference into the map, so a list created on the next line is stored in the map itself
        // and not in a local copy.
        Ref<List<ProductionSiteRecord>>& list = homes.At(scene);
        if (!list) list = std::make_shared<List<ProductionSiteRecord>>();
        auto r = std::make_shared<ProductionSiteRecord>();
        // From here on the record holds its own copy of the site's start values; upgrades in the
        // building panel change the record, not the component's fields.
        r->building = home->building;
        r->amountProduced = home->amountProduced;
        r->storageVolume = home->storageVolume;
        r->level = home->level;
        r->maxLevel = home->maxLevel;
        r->amountPerStep = home->amountPerStep;
        r->secondsPerStep = home->secondsPerStep;
        r->startUpgradePrice = home->startUpgradePrice;
        r->upgradePriceGold = home->upgradePriceGold;
        r->autoDeliveryPrice = home->autoDeliveryPrice;
        r->isActive = home->isActive;
        r->siteNumber = home->siteNumber;
        list->push_back(r);
        // The new record is the last one, so its index is the size less one: the third record gets
        // 2. The building panel needs this index to find the record.
        home->listNumber = static_cast<int>(list->size()) - 1;
        // The panel on the same object is preferred; the search through the scene is the fallback,
        // and the purchase still completes if neither finds one.
        BuildingPanel* panel = GetComponent<BuildingPanel>();
        if (!panel) panel = GetRuntime().FindObjectOfType<BuildingPanel>();
        if (panel) panel->ActivatePanel(home->listNumber);
        home->CollectProduct();
        // Comes after ActivatePanel, which sets the index this refresh reads.
        if (panel) panel->SiteInfoUpdate();
    }
    if (fixed) {
        fixed->isActive = true;
        fixed->Replace();
        auto& fixedLists = *GameState::fixedSites;
        if (!fixedLists.ContainsKey(scene)) fixedLists.Add(scene, std::make_shared<List<FixedSiteRecord>>());
        Ref<List<FixedSiteRecord>>& list = fixedLists.At(scene);
        if (!list) list = std::make_shared<List<FixedSiteRecord>>();
        auto r = std::make_shared<FixedSiteRecord>();
        // A fixed site has no production values, so kind, number and bought mark are enough to
        // restore it.
        r->building = fixed->building;
        r->siteNumber = fixed->siteNumber;
        r->isActive = fixed->isActive;
        list->push_back(r);
        fixed->listNumber = static_cast<int>(list->size()) - 1;
        SelectPanel();
    }
    CloseBuyPanel();
}

// Opens the shop straight after its purchase, as the player is already at the site and no new
// entry would trigger it. Other fixed sites need no window.
void BuyPanel::SelectPanel() {
    const FixedSite* fixed = fixedSiteRecord.Get();
    if (!fixed || fixed->building != Building::Shop) return;
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->OpenShop();
}

}  // namespace outpost
