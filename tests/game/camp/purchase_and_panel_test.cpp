// The purchase (every price line checked before any charge), the building
// panel's upgrade and collection.
#include <gtest/gtest.h>

#include "game/flow/ColorGame.h"
#include "tests/game/camp/camp_fixture.h"

namespace camp_test {
namespace {

TEST_F(CampTest, APriceIsPaidOnlyWhenEveryLineCanBePaid) {
    struct Case {
        float wood, stone;
        bool bought;
    };
    const Case cases[] = {{100, 49, false}, {99, 50, false}, {100, 50, true}, {250, 80, true}};
    for (const Case& c : cases) {
        AllScore::NewGame();
        BuildingHome* site = Site({}, {{Resurse::Tree, 100}, {Resurse::Stone, 50}});
        Treasury()._treeTotal = c.wood;
        Treasury()._stonesTotal = c.stone;
        buy->OpenBypanel(site->GetComponent<CostBuilding>(), site);
        EXPECT_EQ(buy->_byBatton->Interactable(), c.bought);
        EXPECT_EQ(buy->_byBatton->GetColor(), c.bought ? ColorGame::_greenActiveCol : ColorGame::_notActiveCol);
        buy->ByBilding();
        EXPECT_EQ(site->_active, c.bought) << c.wood << " wood, " << c.stone << " stone";
        EXPECT_FLOAT_EQ(Treasury()._treeTotal, c.bought ? c.wood - 100 : c.wood);
        EXPECT_FLOAT_EQ(Treasury()._stonesTotal, c.bought ? c.stone - 50 : c.stone);
        EXPECT_EQ(AllScore::_buildingHomeSave->ContainsKey(1), c.bought);
        rt.Destroy(&site->Object());
        rt.RunFrames(1);
    }
}

TEST_F(CampTest, TheBuyPanelShowsOneLinePerPriceLineAndAnEmptyPriceCannotBePaid) {
    BuildingHome* site = Site({}, {{Resurse::Tree, 50}, {Resurse::Goold, 20}});
    Treasury()._treeTotal = 1500;
    buy->OpenBypanel(site->GetComponent<CostBuilding>(), site);
    ASSERT_EQ(buy->_cost_object->ChildCount(), 2u);
    EXPECT_EQ(buy->_cost_object->Child(0)->GetComponent<CostPanel>()->_textCost->Text(), "50/1.50K");
    EXPECT_EQ(buy->_cost_object->Child(1)->GetComponent<CostPanel>()->_textCost->Text(), "20/0");

    SiteValues free;
    free.id = 2;
    BuildingHome* gift = Site(free, {}, {20, 0, 0});
    buy->OpenBypanel(gift->GetComponent<CostBuilding>(), gift);
    rt.RunFrames(1);
    EXPECT_EQ(buy->_cost_object->ChildCount(), 0u) << "the previous offer's lines are gone";
    EXPECT_FALSE(buy->_byBatton->Interactable());
    buy->ByBilding();
    EXPECT_FALSE(gift->_active);
}

TEST_F(CampTest, PurchasesAppendTheScenesRecordsInOrderWithTheDesignersStartValues) {
    BuildingHome* first = Site({});
    SiteValues quarry;
    quarry.kind = Building::StoneQuarry;
    quarry.id = 2;
    quarry.mining = 3;
    BuildingHome* second = Site(quarry, {{Resurse::Tree, 1}}, {20, 0, 0});
    Buy(first);
    EXPECT_EQ(first->_listNamber, 0);
    EXPECT_TRUE(panel->_buildPanel_GO->ActiveSelf()) << "the purchase opens the building panel";
    EXPECT_FALSE(buy->_buyPanel_ForALL->ActiveSelf());
    EXPECT_EQ(panel->_level_Text->Text(), "1/10");
    Buy(second);
    EXPECT_EQ(second->_listNamber, 1);
    const auto& records = *AllScore::_buildingHomeSave->At(1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->_building, Building::StoneQuarry);
    EXPECT_EQ(records[1]->_identifNamber, 2);
    EXPECT_FLOAT_EQ(records[1]->_miningInSec, 3);
    EXPECT_FLOAT_EQ(records[1]->_costGoldUpgrade, 100) << "the start cost";
    EXPECT_TRUE(records[1]->_active);
}

TEST_F(CampTest, UpgradesGrowByOnePointTwoDoubleInPriceAndStopAtTheHighestLevel) {
    SiteValues v;
    v.mining = 10;
    v.volume = 100;
    v.maxLevel = 3;
    v.startCost = 90.5f;
    BuildingHome* site = Site(v);
    Buy(site);
    BuildingHomesSave& r = *site->Record();
    EXPECT_EQ(panel->_amounPerSec_text->Text(), "10.0 <color=yellow>(12.0)</color>");

    Treasury()._goldTotal = 90.5f;  // exactly the price: charged in full
    panel->UpdgradeMining();
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 0);
    EXPECT_FLOAT_EQ(r._level, 2);
    EXPECT_FLOAT_EQ(r._miningInSec, 12);
    EXPECT_FLOAT_EQ(r._storegeVolume, 120);
    EXPECT_FLOAT_EQ(r._costGoldUpgrade, 180) << "from the start cost's whole part";
    EXPECT_FALSE(panel->_buttonUpgrade->Interactable());

    Treasury()._goldTotal = 179;
    panel->UpdgradeMining();
    EXPECT_FLOAT_EQ(r._level, 2) << "too little gold";
    Treasury()._goldTotal = 1000;
    panel->UpdgradeMining();
    EXPECT_FLOAT_EQ(r._level, 3);
    EXPECT_NEAR(r._miningInSec, 14.4f, 1e-4);
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 820);
    panel->InfoBuildingUpdate();
    EXPECT_FALSE(panel->_buttonUpgrade->Interactable()) << "at the highest level";
    panel->UpdgradeMining();
    EXPECT_FLOAT_EQ(r._level, 3);
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 820);
}

TEST_F(CampTest, CollectingMovesTheWholeStoreAndTakesOneReadyEntry) {
    SiteValues v;
    v.kind = Building::SteelOre;
    BuildingHome* site = Site(v);
    Buy(site);
    site->Record()->_amountProduced = 35.6f;
    AllScore::_redyAutoget = {1, 1};
    panel->ZabratAll();
    EXPECT_FLOAT_EQ(Treasury()._steelTotal, 35.6f);
    EXPECT_FLOAT_EQ(Treasury()._treeTotal, 0);
    EXPECT_EQ(AllScore::_redyAutoget.size(), 1u);
    EXPECT_EQ(panel->_amount_Get_Text->Text(), "0/20");
    panel->ZabratAll();
    panel->ZabratAll();
    EXPECT_TRUE(AllScore::_redyAutoget.empty());
    EXPECT_FLOAT_EQ(Treasury()._steelTotal, 35.6f);
}

}  // namespace
}  // namespace camp_test
