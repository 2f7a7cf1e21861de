#pragma once
// Colliders: box, sphere and capsule volumes attached to scene objects.
//
// A collider is in the physics world while it is enabled and its object is
// active in the hierarchy; it leaves the world when it is disabled, its object
// is deactivated or destroyed. Its pose is the object's world position and
// rotation with `center` as an offset in the object's local frame; sizes are
// multiplied by the object's lossy scale (absolute values):
//   box      size * scale on each axis
//   sphere   radius * the largest scale axis
//   capsule  height * the scale along its direction, radius * the larger of
//            the two other scale axes (the height never drops below 2 radius)
//
// A solid collider blocks ray casts and character controllers. A trigger
// blocks nothing (ray casts skip it unless asked to hit triggers) and reports
// the solid colliders and character controllers that overlap it:
// OnTriggerEnter/Stay/Exit go to the components of both objects (see
// physics_world.h for when and in which order).
//
// Change sizes and the centre through the setters once the collider is in
// the world: the world notices them at its next step. Changing the trigger
// flag takes the collider out of the world and back in, which ends its
// contacts without exit reports.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
struct PhysicsBody;

// The volume of a collider in world units (the object's scale applied).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    Vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;     // sphere, capsule
    float height = 2.0f;     // capsule, end to end (at least 2 * radius)
    int axis = 1;            // capsule direction: 0 x, 1 y, 2 z
};

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    // A character controller is always solid; the call does nothing there.
    void SetTrigger(bool trigger);
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);

    // True while the collider takes part in contacts and queries.
    bool InWorld() const { return body_ != nullptr; }
    // Changes every time the collider enters the world (0 while out of it);
    // a larger number entered later.
    std::uint32_t WorldId() const;

    // The volume for an object of the given lossy scale.
    virtual ColliderShape Shape(const Vec3& lossyScale) const = 0;

    // World-space centre of the volume (the object's position plus the
    // rotated, scaled centre offset).
    Vec3 WorldCenter() const;

    // Registration with the physics world; not meant to be overridden.
    void OnEnable() final;
    void OnDisable() final;

    void DeclareFields(Fields& f) override;

    // Bumped by every setter; the world compares it to rebuild the volume.
    std::uint32_t ShapeVersion() const { return shapeVersion_; }
    // A character controller's capsule stays upright and unscaled.
    bool IsUpright() const { return upright_; }

protected:
    Collider() = default;
    // For the character controller: always solid, upright and unscaled.
    struct UprightSolid {};
    explicit Collider(UprightSolid) : upright_(true) {}
    void ShapeChanged();
    PhysicsWorld* World() const { return world_; }
    PhysicsBody* Body() const { return body_; }

    bool isTrigger_ = false;
    Vec3 center_{0.0f};

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    std::uint32_t shapeVersion_ = 0;
    bool upright_ = false;
};

class BoxCollider : public Collider {
public:
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size);

    ColliderShape Shape(const Vec3& lossyScale) const override;
    void DeclareFields(Fields& f) override;
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<BoxCollider>(); }

private:
    Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape Shape(const Vec3& lossyScale) const override;
    void DeclareFields(Fields& f) override;
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<SphereCollider>(); }

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included.
    float Height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

    ColliderShape Shape(const Vec3& lossyScale) const override;
    void DeclareFields(Fields& f) override;
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<CapsuleCollider>(); }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

// Layer masks: bit n stands for layer n (SceneObject::Layer, 0-31). A designer
// int field of -1 converts to all layers.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t LayerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }

}  // namespace engine
