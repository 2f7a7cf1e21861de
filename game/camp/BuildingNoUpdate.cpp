/*
 * Switches a fixed camp site between its not-built and built looks and routes the player's entry
 * and exit to the right window. The saved list of the loaded scene decides whether the site is
 * bought; a match sets _active and _listNamber, which the trigger handlers rely on. Entry opens a
 * bought site or offers an unbought one for sale, and exit closes the matching window.
 */
#include "game/camp/BuildingNoUpdate.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/camp/ByBuilding.h"
#include "game/camp/CampUi.h"
#include "game/camp/CostBuilding.h"
#include "game/camp/IdentifiD.h"
#include "game/flow/EventMenu.h"
#include "game/shop/Shop.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(BuildingNoUpdate)

void BuildingNoUpdate::DeclareFields(engine::Fields& f) {
    f("_building", _building)("_identifNamber", _identifNamber)("_active", _active)("_listNamber", _listNamber)(
        "_prev", _prev)("_zamena", _zamena);
}

std::string BuildingNoUpdate::CheckFields() const {
    if (_building != Building::Shop && _building != Building::Bridge) return "_building must be Shop or Bridge";
    return {};
}

void BuildingNoUpdate::OnEnable() { EventMenu::_checkBuilding.Subscribe(this, &BuildingNoUpdate::CheckBuilding); }
void BuildingNoUpdate::OnDisable() {
    EventMenu::_checkBuilding.Unsubscribe(this, &BuildingNoUpdate::CheckBuilding);
}

// The identification number must be read before CheckBuilding, which searches the records by it.
// The not-built look is set first, so a site without a record keeps it.
void BuildingNoUpdate::OnStart() {
    if (const IdentifiD* id = GetComponent<IdentifiD>()) _identifNamber = id->pointLeght;
    camp_ui::ShowBuilt(_zamena, _prev, false);
    CheckBuilding();
}

void BuildingNoUpdate::CheckBuilding() {
    if (!CheckactiveOrNo()) return;
    _active = true;
    Zamena();
}

// A negative index means no record matches; _active and _listNamber then keep their values.
bool BuildingNoUpdate::CheckactiveOrNo() {
    const int index = camp_ui::FindSiteRecord(AllScore::_buildingNoUpdateSave, AllScore::_scenLoad, _identifNamber);
    if (index < 0) return false;
    _active = true;
    _listNamber = index;
    return true;
}

void BuildingNoUpdate::Zamena() { camp_ui::ShowBuilt(_zamena, _prev, true); }

void BuildingNoUpdate::OpenObjekt() {
    Zamena();
    if (_building != Building::Shop) return;
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->OpenShop();
}

void BuildingNoUpdate::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // A bought site skips the search; an unbought one looks again, so a record added since the
    // start is still noticed.
    if (_active || CheckactiveOrNo()) {
        OpenObjekt();
    } else if (ByBuilding* buy = GetRuntime().FindObjectOfType<ByBuilding>()) {
        if (CostBuilding* cost = GetComponent<CostBuilding>()) buy->OpenBypanel(cost, this);
    }
}

void BuildingNoUpdate::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    engine::Runtime& rt = GetRuntime();
    if (!_active) {
        if (ByBuilding* buy = rt.FindObjectOfType<ByBuilding>()) buy->CloseByBuildPanel();
        return;
    }
    Ref<List<BuildingNoUpdateSave>> list;
    if (!AllScore::_buildingNoUpdateSave ||
        !AllScore::_buildingNoUpdateSave->TryGetValue(AllScore::_scenLoad, list) || !list) {
        return;
    }
    // The stored index is checked against the current list before use.
    if (_listNamber < 0 || _listNamber >= static_cast<int>(list->size())) return;
    const auto& r = (*list)[static_cast<std::size_t>(_listNamber)];
    if (r && r->_building == Building::Shop) {
        if (Shop* shop = rt.FindObjectOfType<Shop>()) shop->CloseShop();
    }
}

}  // namespace outpost
