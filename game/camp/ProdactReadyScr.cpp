/*
 * Fills one line of the ready-product list from a saved building record and delivers that product
 * on payment. InfoAdd stores the record's address (scene and index) with a snapshot of kind,
 * amount and price. Both payment paths end in Autoget, which fetches the record again by that
 * address, moves the product, rebuilds the list and removes this line.
 */
#include "game/camp/ProdactReadyScr.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/camp/AutoGetPanel.h"
#include "game/camp/CampUi.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(ProdactReadyScr)

namespace {

// The constant exists for its initializer, which registers the two button handlers by name during
// static initialization.
[[maybe_unused]] const bool actionsOfProdactReadyScr = [] {
    using engine::ui::Actions;
    Actions::Register("ProdactReadyScr", "PayGoldAutoget", &ProdactReadyScr::PayGoldAutoget);
    Actions::Register("ProdactReadyScr", "PayAdsShowAutoget", &ProdactReadyScr::PayAdsShowAutoget);
    return true;
}();

}  // namespace

void ProdactReadyScr::DeclareFields(engine::Fields& f) {
    f("_iconImage", _iconImage)("_name_Text_Prodact", _name_Text_Prodact)("_locationNm", _locationNm)(
        "_listnamber", _listnamber)("_costGet", _costGet)("_building", _building)("_amount", _amount)(
        "_gold_Add_Button", _gold_Add_Button)("_ads_add_Button", _ads_add_Button)("_trees", _trees)(
        "_stone", _stone)("_steel", _steel)("_coofcent", _coofcent);
}

void ProdactReadyScr::InfoAdd(int _locationNam, int ListNamber) {
    _locationNm = _locationNam;
    _listnamber = ListNamber;
    const BuildingHomesSave* r = camp_ui::HomeRecord(_locationNm, _listnamber);
    // Without a record the address is already replaced, but product, amount and price keep their
    // earlier values.
    if (!r) return;
    _building = r->_building;
    _amount = r->_amountProduced;
    const engine::Picture* picture = nullptr;
    int name = 0;
    float price = 0.0f;
    switch (_building) {
        case Building::Sawmill: picture = _trees, name = 29, price = AllScore::_costTrees; break;
        case Building::StoneQuarry: picture = _stone, name = 30, price = AllScore::_costStones; break;
        case Building::SteelOre: picture = _steel, name = 31, price = AllScore::_costSteel; break;
        default: break;
    }
    if (_iconImage && picture) _iconImage->SetSprite(picture);
    camp_ui::SetLabel(_name_Text_Prodact, camp_ui::MenuText(name) + " <color=white>/ " + camp_ui::MenuText(55) +
                                              " - " + FormatDefault(_amount) + " </color> ");
    // With 10 units, a shop price of 3 and the factor 2, the line costs 60 gold.
    _costGet = _amount * price * _coofcent;
    if (_gold_Add_Button && _gold_Add_Button->Object().ChildCount() > 0) {
        if (auto* label = _gold_Add_Button->Object().Child(0)->GetComponent<engine::LabelBase>()) {
            label->SetText(FormatDefault(_costGet));
        }
    }
    const float gold = AllScore::_kazna ? AllScore::_kazna->_goldTotal : 0.0f;
    camp_ui::SetAffordable(_gold_Add_Button, _costGet <= gold);
}

bool ProdactReadyScr::StillReady() const {
    const BuildingHomesSave* r = camp_ui::HomeRecord(_locationNm, _listnamber);
    // The kind is compared as well as the amount, because the index could by now lead to a record
    // of another building.
    return r && r->_building == _building && r->_amountProduced >= _amount;
}

void ProdactReadyScr::RebuildList() {
    if (AutoGetPanel* list = GetRuntime().FindObjectOfType<AutoGetPanel>()) list->OpenPanelAutoget();
}

void ProdactReadyScr::PayGoldAutoget() {
    if (!AllScore::_kazna || _costGet > AllScore::_kazna->_goldTotal) return;
    // This test must come before the charge: Autoget delivers whatever is left, even if that is
    // less than the price was worked out for.
    if (!StillReady()) {
        RebuildList();
        return;
    }
    AllScore::_kazna->_goldTotal -= _costGet;
    Autoget();
}

void ProdactReadyScr::PayAdsShowAutoget() { StartRoutine(ChekAdsGet()); }

engine::Routine ProdactReadyScr::ChekAdsGet() {
    // The request comes before the loop because _pauseAds is what the loop waits on; _videoAdsGet
    // is read only once that flag is clear.
    EventMenu::RevVideoManag(AdsSellect::AutoGet);
    while (AllScore::_pauseAds) co_await engine::RealSeconds(0.01);
    if (AllScore::_videoAdsGet) Autoget();
}

void ProdactReadyScr::Autoget() {
    BuildingHomesSave* r = camp_ui::HomeRecord(_locationNm, _listnamber);
    // The smaller amount wins: a line showing 50 moves 30 from a storage of 30, and leaves 20 in a
    // storage of 70. A missing record delivers 0.
    const float delivered = r ? std::min(_amount, r->_amountProduced) : 0.0f;
    if (float* treasury = camp_ui::ProductTreasury(_building)) *treasury += delivered;
    if (r) r->_amountProduced -= delivered;
    camp_ui::TakeReadyEntry();
    RebuildList();
    engine::SceneObject& self = Object();
    self.SetActive(false);
    GetRuntime().Destroy(&self);
}

}  // namespace outpost
