// The character controller driven the way game code drives it: Move from
// OnUpdate with frame-time-scaled vectors, gravity added by the game.
#include <cmath>
#include <functional>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::CharacterController;
using engine::CollisionFlags;

// Walks along `direction` at `speed` and falls under the world's gravity while
// not grounded, as a player movement component does.
class Walker : public engine::ComponentOf<Walker> {
public:
    Vec3 direction{0.0f};
    float speed = 3.0f;
    bool gravity = true;
    float fallSpeed = 0.0f;
    CollisionFlags seen = CollisionFlags::None;  // every flag met so far

    void OnUpdate() override {
        auto* controller = GetComponent<CharacterController>();
        const float dt = GetRuntime().GetClock().DeltaTime();
        seen |= controller->Move(direction * speed * dt);
        if (controller->IsGrounded()) {
            fallSpeed = 0.0f;
        } else if (gravity) {
            fallSpeed += engine::Physics::Gravity().y * dt;
        }
        seen |= controller->Move(Vec3(0.0f, fallSpeed * dt, 0.0f));
    }
};

// Height of a standing character's centre above the ground: half its height
// plus the skin it keeps.
constexpr float kStand = 1.0f + 0.08f;

class ControllerTest : public PhysicsTest {
protected:
    CharacterController* controller = nullptr;
    Walker* walker = nullptr;
    engine::BoxCollider* floor = nullptr;

    void SetUp() override { floor = Box("floor", {0, -0.5f, 0}, {40, 1, 40}); }

    void Spawn(const Vec3& at) {
        engine::SceneObject* player = Place("player", at);
        controller = player->AddComponent<CharacterController>();
        walker = player->AddComponent<Walker>();
    }
    Vec3 Where() const { return controller->Object().Position(); }
};

TEST_F(ControllerTest, FallsOntoTheFloorStandsAndWalksOnIt) {
    EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -9.81f, 0));
    Spawn({0, 3, 0});
    runtime.Advance(0.2);
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_LT(Where().y, 3.0f);

    runtime.Advance(1.0);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Where().y, kStand, 0.01f);

    walker->direction = {1, 0, 0};
    runtime.Advance(1.0);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Where().x, 3.0f, 0.01f);
    EXPECT_NEAR(Where().y, kStand, 0.01f);
}

TEST_F(ControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
    Box("wall", {2, 1, 0}, {1, 4, 40});  // face at x = 1.5
    Spawn({0, kStand, 0});
    walker->direction = glm::normalize(Vec3(1, 0, 1));
    runtime.Advance(1.0);

    EXPECT_NEAR(Where().x, 1.5f - 0.5f - 0.08f, 0.01f);
    EXPECT_NEAR(Where().z, 3.0f * std::sqrt(0.5f), 0.05f);  // the wall takes only the x part
    EXPECT_TRUE(HasFlag(walker->seen, CollisionFlags::Sides));
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(ControllerTest, ClimbsStepsUpToTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.35f, false}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.height);
        auto* step = Box("step", {3.5f, c.height / 2, 0}, {4, c.height, 4});  // from x = 1.5
        Spawn({0, kStand, 0});
        ASSERT_FLOAT_EQ(controller->StepOffset(), 0.3f);
        walker->direction = {1, 0, 0};
        runtime.Advance(1.0);
        if (c.climbs) {
            EXPECT_GT(Where().x, 2.5f);
            EXPECT_NEAR(Where().y, c.height + kStand, 0.01f);
        } else {
            // Held before the step's face (the rounded bottom meets a low
            // step's edge a little earlier), still on the floor.
            EXPECT_GT(Where().x, 0.85f);
            EXPECT_LT(Where().x, 1.5f - 0.5f);
            EXPECT_NEAR(Where().y, kStand, 0.01f);
        }
        EXPECT_TRUE(controller->IsGrounded());
        runtime.Destroy(&step->Object());
        runtime.Destroy(&controller->Object());
        runtime.Frame(0.0f);
    }
}

TEST_F(ControllerTest, WalksUpSlopesUpToTheSlopeLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{30.0f, true}, Case{60.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        // A ramp rising along +x whose foot meets the floor at x = 1.5.
        const float a = glm::radians(c.degrees);
        const Vec3 topCentre(1.5f + 5.0f * std::cos(a), 5.0f * std::sin(a), 0.0f);
        auto* ramp = Box("ramp", topCentre - 0.5f * Vec3(-std::sin(a), std::cos(a), 0.0f), {10, 1, 4});
        ramp->Object().SetRotation(engine::EulerDegrees({0, 0, c.degrees}));
        Spawn({0, kStand, 0});
        walker->direction = {1, 0, 0};
        runtime.Advance(1.5);
        if (c.climbs) {
            EXPECT_GT(Where().y, kStand + 1.0f);
            EXPECT_TRUE(controller->IsGrounded());
        } else {
            EXPECT_LT(Where().x, 1.6f);
            EXPECT_LT(Where().y, kStand + 0.35f);
        }
        runtime.Destroy(&ramp->Object());
        runtime.Destroy(&controller->Object());
        runtime.Frame(0.0f);
    }
}

TEST_F(ControllerTest, WalkingOffAnEdgeFallsOnlyUnderGameGravity) {
    Box("ledge", {-2, 4.5f, 0}, {6, 1, 4});  // top at y = 5, edge at x = 1
    for (const bool gravity : {true, false}) {
        SCOPED_TRACE(gravity ? "with gravity" : "without gravity");
        Spawn({0, 5 + kStand, 0});
        walker->gravity = gravity;
        walker->direction = {1, 0, 0};
        runtime.Advance(0.5);  // x = 1.5: the capsule is past the edge
        walker->direction = {0, 0, 0};
        runtime.Advance(0.1);
        EXPECT_FALSE(controller->IsGrounded());
        runtime.Advance(2.0);
        if (gravity) {
            EXPECT_TRUE(controller->IsGrounded());
            EXPECT_NEAR(Where().y, kStand, 0.01f);
        } else {
            EXPECT_FALSE(controller->IsGrounded());
            EXPECT_NEAR(Where().y, 5 + kStand, 0.01f);
        }
        runtime.Destroy(&controller->Object());
        runtime.Frame(0.0f);
    }
}

TEST_F(ControllerTest, IsPushedOutOfASolidThatMovedIntoIt) {
    Spawn({0, kStand, 0});
    runtime.Advance(0.1);
    Box("door", {0.8f, 1, 0}, {1, 2, 4});  // face at x = 0.3, inside the capsule
    runtime.Advance(0.1);
    EXPECT_NEAR(Where().x, 0.3f - 0.5f - 0.08f, 0.01f);
    EXPECT_NEAR(Where().y, kStand, 0.01f);
}

TEST_F(ControllerTest, ACharacterStandingStillNoticesTheGroundChangeUnderIt) {
    // Near a corner of the floor: turned by 45 degrees, the floor no longer
    // lies under the character, though its bounding box still does.
    Spawn({18, kStand, 18});
    walker->gravity = false;  // stays where it stands, probing the ground every frame
    runtime.Advance(0.1);
    ASSERT_TRUE(controller->IsGrounded());
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    engine::BoxCollider* lower = nullptr;
    const Case cases[] = {
        {"lowered", [&] { floor->Object().SetPosition({0, -0.55f, 0}); },
         [&] { floor->Object().SetPosition({0, -0.5f, 0}); }},
        {"thinner", [&] { floor->SetSize({40, 0.9f, 40}); }, [&] { floor->SetSize({40, 1, 40}); }},
        {"turned", [&] { floor->Object().SetRotation(engine::EulerDegrees({0, 45, 0})); },
         [&] { floor->Object().SetRotation(engine::IdentityQuat()); }},
        {"replaced by a lower one",
         [&] {
             floor->SetEnabled(false);
             lower = Box("lower", {0, -0.55f, 0}, {40, 1, 40});
         },
         [&] {
             lower->SetEnabled(false);
             floor->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        runtime.Advance(0.05);
        EXPECT_FALSE(controller->IsGrounded());
        c.undo();
        runtime.Advance(0.05);
        EXPECT_TRUE(controller->IsGrounded());
    }
}

TEST_F(ControllerTest, DoesNothingWhileSwitchedOff) {
    Spawn({0, kStand, 0});
    runtime.Advance(0.1);
    ASSERT_TRUE(controller->IsGrounded());
    for (const bool viaObject : {false, true}) {
        if (viaObject) {
            controller->Object().SetActive(false);
        } else {
            controller->SetEnabled(false);
        }
        EXPECT_EQ(controller->Move({1, 0, 0}), CollisionFlags::None);
        EXPECT_NEAR(Where().x, 0.0f, 1e-6f);
        controller->SetEnabled(true);
        controller->Object().SetActive(true);
    }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Where a walker is, and whether it stands, frame by frame.
struct Track {
    std::vector<Vec3> at;
    std::vector<bool> grounded;
};

// A walker on a square floor (8 m a side, top at y = 0), the floor turned a
// quarter round or not: the same ground either way, but only the unturned
// one is met by the controller's direct sweep onto a box top; the turned one
// goes through the world's general sweep.
Track WalkOnSquareFloor(bool turned, const Vec3& start, const Vec3& direction, float seconds) {
    engine::Runtime rt;
    engine::SceneObject* floor = rt.CreateObject("floor");
    floor->SetPosition({0, -0.5f, 0});
    if (turned) floor->SetRotation(engine::EulerDegrees({0, 90, 0}));
    floor->AddComponent<engine::BoxCollider>()->SetSize({8, 1, 8});
    engine::SceneObject* player = rt.CreateObject("player");
    player->SetPosition(start);
    auto* controller = player->AddComponent<CharacterController>();
    player->AddComponent<Walker>()->direction = direction;
    Track track;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
        rt.Frame(1.0f / 60.0f);
        track.at.push_back(player->Position());
        track.grounded.push_back(controller->IsGrounded());
    }
    return track;
}

TEST(ControllerSweeps, TheDirectSweepOntoAFlatBoxTopLandsWhereTheWorldsSweepDoes) {
    struct Case {
        const char* what;
        Vec3 start;
        Vec3 direction;
    };
    const Case cases[] = {
        // Falls from heights whose last frame of falling comes down onto the
        // top (the landing height is the sweep's answer).
        {"falls from 1.3 m", {0.3f, 1.3f, -0.2f}, {0, 0, 0}},
        {"falls from 1.7 m", {0.3f, 1.7f, -0.2f}, {0, 0, 0}},
        {"falls from 2.2 m", {-1.1f, 2.2f, 2.0f}, {0, 0, 0}},
        {"falls from 3 m and walks", {0.3f, 3.0f, -0.2f}, {0, 0, -1}},
        {"falls from 4.1 m", {2.0f, 4.1f, 1.0f}, {0, 0, 0}},
        {"walks across and off the edge", {0.0f, 1.2f, 0.5f}, {1, 0, 0}},
        {"walks off a corner at a slant", {-1.0f, 1.1f, -1.0f}, glm::normalize(Vec3(1, 0, 1.3f))},
        {"lands across the rim", {3.9f, 2.0f, 0.0f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Track direct = WalkOnSquareFloor(false, c.start, c.direction, 3.0f);
        const Track general = WalkOnSquareFloor(true, c.start, c.direction, 3.0f);
        ASSERT_EQ(direct.at.size(), general.at.size());
        int stood = 0;
        for (std::size_t i = 0; i < direct.at.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_NEAR(direct.at[i].x, general.at[i].x, 2e-4f);
            ASSERT_NEAR(direct.at[i].y, general.at[i].y, 2e-4f);
            ASSERT_NEAR(direct.at[i].z, general.at[i].z, 2e-4f);
            ASSERT_EQ(direct.grounded[i], general.grounded[i]);
            stood += direct.grounded[i] ? 1 : 0;
        }
        EXPECT_GT(stood, 10);  // the case did reach the floor
    }
}

}  // namespace
}  // namespace physics_test
