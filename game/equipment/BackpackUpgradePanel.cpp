/*
 * Runs the panel that sells backpack capacity for treasury gold. The records live in GameState and
 * are read afresh by each method, so the panel keeps no copy that could go stale. A purchase
 * updates the treasury and the backpack together, redraws the panel and raises backpackLineUpdate,
 * to which BackpackLine listens; closing the panel raises backpackOpen, on which BackpackScreen
 * rebuilds.
 */
#include "game/equipment/BackpackUpgradePanel.h"

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/shell/PanelUi.h"
#include "game/shell/EventHub.h"
#include "game/state/GameState.h"
#include "game/state/LevelUp.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(BackpackUpgradePanel)

namespace {

using namespace panel_ui;

[[maybe_unused]] const bool actionsOfBackpackUpgradePanel = [] {
    using engine::ui::Actions;
    Actions::Register("BackpackUpgradePanel", "OpenBackpackUpgrade", &BackpackUpgradePanel::OpenBackpackUpgrade);
    Actions::Register("BackpackUpgradePanel", "CloseBackpackUpgrade", &BackpackUpgradePanel::CloseBackpackUpgrade);
    Actions::Register("BackpackUpgradePanel", "UpgradeBackpack", &BackpackUpgradePanel::UpgradeBackpack);
    return true;
}();

// The backpack has no highest level of its own: it grows up to the highest
// level of every upgrade.
std::string UpgradeProblem(const Backpack& b) {
    // An empty result means that level and prices are in order; other text is the reason that goes
    // into the log.
    return LevelUp::UpgradeProblem(b.backpackLevel, LevelUp::kMaxLevel, b.baseUpgradePrice, b.upgradePrice);
}

bool Upgradable(const Backpack& b, float gold) {
    // The level test is strict, so a backpack already at kMaxLevel is turned down however much
    // gold there is.
    return gold >= b.upgradePrice && b.backpackLevel < LevelUp::kMaxLevel && UpgradeProblem(b).empty();
}

}  // namespace

void BackpackUpgradePanel::OnStart() { Show(backpackPanelObject, false); }

void BackpackUpgradePanel::OpenBackpackUpgrade() {
    Show(backpackPanelObject, true);
    InfoShow();
}

void BackpackUpgradePanel::CloseBackpackUpgrade() {
    Show(backpackPanelObject, false);
    EventHub::BackpackOpen();
}

void BackpackUpgradePanel::InfoShow() {
    if (!GameState::backpack || !GameState::treasury) return;
    const Backpack& b = *GameState::backpack;
    const float gold = GameState::treasury->goldTotal;
    const float v = b.volume;
    // The yellow figure is a preview made with the same product as the purchase: volume 100 and a
    // factor of 1.5 show 150.
    SetLabel(capacityInfoText,
             NumberText::Format(v) + "<color=yellow>(" + FormatFixed(v * GameState::backpackUpgradeFactor, 1) + ")</color>");
    SetLabel(priceText, NumberText::Format(b.upgradePrice) + "/" + NumberText::Format(gold));
    SetAffordable(upgradeButton, Upgradable(b, gold));
}

void BackpackUpgradePanel::UpgradeBackpack() {
    if (!GameState::backpack || !GameState::treasury) return;
    Backpack& b = *GameState::backpack;
    Treasury& k = *GameState::treasury;
    if (const std::string problem = UpgradeProblem(b); !problem.empty()) {
        engine::Log::Warning("equipment", "the backpack: " + problem + ": the upgrade is refused");
        return;
    }
    // Too little gold or the highest level ends the call silently, before anything is changed.
    if (!Upgradable(b, k.goldTotal)) return;
    k.goldTotal -= b.upgradePrice;
    b.backpackLevel += 1;
    // The price is worked out from the base price and the level just raised, not from the price
    // paid, so the level must be increased first.
    b.upgradePrice = LevelUp::GoldCost(LevelUp::Whole(b.baseUpgradePrice), b.backpackLevel);
    const float capacity = b.volume * GameState::backpackUpgradeFactor;
    // Uses the old volume, so it must precede the next line. From 80 to 120, a free volume of 30
    // becomes 70 and the load stays 50.
    b.freeVolume += capacity - b.volume;
    b.volume = capacity;
    InfoShow();
    EventHub::BackpackLineUpdate();
}

void BackpackUpgradePanel::DeclareFields(engine::Fields& f) {
    f("backpackPanelObject", backpackPanelObject)("capacityInfoText", capacityInfoText)("priceText", priceText)(
        "upgradeButton", upgradeButton);
}

}  // namespace outpost
