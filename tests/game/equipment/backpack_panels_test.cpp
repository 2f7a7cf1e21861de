// The backpack upgrade, the backpack display and the characteristics panel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/equipment/BackPacGamePanel.h"
#include "game/equipment/BackPacUpgrade.h"
#include "game/equipment/CaracterisicsScr.h"
#include "game/flow/ColorGame.h"
#include "game/flow/EventMenu.h"
#include "game/state/LevelUp.h"
#include "tests/game/equipment/equipment_fixture.h"

namespace equipment_test {
namespace {

class BackpackUpgradeTest : public EquipmentTest {
protected:
    BackpackUpgradeTest() {
        engine::SceneObject* o = rt.CreateObject("Backpack Upgrade");
        upgrade = o->AddComponent<BackPacUpgrade>();
        upgrade->_backPac_Panel = o->CreateChild("Panel");
        upgrade->_capacity_info_Text = Label("Capacity", o);
        upgrade->_cost_Text = Label("Cost", o);
        upgrade->_upgrButton = ButtonNamed("Upgrade", o);
        rt.RunFrames(1);
    }
    BackPac& Pack() const { return *AllScore::_bacPac; }
    BackPacUpgrade* upgrade = nullptr;
};

TEST_F(BackpackUpgradeTest, TheButtonIsGreyAndIgnoredUntilTheGoldReachesThePrice) {
    EXPECT_FALSE(upgrade->_backPac_Panel->ActiveSelf()) << "hidden on start";
    Gold(99);
    upgrade->OpenBackPacUpgrade();
    EXPECT_TRUE(upgrade->_backPac_Panel->ActiveSelf());
    EXPECT_EQ(upgrade->_capacity_info_Text->Text(), "75.0<color=yellow>(93.8)</color>");
    EXPECT_EQ(upgrade->_cost_Text->Text(), "100.0/99.0");
    EXPECT_FALSE(upgrade->_upgrButton->Interactable());
    EXPECT_EQ(upgrade->_upgrButton->GetColor(), ColorGame::_notActiveCol);
    upgrade->UpgradeBackPac();
    EXPECT_EQ(Pack()._levelBacPac, 1);
    EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, 99);

    Gold(100);
    upgrade->InfoShow();
    EXPECT_TRUE(upgrade->_upgrButton->Interactable());
    EXPECT_EQ(upgrade->_upgrButton->GetColor(), ColorGame::_greenActiveCol);
    upgrade->UpgradeBackPac();
    EXPECT_EQ(Pack()._levelBacPac, 2);
    EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, 0);
    EXPECT_FALSE(upgrade->_upgrButton->Interactable()) << "the panel refreshes after the upgrade";
}

TEST_F(BackpackUpgradeTest, PricesDoubleAndTheFreeVolumeGrowsByTheCapacityGained) {
    struct Step {
        float freeBefore;
        float priceCharged, nextPrice, capacity, freeAfter;
    };
    const Step steps[] = {
        {20, 100, 200, 93.75f, 38.75f},   // mid-trip: 55 of 75 carried
        {150, 200, 400, 117.1875f, 173.4375f},  // after the doubling advert
        {0, 400, 800, 146.484375f, 29.296875f},
    };
    for (const Step& s : steps) {
        Pack()._maxBackAPcTemp = s.freeBefore;
        Gold(s.priceCharged + 1);
        upgrade->UpgradeBackPac();
        EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, 1) << "price " << s.priceCharged;
        EXPECT_FLOAT_EQ(Pack()._costUpgrade, s.nextPrice);
        EXPECT_FLOAT_EQ(Pack()._maxBackPacUpgrade, s.capacity);
        EXPECT_FLOAT_EQ(Pack()._maxBackAPcTemp, s.freeAfter);
    }
}

// A backpack from a save whose level or prices no upgrade can price is kept
// as it is and not upgraded, with a line in the log; up to level 30 the
// prices stay finite and positive, and level 30 is the last.
TEST_F(BackpackUpgradeTest, LevelsAndPricesFromASaveNearTheEdges) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int level;
        float cost, startCost;
        int levelAfter;
        float goldAfter;
        const char* problem;
    };
    const Case cases[] = {
        {29, 100, 100, 30, 900, ""},
        {30, 100, 100, 30, 1000, ""},  // the highest level: nothing happens
        {31, 100, 100, 31, 1000, "the level 31 is outside 0 to its highest level 30"},
        {62, 100, 100, 62, 1000, "the level 62 is outside 0 to its highest level 30"},
        {kMax, 100, 100, kMax, 1000, "the level 2147483647 is outside 0 to its highest level 30"},
        {-5, 100, 100, -5, 1000, "the level -5 is outside 0 to its highest level 30"},
        {3, -1e9f, 100, 3, 1000, "the price -1000000000 is not a price"},
        {3, 100, -100, 3, 1000, "the start cost -100 is outside 0 to 2147483647"},
        {3, 100, 1e20f, 3, 1000, "the start cost 1.00000002e+20 is outside 0 to 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        AllScore::NewGame();
        Pack()._levelBacPac = c.level;
        Pack()._costUpgrade = c.cost;
        Pack()._gold_Start_cost_Upgrade = c.startCost;
        Gold(1000);
        ASSERT_TRUE(save_test::ThroughASave());
        log.Clear();
        if (*c.problem) log.Expect(std::string("the backpack: ") + c.problem);
        upgrade->InfoShow();
        EXPECT_EQ(upgrade->_upgrButton->Interactable(), c.levelAfter != c.level);
        upgrade->UpgradeBackPac();
        EXPECT_EQ(Pack()._levelBacPac, c.levelAfter);
        EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, c.goldAfter);
        if (*c.problem) {
            EXPECT_EQ(Pack()._costUpgrade, c.cost) << "kept as the save had it";
        } else {
            EXPECT_TRUE(std::isfinite(Pack()._costUpgrade) && Pack()._costUpgrade > 0) << Pack()._costUpgrade;
        }
        EXPECT_EQ(log.Lines().size(), *c.problem ? 1u : 0u);
        if (*c.problem) {
            EXPECT_TRUE(log.Contains(std::string("the backpack: ") + c.problem + ": the upgrade is refused"));
        }
    }
    EXPECT_FLOAT_EQ(LevelUp::GoldCost(100, 30), 100 * std::ldexp(1.0f, 29)) << "the price of the last level";
}

TEST_F(BackpackUpgradeTest, TheDisplayFollowsEveryBackpackChange) {
    engine::SceneObject* o = rt.CreateObject("Display");
    auto* display = o->AddComponent<BackPacGamePanel>();
    display->_gold_text = Label("Gold", o);
    display->_dust_text = Label("Dust", o);
    display->_backPacVolume_Text = Label("Volume", o);
    Pack()._gold = 1250;
    Pack()._dust = 999;
    rt.RunFrames(1);
    EXPECT_EQ(display->_gold_text->Text(), "1.25K");
    EXPECT_EQ(display->_dust_text->Text(), "999");
    EXPECT_EQ(display->_backPacVolume_Text->Text(), "75");

    Gold(100);
    upgrade->UpgradeBackPac();
    EXPECT_EQ(display->_backPacVolume_Text->Text(), "94") << "93.75 free after the upgrade";
}

TEST_F(BackpackUpgradeTest, ClosingTheUpgradePanelHasTheBackpackScreenRebuild) {
    int rebuilds = 0;
    struct Counter : engine::ComponentOf<Counter> {
        int* n = nullptr;
        void Count() { ++*n; }
    };
    auto* counter = rt.CreateObject("Counter")->AddComponent<Counter>();
    counter->n = &rebuilds;
    EventMenu::_backPacOpen.Subscribe(counter, &Counter::Count);
    upgrade->OpenBackPacUpgrade();
    upgrade->CloseBackPacUpgrade();
    EXPECT_FALSE(upgrade->_backPac_Panel->ActiveSelf());
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(EquipmentTest, TheCharacteristicsPanelIsFilledWhenItOpens) {
    engine::SceneObject* o = rt.CreateObject("Characteristics");
    auto* scr = o->AddComponent<CaracterisicsScr>();
    scr->_characteristicPanel = o->CreateChild("Panel");
    scr->_level_Text = Label("Level", o);
    scr->_helth_Text = Label("Health", o);
    scr->_spedMove_Text = Label("Speed", o);
    scr->_closeButton = ButtonNamed("Close", o);
    rt.RunFrames(1);
    EXPECT_FALSE(scr->_characteristicPanel->ActiveSelf());

    EventMenu::CharPlassItemUpdate();
    scr->CharacterisicPanelOpenOff();
    EXPECT_TRUE(scr->_characteristicPanel->ActiveSelf());
    EXPECT_EQ(scr->_level_Text->Text(), "Lv. 0:   (0<color=yellow>/100</color>)");
    EXPECT_EQ(scr->_helth_Text->Text(), "40.0");
    EXPECT_EQ(scr->_spedMove_Text->Text(), "2.5");

    Equip(Record(SlotItem::Helmet, ItemCategory::Clothes, {{UpgradeChouse::HelthPlass, 1500}}));
    EventMenu::CharPlassItemUpdate();
    EXPECT_EQ(scr->_helth_Text->Text(), "40.0") << "not refreshed while open";
    scr->_closeButton->Press();
    EXPECT_FALSE(scr->_characteristicPanel->ActiveSelf());
    scr->CharacterisicPanelOpenOff();
    EXPECT_EQ(scr->_helth_Text->Text(), "1.54K");
}

}  // namespace
}  // namespace equipment_test
