#pragma once
// The game started as an application starts it, from the shipped menu scene,
// with a small world (scene 1) and a stand-in dungeon (scene 2), a data
// folder of its own and English texts (testing_support::LaunchedGameTest).
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "game/flow/GameFlow.h"
#include "tests/support/launched_game.h"

namespace flow_test {

inline constexpr const char* kTestSceneList = "scenes/test/flow_scenes.json";
// Where the test scenes put "Player_Start_Point".
inline const engine::Vec3 kWorldStart{2.0f, 0.0f, 3.0f};
inline const engine::Vec3 kDungeonStart{-4.0f, 0.0f, 10.0f};

class FlowTest : public testing_support::LaunchedGameTest {
protected:
    FlowTest() : LaunchedGameTest("flow", kTestSceneList) {}

    engine::Button* ButtonAt(const std::string& path) const;
    outpost::GameFlow& Menu() const;
    float FadeOpacity() const;
};

// Both sides of a position within a tolerance, ignoring height (the player
// stands on the ground a little above where it was placed).
::testing::AssertionResult NearXZ(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 0.05f);

}  // namespace flow_test
