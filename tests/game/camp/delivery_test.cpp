// The camp zone's reminder and the auto-delivery list.
#include <gtest/gtest.h>

#include "game/camp/CampZone.h"
#include "game/shell/InterfaceColors.h"
#include "tests/game/camp/camp_fixture.h"

namespace camp_test {
namespace {

class DeliveryTest : public CampTest {
protected:
    // The index counts all children, including hidden ones and lines left from an earlier opening.
    AutoDeliveryLine* Line(std::size_t i) const {
        return list->spawnParent->Child(i)->GetComponent<AutoDeliveryLine>();
    }
    // Counts active lines only, so a line that was switched off but is still a child does not
    // count.
    std::size_t Lines() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < list->spawnParent->ChildCount(); ++i) {
            n += list->spawnParent->Child(i)->ActiveSelf() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DeliveryTest, TheListShowsEveryFullStorageOfEverySceneAndOpensOnlyWhenOneWasAnnounced) {
    Record(1, 1, 50, 50);
    Record(1, 2, 10, 50, Building::StoneQuarry);  // not full
    Record(3, 1, 80, 80, Building::SteelOre);
    // Two storages are full already, but with no entry in fullStorages the list stays shut.
    list->OpenAutoDelivery();
    EXPECT_FALSE(GameState::autoDeliveryPanelOpen) << "nothing announced yet";
    // One entry is enough to open the list. The lines come from the records, so a single entry
    // still gives two lines, one of them for scene 3.
    GameState::fullStorages = {1};
    list->OpenAutoDelivery();
    EXPECT_TRUE(GameState::autoDeliveryPanelOpen);
    ASSERT_EQ(Lines(), 2u);
    EXPECT_EQ(Line(0)->siteScene, 1);
    EXPECT_EQ(Line(1)->siteScene, 3);
    EXPECT_FLOAT_EQ(Line(1)->collectPrice, 64) << "80 iron x 0.4 x 2";

    // While the list is open no notice shows.
    notice->OpenPanel(58);
    EXPECT_FALSE(notice->finishedWorkPanel->ActiveSelf());
}

TEST_F(DeliveryTest, GoldPaysTwiceTheShopValueAndTheLastDeliveryClosesTheList) {
    const auto r = Record(1, 1, 50, 50);
    GameState::fullStorages = {1};
    // One short of the price: 50 wood at 0.2 gold each is 10, doubled to 20.
    Funds().goldTotal = 19;
    list->OpenAutoDelivery();
    AutoDeliveryLine* line = Line(0);
    EXPECT_FLOAT_EQ(line->collectPrice, 20);
    EXPECT_FALSE(line->goldButton->Interactable());
    EXPECT_EQ(line->goldButton->GetColor(), InterfaceColors::notActiveColor);
    // Called directly, past the disabled button, so the method itself has to refuse.
    line->PayGoldForAutoDelivery();
    EXPECT_FLOAT_EQ(Funds().woodTotal, 0) << "too little gold";

    Funds().goldTotal = 20;
    list->OpenAutoDelivery();
    // No frame has run since the first opening, so its lines may still be children; the newest
    // line is the last child.
    Line(list->spawnParent->ChildCount() - 1)->PayGoldForAutoDelivery();
    EXPECT_FLOAT_EQ(Funds().goldTotal, 0);
    EXPECT_FLOAT_EQ(Funds().woodTotal, 50);
    EXPECT_FLOAT_EQ(r->amountProduced, 0);
    EXPECT_TRUE(GameState::fullStorages.empty());
    EXPECT_FALSE(GameState::autoDeliveryPanelOpen);
    EXPECT_FALSE(list->autoDeliveryPanel->ActiveSelf());
}

TEST_F(DeliveryTest, ALineWhoseStorageWasEmptiedMeanwhileChargesAndDeliversNothing) {
    const auto r = Record(1, 1, 50, 50);
    GameState::fullStorages = {1, 1};
    Funds().goldTotal = 100;
    list->OpenAutoDelivery();
    AutoDeliveryLine* line = Line(0);
    // The record is shared with the game state, so the line meets an empty store while still
    // carrying its old price. The 100 gold would cover that price, so only the empty store can
    // stop the charge.
    r->amountProduced = 0;  // collected at the building while the list was open
    line->PayGoldForAutoDelivery();
    EXPECT_FLOAT_EQ(Funds().goldTotal, 100);
    EXPECT_FLOAT_EQ(Funds().woodTotal, 0);
    EXPECT_EQ(Lines(), 0u) << "the list is rebuilt without it";
}

TEST_F(DeliveryTest, TheCampZoneRemindsOnceOfFullStoragesAnywhereAndBoostsRegeneration) {
    // Both full storages lie outside the loaded scene 1, and the test adds no entry to
    // fullStorages.
    Record(2, 1, 50, 50);
    Record(5, 1, 80, 80, Building::SteelOre);
    engine::SceneObject* z = rt.CreateObject("Zone");
    auto* box = z->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({10, 4, 10});
    box->SetCenter({0, 2, 0});
    z->AddComponent<CampZone>();
    // The zone adds 10 to whatever is set, hence 12 below; starting from a value other than zero
    // tells adding from overwriting.
    GameState::totalRegen = 2;
    GameState::backpackUpgradeOpen = true;
    // The zone starts before the walker arrives.
    rt.RunFrames(1);
    Enter({0, 0, 0});
    EXPECT_TRUE(GameState::inCampZone);
    EXPECT_FALSE(GameState::backpackUpgradeOpen);
    EXPECT_FLOAT_EQ(GameState::totalRegen, 12);
    EXPECT_TRUE(notice->finishedWorkPanel->ActiveSelf());
    EXPECT_EQ(notice->infoText->Text(), "Pick up finished products");
}

}  // namespace
}  // namespace camp_test
