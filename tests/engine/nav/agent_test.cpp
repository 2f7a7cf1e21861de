// Agents walking the mesh through the manual clock: paths around walls, the
// remaining distance, stopping distance, speed, turning, the game-speed
// factor, disabling, warping.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/nav/nav_scene.h"

namespace nav_test {
namespace {

// A 20 x 20 m floor with a wall along x = 0 from the south edge to z = 4:
// from (-5, 0) to (5, 0) the way leads round the wall's north end.
void WallScene(Runtime& rt) {
    Floor(rt, -10, -10, 10, 10);
    Wall(rt, -0.25f, -10, 0.25f, 4);
}

// A long open corridor along +x.
void CorridorScene(Runtime& rt) { Floor(rt, -2, -3, 30, 3); }

using AgentTest = NavTest;

TEST_F(AgentTest, WalksRoundAWallWithTheRemainingDistanceFalling) {
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        WallScene(r);
        agent = Agent(r, Vec3(-5, 0, 0));
    });
    const Vec3 goal(5, 0, 0);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_EQ(agent->PathStatus(), engine::NavPathStatus::Complete);
    // Round the wall's end (z = 4 plus the agent radius) rather than straight through.
    const float start = agent->RemainingDistance();
    EXPECT_GT(start, 13.0f);
    EXPECT_LT(start, 14.5f);
    EXPECT_GE(agent->PathCorners().size(), 3u);

    float last = start;
    int frames = 0;
    for (; frames < 600 && Flat(agent->Object().Position(), goal) > 0.01f; ++frames) {
        rt.Frame(1.0f / 60.0f);
        const Vec3 p = agent->Object().Position();
        // Never inside the wall, and never closer to it than the agent radius
        // (less a cell of rounding).
        if (p.z < 4.0f) {
            EXPECT_GT(std::fabs(p.x), 0.25f + 0.3f) << "frame " << frames;
        }
        const float now = agent->RemainingDistance();
        EXPECT_LT(now, last) << "frame " << frames;
        // Measured from the corners kept since the last full measure, it is
        // the length through the path's corners as they stand now.
        const std::vector<Vec3> corners = agent->PathCorners();
        float through = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i) through += engine::Distance(corners[i - 1], corners[i]);
        EXPECT_NEAR(now, through, 1e-3f) << "frame " << frames;
        // Each frame takes the agent speed x frame time along the path.
        EXPECT_NEAR(last - now, std::min(last, 4.0f / 60.0f), 0.01f) << "frame " << frames;
        last = now;
    }
    EXPECT_NEAR(Flat(agent->Object().Position(), goal), 0.0f, 0.01f);
    EXPECT_NEAR(agent->RemainingDistance(), 0.0f, 0.01f);
    EXPECT_NEAR(frames / 60.0f, start / 4.0f, 0.05f);
    rt.Advance(0.5);
    EXPECT_EQ(glm::length(agent->Velocity()), 0.0f);
    EXPECT_TRUE(agent->HasPath());  // the path is kept after arrival
}

TEST_F(AgentTest, HaltsWhereTheRestOfThePathIsTheStoppingDistance) {
    for (float stopping : {0.0f, 1.0f, 2.5f}) {
        SCOPED_TRACE(stopping);
        Runtime local;
        NavAgent* agent = nullptr;
        Load(local, [&](Runtime& r) {
            CorridorScene(r);
            agent = Agent(r, Vec3(0, 0, 0));
        });
        agent->SetStoppingDistance(stopping);
        ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 0)));
        local.Advance(4.0);
        EXPECT_NEAR(agent->Object().Position().x, 8.0f - stopping, 0.01f);
        EXPECT_NEAR(agent->RemainingDistance(), stopping, 0.01f);
        EXPECT_EQ(glm::length(agent->Velocity()), 0.0f);
        EXPECT_TRUE(agent->HasPath());
    }
}

TEST_F(AgentTest, AlreadyWithinTheStoppingDistanceItStandsStill) {
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        CorridorScene(r);
        agent = Agent(r, Vec3(0, 0, 0));
    });
    agent->SetStoppingDistance(3.0f);
    ASSERT_TRUE(agent->SetDestination(Vec3(2, 0, 0)));
    rt.Advance(1.0);
    EXPECT_NEAR(agent->Object().Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(agent->RemainingDistance(), 2.0f, 0.01f);
}

TEST_F(AgentTest, MovesByGameTime) {
    struct Case {
        float timeScale;
        float expectedX;  // after 1 s of real time at 4 m/s
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 2.0f}, Case{1.0f, 4.0f}, Case{2.0f, 8.0f}}) {
        SCOPED_TRACE(c.timeScale);
        Runtime local;
        NavAgent* agent = nullptr;
        Load(local, [&](Runtime& r) {
            CorridorScene(r);
            agent = Agent(r, Vec3(0, 0, 0));
        });
        ASSERT_TRUE(agent->SetDestination(Vec3(25, 0, 0)));
        local.GetClock().SetTimeScale(c.timeScale);
        local.Advance(1.0);
        EXPECT_NEAR(agent->Object().Position().x, c.expectedX, 0.01f);
        EXPECT_NEAR(agent->Velocity().x, 4.0f * (c.timeScale > 0.0f ? 1.0f : 0.0f), 0.01f);
        EXPECT_TRUE(agent->HasPath());
    }
}

TEST_F(AgentTest, FrozenAgentWalksOnWhenTheGameResumes) {
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        CorridorScene(r);
        agent = Agent(r, Vec3(0, 0, 0));
    });
    ASSERT_TRUE(agent->SetDestination(Vec3(10, 0, 0)));
    rt.Advance(0.5);
    const float before = agent->Object().Position().x;
    rt.GetClock().SetTimeScale(0.0f);
    // A path planned during the pause is planned; the agent still stands.
    ASSERT_TRUE(agent->SetDestination(Vec3(20, 0, 0)));
    rt.Advance(3.0);
    EXPECT_EQ(agent->Object().Position().x, before);
    rt.GetClock().SetTimeScale(1.0f);
    rt.Advance(0.5);
    EXPECT_NEAR(agent->Object().Position().x, before + 2.0f, 0.01f);
}

TEST_F(AgentTest, SpeedsUpAndBrakesAtTheAcceleration) {
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        CorridorScene(r);
        agent = Agent(r, Vec3(0, 0, 0), 4.0f);
    });
    agent->SetAcceleration(2.0f);
    ASSERT_TRUE(agent->SetDestination(Vec3(20, 0, 0)));
    rt.Advance(0.5);
    EXPECT_NEAR(agent->Velocity().x, 1.0f, 0.05f);
    rt.Advance(2.0);
    EXPECT_NEAR(agent->Velocity().x, 4.0f, 0.01f);
    // Braking from 4 m/s at 2 m/s² takes 4 m; the agent never passes the end.
    float fastest = 0.0f, furthest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        rt.Frame(1.0f / 60.0f);
        furthest = std::max(furthest, agent->Object().Position().x);
        if (agent->RemainingDistance() < 1.0f) fastest = std::max(fastest, agent->Velocity().x);
    }
    EXPECT_LE(furthest, 20.0f + 1e-4f);
    EXPECT_NEAR(agent->Object().Position().x, 20.0f, 0.01f);
    EXPECT_LT(fastest, 2.1f);  // within the last metre: at most sqrt(2 x 2 x 1)
    // Lowering the speed takes effect at once.
    ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, 0)));
    rt.Advance(3.0);
    agent->SetSpeed(0.0f);
    const float x = agent->Object().Position().x;
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(agent->Object().Position().x, x);
    EXPECT_EQ(glm::length(agent->Velocity()), 0.0f);
}

TEST_F(AgentTest, TurnsTowardItsWayAtTheAngularSpeedAndOnlyWhileMoving) {
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        CorridorScene(r);
        agent = Agent(r, Vec3(0, 0, 0), 2.0f);
    });
    agent->SetAngularSpeed(90.0f);
    auto yaw = [&] { return std::remainder(engine::ToEulerDegrees(agent->Object().Rotation()).y, 360.0f); };
    ASSERT_NEAR(yaw(), 0.0f, 1e-3f);  // facing +z; the way leads along +x
    ASSERT_TRUE(agent->SetDestination(Vec3(4, 0, 0)));
    rt.Advance(0.5);
    EXPECT_NEAR(yaw(), 45.0f, 0.5f);
    rt.Advance(1.0);
    EXPECT_NEAR(yaw(), 90.0f, 0.01f);
    // Arrived and standing: game code may turn it, the agent leaves it be.
    rt.Advance(1.0);
    agent->Object().SetRotation(engine::EulerDegrees(Vec3(0, -30, 0)));
    rt.Advance(0.5);
    EXPECT_NEAR(yaw(), -30.0f, 0.01f);
}

TEST_F(AgentTest, DisabledOrDeactivatedAgentStaysPutAndKeepsNoPath) {
    enum class How { DisableComponent, DeactivateObject };
    for (How how : {How::DisableComponent, How::DeactivateObject}) {
        SCOPED_TRACE(static_cast<int>(how));
        Runtime local;
        NavAgent* agent = nullptr;
        Load(local, [&](Runtime& r) {
            CorridorScene(r);
            agent = Agent(r, Vec3(0, 0, 0));
        });
        ASSERT_TRUE(agent->SetDestination(Vec3(20, 0, 0)));
        local.Advance(0.5);
        const Vec3 at = agent->Object().Position();
        auto setOn = [&](bool on) {
            if (how == How::DisableComponent) agent->SetEnabled(on);
            else agent->Object().SetActive(on);
        };
        setOn(false);
        EXPECT_FALSE(agent->HasPath());
        EXPECT_EQ(agent->RemainingDistance(), 0.0f);
        EXPECT_EQ(glm::length(agent->Velocity()), 0.0f);
        local.Advance(1.0);
        EXPECT_EQ(agent->Object().Position(), at);
        log.Expect("not active and enabled");
        EXPECT_FALSE(agent->SetDestination(Vec3(10, 0, 0)));
        // Enabled again it stands until given a destination.
        setOn(true);
        local.Advance(1.0);
        EXPECT_FALSE(agent->HasPath());
        EXPECT_NEAR(Flat(agent->Object().Position(), at), 0.0f, 1e-4f);
        ASSERT_TRUE(agent->SetDestination(Vec3(10, 0, 0)));
        local.Advance(0.25);
        EXPECT_NEAR(agent->Object().Position().x, at.x + 1.0f, 0.01f);
    }
}

TEST_F(AgentTest, StoppedAgentKeepsItsPathAndResumes) {
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        CorridorScene(r);
        agent = Agent(r, Vec3(0, 0, 0));
    });
    ASSERT_TRUE(agent->SetDestination(Vec3(10, 0, 0)));
    rt.Advance(0.5);
    agent->SetStopped(true);
    rt.Advance(1.0);
    EXPECT_NEAR(agent->Object().Position().x, 2.0f, 0.01f);
    EXPECT_NEAR(agent->RemainingDistance(), 8.0f, 0.01f);
    agent->SetStopped(false);
    rt.Advance(0.5);
    EXPECT_NEAR(agent->Object().Position().x, 4.0f, 0.01f);
}

TEST_F(AgentTest, WarpAndHandMovesReplanFromTheNewPlace) {
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        WallScene(r);
        agent = Agent(r, Vec3(-5, 0, 0));
    });
    ASSERT_TRUE(agent->SetDestination(Vec3(5, 0, 0)));

    // To the wall's far side: the rest is a straight 3 m.
    ASSERT_TRUE(agent->Warp(Vec3(2, 0, 0)));
    EXPECT_LT(glm::length(agent->Object().Position() - Vec3(2, 0, 0)), 1e-4f);
    EXPECT_NEAR(agent->RemainingDistance(), 3.0f, 0.01f);

    // Far from any ground: refused, nothing changes.
    const Vec3 warped = agent->Object().Position();
    EXPECT_FALSE(agent->Warp(Vec3(50, 0, 50)));
    EXPECT_EQ(agent->Object().Position(), warped);
    EXPECT_TRUE(agent->HasPath());

    // Moved by hand (as a respawn does): the next frame walks from there.
    agent->Object().SetPosition(Vec3(-5, 1.0f, -5));
    rt.Frame(1.0f / 60.0f);
    EXPECT_NEAR(agent->Object().Position().y, 0.0f, 0.05f);  // back on the ground
    EXPECT_NEAR(Flat(agent->Object().Position(), Vec3(-5, 0, -5)), 4.0f / 60.0f, 0.01f);
    EXPECT_GT(agent->RemainingDistance(), 15.0f);  // round the wall again
}

TEST_F(AgentTest, BaseOffsetRaisesTheObjectAboveTheGround) {
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        CorridorScene(r);
        agent = Agent(r, Vec3(0, 1.0f, 0));
        agent->SetBaseOffset(1.0f);
    });
    ASSERT_TRUE(agent->SetDestination(Vec3(3, 1.0f, 0)));
    rt.Advance(1.0);
    EXPECT_NEAR(agent->Object().Position().x, 3.0f, 0.01f);
    EXPECT_NEAR(agent->Object().Position().y, 1.0f, 0.05f);
}

TEST_F(AgentTest, DestinationsAndAgentsAwayFromTheMesh) {
    NavAgent* agent = nullptr;
    NavAgent* stray = nullptr;
    log.Expect("'Stray' at (40.000, 0.000, 40.000) is not on the navigation mesh");
    Load(rt, [&](Runtime& r) {
        CorridorScene(r);
        agent = Agent(r, Vec3(0, 0, 0));
        stray = Agent(r, Vec3(40, 0, 40));
        stray->Object().SetName("Stray");
    });
    // A destination near the mesh is taken to the nearest mesh point.
    ASSERT_TRUE(agent->SetDestination(Vec3(5, 0, 5)));
    EXPECT_EQ(agent->PathStatus(), engine::NavPathStatus::Complete);
    EXPECT_LT(agent->Destination().z, 3.0f);
    // One far from it gives no path.
    EXPECT_FALSE(agent->SetDestination(Vec3(5, 0, 40)));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);

    // The stray agent is reported once, however often it tries.
    EXPECT_FALSE(stray->IsOnNavMesh());
    EXPECT_FALSE(stray->SetDestination(Vec3(5, 0, 0)));
    rt.Advance(1.0);
    int reports = 0;
    for (const auto& line : log.Lines()) reports += line.text.find("'Stray'") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(stray->Object().Position(), Vec3(40, 0, 40));
    // Put on the mesh by hand, it is found there.
    stray->Object().SetPosition(Vec3(10, 0, 0));
    EXPECT_TRUE(stray->SetDestination(Vec3(12, 0, 0)));
}

TEST_F(AgentTest, WithoutAMeshNothingMovesAndPathsAreRefusedWithOneWarning) {
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) { agent = Agent(r, Vec3(0, 0, 0)); });
    log.Expect("the scene has no navigation mesh");
    EXPECT_FALSE(agent->SetDestination(Vec3(5, 0, 0)));
    EXPECT_FALSE(agent->SetDestination(Vec3(5, 0, 0)));
    rt.Advance(1.0);
    EXPECT_EQ(agent->Object().Position(), Vec3(0, 0, 0));
    int reports = 0;
    for (const auto& line : log.Lines()) reports += line.text.find("no navigation mesh") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace nav_test
