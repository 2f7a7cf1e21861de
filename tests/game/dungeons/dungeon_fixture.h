#pragma once
// The game started from the shipped menu scene on a scene list of its own
// (by default a small world with two entrances and a small dungeon), with a
// data folder of its own and English texts (testing_support::LaunchedGameTest),
// and the adverts' outcome reset around each test.
#include <gtest/gtest.h>

#include <string>

#include "game/dungeons/DungeonEntrance.h"
#include "game/dungeons/DungeonRoom.h"
#include "tests/support/launched_game.h"

namespace dungeon_test {

inline constexpr const char* kTestScenes = "scenes/test/dungeon_scenes.json";
inline constexpr const char* kShippedScenes = "scenes/scenes.json";

class DungeonTest : public testing_support::LaunchedGameTest {
protected:
    DungeonTest() : LaunchedGameTest("dungeon", kTestScenes) {}
    void SetUp() override;
    void TearDown() override;

    // Puts the player at `p` and runs a few frames, so that triggers see it.
    void PutPlayer(const engine::Vec3& p);
    // New game on a fresh start, up to the first level loaded and faded in,
    // the tutorial closed.
    void StartNewGame();
    // The entrance at `path` of the loaded scene.
    outpost::DungeonEntrance& Entrance(const std::string& path) const;
    outpost::DungeonRoom& Room(const std::string& path) const;
    // The record of dungeon `n`, or nullptr.
    static outpost::DungeonEntranceRecord* Record(int n);

    bool QuestionShown() const { return Shown("Menu/Dungeon Question/Panel"); }
    bool OfferShown() const { return Shown("Adverts/Offer"); }
};

}  // namespace dungeon_test
