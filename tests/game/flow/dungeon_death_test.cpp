// A death in a dungeon, through the shipped menu, its advert flow and the
// player template: with the video the player revives at the last dungeon
// room entered; without it the carried resources are lost and the menu's
// flow takes the player out to the last save position.
#include <gtest/gtest.h>

#include "engine/platform/advert_service.h"
#include "game/player/LostBackpack.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"
#include "tests/game/flow/flow_fixture.h"

namespace flow_test {
namespace {

using outpost::GameState;

class DungeonDeath : public FlowTest {
protected:
    void EnterDungeon() {
        StartNewGame();
        Press("Menu/Canvas/Tutorial/Card/Close");
        // What an entrance does before it asks for the dungeon.
        GameState::lastSavedScene = 1;
        GameState::lastSavedPosition = {-3, 0, 5};
        GameState::inDungeon = true;
        GameState::dungeonEntrancePosition = {2, 0, 12};  // the last room entered
        Menu().StartDungeon(2);
        Seconds(1);
        ASSERT_EQ(rt->ActiveSceneIndex(), 2);
        GameState::backpack->wood = 10;
        GameState::backpack->gold = 5;
        GameState::backpack->freeVolume = 65;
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
    EXPECT_FLOAT_EQ(GameState::backpack->wood, 10.0f);
    EXPECT_EQ(GameState::playerDeaths, 1);
}

TEST_F(DungeonDeath, WithoutTheVideoTheResourcesAreLostAndThePlayerLeaves) {
    engine::AdvertService::SetOutcome(engine::AdOutcome::Watch);  // the interstitial plays
    EnterDungeon();
    Health().TakeDamage(1000);
    Seconds(2.1);
    Press("Adverts/Offer/Card/Decline");
    Frames(2);
    EXPECT_FLOAT_EQ(GameState::backpack->wood, 0.0f);
    EXPECT_FLOAT_EQ(GameState::backpack->gold, 0.0f);
    EXPECT_FLOAT_EQ(GameState::backpack->freeVolume, 65.0f) << "the free volume is left as it was";
    EXPECT_TRUE(GameState::pausedForAdvert) << "an interstitial first";
    EXPECT_FALSE(GameState::inDungeon);
    Seconds(12);
    ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(NearXZ(Player()->Position(), {-3, 0, 5}));
    EXPECT_FALSE(Health().isDead);
    EXPECT_FLOAT_EQ(Health().currentHealth, GameState::totalHealth);
    EXPECT_TRUE(rt->FindObjectsOfType<outpost::LostBackpack>().empty()) << "nothing left behind in a dungeon";
}

}  // namespace
}  // namespace flow_test
