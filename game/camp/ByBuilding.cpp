/*
 * Puts one building site on offer and carries out its purchase. Both OpenBypanel overloads keep
 * one site pointer, clear the other and pass the price to Open, which fills the panel. The offer
 * is held in weak references, so later steps fetch it again and allow for null. ByBilding tests
 * the price, charges the treasury, marks the site active, appends a record to the loaded scene's
 * list and writes that record's index back into the site.
 */
#include "game/camp/ByBuilding.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/camp/BuildingHome.h"
#include "game/camp/BuildingNoUpdate.h"
#include "game/camp/BuildingPanal.h"
#include "game/camp/CampUi.h"
#include "game/camp/CostBuilding.h"
#include "game/camp/CostPanel.h"
#include "game/shop/Shop.h"
#include "game/state/AllScore.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(ByBuilding)

namespace {

// The lambda runs during static initialisation; the bool exists only to give it something to
// initialise.
[[maybe_unused]] const bool actionsOfByBuilding = [] {
    using engine::ui::Actions;
    Actions::Register("ByBuilding", "ByBilding", &ByBuilding::ByBilding);
    Actions::Register("ByBuilding", "CloseByBuildPanel", &ByBuilding::CloseByBuildPanel);
    return true;
}();

// A negative value becomes a huge index through the cast, so the one upper bound test rejects it
// too and the line gets no picture.
const engine::Picture* ResourcePicture(Resurse r) {
    const auto i = static_cast<std::size_t>(r);
    return i < AllScore::_sprResurs.size() ? AllScore::_sprResurs[i] : nullptr;
}

}  // namespace

void ByBuilding::DeclareFields(engine::Fields& f) {
    f("_buyPanel_ForALL", _buyPanel_ForALL)("_costPanel_Prefab", _costPanel_Prefab)("_cost_object", _cost_object)(
        "_buy_Name_Text", _buy_Name_Text)("_icon_Image", _icon_Image)("_byBatton", _byBatton);
}

void ByBuilding::OnStart() { camp_ui::Show(_buyPanel_ForALL, false); }

void ByBuilding::OpenBypanel(CostBuilding* _costBuild, BuildingHome* _builHome) {
    // Clearing the other pointer matters: ByBilding handles the two kinds in separate branches and
    // would record both sites if both were set.
    _BHome = _builHome;
    _buildingNoUpdate = nullptr;
    Open(_costBuild);
}

void ByBuilding::OpenBypanel(CostBuilding* _costBuild, BuildingNoUpdate* _buildNoUp) {
    _BHome = nullptr;
    _buildingNoUpdate = _buildNoUp;
    Open(_costBuild);
}

// The price must be stored first, because ButtonColor and InfoOutput read it from the member. A
// null price still shows the panel, with an empty name, no picture, no cost lines and a grey
// button.
void ByBuilding::Open(CostBuilding* cost) {
    _costBuilding = cost;
    camp_ui::Show(_buyPanel_ForALL, true);
    camp_ui::SetLabel(_buy_Name_Text, cost ? camp_ui::MenuText(cost->_nameBuilding) : "");
    if (_icon_Image) _icon_Image->SetSprite(cost ? cost->_iconSprite : nullptr);
    ButtonColor();
    InfoOutput();
}

// Only hides the panel; the offer stays set until the next OpenBypanel.
void ByBuilding::CloseByBuildPanel() { camp_ui::Show(_buyPanel_ForALL, false); }

void ByBuilding::InfoOutput() {
    // Clearing comes before the early return, so an offer without a price does not keep the lines
    // of the previous one.
    camp_ui::ClearChildren(_cost_object);
    const CostBuilding* cost = _costBuilding.Get();
    if (!cost || !cost->_cosstresurse || !_costPanel_Prefab || !_cost_object) return;
    for (const auto& line : *cost->_cosstresurse) {
        if (!line) continue;
        engine::SceneObject* o = GetRuntime().Instantiate(*_costPanel_Prefab, _cost_object);
        // A resource without a treasury field is displayed with a stock of zero, and CanShop
        // refuses the same line.
        const float* stock = camp_ui::TreasuryOf(line->_resurse);
        if (CostPanel* panel = o->GetComponent<CostPanel>()) {
            panel->UpdateInfoCostPanel(ResourcePicture(line->_resurse),
                                       Str::StrChNull(line->_cost) + "/" + Str::StrChNull(stock ? *stock : 0.0f));
        }
    }
}

bool ByBuilding::CanShop() const {
    const CostBuilding* cost = _costBuilding.Get();
    // A missing or empty price list counts as not payable, so it never makes a site free.
    if (!cost || !cost->_cosstresurse || cost->_cosstresurse->empty()) return false;
    for (const auto& line : *cost->_cosstresurse) {
        if (!line) continue;
        const float* stock = camp_ui::TreasuryOf(line->_resurse);
        // A price equal to the stock can be paid: 50 against 50 passes, 51 does not. Each line is
        // compared with the full stock, which relies on no resource being named twice.
        if (!stock || line->_cost > *stock) return false;
    }
    return true;
}

void ByBuilding::ButtonColor() { camp_ui::SetAffordable(_byBatton, CanShop()); }

// Subtracts without testing, so CanShop must have passed just before. With 120 in stock, a line of
// 50 leaves 70.
void ByBuilding::MinesPR() {
    const CostBuilding* cost = _costBuilding.Get();
    if (!cost || !cost->_cosstresurse) return;
    for (const auto& line : *cost->_cosstresurse) {
        if (!line) continue;
        if (float* stock = camp_ui::TreasuryOf(line->_resurse)) *stock -= line->_cost;
    }
}

void ByBuilding::ByBilding() {
    // Tested again here because the button's state dates from the last ButtonColor call and the
    // stock may have changed since.
    if (!CanShop()) return;
    BuildingHome* home = _BHome.Get();
    BuildingNoUpdate* fixed = _buildingNoUpdate.Get();
    if (!home && !fixed) return;  // the site on offer is gone: nothing to charge for
    MinesPR();
    const int scene = AllScore::_scenLoad;
    if (home) {
        // Set before the record is built, since the record copies this flag.
        home->_active = true;
        home->Zamena();
        auto& homes = *AllScore::_buildingHomeSave;
        if (!homes.ContainsKey(scene)) homes.Add(scene, std::make_shared<List<BuildingHomesSave>>());
        // A reference into the dictionary, so the assignment below also repairs an entry whose key
        // exists but whose list is null.
        Ref<List<BuildingHomesSave>>& list = homes.At(scene);
        if (!list) list = std::make_shared<List<BuildingHomesSave>>();
        auto r = std::make_shared<BuildingHomesSave>();
        r->_building = home->_building;
        r->_amountProduced = home->_amountProduced;
        r->_storegeVolume = home->_storegeVolume;
        r->_level = home->_level;
        r->_maxLevel = home->_maxLevel;
        r->_miningInSec = home->_miningInSec;
        r->_speedProduction = home->_speedProduction;
        r->_startCostGoldUpgrade = home->_startCostGoldUpgrade;
        r->_costGoldUpgrade = home->_costGoldUpgrade;
        r->_costAutoGet = home->_costAutoGet;
        r->_active = home->_active;
        r->_identifNamber = home->_identifNamber;
        list->push_back(r);
        // The index of the record just appended: the third record gives size 3 and index 2. The
        // panel call below needs it.
        home->_listNamber = static_cast<int>(list->size()) - 1;
        // The panel on the same object is preferred; the whole scene is searched only when there
        // is none.
        BuildingPanal* panel = GetComponent<BuildingPanal>();
        if (!panel) panel = GetRuntime().FindObjectOfType<BuildingPanal>();
        if (panel) panel->ActivetePanael(home->_listNamber);
        home->ProdGet();
        if (panel) panel->InfoBuildingUpdate();
    }
    if (fixed) {
        fixed->_active = true;
        fixed->Zamena();
        auto& fixedLists = *AllScore::_buildingNoUpdateSave;
        if (!fixedLists.ContainsKey(scene)) fixedLists.Add(scene, std::make_shared<List<BuildingNoUpdateSave>>());
        Ref<List<BuildingNoUpdateSave>>& list = fixedLists.At(scene);
        if (!list) list = std::make_shared<List<BuildingNoUpdateSave>>();
        auto r = std::make_shared<BuildingNoUpdateSave>();
        r->_building = fixed->_building;
        r->_identifNamber = fixed->_identifNamber;
        r->_active = fixed->_active;
        list->push_back(r);
        fixed->_listNamber = static_cast<int>(list->size()) - 1;
        SelectPanel();
    }
    CloseByBuildPanel();
}

void ByBuilding::SelectPanel() {
    const BuildingNoUpdate* fixed = _buildingNoUpdate.Get();
    // Any fixed site other than a shop opens no window after the purchase.
    if (!fixed || fixed->_building != Building::Shop) return;
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->OpenShop();
}

}  // namespace outpost
