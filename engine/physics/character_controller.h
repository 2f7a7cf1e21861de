#pragma once
// The character controller: an upright capsule moved by game code, which
// slides along solid colliders, climbs steps up to `stepOffset` and stands on
// surfaces no steeper than `slopeLimit`. It applies no gravity of its own: the
// game adds the fall to the vectors it passes to Move.
//
// It is also the character's collider: solid for ray casts, other
// controllers and triggers (it enters trigger zones like any solid collider).
// The capsule ignores the object's rotation and scale; `center` is an offset
// in world axes. While moving it keeps `skinWidth` of air between itself and
// what it touches, so a character standing on a floor floats that much above it.
#include <cstdint>

#include "engine/core/math.h"

#include "engine/physics/collider.h"

namespace engine {

enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1,  // a wall or a surface too steep to stand on
    Above = 2,  // a ceiling
    Below = 4,  // ground to stand on
};
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

class CharacterController : public Collider {
public:
    CharacterController() : Collider(UprightSolid{}) {}

    // Moves the object by `motion` (world units, usually velocity * frame
    // time) as far as solid colliders let it, and returns what it touched.
    // Does nothing, and returns None, while the controller is switched off or
    // its object is inactive.
    CollisionFlags Move(const Vec3& motion);

    // Ground below within reach of the skin after the last Move.
    bool IsGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
    CollisionFlags Flags() const { return collisionFlags_; }

    float Height() const { return height_; }
    void SetHeight(float height);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float stepOffset) { stepOffset_ = stepOffset; }
    // Degrees from horizontal.
    float SlopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float skinWidth) { skinWidth_ = skinWidth; }

    ColliderShape Shape(const Vec3& lossyScale) const override;
    void DeclareFields(Fields& f) override;
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<CharacterController>(); }

private:
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.08f;
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    // The last move when it had no motion and left the character where it
    // was: the same move again, in a world where nothing has changed since,
    // has the same outcome and is not worked out again.
    struct StillMove {
        bool valid = false;
        std::uint64_t world = 0;  // the world's change count after it
        Vec3 from{0.0f};
        bool wasGrounded = false;
        float stepOffset = 0.0f;
        float slopeLimit = 0.0f;
        float skinWidth = 0.0f;
        CollisionFlags flags = CollisionFlags::None;
    } still_;
};

}  // namespace engine
