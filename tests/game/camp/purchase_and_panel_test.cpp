// The purchase (every price line checked before any charge), the building
// panel's upgrade and collection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/flow/ColorGame.h"
#include "tests/game/camp/camp_fixture.h"
#include "tests/game/state/save_fixture.h"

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

// A building from a save whose levels or prices no upgrade can price is kept
// as it is and not upgraded, with a line in the log; up to level 30 the
// prices stay finite and positive.
TEST_F(CampTest, UpgradeLevelsAndPricesFromASaveNearTheEdges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float level, maxLevel, cost, startCost;
        const char* problem;
    };
    const Case cases[] = {
        {29, 30, 40, 40, ""},
        {30, 30, 40, 40, ""},  // the highest level: nothing happens
        {31, 40, 40, 40, "the highest level 40 is outside 0 to 30"},
        {62, 62, 40, 40, "the highest level 62 is outside 0 to 30"},
        {2147483647.0f, 2147483647.0f, 40, 40, "the highest level 2147483648 is outside 0 to 30"},
        {-3, 10, 40, 40, "the level -3 is outside 0 to its highest level 10"},
        {nan, 10, 40, 40, "the level nan is outside 0 to its highest level 10"},
        {3, 10, -1e9f, 40, "the price -1000000000 is not a price"},
        {3, 10, 40, -40, "the start cost -40 is outside 0 to 2147483647"},
        {3, 10, 40, 1e20f, "the start cost 1.00000002e+20 is outside 0 to 2147483647"},
    };
    BuildingHome* site = Site(SiteValues{});
    Buy(site);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        BuildingHomesSave& saved = *site->Record();
        saved._level = c.level;
        saved._maxLevel = c.maxLevel;
        saved._costGoldUpgrade = c.cost;
        saved._startCostGoldUpgrade = c.startCost;
        saved._miningInSec = 10;
        Treasury()._goldTotal = 1000;
        ASSERT_TRUE(save_test::ThroughASave());
        log.Clear();
        const std::string line =
            std::string("the sawmill (number 1 of scene 1): ") + c.problem + ": the upgrade is refused";
        if (*c.problem) log.Expect(line);
        BuildingHomesSave& r = *site->Record();
        const bool upgrades = !*c.problem && c.level < c.maxLevel;
        panel->InfoBuildingUpdate();
        EXPECT_EQ(panel->_buttonUpgrade->Interactable(), upgrades);
        panel->UpdgradeMining();
        EXPECT_FLOAT_EQ(Treasury()._goldTotal, upgrades ? 1000 - c.cost : 1000);
        EXPECT_FLOAT_EQ(r._miningInSec, upgrades ? 12 : 10);
        if (upgrades) {
            EXPECT_FLOAT_EQ(r._level, c.level + 1);
            EXPECT_TRUE(std::isfinite(r._costGoldUpgrade) && r._costGoldUpgrade > 0) << r._costGoldUpgrade;
        } else if (!std::isnan(c.level)) {
            EXPECT_EQ(r._level, c.level);
            EXPECT_EQ(r._costGoldUpgrade, c.cost);
        }
        EXPECT_EQ(log.Lines().size(), *c.problem ? 1u : 0u);
        if (*c.problem) {
            EXPECT_TRUE(log.Contains(line));
        }
    }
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
