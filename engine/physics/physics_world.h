#pragma once
// The physics world: the colliders of the runtime's scene, trigger contacts
// and collision queries. It is a runtime service (Runtime::Service<PhysicsWorld>());
// colliders add themselves when they become active and enabled.
//
// Each physics step (FixedStep, after every component's OnFixedUpdate):
//   1. sync: colliders whose object (or an ancestor) moved, turned or was
//      rescaled, or whose size changed, take their new pose;
//   2. contacts: every trigger is tested against the solid colliders and
//      character controllers near it; volumes that merely touch do not
//      overlap. Triggers do not report one another (a projectile flying
//      through a zone is nothing to either), and a trigger never reports
//      colliders of its own object, its ancestors or its descendants (they
//      move together). Static colliders count like any other: a trigger that
//      overlaps the ground reports it;
//   3. reports, to every started, active and enabled component of both
//      objects, the trigger's object first: all exits, then all enters, then
//      all stays, each group in the order the two colliders entered the world.
//      Enter comes on the first step of an overlap, Stay on every later step
//      of it, Exit on the first step without it. A component whose
//      OnTriggerStay is the base one gets no more stays once that ran.
// The sync looks only at bodies on objects the runtime lists as moved (and
// their descendants) and at bodies whose size changed; when much moved, at
// every body.
// A collider that leaves the world (disabled, deactivated, destroyed, or its
// trigger flag changed) ends its contacts without an exit report, and
// reports nothing more from that moment, even within the step's reports. When
// it comes back inside a trigger, the next step reports a new enter.
//
// Queries see the poses of the last step; a character controller's own pose
// is updated by every Move. SyncTransforms() brings all poses up to date
// (without reports) for a query that must see objects moved since.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"

namespace engine {

class CharacterController;

// Whether a query reports triggers.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // unit surface normal at the point, facing the ray
    float distance = 0.0f;
};

// Longest ray the world casts; longer (or infinite) lengths are cut to it.
inline constexpr float kMaxRayLength = 100000.0f;

class PhysicsWorld : public RuntimeService {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(Runtime&) override { Step(); }

    // One physics step: sync, contacts, reports (see the top of this file).
    void Step();
    void SyncTransforms();

    // The first solid collider (or trigger, when asked) on the ray within
    // `maxDistance`. `direction` need not be unit length; a zero direction
    // hits nothing. A collider that contains the origin is not hit.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Several rays from one origin, for one look at the broadphase instead
    // of one per ray: hits[i] is what Raycast(origin, rays[i].direction,
    // rays[i].maxDistance, layerMask, triggers) returns. `hits` holds at
    // least as many entries as `rays`.
    struct Ray {
        Vec3 direction{0.0f};
        float maxDistance = std::numeric_limits<float>::infinity();
    };
    void Raycasts(const Vec3& origin, std::span<const Ray> rays, std::span<std::optional<RaycastHit>> hits,
                  std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders that overlap the sphere, each once, in the order they entered
    // the world. Triggers are included unless told otherwise: an overlap asks
    // what is there, where a ray asks what blocks.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    // The same, keeping only the colliders `accept` takes. It is asked before
    // the exact overlap test, so a search for a few kinds of object does not
    // pay for testing the ground and the walls around it.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         const std::function<bool(const Collider&)>& accept,
                                         std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    const Vec3& Gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity) { gravity_ = gravity; }

    // Colliders in the world, and trigger contacts in force after the last step.
    std::size_t ColliderCount() const;
    std::size_t ContactCount() const;

    // Called by colliders and the character controller.
    void Add(Collider& collider);
    void Remove(Collider& collider);

    struct Impl;
    Impl& Internals() { return *impl_; }

private:
    static PhysicsBody* BodyOfCollider(const Collider& collider) { return collider.body_; }

    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
};

// Static forms of the queries, on the current runtime's world.
class Physics {
public:
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             std::uint32_t layerMask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore) {
        return World().Raycast(origin, direction, maxDistance, layerMask, triggers);
    }
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                std::uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide) {
        return World().OverlapSphere(center, radius, layerMask, triggers);
    }
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                const std::function<bool(const Collider&)>& accept,
                                                std::uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide) {
        return World().OverlapSphere(center, radius, accept, layerMask, triggers);
    }
    static Vec3 Gravity() { return World().Gravity(); }
    static void SyncTransforms() { World().SyncTransforms(); }
    static PhysicsWorld& World() { return Runtime::Current().Service<PhysicsWorld>(); }
};

}  // namespace engine
