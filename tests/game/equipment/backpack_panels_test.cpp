// The backpack upgrade, the backpack display and the characteristics panel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/equipment/BackpackLine.h"
#include "game/equipment/BackpackUpgradePanel.h"
#include "game/equipment/CharacteristicsPanel.h"
#include "game/shell/InterfaceColors.h"
#include "game/shell/EventHub.h"
#include "game/state/LevelUp.h"
#include "tests/game/equipment/equipment_fixture.h"

namespace equipment_test {
namespace {

// Checks the equipment panels by setting the game state directly, calling the panel's own methods
// and comparing texts, buttons and state afterwards. The backpack and the treasury are shared
// through GameState: an upgrade takes gold from one and changes level, price and volume in the
// other. Events carry changes on to other screens, so some tests look at a display or a subscriber
// instead of the panel. Panels are wired up first and then given a frame, which hides them, before
// a test opens them.
class BackpackUpgradeTest : public EquipmentTest {
protected:
    BackpackUpgradeTest() {
        engine::SceneObject* o = rt.CreateObject("Backpack Upgrade");
        upgrade = o->AddComponent<BackpackUpgradePanel>();
        upgrade->backpackPanelObject = o->CreateChild("Panel");
        upgrade->capacityInfoText = Label("Capacity", o);
        upgrade->priceText = Label("Cost", o);
        upgrade->upgradeButton = ButtonNamed("Upgrade", o);
        rt.RunFrames(1);
    }
    // Looks the backpack up on every call, so that a test which starts a new game or goes through
    // a save reads the current one.
    Backpack& Pack() const { return *GameState::backpack; }
    BackpackUpgradePanel* upgrade = nullptr;
};

TEST_F(BackpackUpgradeTest, TheButtonIsGreyAndIgnoredUntilTheGoldReachesThePrice) {
    EXPECT_FALSE(upgrade->backpackPanelObject->ActiveSelf()) << "hidden on start";
    // One short of the first price of 100. The price text shows the price first and the gold owned
    // second.
    Gold(99);
    upgrade->OpenBackpackUpgrade();
    EXPECT_TRUE(upgrade->backpackPanelObject->ActiveSelf());
    // An upgrade multiplies the capacity by 1.25: 75 becomes 93.75, shown as 93.8.
    EXPECT_EQ(upgrade->capacityInfoText->Text(), "75.0<color=yellow>(93.8)</color>");
    EXPECT_EQ(upgrade->priceText->Text(), "100.0/99.0");
    EXPECT_FALSE(upgrade->upgradeButton->Interactable());
    EXPECT_EQ(upgrade->upgradeButton->GetColor(), InterfaceColors::notActiveColor);
    // Called directly, past the greyed button, so the refusal has to come from the method itself:
    // neither level nor gold may change.
    upgrade->UpgradeBackpack();
    EXPECT_EQ(Pack().backpackLevel, 1);
    EXPECT_FLOAT_EQ(GameState::treasury->goldTotal, 99);

    // Gold equal to the price is enough. InfoShow is called so that the open panel takes in the
    // new amount.
    Gold(100);
    upgrade->InfoShow();
    EXPECT_TRUE(upgrade->upgradeButton->Interactable());
    EXPECT_EQ(upgrade->upgradeButton->GetColor(), InterfaceColors::greenActiveColor);
    upgrade->UpgradeBackpack();
    EXPECT_EQ(Pack().backpackLevel, 2);
    EXPECT_FLOAT_EQ(GameState::treasury->goldTotal, 0);
    // No InfoShow in between: with 0 gold left and the next price at 200, the upgrade itself must
    // have switched the button off.
    EXPECT_FALSE(upgrade->upgradeButton->Interactable()) << "the panel refreshes after the upgrade";
}

TEST_F(BackpackUpgradeTest, PricesDoubleAndTheFreeVolumeGrowsByTheCapacityGained) {
    struct Step {
        float freeBefore;
        float priceCharged, nextPrice, capacity, freeAfter;
    };
    // The rows build on each other, since level, price and capacity carry over and only the free
    // volume and the gold are set anew. In the first, capacity grows from 75 to 93.75, a gain of
    // 18.75, so 20 free becomes 38.75. In the second the gain is 23.4375, so 150 becomes 173.4375:
    // free volume may exceed the capacity and is not cut down to it.
    const Step steps[] = {
        {20, 100, 200, 93.75f, 38.75f},   // mid-trip: 55 of 75 carried
        {150, 200, 400, 117.1875f, 173.4375f},  // after the doubling advert
        {0, 400, 800, 146.484375f, 29.296875f},
    };
    for (const Step& s : steps) {
        Pack().freeVolume = s.freeBefore;
        // One coin above the price, so exactly 1 is left if the right price was charged.
        Gold(s.priceCharged + 1);
        upgrade->UpgradeBackpack();
        EXPECT_FLOAT_EQ(GameState::treasury->goldTotal, 1) << "price " << s.priceCharged;
        EXPECT_FLOAT_EQ(Pack().upgradePrice, s.nextPrice);
        EXPECT_FLOAT_EQ(Pack().volume, s.capacity);
        EXPECT_FLOAT_EQ(Pack().freeVolume, s.freeAfter);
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
    // Where levelAfter equals level the upgrade must not happen, and the gold stays at 1000. An
    // empty problem means that nothing is logged, which covers both the last allowed step from 29
    // to 30 and the silent stop at 30. The rows with a bad start cost have a usable current price
    // of 100, so that price alone does not make an upgrade possible.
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
        // Each case starts from a new game, so that no level or price is left over from the case
        // before.
        GameState::NewGame();
        Pack().backpackLevel = c.level;
        Pack().upgradePrice = c.cost;
        Pack().baseUpgradePrice = c.startCost;
        Gold(1000);
        // The odd values must come through the save unchanged, because everything below reads the
        // backpack as it is afterwards.
        ASSERT_TRUE(save_test::ThroughASave());
        // Cleared after the save, so that the line count below covers only what the panel writes.
        log.Clear();
        if (*c.problem) log.Expect(std::string("the backpack: ") + c.problem);
        upgrade->InfoShow();
        // The button must agree with what the upgrade will do: it can be pressed only in the case
        // where the level goes up.
        EXPECT_EQ(upgrade->upgradeButton->Interactable(), c.levelAfter != c.level);
        upgrade->UpgradeBackpack();
        EXPECT_EQ(Pack().backpackLevel, c.levelAfter);
        EXPECT_FLOAT_EQ(GameState::treasury->goldTotal, c.goldAfter);
        if (*c.problem) {
            // Compared exactly, as a refused upgrade must not touch the stored price.
            EXPECT_EQ(Pack().upgradePrice, c.cost) << "kept as the save had it";
        } else {
            EXPECT_TRUE(std::isfinite(Pack().upgradePrice) && Pack().upgradePrice > 0) << Pack().upgradePrice;
        }
        // InfoShow and UpgradeBackpack both meet the bad value, yet together they may write one
        // line only.
        EXPECT_EQ(log.Lines().size(), *c.problem ? 1u : 0u);
        if (*c.problem) {
            EXPECT_TRUE(log.Contains(std::string("the backpack: ") + c.problem + ": the upgrade is refused"));
        }
    }
    // The price is the start cost doubled once for each level after the first: 100 at level 1, 200
    // at level 2 and 100 * 2^29 at level 30. That is about 5.4e10, beyond a 32-bit int, so it has
    // to stay a float.
    EXPECT_FLOAT_EQ(LevelUp::GoldCost(100, 30), 100 * std::ldexp(1.0f, 29)) << "the price of the last level";
}

TEST_F(BackpackUpgradeTest, TheDisplayFollowsEveryBackpackChange) {
    engine::SceneObject* o = rt.CreateObject("Display");
    auto* display = o->AddComponent<BackpackLine>();
    display->goldText = Label("Gold", o);
    display->experienceText = Label("Dust", o);
    display->backpackVolumeText = Label("Volume", o);
    // Set before the display's first frame, which fills the texts. The values lie on both sides of
    // a thousand: 1250 is shortened to 1.25K and 999 is written out.
    Pack().gold = 1250;
    Pack().experience = 999;
    rt.RunFrames(1);
    EXPECT_EQ(display->goldText->Text(), "1.25K");
    EXPECT_EQ(display->experienceText->Text(), "999");
    EXPECT_EQ(display->backpackVolumeText->Text(), "75");

    Gold(100);
    // No frame runs between the upgrade and the check, so the text has to change during the call.
    // The free 75 grows by 18.75 to 93.75 and is shown rounded.
    upgrade->UpgradeBackpack();
    EXPECT_EQ(display->backpackVolumeText->Text(), "94") << "93.75 free after the upgrade";
}

TEST_F(BackpackUpgradeTest, ClosingTheUpgradePanelHasTheBackpackScreenRebuild) {
    int rebuilds = 0;
    // A component, because the event is subscribed to with an object and one of its methods. It
    // counts through a pointer into the test's own variable.
    struct Counter : engine::ComponentOf<Counter> {
        int* n = nullptr;
        void Count() { ++*n; }
    };
    auto* counter = rt.CreateObject("Counter")->AddComponent<Counter>();
    counter->n = &rebuilds;
    // Subscribed before the panel opens, so the single count covers opening and closing together:
    // a second event from either call would make it 2.
    EventHub::backpackOpen.Subscribe(counter, &Counter::Count);
    upgrade->OpenBackpackUpgrade();
    upgrade->CloseBackpackUpgrade();
    EXPECT_FALSE(upgrade->backpackPanelObject->ActiveSelf());
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(EquipmentTest, TheCharacteristicsPanelIsFilledWhenItOpens) {
    engine::SceneObject* o = rt.CreateObject("Characteristics");
    auto* scr = o->AddComponent<CharacteristicsPanel>();
    scr->characteristicsPanel = o->CreateChild("Panel");
    scr->levelValueText = Label("Level", o);
    scr->healthText = Label("Health", o);
    scr->moveSpeedText = Label("Speed", o);
    scr->closeButton = ButtonNamed("Close", o);
    rt.RunFrames(1);
    EXPECT_FALSE(scr->characteristicsPanel->ActiveSelf());

    // Raised before the panel opens, so that the bonuses are up to date when the texts are filled.
    EventHub::ItemBonusesChanged();
    scr->ToggleCharacteristics();
    EXPECT_TRUE(scr->characteristicsPanel->ActiveSelf());
    EXPECT_EQ(scr->levelValueText->Text(), "Lv. 0:   (0<color=yellow>/100</color>)");
    EXPECT_EQ(scr->healthText->Text(), "40.0");
    EXPECT_EQ(scr->moveSpeedText->Text(), "2.5");

    // The helmet adds 1500 to the base health of 40. The open panel keeps showing 40.0 even after
    // the event; only closing and opening it again gives 1540, written as 1.54K.
    Equip(Record(SlotItem::Helmet, ItemCategory::Clothes, {{BonusKind::Health, 1500}}));
    EventHub::ItemBonusesChanged();
    EXPECT_EQ(scr->healthText->Text(), "40.0") << "not refreshed while open";
    // Pressed through the button rather than by calling the panel, which also checks that the
    // panel connected it. The next toggle then finds the panel closed and opens it.
    scr->closeButton->Press();
    EXPECT_FALSE(scr->characteristicsPanel->ActiveSelf());
    scr->ToggleCharacteristics();
    EXPECT_EQ(scr->healthText->Text(), "1.54K");
}

}  // namespace
}  // namespace equipment_test
