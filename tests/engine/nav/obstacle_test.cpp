// Carving obstacles: they block paths while enabled and active, agents plan
// round them as they appear, and moving or turning one moves the cut.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/engine/nav/nav_scene.h"

namespace nav_test {
namespace {

using engine::NavObstacleShape;
using engine::NavPathStatus;

// A 20 x 20 m floor split by a wall along x = 0 with two gaps: a near one at
// z from -1 to 1 and a far one at z from 7 to 9.
void TwoGapScene(Runtime& rt) {
    Floor(rt, -10, -10, 10, 10);
    Wall(rt, -0.25f, -10, 0.25f, -1);
    Wall(rt, -0.25f, 1, 0.25f, 7);
    Wall(rt, -0.25f, 9, 0.25f, 10);
}

// The same wall with the near gap only.
void OneGapScene(Runtime& rt) {
    Floor(rt, -10, -10, 10, 10);
    Wall(rt, -0.25f, -10, 0.25f, -1);
    Wall(rt, -0.25f, 1, 0.25f, 10);
}

using ObstacleTest = NavTest;

TEST_F(ObstacleTest, BlocksTheOnlyWayOnlyWhileEnabledAndActive) {
    for (NavObstacleShape shape : {NavObstacleShape::Box, NavObstacleShape::Cylinder}) {
        SCOPED_TRACE(static_cast<int>(shape));
        Runtime local;
        NavObstacle* gate = nullptr;
        NavAgent* agent = nullptr;
        Load(local, [&](Runtime& r) {
            OneGapScene(r);
            gate = Obstacle(r, Vec3(0, 1, 0), shape, Vec3(1.5f, 2, 1.5f));
            agent = Agent(r, Vec3(-5, 0, 0));
        });
        NavWorld& world = local.Service<NavWorld>();
        const Vec3 from(-5, 0, 0), to(5, 0, 0);

        EXPECT_TRUE(gate->Carving());
        EXPECT_EQ(world.FindPath(from, to).status, NavPathStatus::Partial);
        // The agent still gets a path, to the nearest reachable point, and
        // stays on its side of the wall.
        ASSERT_TRUE(agent->SetDestination(to));
        EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
        local.Advance(3.0);
        EXPECT_LT(agent->Object().Position().x, -0.5f);

        // Disabled: the way opens, and the agent takes it without being told.
        gate->SetEnabled(false);
        EXPECT_FALSE(gate->Carving());
        const engine::NavPath open = world.FindPath(from, to);
        EXPECT_EQ(open.status, NavPathStatus::Complete);
        EXPECT_NEAR(open.length, 10.0f, 0.01f);
        local.Frame(1.0f / 60.0f);
        EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
        local.Advance(3.0);
        EXPECT_NEAR(Flat(agent->Object().Position(), to), 0.0f, 0.01f);

        // Enabled again it blocks; its object deactivated it does not.
        gate->SetEnabled(true);
        EXPECT_EQ(world.FindPath(from, to).status, NavPathStatus::Partial);
        gate->Object().SetActive(false);
        EXPECT_EQ(world.FindPath(from, to).status, NavPathStatus::Complete);
        gate->Object().SetActive(true);
        EXPECT_EQ(world.FindPath(from, to).status, NavPathStatus::Partial);
        // Destroyed, it stops blocking at the end of the frame.
        local.Destroy(&gate->Object());
        local.Frame(1.0f / 60.0f);
        EXPECT_EQ(world.FindPath(from, to).status, NavPathStatus::Complete);
        EXPECT_EQ(world.ObstacleCount(), 0u);
    }
}

TEST_F(ObstacleTest, BlockedNearGapMakesTheWayLonger) {
    NavObstacle* gate = nullptr;
    Load(rt, [&](Runtime& r) {
        TwoGapScene(r);
        gate = Obstacle(r, Vec3(0, 1, 0), NavObstacleShape::Box, Vec3(1, 2, 2.5f));
    });
    const Vec3 from(-5, 0, 0), to(5, 0, 0);
    const engine::NavPath detour = World().FindPath(from, to);
    EXPECT_EQ(detour.status, NavPathStatus::Complete);
    EXPECT_GT(detour.length, 2.0f * std::sqrt(25.0f + 7.0f * 7.0f) - 0.5f);  // through the far gap
    gate->SetEnabled(false);
    EXPECT_NEAR(World().FindPath(from, to).length, 10.0f, 0.01f);
}

TEST_F(ObstacleTest, WalkingAgentTurnsAsideWhenAnObstacleAppearsAhead) {
    NavObstacle* gate = nullptr;
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        TwoGapScene(r);
        gate = Obstacle(r, Vec3(0, 1, 0), NavObstacleShape::Box, Vec3(1, 2, 2.5f));
        gate->SetEnabled(false);
        agent = Agent(r, Vec3(-8, 0, 0));
    });
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 0)));
    EXPECT_NEAR(agent->RemainingDistance(), 16.0f, 0.01f);
    rt.Advance(1.0);  // 4 m on: halfway to the near gap
    gate->SetEnabled(true);
    bool crossedNear = false;
    for (int i = 0; i < 600; ++i) {
        rt.Frame(1.0f / 60.0f);
        const Vec3 p = agent->Object().Position();
        if (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 2.0f) crossedNear = true;
    }
    EXPECT_FALSE(crossedNear);
    EXPECT_NEAR(Flat(agent->Object().Position(), Vec3(8, 0, 0)), 0.0f, 0.01f);
}

TEST_F(ObstacleTest, AgentCaughtInsideANewObstacleIsPutOnFreeGround) {
    NavObstacle* block = nullptr;
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        Floor(r, -10, -10, 10, 10);
        agent = Agent(r, Vec3(0.3f, 0, 0));
        block = Obstacle(r, Vec3(0, 1, 0), NavObstacleShape::Box, Vec3(2, 2, 2));
        block->SetEnabled(false);
    });
    rt.Frame(1.0f / 60.0f);
    block->SetEnabled(true);
    rt.Frame(1.0f / 60.0f);
    const Vec3 p = agent->Object().Position();
    // Out of the box and its radius margin, on the side nearest to where it stood.
    EXPECT_GE(std::max(std::fabs(p.x), std::fabs(p.z)), 1.5f - 0.2f);
    EXPECT_GT(p.x, 0.0f);
    EXPECT_TRUE(agent->IsOnNavMesh());
}

// A standing agent looks for its place again only when the mesh changed near
// it: changes far off leave it be, a cut over it still moves it out.
TEST_F(ObstacleTest, AStandingAgentIsMovedOutOfACutAfterChangesFarOff) {
    NavObstacle* block = nullptr;
    NavObstacle* far = nullptr;
    NavAgent* agent = nullptr;
    Load(rt, [&](Runtime& r) {
        Floor(r, -30, -30, 30, 30);
        agent = Agent(r, Vec3(0.3f, 0, 0));
        block = Obstacle(r, Vec3(0, 1, 0), NavObstacleShape::Box, Vec3(2, 2, 2));
        block->SetEnabled(false);
        far = Obstacle(r, Vec3(25, 1, 25), NavObstacleShape::Box, Vec3(2, 2, 2));
        far->SetEnabled(false);
    });
    rt.Frame(1.0f / 60.0f);
    for (bool on : {true, false, true, false}) {
        far->SetEnabled(on);
        rt.Frame(1.0f / 60.0f);
        EXPECT_NEAR(Flat(agent->Object().Position(), Vec3(0.3f, 0, 0)), 0.0f, 1e-4f);
    }
    block->SetEnabled(true);
    rt.Frame(1.0f / 60.0f);
    const Vec3 p = agent->Object().Position();
    EXPECT_GE(std::max(std::fabs(p.x), std::fabs(p.z)), 1.5f - 0.2f);
    EXPECT_TRUE(agent->IsOnNavMesh());
}

// Whether the mesh is cut at a point: no mesh within 0.1 m of it.
bool Cut(NavWorld& world, const Vec3& p) { return !world.NearestPoint(p, 0.1f).has_value(); }

TEST_F(ObstacleTest, TheCutFollowsTheObstaclesTurnAndPlace) {
    NavObstacle* bar = nullptr;
    Load(rt, [&](Runtime& r) {
        Floor(r, -10, -10, 10, 10);
        // 6 m long along its local z, 0.4 m thin.
        bar = Obstacle(r, Vec3(0, 1, 0), NavObstacleShape::Box, Vec3(0.4f, 2, 6));
    });
    struct Case {
        float yawDegrees;
        Vec3 inside, outside;
    };
    // Turned by +45 degrees about the vertical its long side runs from -x-z to +x+z.
    for (const Case c : {Case{0.0f, Vec3(0, 0, 2.5f), Vec3(2.5f, 0, 0)},
                         Case{45.0f, Vec3(1.8f, 0, 1.8f), Vec3(1.8f, 0, -1.8f)},
                         Case{-45.0f, Vec3(1.8f, 0, -1.8f), Vec3(1.8f, 0, 1.8f)},
                         Case{90.0f, Vec3(2.5f, 0, 0), Vec3(0, 0, 2.5f)}}) {
        SCOPED_TRACE(c.yawDegrees);
        bar->Object().SetRotation(engine::EulerDegrees(Vec3(0, c.yawDegrees, 0)));
        rt.Frame(1.0f / 60.0f);
        EXPECT_TRUE(Cut(World(), c.inside));
        EXPECT_FALSE(Cut(World(), c.outside));
    }

    // Moves below the threshold keep the cut where it is; larger ones move it.
    bar->Object().SetRotation(engine::IdentityQuat());
    rt.Frame(1.0f / 60.0f);
    bar->Object().SetPosition(Vec3(0.05f, 1, 0));
    rt.Frame(1.0f / 60.0f);
    const std::uint64_t version = World().MeshVersion();
    bar->Object().SetPosition(Vec3(0.09f, 1, 0));
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(World().MeshVersion(), version);
    bar->Object().SetPosition(Vec3(5, 1, 0));
    rt.Frame(1.0f / 60.0f);
    EXPECT_FALSE(Cut(World(), Vec3(0, 0, 0)));
    EXPECT_TRUE(Cut(World(), Vec3(5, 0, 2)));

    // So do changes of shape and size.
    bar->SetShape(NavObstacleShape::Cylinder);
    bar->SetRadius(2.0f);
    EXPECT_TRUE(Cut(World(), Vec3(6.9f, 0, 0)));
    EXPECT_FALSE(Cut(World(), Vec3(5, 0, 2.9f)));
}

// An obstacle on a child object follows its parent and grandparent: a move of
// either (or a new parent) moves the cut, though the child's own pose stays.
TEST_F(ObstacleTest, TheCutFollowsTheObjectsAboveTheObstacle) {
    NavObstacle* post = nullptr;
    engine::SceneObject* top = nullptr;
    engine::SceneObject* middle = nullptr;
    engine::SceneObject* other = nullptr;
    Load(rt, [&](Runtime& r) {
        Floor(r, -10, -10, 10, 10);
        top = r.CreateObject("Top");
        middle = top->CreateChild("Middle");
        other = r.CreateObject("Other");
        other->SetPosition(Vec3(-5, 0, -5));
        post = Obstacle(r, Vec3(0, 1, 0), NavObstacleShape::Cylinder, Vec3(1, 2, 1));
        post->Object().SetParent(middle, false);
    });
    rt.Frame(1.0f / 60.0f);
    EXPECT_TRUE(Cut(World(), Vec3(0, 0, 0)));
    struct Step {
        const char* what;
        std::function<void()> move;
        Vec3 now;
    };
    for (const Step& step : {Step{"top", [&] { top->SetPosition(Vec3(5, 0, 0)); }, Vec3(5, 0, 0)},
                             Step{"middle", [&] { middle->SetLocalPosition(Vec3(0, 0, 4)); }, Vec3(5, 0, 4)},
                             Step{"parent", [&] { post->Object().SetParent(other, false); }, Vec3(-5, 0, -5)}}) {
        SCOPED_TRACE(step.what);
        const Vec3 was = post->Object().Position();
        step.move();
        rt.Frame(1.0f / 60.0f);
        EXPECT_FALSE(Cut(World(), Vec3(was.x, 0, was.z)));
        EXPECT_TRUE(Cut(World(), step.now));
    }
}

// Tiles rebuilt under obstacles are kept and taken again when the same cuts
// come back: a cut that wanders over one tile, through more places than are
// kept per tile and back, is always where the obstacle stands now.
TEST_F(ObstacleTest, AnObstacleGoingBackAndForthIsCutWhereItStands) {
    NavObstacle* post = nullptr;
    Load(rt, [&](Runtime& r) {
        Floor(r, -10, -10, 10, 10);
        post = Obstacle(r, Vec3(1, 1, 1), NavObstacleShape::Cylinder, Vec3(0.6f, 2, 0.6f));
    });
    const Vec3 places[] = {Vec3(1, 1, 1), Vec3(2, 1, 1), Vec3(3, 1, 1), Vec3(1, 1, 2), Vec3(2, 1, 2), Vec3(3, 1, 2)};
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < std::size(places); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", place " << i);
            post->Object().SetPosition(places[i]);
            post->SetEnabled(round != 1 || i % 2 == 0);
            rt.Frame(1.0f / 60.0f);
            for (std::size_t j = 0; j < std::size(places); ++j) {
                const bool here = j == i && post->Enabled();
                EXPECT_EQ(Cut(World(), Vec3(places[j].x, 0, places[j].z)), here) << "at place " << j;
            }
        }
    }
}

// Kept tiles belong to the mesh they were built for: after a rebuild over
// changed ground, an obstacle's cuts come and go on the new ground.
TEST_F(ObstacleTest, ARebuildStartsFromTheNewGround) {
    NavObstacle* gate = nullptr;
    Load(rt, [&](Runtime& r) {
        Floor(r, -10, -10, 10, 10);
        gate = Obstacle(r, Vec3(0, 1, 0), NavObstacleShape::Box, Vec3(1, 2, 1));
    });
    for (bool on : {false, true, false, true}) {
        gate->SetEnabled(on);
        rt.Frame(1.0f / 60.0f);
    }
    EXPECT_TRUE(Cut(World(), Vec3(0, 0, 0)));
    EXPECT_FALSE(Cut(World(), Vec3(3, 0, 0)));

    Wall(rt, 2.5f, -1, 3.5f, 1);
    ASSERT_TRUE(World().Rebuild());
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        gate->SetEnabled(on);
        rt.Frame(1.0f / 60.0f);
        EXPECT_EQ(Cut(World(), Vec3(0, 0, 0)), on);
        EXPECT_TRUE(Cut(World(), Vec3(3, 0, 0)));
        EXPECT_FALSE(Cut(World(), Vec3(-3, 0, 0)));
    }
}

}  // namespace
}  // namespace nav_test
