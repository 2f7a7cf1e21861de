/*
 * Ties a building site in the scene to its saved production record. The site identifier finds the
 * record's list index; with one present the site is shown as built and a single routine fills the
 * record's storage in real time. The player's trigger events open the management panel for a
 * bought site or the purchase panel for an unbought one. Stored product lives in the record, so
 * the index must be right before production starts.
 */
#include "game/camp/BuildingHome.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/camp/BuildingPanal.h"
#include "game/camp/ByBuilding.h"
#include "game/camp/CampUi.h"
#include "game/camp/CostBuilding.h"
#include "game/camp/FinishWarkPanel.h"
#include "game/camp/IdentifiD.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(BuildingHome)

void BuildingHome::DeclareFields(engine::Fields& f) {
    f("_building", _building)("_amountProduced", _amountProduced)("_storegeVolume", _storegeVolume)("_level", _level)(
        "_maxLevel", _maxLevel)("_miningInSec", _miningInSec)("_speedProduction", _speedProduction)(
        "_startCostGoldUpgrade", _startCostGoldUpgrade)("_costGoldUpgrade", _costGoldUpgrade)(
        "_costAutoGet", _costAutoGet)("_active", _active)("_identifNamber", _identifNamber)(
        "_listNamber", _listNamber)("_prev", _prev)("_zamena", _zamena);
}

std::string BuildingHome::CheckFields() const {
    if (!camp_ui::IsProductionKind(_building)) return "_building must be Sawmill, StoneQuarry or SteelOre";
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(_speedProduction > 0.0f)) return "_speedProduction must be more than 0 seconds";
    if (_maxLevel < _level) return "_maxLevel is below _level";
    return {};
}

void BuildingHome::OnEnable() { EventMenu::_checkBuilding.Subscribe(this, &BuildingHome::CheckBuilding); }
void BuildingHome::OnDisable() { EventMenu::_checkBuilding.Unsubscribe(this, &BuildingHome::CheckBuilding); }

void BuildingHome::OnStart() {
    // An IdentifiD on the same object overrides the designer's number, and must do so before
    // CheckBuilding searches by it.
    if (const IdentifiD* id = GetComponent<IdentifiD>()) _identifNamber = id->pointLeght;
    _costGoldUpgrade = _startCostGoldUpgrade;
    camp_ui::ShowBuilt(_zamena, _prev, false);
    Panel();
    // A scene reached without the check-building event (the way back from a
    // dungeon) would otherwise show its bought buildings unbuilt and idle.
    CheckBuilding();
}

BuildingPanal* BuildingHome::Panel() {
    if (!_buildingPanal) _buildingPanal = GetRuntime().FindObjectOfType<BuildingPanal>();
    return _buildingPanal.Get();
}

void BuildingHome::CheckBuilding() {
    // Without a saved record the site stays as OnStart left it, unbuilt and producing nothing.
    if (!CheckactiveOrNo()) return;
    _active = true;
    Zamena();
    ProdGet();
}

bool BuildingHome::CheckactiveOrNo() {
    const int index = camp_ui::FindSiteRecord(AllScore::_buildingHomeSave, AllScore::_scenLoad, _identifNamber);
    if (index < 0) return false;
    // Finding the record also sets the active mark and the list index, so callers may rely on both
    // after a true result.
    _active = true;
    _listNamber = index;
    return true;
}

void BuildingHome::Zamena() { camp_ui::ShowBuilt(_zamena, _prev, true); }

void BuildingHome::ProdGet() {
    // Stopping the old routine first keeps one producer per site; two would fill the storage at
    // double speed. The cycle in progress is lost and its wait begins again.
    StopAllRoutines();
    StartRoutine(Prodact());
}

void BuildingHome::UpAfterSave(int listnam) {
    _listNamber = listnam;
    ProdGet();
}

BuildingHomesSave* BuildingHome::Record() const { return camp_ui::HomeRecord(AllScore::_scenLoad, _listNamber); }

// One cycle per pass; the loop is the restart at the end of every cycle.
engine::Routine BuildingHome::Prodact() {
    for (;;) {
        co_await engine::RealSeconds(_speedProduction);
        // The record is fetched anew after each wait, and a cycle that finds none simply waits
        // again.
        BuildingHomesSave* r = Record();
        if (!r) continue;
        if (r->_amountProduced < r->_storegeVolume) {
            _endProdact = false;
            r->_amountProduced += r->_miningInSec;
            // The last batch is cut to fit: 95 plus 10 in a storage of 100 gives 100.
            if (r->_amountProduced > r->_storegeVolume) r->_amountProduced = r->_storegeVolume;
        } else if (!_endProdact) {
            // The announcement comes one cycle after the storage fills, and once per filling: the
            // mark is cleared only when a later cycle finds room again.
            _endProdact = true;
            AllScore::_redyAutoget.push_back(1);
            if (FinishWarkPanel* notice = GetRuntime().FindObjectOfType<FinishWarkPanel>()) {
                notice->OpenPanel(TextretBuilding());
            }
        }
    }
}

int BuildingHome::TextretBuilding() const {
    switch (_building) {
        case Building::Sawmill: return 58;
        case Building::StoneQuarry: return 59;
        case Building::SteelOre: return 57;
        default: return 0;
    }
}

void BuildingHome::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    BuildingPanal* panel = Panel();
    // The second test catches a site whose record was added after the last check, so its panel
    // opens instead of the purchase offer.
    if (_active || CheckactiveOrNo()) {
        if (panel) panel->ActivetePanael(_listNamber);
        Zamena();
    } else if (ByBuilding* buy = GetRuntime().FindObjectOfType<ByBuilding>()) {
        if (CostBuilding* cost = GetComponent<CostBuilding>()) buy->OpenBypanel(cost, this);
    }
}

void BuildingHome::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    BuildingPanal* panel = Panel();
    // Refreshes the panel while the player stays, as production keeps changing the stored amount.
    if (_active && panel) panel->InfoBuildingUpdate();
}

void BuildingHome::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // Both panels are closed because entering may have opened either one, and a purchase may have
    // changed the site's state since.
    if (BuildingPanal* panel = Panel()) panel->CloseBuilPanel();
    if (ByBuilding* buy = GetRuntime().FindObjectOfType<ByBuilding>()) buy->CloseByBuildPanel();
}

}  // namespace outpost
