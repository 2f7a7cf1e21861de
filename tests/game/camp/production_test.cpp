// Production sites: the cycle in real seconds, the cap and the one
// announcement, records found again per scene, and the player's contact.
#include <gtest/gtest.h>

#include "game/shell/EventHub.h"
#include "tests/game/camp/camp_fixture.h"

namespace camp_test {
namespace {

TEST_F(CampTest, TheStorageFillsEachCycleUpToItsCapacityAndTheFullStorageIsAnnouncedOnce) {
    ProductionSite* site = Site({});
    Buy(site);
    const ProductionSiteRecord& r = *site->Record();
    struct Step {
        double seconds;  // since the purchase
        float stored;
        std::size_t announced;
    };
    // 7 per 5 s, capacity 20: the cycle that reaches 20 does not announce;
    // the next one does, once.
    const Step steps[] = {{4.9, 0, 0}, {5.1, 7, 0}, {10.1, 14, 0}, {15.1, 20, 0}, {20.1, 20, 1}, {30.1, 20, 1}};
    double elapsed = 0;
    for (const Step& s : steps) {
        rt.Advance(s.seconds - elapsed);
        elapsed = s.seconds;
        EXPECT_FLOAT_EQ(r.amountProduced, s.stored) << "at " << s.seconds << " s";
        EXPECT_EQ(GameState::fullStorages.size(), s.announced) << "at " << s.seconds << " s";
    }
    EXPECT_TRUE(notice->finishedWorkPanel->ActiveSelf());
    EXPECT_EQ(notice->infoText->Text(), "Sawmill\n finished work");

    // Taken, the next cycle produces again and a new filling is announced anew.
    panel->CollectAll();
    EXPECT_FLOAT_EQ(Funds().woodTotal, 20);
    EXPECT_TRUE(GameState::fullStorages.empty());
    rt.Advance(5);
    EXPECT_FLOAT_EQ(r.amountProduced, 7);
    rt.Advance(15);
    EXPECT_EQ(GameState::fullStorages.size(), 1u);
}

TEST_F(CampTest, ProductionCountsRealSecondsAndGoesOnWhileTheGameIsPaused) {
    ProductionSite* site = Site({});
    Buy(site);
    rt.GetClock().SetTimeScale(0.0f);
    rt.Advance(10.1);
    EXPECT_FLOAT_EQ(site->Record()->amountProduced, 14);
}

TEST_F(CampTest, ADeactivatedSiteProducesNothingAndResumesFromItsStoreWithoutCatchingUp) {
    ProductionSite* site = Site({});
    Buy(site);
    rt.Advance(5.1);
    site->Object().SetActive(false);  // the scene is left
    rt.Advance(60);
    EXPECT_FLOAT_EQ(site->Record()->amountProduced, 7);
    site->Object().SetActive(true);
    EventHub::CheckBuilding();
    rt.Advance(5.1);
    EXPECT_FLOAT_EQ(site->Record()->amountProduced, 14);
}

TEST_F(CampTest, ASiteFindsTheRecordOfItsOwnNumberInTheLoadedScenesList) {
    Record(1, 7, 3, 50);                           // another site of scene 1
    Record(2, 1, 40, 50);                          // the same number in scene 2
    const auto mine = Record(1, 1, 12, 30);        // this site, index 1
    Record(1, 1, 99, 99);                          // a later duplicate: the first match wins
    ProductionSite* site = Site({});                 // number 1; finds its record on start
    EXPECT_TRUE(site->isActive);
    EXPECT_EQ(site->listNumber, 1);
    EXPECT_EQ(site->Record(), mine.get());
    EXPECT_TRUE(site->replacement->ActiveSelf());
    EXPECT_FALSE(site->previous->ActiveSelf());
    rt.Advance(5.1);
    EXPECT_FLOAT_EQ(mine->amountProduced, 13) << "producing from its record's values";

    SiteValues other;
    other.id = 4;
    ProductionSite* unbought = Site(other, {}, {20, 0, 0});
    EXPECT_FALSE(unbought->isActive);
    EXPECT_TRUE(unbought->previous->ActiveSelf());
}

TEST_F(CampTest, OnlyThePlayerOpensAndClosesTheSitesPanels) {
    ProductionSite* site = Site({}, {{Resource::Tree, 10}});
    Funds().woodTotal = 0;
    engine::SceneObject* stranger = Enter({0, 0, 0}, "Enemy");
    EXPECT_FALSE(buy->buyPanelObject->ActiveSelf());
    rt.Destroy(stranger);
    engine::SceneObject* player = Enter({0, 0, 0});
    EXPECT_TRUE(buy->buyPanelObject->ActiveSelf()) << "not bought: the buy panel";
    EXPECT_EQ(buy->OfferedHome(), site);
    Leave(player);
    EXPECT_FALSE(buy->buyPanelObject->ActiveSelf());

    Buy(site);
    engine::SceneObject* again = Enter({0, 0, 0});
    EXPECT_TRUE(panel->sitePanelObject->ActiveSelf()) << "bought: the building panel";
    rt.Advance(5.1);
    EXPECT_EQ(panel->amountTakenText->Text(), "7/20") << "refreshed while the player stays";
    Leave(again);
    EXPECT_FALSE(panel->sitePanelObject->ActiveSelf());
}

}  // namespace
}  // namespace camp_test
