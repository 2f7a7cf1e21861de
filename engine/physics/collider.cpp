/*
 * Works out the world-space volume of each collider and keeps its place in the physics world in
 * step with the component's enabled state. The setters store a value and bump a version; for a
 * collider that has a body they also flag it, so the world rebuilds the shape at its next sync.
 * The links to world and body are set and cleared by PhysicsWorld, never here.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace engine {

Collider::~Collider() {
    // Normally OnDisable has already taken it out; this covers a component
    // deleted without its callbacks.
    if (world_) world_->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (upright_ || trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Triggers and solids sit in different broadphase pairings: re-enter the world.
    if (PhysicsWorld* world = world_) {
        // Remove clears world_, hence the copy in `world`. Add ignores a collider that still has a
        // body, so the order matters; the new body reads the flag set above.
        world->Remove(*this);
        world->Add(*this);
    }
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    ++shapeVersion_;
    // Without a body there is nothing to flag: AddBody builds the shape from the fields as they
    // then stand.
    if (body_) world_->Internals().ShapeChanged(*body_);
}

std::uint32_t Collider::WorldId() const { return body_ ? body_->id : 0; }

Vec3 Collider::WorldCenter() const {
    const SceneObject& o = Object();
    if (upright_) return o.Position() + center_;
    // The absolute scale means mirroring does not flip the offset: a centre of 1 under a scale of
    // -2 lies 2 along the object's rotated axis.
    return o.Position() + o.Rotation() * (glm::abs(o.LossyScale()) * center_);
}

void Collider::OnEnable() {
    if (Runtime* runtime = Object().GetRuntime()) runtime->Service<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::DeclareFields(Fields& f) { f("isTrigger", isTrigger_)("center", center_); }

// ---------------------------------------------------------------- box

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape(const Vec3& lossyScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = 0.5f * glm::abs(size_ * lossyScale);
    return s;
}

void BoxCollider::DeclareFields(Fields& f) {
    Collider::DeclareFields(f);
    f("size", size_);
}

// ---------------------------------------------------------------- sphere

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape(const Vec3& lossyScale) const {
    const Vec3 s = glm::abs(lossyScale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = std::abs(radius_) * std::max({s.x, s.y, s.z});
    return shape;
}

void SphereCollider::DeclareFields(Fields& f) {
    Collider::DeclareFields(f);
    f("radius", radius_);
}

// ---------------------------------------------------------------- capsule

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape(const Vec3& lossyScale) const {
    const Vec3 s = glm::abs(lossyScale);
    // Clamped so that s[axis] stays in range whatever direction_ holds.
    const int axis = std::clamp(static_cast<int>(direction_), 0, 2);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) across = std::max(across, s[i]);
    }
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = axis;
    shape.radius = std::abs(radius_) * across;
    // Along y with scale (1, 1, 3), radius 0.5 and height 2, the radius is 1.5 and the height
    // rises from 2 to 3, leaving a sphere.
    shape.height = std::max(std::abs(height_) * s[axis], 2.0f * shape.radius);
    return shape;
}

void CapsuleCollider::DeclareFields(Fields& f) {
    Collider::DeclareFields(f);
    f("radius", radius_)("height", height_)("direction", direction_);
}

}  // namespace engine
