// The backpack upgrade, the backpack display and the characteristics panel.
#include <gtest/gtest.h>

#include "game/equipment/BackPacGamePanel.h"
#include "game/equipment/BackPacUpgrade.h"
#include "game/equipment/CaracterisicsScr.h"
#include "game/flow/ColorGame.h"
#include "game/flow/EventMenu.h"
#include "tests/game/equipment/equipment_fixture.h"

namespace equipment_test {
namespace {

// Adds the upgrade panel to the equipment scene. The fields are filled before the frame runs,
// because that is when the component hides its panel.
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
    // Looks the backpack up on each call instead of keeping a reference, so it follows AllScore if
    // the pointer there changes.
    BackPac& Pack() const { return *AllScore::_bacPac; }
    BackPacUpgrade* upgrade = nullptr;
};

// One gold short and exactly enough are the two sides of the price of 100. The panel shows the
// capacity now and after the upgrade, 75 × 1.25 = 93.75, printed as 93.8, and the price before the
// gold. A refused upgrade must change neither level nor gold.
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
    // Writing the gold directly tells nobody, so the open panel has to be asked to read it again.
    upgrade->InfoShow();
    EXPECT_TRUE(upgrade->_upgrButton->Interactable());
    EXPECT_EQ(upgrade->_upgrButton->GetColor(), ColorGame::_greenActiveCol);
    upgrade->UpgradeBackPac();
    EXPECT_EQ(Pack()._levelBacPac, 2);
    EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, 0);
    // The gold is 0 and the next price 200, so the button must turn grey without another call to
    // InfoShow.
    EXPECT_FALSE(upgrade->_upgrButton->Interactable()) << "the panel refreshes after the upgrade";
}

// The rows build on each other, because every upgrade raises the capacity by a quarter and doubles
// the price. The free volume grows by the gain, not to the new capacity: 20 + (93.75 - 75) =
// 38.75, and 150 + (117.1875 - 93.75) = 173.4375, which stays above the capacity.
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
        // One more than the price, so the 1 left over proves the exact charge.
        Gold(s.priceCharged + 1);
        upgrade->UpgradeBackPac();
        EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, 1) << "price " << s.priceCharged;
        EXPECT_FLOAT_EQ(Pack()._costUpgrade, s.nextPrice);
        EXPECT_FLOAT_EQ(Pack()._maxBackPacUpgrade, s.capacity);
        EXPECT_FLOAT_EQ(Pack()._maxBackAPcTemp, s.freeAfter);
    }
}

TEST_F(BackpackUpgradeTest, TheDisplayFollowsEveryBackpackChange) {
    engine::SceneObject* o = rt.CreateObject("Display");
    auto* display = o->AddComponent<BackPacGamePanel>();
    display->_gold_text = Label("Gold", o);
    display->_dust_text = Label("Dust", o);
    display->_backPacVolume_Text = Label("Volume", o);
    // Set before the display's first frame, which has to pick them up without an event. The values
    // lie on both sides of the short form: 999 is written out, 1250 becomes 1.25K.
    Pack()._gold = 1250;
    Pack()._dust = 999;
    rt.RunFrames(1);
    EXPECT_EQ(display->_gold_text->Text(), "1.25K");
    EXPECT_EQ(display->_dust_text->Text(), "999");
    EXPECT_EQ(display->_backPacVolume_Text->Text(), "75");

    Gold(100);
    upgrade->UpgradeBackPac();
    // No frame runs after the upgrade, so the label must have been changed by the upgrade's own
    // notification. Volumes are shown as whole numbers, 93.75 as 94.
    EXPECT_EQ(display->_backPacVolume_Text->Text(), "94") << "93.75 free after the upgrade";
}

TEST_F(BackpackUpgradeTest, ClosingTheUpgradePanelHasTheBackpackScreenRebuild) {
    int rebuilds = 0;
    // A local struct cannot reach the function's variables, so the counter goes through a pointer
    // that is set before subscribing.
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
    // Counts over opening and closing together, so opening the panel must not raise the event as
    // well.
    EXPECT_EQ(rebuilds, 1);
}

// The texts are a snapshot taken at opening. The helmet raises health to 40 + 1500 = 1540, but the
// open panel keeps 40.0 until it is closed and opened again, when it reads 1.54K. The totals must
// be recomputed first, since the panel shows them and equipping alone does not update them.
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
