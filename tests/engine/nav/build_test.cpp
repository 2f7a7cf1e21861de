// Building the mesh: on scene load and on request, from walkable and solid
// surfaces, steps, slopes, and the messages for input that builds no mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/engine/nav/nav_scene.h"

namespace nav_test {
namespace {

using engine::NavPathStatus;

using BuildTest = NavTest;

// Both scenes are asked for the same path, so the changed answer can only come from a changed
// mesh. The first scene's wall spans the floor's full depth, z from -10 to 10, which leaves no end
// to walk round.
TEST_F(BuildTest, EveryLoadedSceneGetsItsOwnMesh) {
    rt.SetSceneList({
        {"walled", [](Runtime& r) {
             Floor(r, -10, -10, 10, 10);
             Wall(r, -0.25f, -10, 0.25f, 10);
         }},
        {"open", [](Runtime& r) { Floor(r, -10, -10, 10, 10); }},
    });
    ASSERT_TRUE(rt.LoadSceneNow(0));
    EXPECT_TRUE(World().MeshInfo().built);
    EXPECT_EQ(World().FindPath(Vec3(-5, 0, 0), Vec3(5, 0, 0)).status, NavPathStatus::Partial);
    // Unlike LoadSceneNow above, whose mesh is checked straight away, this load is given a frame
    // before the mesh is queried.
    ASSERT_TRUE(rt.LoadScene(1));
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(World().FindPath(Vec3(-5, 0, 0), Vec3(5, 0, 0)).status, NavPathStatus::Complete);
}

// The surfaces go straight into the runtime instead of through Load, so no scene load builds a
// mesh and the test decides when Rebuild runs.
TEST_F(BuildTest, SurfacesMadeInCodeCountFromTheNextRebuildIfActiveAndEnabled) {
    Floor(rt, -10, -10, 10, 10);
    NavSurface* wall = Wall(rt, -0.25f, -10, 0.25f, 10);
    EXPECT_FALSE(World().HasMesh());
    // With no mesh the status is None, which callers can tell from Partial, where a mesh exists
    // but the goal is cut off.
    EXPECT_EQ(World().FindPath(Vec3(-5, 0, 0), Vec3(5, 0, 0)).status, NavPathStatus::None);
    ASSERT_TRUE(World().Rebuild());
    EXPECT_GT(World().MeshInfo().polygons, 0);
    EXPECT_EQ(World().FindPath(Vec3(-5, 0, 0), Vec3(5, 0, 0)).status, NavPathStatus::Partial);

    wall->SetEnabled(false);
    EXPECT_EQ(World().FindPath(Vec3(-5, 0, 0), Vec3(5, 0, 0)).status, NavPathStatus::Partial);  // not yet
    ASSERT_TRUE(World().Rebuild());
    EXPECT_EQ(World().FindPath(Vec3(-5, 0, 0), Vec3(5, 0, 0)).status, NavPathStatus::Complete);
    // Enabling the component first leaves the inactive object as the only reason for the wall to
    // be left out.
    wall->SetEnabled(true);
    wall->Object().SetActive(false);
    ASSERT_TRUE(World().Rebuild());
    EXPECT_EQ(World().FindPath(Vec3(-5, 0, 0), Vec3(5, 0, 0)).status, NavPathStatus::Complete);
}

TEST_F(BuildTest, LowBlocksAreSteppedOnAndHighOnesBlock) {
    struct Case {
        float height;
        NavPathStatus status;
        bool topWalkable;
    };
    // The build walks steps up to 0.4 m; nothing stands on a higher solid.
    for (const Case c : {Case{0.3f, NavPathStatus::Complete, true}, Case{1.0f, NavPathStatus::Partial, false},
                         Case{2.5f, NavPathStatus::Partial, false}}) {
        SCOPED_TRACE(c.height);
        Runtime local;
        Load(local, [&](Runtime& r) {
            Floor(r, -10, -10, 10, 10);
            // The block spans the floor's full depth, so the way across leads over its top. It is
            // passed as not walkable, yet at 0.3 m its top still counts as ground, being within
            // the 0.4 m step.
            Box(r, "Block", Vec3(-1.5f, -0.5f, -10), Vec3(1.5f, c.height, 10), false);
        });
        NavWorld& world = local.Service<NavWorld>();
        EXPECT_EQ(world.FindPath(Vec3(-5, 0, 0), Vec3(5, 0, 0)).status, c.status);
        // The reach of 0.2 m is less than the lowest block's 0.3 m, so the floor level cannot
        // answer for the top here, nor the top for the floor level in the next check.
        EXPECT_EQ(world.NearestPoint(Vec3(0, c.height, 0), 0.2f).has_value(), c.topWalkable);
        EXPECT_FALSE(world.NearestPoint(Vec3(0, 0, 0), 0.2f).has_value());  // no ground inside the block
    }
}

// The nearest point: ground right under or over the point within a step
// comes first; beyond a step the point nearest in a straight line wins.
TEST_F(BuildTest, NearestPointTakesGroundWithinAStepFirst) {
    Load(rt, [](Runtime& r) {
        Floor(r, -10, -10, 10, 10);
        Box(r, "Platform", Vec3(0, -0.5f, -10), Vec3(10, 1.5f, 10), true);
    });
    struct Case {
        Vec3 at;
        float groundY;
    };
    // The third point is 0.3 m under the platform top, within a step, so the search also looks
    // upward. The fourth has the floor 1.9 m below but the platform's edge about 0.8 m away, so
    // the platform wins. The fifth is 1.2 m over the floor and 2.5 m from the edge, so the floor
    // wins.
    for (const Case c : {Case{Vec3(-2, 0.3f, 0), 0.0f}, Case{Vec3(3, 1.7f, 0), 1.5f}, Case{Vec3(3, 1.2f, 0), 1.5f},
                         // Over the floor but far above it, beside the platform's edge.
                         Case{Vec3(-0.7f, 1.9f, 0), 1.5f}, Case{Vec3(-2.5f, 1.2f, 0), 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        const auto p = World().NearestPoint(c.at, 2.0f);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->y, c.groundY, 0.05f);
    }
}

TEST_F(BuildTest, RampsUpToAPlatformAreWalkableUpToTheSlopeLimit) {
    struct Case {
        float slopeDegrees;
        NavPathStatus status;
    };
    for (const Case c : {Case{20.0f, NavPathStatus::Complete}, Case{60.0f, NavPathStatus::Partial}}) {
        SCOPED_TRACE(c.slopeDegrees);
        Runtime local;
        NavAgent* agent = nullptr;
        Load(local, [&](Runtime& r) {
            Floor(r, -10, -10, 10, 10);
            // The platform's sides rise 1 m, more than a step, so the ramp is the only way up.
            Box(r, "Platform", Vec3(4, -0.5f, -2), Vec3(8, 1, 2), true);
            // A thin slab rising toward +x, its top edge at the platform's edge.
            const float a = glm::radians(c.slopeDegrees);
            // The slab is the slanted side of a triangle 1 m high: at 20 degrees it is about 2.92
            // m long and covers about 2.75 m of floor.
            const float length = 1.0f / std::sin(a);
            SceneObject* ramp = r.CreateObject("Ramp");
            ramp->SetRotation(engine::EulerDegrees(Vec3(0, 0, c.slopeDegrees)));
            // The centre lies half the covered floor length back from the platform's edge at x =
            // 4, about x = 2.63 at 20 degrees. Taking off 0.05, half the thickness, puts the top
            // face rather than the slab's middle at about half the platform's height.
            ramp->SetPosition(Vec3(4.0f - 0.5f * length * std::cos(a), 0.5f - 0.05f, 0));
            ramp->AddComponent<NavSurface>()->SetSize(Vec3(length, 0.1f, 3));
            agent = Agent(r, Vec3(-3, 0, 0));
        });
        // A partial path also counts as success, so this holds for the steep ramp too.
        ASSERT_TRUE(agent->SetDestination(Vec3(6, 1, 0)));
        EXPECT_EQ(agent->PathStatus(), c.status);
        // At 4 m/s this allows 20 m of walking, well over the 9 m to the goal.
        local.Advance(5.0);
        if (c.status == NavPathStatus::Complete) {
            EXPECT_NEAR(Flat(agent->Object().Position(), Vec3(6, 1, 0)), 0.0f, 0.01f);
            // Heights inside a polygon are interpolated from its corners, and
            // one polygon may hold both ramp and platform.
            EXPECT_NEAR(agent->Object().Position().y, 1.0f, 0.25f);
        } else {
            EXPECT_LT(agent->Object().Position().y, 0.2f);
        }
    }
}

TEST(BuildInputTest, InputThatBuildsNoMeshIsReported) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Runtime&)> build;
        engine::NavBuildSettings settings;
        const char* message;  // empty: none expected
        bool meshBuilt;
    };
    engine::NavBuildSettings badCells;
    badCells.cellSize = 0.0f;
    const Case cases[] = {
        {"a surface that is not a number, beside good ground",
         [&](Runtime& r) {
             Floor(r, -10, -10, 10, 10);
             // The box is made with finite bounds and resized afterwards, so its position stays a
             // number and only the size is broken. The surface is left out and the floor beside it
             // still yields a mesh.
             Box(r, "Broken", Vec3(0), Vec3(1), true)->SetSize(Vec3(nan, 1, 1));
         },
         {}, "surface on 'Broken' has a position, rotation, scale or size that is not a number", true},
        {"a surface too large for one mesh", [](Runtime& r) { Floor(r, -1e6f, -1e6f, 1e6f, 1e6f); }, {},
         "more than one mesh can hold", false},
        {"settings without cells", [](Runtime& r) { Floor(r, -10, -10, 10, 10); }, badCells,
         "cellSize must be above 0", false},
        {"solids only", [](Runtime& r) { Wall(r, -1, -1, 1, 1); }, {}, "leave no walkable ground", false},
        {"no surfaces at all", [](Runtime& r) { r.CreateObject("Empty"); }, {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own capture, so messages are counted per case. Declared before the
        // runtime, it also outlives it.
        testing_support::LogCapture capture;
        if (*c.message) capture.Expect(c.message);
        Runtime local;
        // The settings must be in place before Load, because loading the scene builds the mesh.
        local.Service<NavWorld>().SetBuildSettings(c.settings);
        Load(local, c.build);
        EXPECT_EQ(local.Service<NavWorld>().HasMesh(), c.meshBuilt);
        if (*c.message) {
            EXPECT_TRUE(capture.Contains(c.message));
        }
        int problems = 0;
        // Everything above or below Info counts as a problem, so a bad input must give exactly one
        // message, and a scene without surfaces must give none.
        for (const auto& line : capture.Lines()) problems += line.level != engine::LogLevel::Info;
        EXPECT_EQ(problems, *c.message ? 1 : 0);
    }
}

}  // namespace
}  // namespace nav_test
