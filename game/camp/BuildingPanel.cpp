/*
 * Presents the production record chosen by numberInList and carries out upgrading and collecting
 * on it. Opening the panel only sets the index and shows the objects; SiteInfoUpdate fills in the
 * texts, so it has to follow. The record and the treasury are the shared state: each action writes
 * to them and then refreshes, which also decides again whether the upgrade button looks
 * affordable.
 */
#include "game/camp/BuildingPanel.h"

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/camp/BuyPanel.h"
#include "game/camp/CampLookups.h"
#include "game/shell/PanelUi.h"
#include "game/state/GameState.h"
#include "game/state/LevelUp.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(BuildingPanel)

namespace {

// Registration happens while static objects are initialised. The action names are strings, so
// renaming a method does not rename the action that buttons refer to.
[[maybe_unused]] const bool actionsOfBuildingPanel = [] {
    using engine::ui::Actions;
    Actions::Register("BuildingPanel", "UpgradeProduction", &BuildingPanel::UpgradeProduction);
    Actions::Register("BuildingPanel", "CollectAll", &BuildingPanel::CollectAll);
    Actions::Register("BuildingPanel", "CloseSitePanel", &BuildingPanel::CloseSitePanel);
    return true;
}();

// One factor serves the preview and the real upgrade; separate values would make the panel promise
// a wrong amount.
constexpr float kUpgradeGrowth = 1.2f;

std::string Named(const ProductionSiteRecord& r) {
    const char* kind = "the building";
    switch (r.building) {
        case Building::Sawmill: kind = "the sawmill"; break;
        case Building::StoneQuarry: kind = "the stone quarry"; break;
        case Building::SteelOre: kind = "the ore mine"; break;
        default: break;
    }
    return std::string(kind) + " (number " + std::to_string(r.siteNumber) + " of scene " +
           std::to_string(GameState::sceneToLoad) + ")";
}

std::string UpgradeProblem(const ProductionSiteRecord& r) {
    return LevelUp::UpgradeProblem(r.level, r.maxLevel, r.startUpgradePrice, r.upgradePriceGold);
}

}  // namespace

void BuildingPanel::DeclareFields(engine::Fields& f) {
    f("sitePanelBackground", sitePanelBackground)("sitePanelObject", sitePanelObject)(
        "siteNameText", siteNameText)("siteIcon", siteIcon)(
        "siteProfitText", siteProfitText)("amountTakenText", amountTakenText)(
        "amountPerStepText", amountPerStepText)("capacityText", capacityText)("levelValueText", levelValueText)(
        "upgradePriceText", upgradePriceText)("sitePicture", sitePicture)("upgradeButton", upgradeButton);
}

// Both objects start hidden. The purchase panel is looked up once on the same object and may be
// absent, so closing checks it.
void BuildingPanel::OnStart() {
    panel_ui::Show(sitePanelBackground, false);
    panel_ui::Show(sitePanelObject, false);
    buyPanel = GetComponent<BuyPanel>();
}

// Resolves the index against the scene in GameState at the time of the call, so no pointer into
// the list is held between calls. The result can be null.
ProductionSiteRecord* BuildingPanel::Record() const { return camp_lookups::HomeRecord(GameState::sceneToLoad, numberInList); }

void BuildingPanel::ActivatePanel(int lineNumber) {
    numberInList = lineNumber;
    panel_ui::Show(sitePanelBackground, true);
    panel_ui::Show(sitePanelObject, true);
}

void BuildingPanel::SiteInfoUpdate() {
    const ProductionSiteRecord* r = Record();
    // Without a record or a treasury the labels keep their last contents.
    if (!r || !GameState::treasury) return;
    int name = 0, income = 0;
    std::size_t picture = 0;
    switch (r->building) {
        case Building::Sawmill: name = 29, income = 26, picture = 0; break;
        case Building::StoneQuarry: name = 30, income = 27, picture = 1; break;
        case Building::SteelOre: name = 31, income = 28, picture = 2; break;
        default: break;
    }
    if (name != 0) {
        panel_ui::SetLabel(siteNameText, panel_ui::MenuText(name));
        panel_ui::SetLabel(siteProfitText, panel_ui::MenuText(income));
        // The bounds check lets a short picture list leave the icon unchanged instead of reading
        // past its end.
        if (siteIcon && picture < sitePicture.size()) siteIcon->SetSprite(sitePicture[picture]);
    }
    panel_ui::SetLabel(amountTakenText, NumberText::FormatOrZero(r->amountProduced) + "/" + NumberText::FormatOrZero(r->storageVolume));
    panel_ui::SetLabel(amountPerStepText, FormatFixed(r->amountPerStep, 1) + " <color=yellow>(" +
                                              FormatFixed(r->amountPerStep * kUpgradeGrowth, 1) + ")</color>");
    panel_ui::SetLabel(capacityText, panel_ui::MenuText(34) + ": " + FormatFixed(r->storageVolume, 1));
    panel_ui::SetLabel(levelValueText, FormatDefault(r->level) + "/" + FormatDefault(r->maxLevel));
    panel_ui::SetLabel(upgradePriceText,
                       FormatFixed(r->upgradePriceGold, 1) + "/" + FormatFixed(GameState::treasury->goldTotal, 1));
    CheckButtons();
}

bool BuildingPanel::CheckUpgrade() const {
    const ProductionSiteRecord* r = Record();
    if (!r || !GameState::treasury) return false;
    // Three conditions must hold: enough gold, a level below the highest, and values that
    // UpgradeProblem accepts. At level 5 of 5 the answer is no, however much gold there is.
    return r->upgradePriceGold <= GameState::treasury->goldTotal && r->level < r->maxLevel &&
           UpgradeProblem(*r).empty();
}

void BuildingPanel::CheckButtons() { panel_ui::SetAffordable(upgradeButton, CheckUpgrade()); }

void BuildingPanel::UpgradeProduction() {
    // A record from a save is taken as it is: one out of range is kept and
    // never upgraded, so no price of it can wrap.
    if (const ProductionSiteRecord* r = Record(); r && GameState::treasury) {
        // Out-of-range values get a warning in the log, unlike the ordinary refusals further down,
        // which stay quiet.
        if (const std::string problem = UpgradeProblem(*r); !problem.empty()) {
            engine::Log::Warning("camp", Named(*r) + ": " + problem + ": the upgrade is refused");
            return;
        }
    }
    if (!CheckUpgrade()) return;
    // Dereferencing is valid here because CheckUpgrade has just returned false for a missing
    // record.
    ProductionSiteRecord& r = *Record();
    r.amountPerStep = r.amountPerStep * kUpgradeGrowth;
    // The charge uses the price the player was shown, so it must come before the new price is
    // stored.
    GameState::treasury->goldTotal -= r.upgradePriceGold;
    // Capacity grows by the same factor as the amount per cycle, so the number of cycles needed to
    // fill an empty storage stays about the same: 100 at 10 per cycle becomes 120 at 12.
    r.storageVolume = r.storageVolume * kUpgradeGrowth;
    r.level += 1.0f;
    // Computed from the start price and the level just raised, not by doubling the current price.
    // A start price of 100 at new level 3 gives 400.
    r.upgradePriceGold = LevelUp::GoldCost(LevelUp::Whole(r.startUpgradePrice), LevelUp::Whole(r.level));
    SiteInfoUpdate();
}

void BuildingPanel::CollectAll() {
    ProductionSiteRecord* r = Record();
    if (!r) return;
    if (float* treasury = camp_lookups::ProductTreasury(r->building)) *treasury += r->amountProduced;
    // Emptied only after the amount has been added to the treasury; the refresh at the end then
    // shows a stored amount of zero.
    r->amountProduced = 0.0f;
    camp_lookups::TakeReadyEntry();
    SiteInfoUpdate();
}

// Hides this panel and, where present, the purchase panel beside it, so one close action covers
// both.
void BuildingPanel::CloseSitePanel() {
    panel_ui::Show(sitePanelBackground, false);
    panel_ui::Show(sitePanelObject, false);
    if (buyPanel) buyPanel->CloseBuyPanel();
}

}  // namespace outpost
