// Save points in the overworld and in dungeons, met the way the player meets
// them: a character controller walking into a trigger, one physics step a frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "game/flow/DungeonSavePoint.h"
#include "game/flow/SavePoint.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"

namespace outpost {
namespace {

using engine::Runtime;
using engine::Vec3;

// Loads build index `index` of a scene list whose other scenes are empty.
void LoadScene(Runtime& rt, int index, std::function<void(Runtime&)> build) {
    std::vector<engine::SceneEntry> list(static_cast<std::size_t>(index) + 1, {"empty", [](Runtime&) {}});
    list[static_cast<std::size_t>(index)] = {"under test", std::move(build)};
    rt.SetSceneList(std::move(list));
    ASSERT_TRUE(rt.LoadSceneNow(index));
}

// A 4 x 3 x 4 trigger standing on the ground at `at`, carrying `Point`.
template <class Point>
void Zone(Runtime& rt, const Vec3& at) {
    engine::SceneObject* o = rt.CreateObject("Zone");
    o->SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({4, 3, 4});
    box->SetCenter({0, 1.5f, 0});
    o->AddComponent<Point>();
}

engine::CharacterController* Walker(Runtime& rt, const std::string& tag, const Vec3& at) {
    engine::SceneObject* o = rt.CreateObject("Walker");
    o->SetTag(tag);
    o->SetPosition(at);
    auto* c = o->AddComponent<engine::CharacterController>();
    c->SetCenter({0, 1, 0});
    return c;
}

// Walks in a straight line at 5 m/s, one physics step a frame.
void WalkTo(Runtime& rt, engine::CharacterController* walker, const Vec3& to) {
    const float step = 5.0f * engine::Clock::kFixedStep;
    for (int i = 0; i < 10000; ++i) {
        Vec3 d = to - walker->Object().Position();
        d.y = 0;
        const bool last = glm::length(d) <= step;
        walker->Move(last ? d : glm::normalize(d) * step);
        rt.Frame(engine::Clock::kFixedStep);
        if (last) return;
    }
    FAIL() << "the walker did not arrive";
}

class SavePointTest : public ::testing::Test {
protected:
    void SetUp() override { GameState::ResetProcessState(); }
    void TearDown() override { GameState::ResetProcessState(); }
    testing_support::LogCapture log;
};

TEST_F(SavePointTest, OnlyAColliderTaggedPlayerSavesThePointAndItsSceneNumber) {
    struct Case {
        const char* tag;
        int scene;
        bool saves;
    };
    const Case cases[] = {
        {"Player", 1, true}, {"Player", 3, true}, {"Untagged", 3, false}, {"Enemy", 3, false}, {"player", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " in scene " + std::to_string(c.scene));
        GameState::ResetProcessState();
        Runtime rt;
        LoadScene(rt, c.scene, [](Runtime& r) { Zone<SavePoint>(r, {10, 0, 5}); });
        auto* walker = Walker(rt, c.tag, {0, 0, 5});
        WalkTo(rt, walker, {7, 0, 5});  // short of the zone's edge at x = 8
        EXPECT_EQ(GameState::lastSavedScene, 0);
        WalkTo(rt, walker, {20, 0, 5});  // through it and out again
        EXPECT_EQ(GameState::lastSavedPosition, c.saves ? Vec3(10, 0, 5) : Vec3(0.0f));
        EXPECT_EQ(GameState::lastSavedScene, c.saves ? c.scene : 0);
        EXPECT_EQ(GameState::dungeonEntrancePosition, Vec3(0.0f));
    }
}

TEST_F(SavePointTest, EveryEntryWritesAgainButStandingInsideDoesNot) {
    Runtime rt;
    LoadScene(rt, 2, [](Runtime& r) {
        Zone<SavePoint>(r, {10, 0, 0});
        Zone<SavePoint>(r, {30, 0, 0});
    });
    auto* walker = Walker(rt, "Player", {0, 0, 0});
    WalkTo(rt, walker, {10, 0, 0});
    EXPECT_EQ(GameState::lastSavedPosition, Vec3(10, 0, 0));
    WalkTo(rt, walker, {30, 0, 0});
    EXPECT_EQ(GameState::lastSavedPosition, Vec3(30, 0, 0));

    // Another writer (the camp stock, a loaded save) moves the point while
    // the player stands in the zone: staying changes nothing...
    GameState::lastSavedPosition = Vec3(-5, 0, -5);
    GameState::lastSavedScene = 7;
    rt.Advance(1.0);
    EXPECT_EQ(GameState::lastSavedPosition, Vec3(-5, 0, -5));
    EXPECT_EQ(GameState::lastSavedScene, 7);
    // ...leaving and entering again writes the same values again.
    WalkTo(rt, walker, {40, 0, 0});
    WalkTo(rt, walker, {30, 0, 0});
    EXPECT_EQ(GameState::lastSavedPosition, Vec3(30, 0, 0));
    EXPECT_EQ(GameState::lastSavedScene, 2);
}

TEST_F(SavePointTest, ADungeonSavePointMovesOnlyTheRevivalPoint) {
    // Where the game continues: set by the dungeon entrance before the load.
    GameState::lastSavedScene = 1;
    GameState::lastSavedPosition = Vec3(4, 0, 6);
    Runtime rt;
    LoadScene(rt, 5, [](Runtime& r) {
        Zone<DungeonSavePoint>(r, {10, 0, 0});
        Zone<DungeonSavePoint>(r, {30, 0, 0});
    });
    auto* guard = Walker(rt, "Enemy", {0, 0, 3});
    WalkTo(rt, guard, {10, 0, 3});
    EXPECT_EQ(GameState::dungeonEntrancePosition, Vec3(0.0f));

    auto* player = Walker(rt, "Player", {0, 0, 0});
    WalkTo(rt, player, {10, 0, 0});
    EXPECT_EQ(GameState::dungeonEntrancePosition, Vec3(10, 0, 0));
    WalkTo(rt, player, {30, 0, 0});
    EXPECT_EQ(GameState::dungeonEntrancePosition, Vec3(30, 0, 0));
    EXPECT_EQ(GameState::lastSavedScene, 1);
    EXPECT_EQ(GameState::lastSavedPosition, Vec3(4, 0, 6));
}

}  // namespace
}  // namespace outpost
