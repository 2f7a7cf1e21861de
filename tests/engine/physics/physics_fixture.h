#pragma once
// Small scenes for the physics tests: a runtime, its physics world, helpers
// that place colliders, and a component that writes down trigger reports.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace physics_test {

using engine::Vec3;

// Writes "<own object> enter|stay|exit <other object>" for every report.
class ContactLog : public engine::ComponentOf<ContactLog> {
public:
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(engine::Collider& other) override { Write("enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Write("stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, engine::Collider& other) {
        if (out) out->push_back(Object().Name() + " " + what + " " + other.Object().Name());
    }
};

// The name of the object hit, or "nothing".
inline std::string HitName(const std::optional<engine::RaycastHit>& hit) {
    return hit ? hit->collider->Object().Name() : "nothing";
}

class PhysicsTest : public ::testing::Test {
public:
    testing_support::LogCapture log;
    engine::Runtime runtime;
    engine::PhysicsWorld& world = runtime.Service<engine::PhysicsWorld>();
    std::vector<std::string> reports;

    engine::SceneObject* Place(const std::string& name, const Vec3& position, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = runtime.CreateObject(name, parent);
        o->SetPosition(position);
        return o;
    }
    engine::BoxCollider* Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false) {
        auto* c = Place(name, position)->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    engine::SphereCollider* Sphere(const std::string& name, const Vec3& position, float radius, bool trigger = false) {
        auto* c = Place(name, position)->AddComponent<engine::SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return c;
    }
    // Adds a ContactLog writing into `reports`.
    void Listen(engine::SceneObject* o) { o->AddComponent<ContactLog>()->out = &reports; }

    // One frame holding exactly one physics step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) runtime.Frame(engine::Clock::kFixedStep);
    }
    // The reports since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(reports);
        return out;
    }
};

}  // namespace physics_test
