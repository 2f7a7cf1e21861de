// The follow cameras and the view helpers, in scenes built in code. The
// player is a bare object tagged "Player" moved by the test.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/runtime.h"
#include "game/player/SimpleFollowCamera.h"
#include "game/player/FollowCamera.h"
#include "tests/support/log_capture.h"

namespace outpost {
namespace {

// Checks two follow cameras by moving a player and reading where the camera ends up. The
// CameraScene tests use FollowCamera, which eases toward the player's position plus an offset and
// stops following along an axis when a wall on the masked layer is near on that side. They depend
// on history: a side holds only after it was once clear, so most wall tests run frames in the open
// before they add a wall. The last two tests use SimpleFollowCamera, which moves in physics steps
// instead of frames.
constexpr int kWalls = 11;

class CameraScene : public ::testing::Test {
protected:
    void SetUp() override {
        camera = rt.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        follow = camera->AddComponent<FollowCamera>();
        follow->cameraPosition = {0, 12, 9};
        // The mask is a bit set, so layer 11 is bit 11; Wall() puts its boxes on that layer unless
        // told otherwise.
        follow->layerMask = 1 << kWalls;
        player = rt.CreateObject("Player");
        player->SetTag("Player");
    }
    engine::SceneObject* Wall(engine::Vec3 centre, engine::Vec3 size, int layer = kWalls) {
        engine::SceneObject* o = rt.CreateObject("Wall");
        o->SetLayer(layer);
        o->SetPosition(centre);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
    // Moves the player to `p` and lets the camera settle there.
    void MoveTo(engine::Vec3 p) {
        player->SetPosition(p);
        // At a twelfth of the way per 60 Hz frame, 180 frames leave less than a millionth of the
        // distance, so what remains is a hold and not unfinished easing.
        rt.Advance(3);
    }

    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* player = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(CameraScene, TakesItsPlaceBehindThePlayerWithZNegated) {
    player->SetPosition({4, 0, 2});
    rt.RunFrames(1);
    EXPECT_EQ(follow->target, player);
    // Exact equality after one frame shows that the first placement is not eased: (4, 0, 2) plus
    // (0, 12, -9) gives (4, 12, -7).
    EXPECT_EQ(camera->Position(), engine::Vec3(4, 12, -7));
    EXPECT_EQ(follow->offset, engine::Vec3(0, 12, -9));
    MoveTo({10, 3, 20});
    EXPECT_NEAR(glm::length(camera->Position() - engine::Vec3(10, 15, 11)), 0.0f, 0.01f) << "in the open it follows";
}

TEST_F(CameraScene, AWallOnTheRightHoldsXButHeightAndZFollow) {
    rt.RunFrames(2);  // in the open: every side's flag goes false
    // The box spans x from 3 to 4, so its near face is 2 m from the player at x = 1 and 6.5 m from
    // it at x = -3.5.
    Wall({3.5f, 1, 0}, {1, 4, 60});
    MoveTo({1, 2, 6});
    EXPECT_NEAR(camera->Position().x, 0.0f, 1e-4f) << "x held";
    EXPECT_NEAR(camera->Position().y, 14.0f, 0.01f);
    EXPECT_NEAR(camera->Position().z, -3.0f, 0.01f);
    EXPECT_NEAR(follow->XrayRight, 3.0f, 0.01f) << "the wall's near face seen from the camera's x";
    MoveTo({-3.5f, 2, 6});  // the wall 6.5 m away, out of reach
    EXPECT_NEAR(camera->Position().x, -3.5f, 0.01f);
}

TEST_F(CameraScene, AWallAheadWithinSevenMetresHoldsZUntilItIsOutOfReach) {
    rt.RunFrames(2);
    Wall({0, 1, 10}, {60, 4, 1});  // near face at z = 9.5
    MoveTo({0, 0, 3});             // 6.5 m to the wall
    EXPECT_NEAR(camera->Position().z, -9.0f, 1e-4f) << "z held where it was";
    // The player comes a metre closer, 5.5 m from the face, and z still stays at the value it had
    // when the hold began.
    MoveTo({2, 0, 4});
    EXPECT_NEAR(camera->Position().x, 2.0f, 0.01f) << "x still follows";
    EXPECT_NEAR(camera->Position().z, -9.0f, 1e-4f);
    MoveTo({2, 0, 1});  // 8.5 m: out of reach
    EXPECT_NEAR(camera->Position().z, -8.0f, 0.01f);
}

TEST_F(CameraScene, AWallWithinReachAtTheStartDoesNotHoldUntilTheSideWasOnceClear) {
    // The near face is at x = -2, only 2 m from the player's start, so the left side is blocked
    // before any frame has seen it clear.
    Wall({-2.5f, 1, 0}, {1, 4, 60});  // on the left from the first frame
    rt.RunFrames(2);
    MoveTo({-1, 0, 0});
    EXPECT_NEAR(camera->Position().x, -1.0f, 0.01f) << "follows: the side was never clear";
    // Here the face is 6 m away, which counts as clear. The camera settles at x = 4, and that is
    // the x it is held at afterwards.
    MoveTo({4, 0, 0});  // clear on the left
    MoveTo({-1, 0, 0});
    EXPECT_NEAR(camera->Position().x, 4.0f, 1e-4f) << "now the wall holds it";
}

TEST_F(CameraScene, OnlyTheMaskedLayersAreWalls) {
    rt.RunFrames(2);
    // The same box as in the test for the right side, but on layer 0, which the mask leaves out.
    Wall({3.5f, 1, 0}, {1, 4, 60}, 0);  // a tree, say
    MoveTo({1, 0, 0});
    EXPECT_NEAR(camera->Position().x, 1.0f, 0.01f);
}

TEST_F(CameraScene, SmoothingIsAShareOfTheWayPerFrameAndAJumpAtLongFrames) {
    rt.RunFrames(1);
    struct Case {
        float frame;
        float share;
    };
    // The share is 5 times the frame time, capped at 1: 0.1 s gives 0.5, 0.2 s gives exactly 1,
    // and 0.5 s would give 2.5 without the cap and overshoot the player.
    for (const Case& c : {Case{1.0f / 60.0f, 1.0f / 12.0f}, Case{0.1f, 0.5f}, Case{0.2f, 1.0f}, Case{0.5f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " s");
        const float from = camera->Position().x;
        player->SetPosition({from + 12.0f, 0, 0});
        rt.RunFrames(1, c.frame);
        EXPECT_NEAR(camera->Position().x - from, 12.0f * c.share, 1e-3f);
        // Settles the camera so that the next case starts from no remaining distance.
        MoveTo(player->Position());
    }
}

TEST_F(CameraScene, AJumpAcrossTheMapIsNotEasedAfter) {
    rt.RunFrames(1);
    player->SetPosition({15, 0, 0});  // a long walk's worth in one frame, still eased
    rt.RunFrames(1);
    EXPECT_NEAR(camera->Position().x, 15.0f / 12.0f, 1e-3f);
    MoveTo({15, 0, 0});
    // About 60 m from the last place, against the 15 m that was still eased; the limit for placing
    // the camera directly lies between the two.
    player->SetPosition({-30, 0, 40});  // the return to a save point
    rt.RunFrames(1);
    EXPECT_EQ(camera->Position(), engine::Vec3(-30, 12, 31));
}

TEST_F(CameraScene, ADestroyedPlayerIsLetGoAndTheNextOneTaken) {
    rt.RunFrames(1);
    rt.Destroy(player);
    rt.RunFrames(2);
    EXPECT_EQ(follow->target, nullptr);
    engine::SceneObject* next = rt.CreateObject("Player");
    next->SetTag("Player");
    next->SetPosition({-6, 0, 30});
    rt.RunFrames(1);
    EXPECT_EQ(follow->target, next);
    EXPECT_EQ(camera->Position(), engine::Vec3(-6, 12, 21));
}

TEST(CameraFollowTest, EasesEveryPhysicsStepFromItsStartOffset) {
    engine::Runtime rt;
    engine::SceneObject* player = rt.CreateObject("Player");
    engine::SceneObject* camera = rt.CreateObject("Camera");
    camera->SetPosition({0, 10, -8});
    auto* follow = camera->AddComponent<SimpleFollowCamera>();
    follow->target = player;
    rt.RunFrames(1);
    EXPECT_EQ(follow->offset, engine::Vec3(0, 10, -8)) << "taken on start";

    player->SetPosition({10, 0, 0});
    rt.GetClock().SetTimeScale(0.0f);
    rt.Advance(1);
    EXPECT_EQ(camera->Position(), engine::Vec3(0, 10, -8)) << "no physics step while paused";
    rt.GetClock().SetTimeScale(1.0f);
    const int steps = 5;
    // The extra millisecond keeps the fifth step from being lost to rounding. After five steps
    // 0.9^5 = 0.59 of the way is left, so x is about 4.1.
    rt.Advance(steps * 0.02 + 0.001);
    // Each step closes 5 * 0.02 = a tenth of the way.
    EXPECT_NEAR(camera->Position().x, 10.0f * (1.0f - std::pow(0.9f, steps)), 0.05f);
    rt.Advance(3);
    EXPECT_NEAR(camera->Position().x, 10.0f, 0.01f);
}

TEST(CameraFollowTest, WithoutATargetItTakesThePlayerAtTheDesignersOffset) {
    engine::Runtime rt;
    auto* follow = rt.CreateObject("Camera")->AddComponent<SimpleFollowCamera>();
    follow->offset = {0, 10, -9};
    // Runs some steps with neither a target nor a tagged player, so the search has to go on until
    // one appears.
    rt.Advance(0.1);
    engine::SceneObject* player = rt.CreateObject("Player");
    player->SetTag("Player");
    player->SetPosition({5, 0, 5});
    rt.Advance(0.05);
    EXPECT_EQ(follow->target, player);
    // Easing would have covered only a part of the way in 0.05 s; the exact place shows that the
    // camera is put there when it takes its target.
    EXPECT_EQ(follow->Object().Position(), engine::Vec3(5, 10, -4));
}

}  // namespace
}  // namespace outpost
