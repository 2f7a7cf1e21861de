/*
 * Drives the panel on which treasury gold buys a larger backpack. Opening it fills the labels
 * through InfoShow, and UpgradeBackPac changes the shared AllScore records, then calls InfoShow
 * again and announces the new volume. Both use Upgradable, so the button's state and the purchase
 * follow one rule.
 */
#include "game/equipment/BackPacUpgrade.h"

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/equipment/EquipmentUi.h"
#include "game/flow/ColorGame.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"
#include "game/state/LevelUp.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(BackPacUpgrade)

namespace {

using namespace equipment_ui;

// The initializer makes the registrations as a side effect; the constant itself is not used.
[[maybe_unused]] const bool actionsOfBackPacUpgrade = [] {
    using engine::ui::Actions;
    Actions::Register("BackPacUpgrade", "OpenBackPacUpgrade", &BackPacUpgrade::OpenBackPacUpgrade);
    Actions::Register("BackPacUpgrade", "CloseBackPacUpgrade", &BackPacUpgrade::CloseBackPacUpgrade);
    Actions::Register("BackPacUpgrade", "UpgradeBackPac", &BackPacUpgrade::UpgradeBackPac);
    return true;
}();

// The backpack has no highest level of its own: it grows up to the highest
// level of every upgrade.
std::string UpgradeProblem(const BackPac& b) {
    return LevelUp::UpgradeProblem(b._levelBacPac, LevelUp::kMaxLevel, b._gold_Start_cost_Upgrade, b._costUpgrade);
}

// Gold equal to the price is enough. At kMaxLevel - 1 the last upgrade can still be bought; after
// it the button turns grey.
bool Upgradable(const BackPac& b, float gold) {
    return gold >= b._costUpgrade && b._levelBacPac < LevelUp::kMaxLevel && UpgradeProblem(b).empty();
}

}  // namespace

void BackPacUpgrade::OnStart() { Show(_backPac_Panel, false); }

void BackPacUpgrade::OpenBackPacUpgrade() {
    Show(_backPac_Panel, true);
    InfoShow();
}

void BackPacUpgrade::CloseBackPacUpgrade() {
    Show(_backPac_Panel, false);
    EventMenu::BackPAcOpen();
}

void BackPacUpgrade::InfoShow() {
    if (!AllScore::_bacPac || !AllScore::_kazna) return;
    const BackPac& b = *AllScore::_bacPac;
    const float gold = AllScore::_kazna->_goldTotal;
    const float v = b._maxBackPacUpgrade;
    SetLabel(_capacity_info_Text,
             Str::StrCh(v) + "<color=yellow>(" + FormatFixed(v * AllScore::_backPAc_Upgrade, 1) + ")</color>");
    SetLabel(_cost_Text, Str::StrCh(b._costUpgrade) + "/" + Str::StrCh(gold));
    if (_upgrButton) {
        const bool affordable = Upgradable(b, gold);
        _upgrButton->SetColor(affordable ? ColorGame::_greenActiveCol : ColorGame::_notActiveCol);
        _upgrButton->SetInteractable(affordable);  // stays drawn, grey, and ignores presses
    }
}

void BackPacUpgrade::UpgradeBackPac() {
    if (!AllScore::_bacPac || !AllScore::_kazna) return;
    BackPac& b = *AllScore::_bacPac;
    Kazna& k = *AllScore::_kazna;
    // Tested ahead of Upgradable, which would also turn such a record down but without a line in
    // the log.
    if (const std::string problem = UpgradeProblem(b); !problem.empty()) {
        engine::Log::Warning("equipment", "the backpack: " + problem + ": the upgrade is refused");
        return;
    }
    if (!Upgradable(b, k._goldTotal)) return;
    // The gold must be taken before _costUpgrade is replaced, or the next level's price would be
    // charged.
    k._goldTotal -= b._costUpgrade;
    b._levelBacPac += 1;
    b._costUpgrade = LevelUp::GoldCost(LevelUp::Whole(b._gold_Start_cost_Upgrade), b._levelBacPac);
    const float capacity = b._maxBackPacUpgrade * AllScore::_backPAc_Upgrade;
    // Needs the old capacity, so it comes before the assignment below. With capacity 100, 40 free
    // and a factor of 1.5, 50 is added: 90 of 150 are free and the load is still 60.
    b._maxBackAPcTemp += capacity - b._maxBackPacUpgrade;
    b._maxBackPacUpgrade = capacity;
    InfoShow();
    EventMenu::BackPacGamePanelUpdate();
}

void BackPacUpgrade::DeclareFields(engine::Fields& f) {
    f("_backPac_Panel", _backPac_Panel)("_capacity_info_Text", _capacity_info_Text)("_cost_Text", _cost_Text)(
        "_upgrButton", _upgrButton);
}

}  // namespace outpost
