/*
 * Fills one list line from a production record and carries out its delivery. The panel calls
 * AddInfo, which stores the scene and list index; later steps look the record up again through
 * these and hold no pointer to it. Both the gold button and the watched video end in Autoget,
 * which moves the product, takes a ready entry, rebuilds the list and destroys this line.
 */
#include "game/camp/AutoDeliveryLine.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/camp/AutoDeliveryPanel.h"
#include "game/camp/CampUi.h"
#include "game/shell/EventHub.h"
#include "game/state/GameState.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(AutoDeliveryLine)

namespace {

[[maybe_unused]] const bool actionsOfAutoDeliveryLine = [] {
    using engine::ui::Actions;
    Actions::Register("AutoDeliveryLine", "PayGoldForAutoDelivery", &AutoDeliveryLine::PayGoldForAutoDelivery);
    Actions::Register("AutoDeliveryLine", "WatchAdvertForAutoDelivery", &AutoDeliveryLine::WatchAdvertForAutoDelivery);
    return true;
}();

}  // namespace

void AutoDeliveryLine::DeclareFields(engine::Fields& f) {
    f("iconImage", iconImage)("productNameText", productNameText)("siteScene", siteScene)(
        "listNumber", listNumber)("collectPrice", collectPrice)("building", building)("amount", amount)(
        "goldButton", goldButton)("advertButton", advertButton)("woods", woods)(
        "stone", stone)("steel", steel)("factor", factor);
}

void AutoDeliveryLine::AddInfo(int scene, int ListNamber) {
    siteScene = scene;
    listNumber = ListNamber;
    const ProductionSiteRecord* r = camp_ui::HomeRecord(siteScene, listNumber);
    // Without a record the line keeps its earlier product, amount and price.
    if (!r) return;
    building = r->building;
    amount = r->amountProduced;
    const engine::Picture* picture = nullptr;
    int name = 0;
    float price = 0.0f;
    // Another kind of building leaves the price at 0, the name id at 0 and the icon unchanged.
    switch (building) {
        case Building::Sawmill: picture = woods, name = 29, price = GameState::woodPrice; break;
        case Building::StoneQuarry: picture = stone, name = 30, price = GameState::stonePrice; break;
        case Building::SteelOre: picture = steel, name = 31, price = GameState::steelPrice; break;
        default: break;
    }
    if (iconImage && picture) iconImage->SetSprite(picture);
    camp_ui::SetLabel(productNameText, camp_ui::MenuText(name) + " <color=white>/ " + camp_ui::MenuText(55) +
                                              " - " + FormatDefault(amount) + " </color> ");
    // For example, 50 units at a price of 3 with a factor of 2 cost 300 gold.
    collectPrice = amount * price * factor;
    if (goldButton && goldButton->Object().ChildCount() > 0) {
        if (auto* label = goldButton->Object().Child(0)->GetComponent<engine::LabelBase>()) {
            label->SetText(FormatDefault(collectPrice));
        }
    }
    const float gold = GameState::treasury ? GameState::treasury->goldTotal : 0.0f;
    // This reflects the gold held when the line was filled; PayGoldForAutoDelivery compares again
    // at the press.
    camp_ui::SetAffordable(goldButton, collectPrice <= gold);
}

bool AutoDeliveryLine::StillReady() const {
    const ProductionSiteRecord* r = camp_ui::HomeRecord(siteScene, listNumber);
    // More than the shown amount is accepted, since production may go on: for a line showing 100,
    // a storage of 120 passes and one of 80 does not.
    return r && r->building == building && r->amountProduced >= amount;
}

void AutoDeliveryLine::RebuildList() {
    if (AutoDeliveryPanel* list = GetRuntime().FindObjectOfType<AutoDeliveryPanel>()) list->OpenAutoDelivery();
}

void AutoDeliveryLine::PayGoldForAutoDelivery() {
    if (!GameState::treasury || collectPrice > GameState::treasury->goldTotal) return;
    // Checked before the gold is taken, so an outdated line costs nothing.
    if (!StillReady()) {
        RebuildList();
        return;
    }
    GameState::treasury->goldTotal -= collectPrice;
    Autoget();
}

void AutoDeliveryLine::WatchAdvertForAutoDelivery() { StartRoutine(CheckAdvertReady()); }

engine::Routine AutoDeliveryLine::CheckAdvertReady() {
    EventHub::RewardedVideoManager(AdvertReward::AutoDelivery);
    while (GameState::pausedForAdvert) co_await engine::RealSeconds(0.01);
    // This path does not ask StillReady, because the storage may change during the video; Autoget
    // limits the amount instead.
    if (GameState::videoAdvertWatched) Autoget();
}

void AutoDeliveryLine::Autoget() {
    ProductionSiteRecord* r = camp_ui::HomeRecord(siteScene, listNumber);
    // A line showing 100 delivers 60 if only 60 are left, and nothing if the record is gone.
    const float delivered = r ? std::min(amount, r->amountProduced) : 0.0f;
    if (float* treasury = camp_ui::ProductTreasury(building)) *treasury += delivered;
    if (r) r->amountProduced -= delivered;
    // The entry is taken before the rebuild because OpenAutoDelivery looks at fullStorages to
    // decide whether the list stays open.
    camp_ui::TakeReadyEntry();
    RebuildList();
    engine::SceneObject& self = Object();
    self.SetActive(false);
    GetRuntime().Destroy(&self);
}

}  // namespace outpost
