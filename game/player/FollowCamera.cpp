/*
 * Moves the camera in the late update, from state that Place() sets and Follow() keeps matched to
 * the current target. Follow() runs first and may call Place(), which jumps the camera and resets
 * the offset and flags. The rays then decide which axes of the goal are held before the easing
 * step.
 */
#include "game/player/FollowCamera.h"

#include <algorithm>
#include <optional>

#include "engine/physics/physics_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(FollowCamera)

void FollowCamera::OnStart() {
    if (target) Place();
}

void FollowCamera::Place() {
    followed_ = target;
    const engine::Vec3 t = target->Position();
    // With the default cameraPosition, a target at (10, 0, 20) puts the camera at (10, 12, 11).
    startPosition = engine::Vec3(t.x + cameraPosition.x, t.y + cameraPosition.y, t.z - cameraPosition.z);
    Object().SetPosition(startPosition);
    offset = Object().Position() - t;
    lastTarget_ = t;
    rightFree = leftFree = forwardFree = backFree = true;
}

bool FollowCamera::Follow() {
    // The raw pointer keeps its value after the object is destroyed, so the address alone proves
    // nothing; Get() tells whether the target still lives.
    if (target && followed_.Address() == target && followed_.Get()) return true;
    if (target && followed_.Address() != target) {
        Place();  // set from code since the last frame
        return true;
    }
    target = nullptr;  // never set, or destroyed
    if (engine::SceneObject* player = GetRuntime().FindWithTag("Player")) {
        target = player;
        Place();
        return true;
    }
    return false;
}

void FollowCamera::OnLateUpdate() {
    if (!Follow()) return;
    if (engine::Distance(target->Position(), lastTarget_) > kJumpDistance) Place();
    lastTarget_ = target->Position();
    const engine::Vec3 origin = target->Position() + engine::Vec3(0.0f, 0.5f, 0.0f);
    const engine::Vec3 right = target->Right();
    const engine::Vec3 forward = target->Forward();
    const auto mask = static_cast<std::uint32_t>(layerMask);
    // Read after a possible Place(), so the easing starts from the new place.
    const engine::Vec3 camera = Object().Position();
    targetCamPos = target->Position() + offset;

    auto& physics = GetRuntime().Service<engine::PhysicsWorld>();
    const engine::PhysicsWorld::Ray rays[] = {
        {right, kSideReach}, {-right, kSideReach}, {-forward, kSideReach}, {forward, kFrontReach}};
    std::optional<engine::RaycastHit> hits[4];
    // hits[i] belongs to rays[i]: right, left, behind, ahead. The blocks below rely on this order.
    physics.Raycasts(origin, rays, hits, mask);
    if (const auto& hit = hits[0]) {
        XrayRight = hit->point.x - camera.x;
        if (!rightFree) targetCamPos.x = camera.x;
    } else {
        rightFree = false;
    }
    if (hits[1]) {
        if (!leftFree) targetCamPos.x = camera.x;
    } else {
        leftFree = false;
    }
    if (hits[2]) {
        if (!backFree) targetCamPos.z = camera.z;
    } else {
        backFree = false;
    }
    if (hits[3]) {
        if (!forwardFree) targetCamPos.z = camera.z;
    } else {
        forwardFree = false;
    }
    // The clamp stops a long frame from overshooting: smoothing 5 over 0.5 s gives 2.5, cut to 1,
    // which lands exactly on the goal.
    const float t = std::clamp(smoothing * GetRuntime().GetClock().DeltaTime(), 0.0f, 1.0f);
    Object().SetPosition(camera + (targetCamPos - camera) * t);
}

}  // namespace outpost
