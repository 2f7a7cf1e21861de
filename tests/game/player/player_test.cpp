// The stand-in player's walk and the follow camera, in a scene built in code.
#include <gtest/gtest.h>

#include "engine/all/engine_components.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "game/player/CameraFollow.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerMov.h"
#include "game/state/AllScore.h"
#include "tests/support/log_capture.h"

namespace outpost {
namespace {

// Walks a player with the gamepad stick over a ground slab built in code, and separately checks
// how the camera picks up and trails a tagged player. SetUp resets the shared AllScore state
// first, since the walking speed is read from it, and leaves the character controller disabled.
// PlayerHealth::StartpointMove then places the player and enables the controller, so a walking
// test has to call it before the stick has an effect. The camera test uses its own runtime and
// moves its player by setting positions.
class PlayerWalk : public ::testing::Test {
protected:
    void SetUp() override {
        AllScore::ResetProcessState();
        engine::SceneObject* ground = rt.CreateObject("Ground");
        // The slab is 1 high, so lowering its centre by half of that puts the walking surface at y
        // = 0.
        ground->SetPosition({0, -0.5f, 0});
        ground->SetLocalScale({60, 1, 60});
        ground->AddComponent<engine::BoxCollider>();

        player = rt.CreateObject("Player");
        player->SetTag("Player");
        player->SetPosition({0, 1, 0});
        controller = player->AddComponent<engine::CharacterController>();
        controller->SetCenter({0, 1, 0});  // feet at the object's position
        controller->SetEnabled(false);  // as the player template keeps it
        health = player->AddComponent<PlayerHealth>();
        model = player->CreateChild("Model");
        player->AddComponent<PlayerMov>()->_model = model;
    }

    // The axes keep their values until set again, so one call holds the stick through later
    // Advance calls. Positive v walks towards +z and negative h towards -x.
    void Stick(float h, float v) {
        auto& input = rt.Service<engine::Input>();
        input.SetGamepadAxis(engine::GamepadAxis::LeftX, h);
        input.SetGamepadAxis(engine::GamepadAxis::LeftY, v);
    }

    // Declared before the runtime, so it is destroyed after it and still captures what is logged
    // during teardown.
    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* model = nullptr;
    engine::CharacterController* controller = nullptr;
    PlayerHealth* health = nullptr;
};

TEST_F(PlayerWalk, NothingMovesThePlayerUntilItIsPlaced) {
    Stick(0, 1);
    rt.Advance(1);
    // The comparison is exact: with the controller disabled the player neither walks nor falls,
    // though it hangs at y = 1 with the stick pushed.
    EXPECT_EQ(player->Position(), engine::Vec3(0, 1, 0));

    health->StartpointMove({4, 1, -2});
    EXPECT_EQ(player->Position(), engine::Vec3(4, 1, -2));
    EXPECT_TRUE(controller->Enabled());
    rt.Advance(1);
    // The stick is still held from the start of the test, so the player leaves z = -2 without new
    // input.
    EXPECT_GT(player->Position().z, -1.0f);
}

TEST_F(PlayerWalk, WalksAtTheStartSpeedOnTheGroundAndFacesTheWay) {
    health->StartpointMove({0, 1, 0});
    Stick(0, 1);
    rt.Advance(2);
    const engine::Vec3 p = player->Position();
    EXPECT_NEAR(p.z, 2 * AllScore::_startSpeedMove, 0.15f);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_LT(p.y, 0.2f) << "fell to the ground";
    EXPECT_NEAR(model->Forward().z, 1.0f, 0.01f);

    Stick(-1, 0);
    rt.Advance(1);
    EXPECT_NEAR(player->Position().x, -AllScore::_startSpeedMove, 0.15f);
    EXPECT_NEAR(model->Forward().x, -1.0f, 0.01f);

    // The stick stays pushed to the left, so only the stopped clock can keep the player exactly in
    // place.
    rt.GetClock().SetTimeScale(0.0f);
    const engine::Vec3 paused = player->Position();
    rt.Advance(1);
    EXPECT_EQ(player->Position(), paused);
}

TEST(CameraFollowTest, AdoptsThePlayerOnceItExistsAndEasesAfterIt) {
    engine::Runtime rt;
    engine::SceneObject* camera = rt.CreateObject("Main Camera");
    auto* follow = camera->AddComponent<CameraFollow>();
    follow->offset = {0, 10, -9};
    rt.RunFrames(3);
    EXPECT_EQ(camera->Position(), engine::Vec3(0.0f));

    engine::SceneObject* player = rt.CreateObject("Player");
    player->SetTag("Player");
    player->SetPosition({5, 0, 5});
    rt.RunFrames(1);
    EXPECT_EQ(follow->target, player);
    // Player position plus offset: (5 + 0, 0 + 10, 5 - 9).
    EXPECT_EQ(camera->Position(), engine::Vec3(5, 10, -4)) << "at its place at once";

    player->SetPosition({15, 0, 5});
    rt.RunFrames(1);
    // The gap is 10, so a frame of 1/60 second at 5 per second closes about 10 * 5 / 60 = 0.83,
    // which puts the camera near 5.83.
    EXPECT_GT(camera->Position().x, 5.5f);
    EXPECT_LT(camera->Position().x, 7.0f) << "eases, by smoothing 5 per second";
    rt.Advance(3);
    EXPECT_NEAR(camera->Position().x, 15.0f, 0.01f);

    rt.Destroy(player);
    rt.RunFrames(2);
    // The target must read as null once its object is destroyed, which leaves the camera free to
    // adopt the next tagged player.
    EXPECT_EQ(follow->target, nullptr);
    engine::SceneObject* next = rt.CreateObject("Player");
    next->SetTag("Player");
    rt.RunFrames(1);
    EXPECT_EQ(follow->target, next);
    // The new player stands at the origin, so the camera equals the offset after one frame: a
    // fresh adoption jumps and does not ease over from the old place.
    EXPECT_EQ(camera->Position(), engine::Vec3(0, 10, -9));
}

}  // namespace
}  // namespace outpost
