// A death in a dungeon, through the shipped menu, its advert flow and the
// player template: with the video the player revives at the last dungeon
// room entered; without it the carried resources are lost and the menu's
// flow takes the player out to the last save position.
#include <gtest/gtest.h>

#include "engine/platform/advert_service.h"
#include "game/player/LostBackPac.h"
#include "game/player/PlayerHealth.h"
#include "game/state/AllScore.h"
#include "tests/game/flow/flow_fixture.h"

namespace flow_test {
namespace {

using outpost::AllScore;

class DungeonDeath : public FlowTest {
protected:
    void EnterDungeon() {
        StartNewGame();
        Press("Menu/Canvas/Tutorial/Card/Close");
        // What an entrance does before it asks for the dungeon.
        AllScore::_levelLastSave = 1;
        AllScore::_lastPlayerSavePosition = {-3, 0, 5};
        AllScore::_dungeonActive = true;
        AllScore::_dangeEnterPosition = {2, 0, 12};  // the last room entered
        Menu().StartDange(2);
        Seconds(1);
        ASSERT_EQ(rt->ActiveSceneIndex(), 2);
        AllScore::_bacPac->_tree = 10;
        AllScore::_bacPac->_gold = 5;
        AllScore::_bacPac->_maxBackAPcTemp = 65;
    }
    outpost::PlayerHealth& Health() const { return *Player()->GetComponent<outpost::PlayerHealth>(); }
};

TEST_F(DungeonDeath, AWatchedVideoRevivesAtTheLastRoomEntered) {
    engine::AdvertService::SetOutcome(engine::AdOutcome::Watch);
    EnterDungeon();
    Health().TakeDamage(1000);
    Seconds(2.1);
    ASSERT_TRUE(Shown("Adverts/Offer"));
    Press("Adverts/Offer/Card/Watch");
    Seconds(8);
    EXPECT_EQ(rt->ActiveSceneIndex(), 2) << "still in the dungeon";
    EXPECT_FALSE(Health().isDead);
    EXPECT_TRUE(NearXZ(Player()->Position(), {2, 0, 12}));
    EXPECT_FLOAT_EQ(AllScore::_bacPac->_tree, 10.0f);
    EXPECT_EQ(AllScore::_playerDeathsNamber, 1);
}

TEST_F(DungeonDeath, WithoutTheVideoTheResourcesAreLostAndThePlayerLeaves) {
    engine::AdvertService::SetOutcome(engine::AdOutcome::Watch);  // the interstitial plays
    EnterDungeon();
    Health().TakeDamage(1000);
    Seconds(2.1);
    Press("Adverts/Offer/Card/Decline");
    Frames(2);
    EXPECT_FLOAT_EQ(AllScore::_bacPac->_tree, 0.0f);
    EXPECT_FLOAT_EQ(AllScore::_bacPac->_gold, 0.0f);
    EXPECT_FLOAT_EQ(AllScore::_bacPac->_maxBackAPcTemp, 65.0f) << "the free volume is left as it was";
    EXPECT_TRUE(AllScore::_pauseAds) << "an interstitial first";
    EXPECT_FALSE(AllScore::_dungeonActive);
    Seconds(12);
    ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(NearXZ(Player()->Position(), {-3, 0, 5}));
    EXPECT_FALSE(Health().isDead);
    EXPECT_FLOAT_EQ(Health()._currentHealth, AllScore::_totaltHelth);
    EXPECT_TRUE(rt->FindObjectsOfType<outpost::LostBackPac>().empty()) << "nothing left behind in a dungeon";
}

}  // namespace
}  // namespace flow_test
