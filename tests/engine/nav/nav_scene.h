#pragma once
// Scenes for navigation tests: floors and walls made of NavSurface boxes,
// loaded through the scene list so that the mesh is built the way a real
// scene load builds it.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace nav_test {

using engine::NavAgent;
using engine::NavObstacle;
using engine::NavSurface;
using engine::NavWorld;
using engine::Runtime;
using engine::SceneObject;
using engine::Vec3;

// A box with the given world bounds.
inline NavSurface* Box(Runtime& rt, const char* name, const Vec3& lo, const Vec3& hi, bool walkable) {
    SceneObject* o = rt.CreateObject(name);
    o->SetPosition((lo + hi) * 0.5f);
    auto* s = o->AddComponent<NavSurface>();
    s->SetSize(hi - lo);
    s->SetWalkable(walkable);
    return s;
}

// A floor whose top is y = 0, from (x0, z0) to (x1, z1).
inline NavSurface* Floor(Runtime& rt, float x0, float z0, float x1, float z1) {
    return Box(rt, "Floor", Vec3(x0, -0.5f, z0), Vec3(x1, 0.0f, z1), true);
}

// A solid wall standing on the floor, 2.5 m tall.
inline NavSurface* Wall(Runtime& rt, float x0, float z0, float x1, float z1) {
    return Box(rt, "Wall", Vec3(x0, -0.5f, z0), Vec3(x1, 2.5f, z1), false);
}

inline NavAgent* Agent(Runtime& rt, const Vec3& at, float speed = 4.0f) {
    SceneObject* o = rt.CreateObject("Agent");
    o->SetPosition(at);
    auto* a = o->AddComponent<NavAgent>();
    a->SetSpeed(speed);
    a->SetAcceleration(0.0f);  // full speed at once: distances are speed x time
    return a;
}

inline NavObstacle* Obstacle(Runtime& rt, const Vec3& at, engine::NavObstacleShape shape, const Vec3& size) {
    SceneObject* o = rt.CreateObject("Obstacle");
    o->SetPosition(at);
    auto* ob = o->AddComponent<NavObstacle>();
    ob->SetShape(shape);
    ob->SetSize(size);
    ob->SetRadius(size.x * 0.5f);
    ob->SetHeight(size.y);
    return ob;
}

// Loads a one-scene list whose scene is made by `build`.
inline void Load(Runtime& rt, std::function<void(Runtime&)> build) {
    rt.SetSceneList({engine::SceneEntry{"nav test", std::move(build)}});
    ASSERT_TRUE(rt.LoadSceneNow(0));
}

inline float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0.0f, a.z - b.z)); }

class NavTest : public ::testing::Test {
protected:
    NavWorld& World() { return rt.Service<NavWorld>(); }

    testing_support::LogCapture log;
    Runtime rt;
};

}  // namespace nav_test
