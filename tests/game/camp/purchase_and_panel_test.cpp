// The purchase (every price line checked before any charge), the building
// panel's upgrade and collection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/shell/InterfaceColors.h"
#include "tests/game/camp/camp_fixture.h"
#include "tests/game/state/save_fixture.h"

namespace camp_test {
namespace {

TEST_F(CampTest, APriceIsPaidOnlyWhenEveryLineCanBePaid) {
    struct Case {
        float wood, stone;
        bool bought;
    };
    // One stone short, one wood short, exactly enough, and more than enough. In the two short
    // cases the other resource suffices, so a charge made line by line would show up as missing
    // wood or stone.
    const Case cases[] = {{100, 49, false}, {99, 50, false}, {100, 50, true}, {250, 80, true}};
    for (const Case& c : cases) {
        // Each round needs a fresh treasury and no records, or an earlier purchase would leave key
        // 1 behind and site 1 would find itself bought.
        GameState::NewGame();
        ProductionSite* site = Site({}, {{Resource::Tree, 100}, {Resource::Stone, 50}});
        Funds().woodTotal = c.wood;
        Funds().stoneTotal = c.stone;
        buy->OpenBuyPanel(site->GetComponent<SitePrice>(), site);
        EXPECT_EQ(buy->buyButton->Interactable(), c.bought);
        EXPECT_EQ(buy->buyButton->GetColor(), c.bought ? InterfaceColors::greenActiveColor : InterfaceColors::notActiveColor);
        // Called even when the button is disabled, so the refusal is checked in the method too.
        buy->Buy();
        EXPECT_EQ(site->isActive, c.bought) << c.wood << " wood, " << c.stone << " stone";
        EXPECT_FLOAT_EQ(Funds().woodTotal, c.bought ? c.wood - 100 : c.wood);
        EXPECT_FLOAT_EQ(Funds().stoneTotal, c.bought ? c.stone - 50 : c.stone);
        EXPECT_EQ(GameState::productionSites->ContainsKey(1), c.bought);
        // The next round builds a site with the same number in the same place, so this one has to
        // be gone first.
        rt.Destroy(&site->Object());
        rt.RunFrames(1);
    }
}

TEST_F(CampTest, TheBuyPanelShowsOneLinePerPriceLineAndAnEmptyPriceCannotBePaid) {
    ProductionSite* site = Site({}, {{Resource::Tree, 50}, {Resource::Gold, 20}});
    // The label reads price over balance, and from the result below 1500 is shortened to 1.50K
    // while 20 and 0 stay plain.
    Funds().woodTotal = 1500;
    buy->OpenBuyPanel(site->GetComponent<SitePrice>(), site);
    ASSERT_EQ(buy->costObject->ChildCount(), 2u);
    EXPECT_EQ(buy->costObject->Child(0)->GetComponent<CostLine>()->costLabel->Text(), "50/1.50K");
    EXPECT_EQ(buy->costObject->Child(1)->GetComponent<CostLine>()->costLabel->Text(), "20/0");

    SiteValues free;
    free.id = 2;
    ProductionSite* gift = Site(free, {}, {20, 0, 0});
    buy->OpenBuyPanel(gift->GetComponent<SitePrice>(), gift);
    // The old lines are counted only after a frame has passed, which gives their removal time to
    // finish.
    rt.RunFrames(1);
    EXPECT_EQ(buy->costObject->ChildCount(), 0u) << "the previous offer's lines are gone";
    EXPECT_FALSE(buy->buyButton->Interactable());
    buy->Buy();
    EXPECT_FALSE(gift->isActive);
}

TEST_F(CampTest, PurchasesAppendTheScenesRecordsInOrderWithTheDesignersStartValues) {
    ProductionSite* first = Site({});
    SiteValues quarry;
    quarry.kind = Building::StoneQuarry;
    quarry.id = 2;
    quarry.mining = 3;
    // Placed 20 away so that the two triggers do not overlap.
    ProductionSite* second = Site(quarry, {{Resource::Tree, 1}}, {20, 0, 0});
    Buy(first);
    // The index is zero-based and follows the order of purchase, not the site's number: site 1
    // gets 0 and site 2 gets 1.
    EXPECT_EQ(first->listNumber, 0);
    EXPECT_TRUE(panel->sitePanelObject->ActiveSelf()) << "the purchase opens the building panel";
    EXPECT_FALSE(buy->buyPanelObject->ActiveSelf());
    EXPECT_EQ(panel->levelValueText->Text(), "1/10");
    Buy(second);
    EXPECT_EQ(second->listNumber, 1);
    const auto& records = *GameState::productionSites->At(1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->building, Building::StoneQuarry);
    EXPECT_EQ(records[1]->siteNumber, 2);
    // The record takes over the site's own values, here the quarry's 3 instead of the default 7.
    EXPECT_FLOAT_EQ(records[1]->amountPerStep, 3);
    EXPECT_FLOAT_EQ(records[1]->upgradePriceGold, 100) << "the start cost";
    EXPECT_TRUE(records[1]->isActive);
}

TEST_F(CampTest, UpgradesGrowByOnePointTwoDoubleInPriceAndStopAtTheHighestLevel) {
    SiteValues v;
    v.mining = 10;
    v.volume = 100;
    v.maxLevel = 3;
    // The fraction tells the two uses of the start cost apart: the first upgrade charges all of
    // 90.5, while the next price is twice the whole part, 2 x 90 = 180, and not 181.
    v.startCost = 90.5f;
    ProductionSite* site = Site(v);
    Buy(site);
    ProductionSiteRecord& r = *site->Record();
    // The current amount, then in brackets what the next level gives: 10 x 1.2 = 12.
    EXPECT_EQ(panel->amountPerStepText->Text(), "10.0 <color=yellow>(12.0)</color>");

    Funds().goldTotal = 90.5f;  // exactly the price: charged in full
    panel->UpgradeProduction();
    EXPECT_FLOAT_EQ(Funds().goldTotal, 0);
    EXPECT_FLOAT_EQ(r.level, 2);
    EXPECT_FLOAT_EQ(r.amountPerStep, 12);
    EXPECT_FLOAT_EQ(r.storageVolume, 120);
    EXPECT_FLOAT_EQ(r.upgradePriceGold, 180) << "from the start cost's whole part";
    // The first upgrade used up the gold, and 0 does not cover 180.
    EXPECT_FALSE(panel->upgradeButton->Interactable());

    Funds().goldTotal = 179;
    panel->UpgradeProduction();
    EXPECT_FLOAT_EQ(r.level, 2) << "too little gold";
    Funds().goldTotal = 1000;
    panel->UpgradeProduction();
    EXPECT_FLOAT_EQ(r.level, 3);
    // 12 x 1.2 = 14.4 has no exact float value, hence the tolerance.
    EXPECT_NEAR(r.amountPerStep, 14.4f, 1e-4);
    EXPECT_FLOAT_EQ(Funds().goldTotal, 820);
    panel->SiteInfoUpdate();
    EXPECT_FALSE(panel->upgradeButton->Interactable()) << "at the highest level";
    // The gold would cover another step, so it is the level limit that refuses it.
    panel->UpgradeProduction();
    EXPECT_FLOAT_EQ(r.level, 3);
    EXPECT_FLOAT_EQ(Funds().goldTotal, 820);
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
    // An empty problem means that nothing may be logged. Level 29 of 30 is the last step allowed;
    // doubling 40 twenty-nine times gives 21474836480, past a 32-bit integer but well within a
    // float. The odd digits in the messages are float rounding: 2147483647 is stored as
    // 2147483648, and 1e20 prints as 1.00000002e+20.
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
    // One site serves all the cases. Its default kind and number give the "sawmill (number 1 of
    // scene 1)" in the expected line.
    ProductionSite* site = Site(SiteValues{});
    Buy(site);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // This reference is for the time before the save only; the record is fetched again after
        // loading, since the loaded state may hold other objects.
        ProductionSiteRecord& saved = *site->Record();
        saved.level = c.level;
        saved.maxLevel = c.maxLevel;
        saved.upgradePriceGold = c.cost;
        saved.startUpgradePrice = c.startCost;
        saved.amountPerStep = 10;
        Funds().goldTotal = 1000;
        ASSERT_TRUE(save_test::ThroughASave());
        // Cleared after loading, so the count below covers just the panel's calls.
        log.Clear();
        const std::string line =
            std::string("the sawmill (number 1 of scene 1): ") + c.problem + ": the upgrade is refused";
        if (*c.problem) log.Expect(line);
        ProductionSiteRecord& r = *site->Record();
        // Level 30 of 30 has no problem and still does not upgrade, so both conditions are needed.
        const bool upgrades = !*c.problem && c.level < c.maxLevel;
        panel->SiteInfoUpdate();
        EXPECT_EQ(panel->upgradeButton->Interactable(), upgrades);
        panel->UpgradeProduction();
        // A successful upgrade takes the saved price: 1000 - 40 = 960.
        EXPECT_FLOAT_EQ(Funds().goldTotal, upgrades ? 1000 - c.cost : 1000);
        EXPECT_FLOAT_EQ(r.amountPerStep, upgrades ? 12 : 10);
        if (upgrades) {
            EXPECT_FLOAT_EQ(r.level, c.level + 1);
            EXPECT_TRUE(std::isfinite(r.upgradePriceGold) && r.upgradePriceGold > 0) << r.upgradePriceGold;
        } else if (!std::isnan(c.level)) {
            // NaN is not equal to itself, so a NaN level cannot be compared this way and is left
            // out.
            EXPECT_EQ(r.level, c.level);
            EXPECT_EQ(r.upgradePriceGold, c.cost);
        }
        // The refresh and the upgrade attempt both meet the bad value, yet one line in total is
        // expected.
        EXPECT_EQ(log.Lines().size(), *c.problem ? 1u : 0u);
        if (*c.problem) {
            EXPECT_TRUE(log.Contains(line));
        }
    }
}

TEST_F(CampTest, CollectingMovesTheWholeStoreAndTakesOneReadyEntry) {
    SiteValues v;
    v.kind = Building::SteelOre;
    ProductionSite* site = Site(v);
    Buy(site);
    // Set above the capacity of 20 on purpose: collecting takes the whole store and does not cut
    // it to the capacity.
    site->Record()->amountProduced = 35.6f;
    // Two equal entries, so that taking one can be told from clearing all that match.
    GameState::fullStorages = {1, 1};
    panel->CollectAll();
    EXPECT_FLOAT_EQ(Funds().steelTotal, 35.6f);
    EXPECT_FLOAT_EQ(Funds().woodTotal, 0);
    EXPECT_EQ(GameState::fullStorages.size(), 1u);
    EXPECT_EQ(panel->amountTakenText->Text(), "0/20");
    // The store is empty now, so these calls add no steel. The remaining entry is gone after them,
    // and a call more than there are entries does no harm.
    panel->CollectAll();
    panel->CollectAll();
    EXPECT_TRUE(GameState::fullStorages.empty());
    EXPECT_FLOAT_EQ(Funds().steelTotal, 35.6f);
}

}  // namespace
}  // namespace camp_test
