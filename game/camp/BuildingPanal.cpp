/*
 * Shows one production record on the building panel and applies the player's upgrade and collect
 * actions to it. ActivetePanael stores the record's index, and the other methods look the record
 * up again through Record, so the index has to be set before a refresh. Both actions change the
 * record and the shared treasury directly, then call InfoBuildingUpdate, which rewrites the labels
 * and the state of the upgrade button.
 */
#include "game/camp/BuildingPanal.h"

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/camp/ByBuilding.h"
#include "game/camp/CampUi.h"
#include "game/state/AllScore.h"
#include "game/state/LevelUp.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(BuildingPanal)

namespace {

// The initialiser runs for its side effect, registering the button actions by class and method
// name; the constant itself is never read.
[[maybe_unused]] const bool actionsOfBuildingPanal = [] {
    using engine::ui::Actions;
    Actions::Register("BuildingPanal", "UpdgradeMining", &BuildingPanal::UpdgradeMining);
    Actions::Register("BuildingPanal", "ZabratAll", &BuildingPanal::ZabratAll);
    Actions::Register("BuildingPanal", "CloseBuilPanel", &BuildingPanal::CloseBuilPanel);
    return true;
}();

// Used both for the preview in the panel and for the upgrade itself, so the amount shown in yellow
// is the one the player gets.
constexpr float kUpgradeGrowth = 1.2f;

std::string Named(const BuildingHomesSave& r) {
    const char* kind = "the building";
    switch (r._building) {
        case Building::Sawmill: kind = "the sawmill"; break;
        case Building::StoneQuarry: kind = "the stone quarry"; break;
        case Building::SteelOre: kind = "the ore mine"; break;
        default: break;
    }
    return std::string(kind) + " (number " + std::to_string(r._identifNamber) + " of scene " +
           std::to_string(AllScore::_scenLoad) + ")";
}

std::string UpgradeProblem(const BuildingHomesSave& r) {
    return LevelUp::UpgradeProblem(r._level, r._maxLevel, r._startCostGoldUpgrade, r._costGoldUpgrade);
}

}  // namespace

void BuildingPanal::DeclareFields(engine::Fields& f) {
    f("_Building_Panel_backgraund", _Building_Panel_backgraund)("_buildPanel_GO", _buildPanel_GO)(
        "_buildind_Name_Text", _buildind_Name_Text)("_buildinIcon", _buildinIcon)(
        "_name_Bildig_Profit_Text", _name_Bildig_Profit_Text)("_amount_Get_Text", _amount_Get_Text)(
        "_amounPerSec_text", _amounPerSec_text)("_vmrstimost_Text", _vmrstimost_Text)("_level_Text", _level_Text)(
        "_costUpgrade_Text", _costUpgrade_Text)("_spriteBulding", _spriteBulding)("_buttonUpgrade", _buttonUpgrade);
}

void BuildingPanal::OnStart() {
    camp_ui::Show(_Building_Panel_backgraund, false);
    camp_ui::Show(_buildPanel_GO, false);
    _byBuildingScr = GetComponent<ByBuilding>();
}

// Looked up on each call instead of keeping a pointer, so the result follows the loaded scene and
// the current index. Callers must handle null.
BuildingHomesSave* BuildingPanal::Record() const { return camp_ui::HomeRecord(AllScore::_scenLoad, _nambeInList); }

void BuildingPanal::ActivetePanael(int nambeInList) {
    _nambeInList = nambeInList;
    camp_ui::Show(_Building_Panel_backgraund, true);
    camp_ui::Show(_buildPanel_GO, true);
}

void BuildingPanal::InfoBuildingUpdate() {
    const BuildingHomesSave* r = Record();
    if (!r || !AllScore::_kazna) return;
    int name = 0, income = 0;
    std::size_t picture = 0;
    switch (r->_building) {
        case Building::Sawmill: name = 29, income = 26, picture = 0; break;
        case Building::StoneQuarry: name = 30, income = 27, picture = 1; break;
        case Building::SteelOre: name = 31, income = 28, picture = 2; break;
        default: break;
    }
    // A name of 0 marks a kind without captions: its name, income caption and picture stay as they
    // were, while the numbers below are still refreshed.
    if (name != 0) {
        camp_ui::SetLabel(_buildind_Name_Text, camp_ui::MenuText(name));
        camp_ui::SetLabel(_name_Bildig_Profit_Text, camp_ui::MenuText(income));
        if (_buildinIcon && picture < _spriteBulding.size()) _buildinIcon->SetSprite(_spriteBulding[picture]);
    }
    camp_ui::SetLabel(_amount_Get_Text, Str::StrChNull(r->_amountProduced) + "/" + Str::StrChNull(r->_storegeVolume));
    // An amount of 10 per cycle reads 10.0, followed by 12.0 in yellow.
    camp_ui::SetLabel(_amounPerSec_text, FormatFixed(r->_miningInSec, 1) + " <color=yellow>(" +
                                             FormatFixed(r->_miningInSec * kUpgradeGrowth, 1) + ")</color>");
    camp_ui::SetLabel(_vmrstimost_Text, camp_ui::MenuText(34) + ": " + FormatFixed(r->_storegeVolume, 1));
    camp_ui::SetLabel(_level_Text, FormatDefault(r->_level) + "/" + FormatDefault(r->_maxLevel));
    camp_ui::SetLabel(_costUpgrade_Text,
                      FormatFixed(r->_costGoldUpgrade, 1) + "/" + FormatFixed(AllScore::_kazna->_goldTotal, 1));
    ButtonChek();
}

// The price may equal the gold: 200 against 200 passes. A level equal to the highest one does not.
bool BuildingPanal::ChekUpgrMining() const {
    const BuildingHomesSave* r = Record();
    if (!r || !AllScore::_kazna) return false;
    return r->_costGoldUpgrade <= AllScore::_kazna->_goldTotal && r->_level < r->_maxLevel &&
           UpgradeProblem(*r).empty();
}

void BuildingPanal::ButtonChek() { camp_ui::SetAffordable(_buttonUpgrade, ChekUpgrMining()); }

void BuildingPanal::UpdgradeMining() {
    // A record from a save is taken as it is: one out of range is kept and
    // never upgraded, so no price of it can wrap.
    if (const BuildingHomesSave* r = Record(); r && AllScore::_kazna) {
        if (const std::string problem = UpgradeProblem(*r); !problem.empty()) {
            engine::Log::Warning("camp", Named(*r) + ": " + problem + ": the upgrade is refused");
            return;
        }
    }
    // Refuses silently when gold is short or the top level is reached. Passing it also proves that
    // the record and the treasury exist, which the dereferences below need.
    if (!ChekUpgrMining()) return;
    BuildingHomesSave& r = *Record();
    r._miningInSec = r._miningInSec * kUpgradeGrowth;
    // The old price is paid here, before the last step replaces it with the next one.
    AllScore::_kazna->_goldTotal -= r._costGoldUpgrade;
    r._storegeVolume = r._storegeVolume * kUpgradeGrowth;
    r._level += 1.0f;
    // The level is raised first because the price is worked out from the new level: with a start
    // price of 100, going from level 1 to 2 sets the next price to 200.
    r._costGoldUpgrade = LevelUp::GoldCost(LevelUp::Whole(r._startCostGoldUpgrade), LevelUp::Whole(r._level));
    InfoBuildingUpdate();
}

void BuildingPanal::ZabratAll() {
    BuildingHomesSave* r = Record();
    if (!r) return;
    // The product is credited before the reset wipes it: 40 stored and 100 in the treasury become
    // 0 and 140.
    if (float* treasury = camp_ui::ProductTreasury(r->_building)) *treasury += r->_amountProduced;
    r->_amountProduced = 0.0f;
    camp_ui::TakeReadyEntry();
    InfoBuildingUpdate();
}

void BuildingPanal::CloseBuilPanel() {
    camp_ui::Show(_Building_Panel_backgraund, false);
    camp_ui::Show(_buildPanel_GO, false);
    // Closes the purchase panel on the same object too, if there is one.
    if (_byBuildingScr) _byBuildingScr->CloseByBuildPanel();
}

}  // namespace outpost
