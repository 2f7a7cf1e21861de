#pragma once
// Vectors, quaternions and the few helpers the engine and the game share.
// Coordinates: y is up; a rotation of identity looks along +z ("forward").
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat IdentityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual
// order of game editors: roll, pitch, yaw).
Quat EulerDegrees(const Vec3& degrees);
Vec3 ToEulerDegrees(const Quat& q);

// Rotation that looks along `forward` with `up` as close to up as possible.
// A zero `forward` gives identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

float Distance(const Vec3& a, const Vec3& b);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Clamp01(float v);
float Lerp(float a, float b, float t);

}  // namespace engine
