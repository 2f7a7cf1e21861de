// Production sites: the cycle in real seconds, the cap and the one
// announcement, records found again per scene, and the player's contact.
#include <gtest/gtest.h>

#include "game/flow/EventMenu.h"
#include "tests/game/camp/camp_fixture.h"

namespace camp_test {
namespace {

TEST_F(CampTest, TheStorageFillsEachCycleUpToItsCapacityAndTheFullStorageIsAnnouncedOnce) {
    BuildingHome* site = Site({});
    Buy(site);
    const BuildingHomesSave& r = *site->Record();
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
        EXPECT_FLOAT_EQ(r._amountProduced, s.stored) << "at " << s.seconds << " s";
        EXPECT_EQ(AllScore::_redyAutoget.size(), s.announced) << "at " << s.seconds << " s";
    }
    EXPECT_TRUE(notice->_panelFinWark->ActiveSelf());
    EXPECT_EQ(notice->_textInfo->Text(), "Sawmill\n finished work");

    // Taken, the next cycle produces again and a new filling is announced anew.
    panel->ZabratAll();
    EXPECT_FLOAT_EQ(Treasury()._treeTotal, 20);
    EXPECT_TRUE(AllScore::_redyAutoget.empty());
    rt.Advance(5);
    EXPECT_FLOAT_EQ(r._amountProduced, 7);
    rt.Advance(15);
    EXPECT_EQ(AllScore::_redyAutoget.size(), 1u);
}

TEST_F(CampTest, ProductionCountsRealSecondsAndGoesOnWhileTheGameIsPaused) {
    BuildingHome* site = Site({});
    Buy(site);
    rt.GetClock().SetTimeScale(0.0f);
    rt.Advance(10.1);
    EXPECT_FLOAT_EQ(site->Record()->_amountProduced, 14);
}

TEST_F(CampTest, ADeactivatedSiteProducesNothingAndResumesFromItsStoreWithoutCatchingUp) {
    BuildingHome* site = Site({});
    Buy(site);
    rt.Advance(5.1);
    site->Object().SetActive(false);  // the scene is left
    rt.Advance(60);
    EXPECT_FLOAT_EQ(site->Record()->_amountProduced, 7);
    site->Object().SetActive(true);
    EventMenu::CheckBuilding();
    rt.Advance(5.1);
    EXPECT_FLOAT_EQ(site->Record()->_amountProduced, 14);
}

TEST_F(CampTest, ASiteFindsTheRecordOfItsOwnNumberInTheLoadedScenesList) {
    Record(1, 7, 3, 50);                           // another site of scene 1
    Record(2, 1, 40, 50);                          // the same number in scene 2
    const auto mine = Record(1, 1, 12, 30);        // this site, index 1
    Record(1, 1, 99, 99);                          // a later duplicate: the first match wins
    BuildingHome* site = Site({});                 // number 1; finds its record on start
    EXPECT_TRUE(site->_active);
    EXPECT_EQ(site->_listNamber, 1);
    EXPECT_EQ(site->Record(), mine.get());
    EXPECT_TRUE(site->_zamena->ActiveSelf());
    EXPECT_FALSE(site->_prev->ActiveSelf());
    rt.Advance(5.1);
    EXPECT_FLOAT_EQ(mine->_amountProduced, 13) << "producing from its record's values";

    SiteValues other;
    other.id = 4;
    BuildingHome* unbought = Site(other, {}, {20, 0, 0});
    EXPECT_FALSE(unbought->_active);
    EXPECT_TRUE(unbought->_prev->ActiveSelf());
}

TEST_F(CampTest, OnlyThePlayerOpensAndClosesTheSitesPanels) {
    BuildingHome* site = Site({}, {{Resurse::Tree, 10}});
    Treasury()._treeTotal = 0;
    engine::SceneObject* stranger = Enter({0, 0, 0}, "Enemy");
    EXPECT_FALSE(buy->_buyPanel_ForALL->ActiveSelf());
    rt.Destroy(stranger);
    engine::SceneObject* player = Enter({0, 0, 0});
    EXPECT_TRUE(buy->_buyPanel_ForALL->ActiveSelf()) << "not bought: the buy panel";
    EXPECT_EQ(buy->OfferedHome(), site);
    Leave(player);
    EXPECT_FALSE(buy->_buyPanel_ForALL->ActiveSelf());

    Buy(site);
    engine::SceneObject* again = Enter({0, 0, 0});
    EXPECT_TRUE(panel->_buildPanel_GO->ActiveSelf()) << "bought: the building panel";
    rt.Advance(5.1);
    EXPECT_EQ(panel->_amount_Get_Text->Text(), "7/20") << "refreshed while the player stays";
    Leave(again);
    EXPECT_FALSE(panel->_buildPanel_GO->ActiveSelf());
}

}  // namespace
}  // namespace camp_test
