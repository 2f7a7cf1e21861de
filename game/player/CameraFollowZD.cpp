/*
 * Eases the object toward a fixed offset from its target, holding world x or z still where rays
 * from the target meet walls. Follow() settles on a live target each frame, and Place() snaps to
 * the start place and resets the offset, the last target position and the side flags. The late
 * update works from that state, so Place() has to run once for each new target before any easing.
 */
#include "game/player/CameraFollowZD.h"

#include <algorithm>
#include <optional>

#include "engine/physics/physics_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(CameraFollowZD)

void CameraFollowZD::OnStart() {
    if (target) Place();
}

void CameraFollowZD::Place() {
    followed_ = target;
    const engine::Vec3 t = target->Position();
    _startPosition = engine::Vec3(t.x + cameraPosition.x, t.y + cameraPosition.y, t.z - cameraPosition.z);
    Object().SetPosition(_startPosition);
    offset = Object().Position() - t;
    lastTarget_ = t;
    // While a flag is true, a hit on its side does not hold the camera. The first miss clears the
    // flag, and from then on hits count.
    _right = _left = _forvard = _back = true;
}

bool CameraFollowZD::Follow() {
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

void CameraFollowZD::OnLateUpdate() {
    if (!Follow()) return;
    // Compared before lastTarget_ is overwritten, or the distance would always be zero.
    if (engine::Distance(target->Position(), lastTarget_) > kJumpDistance) Place();
    lastTarget_ = target->Position();
    const engine::Vec3 origin = target->Position() + engine::Vec3(0.0f, 0.5f, 0.0f);
    const engine::Vec3 right = target->Right();
    const engine::Vec3 forward = target->Forward();
    const auto mask = static_cast<std::uint32_t>(_mask);
    const engine::Vec3 camera = Object().Position();
    targetCamPos = target->Position() + offset;

    auto& physics = GetRuntime().Service<engine::PhysicsWorld>();
    const engine::PhysicsWorld::Ray rays[] = {
        {right, kSideReach}, {-right, kSideReach}, {-forward, kSideReach}, {forward, kFrontReach}};
    std::optional<engine::RaycastHit> hits[4];
    physics.Raycasts(origin, rays, hits, mask);
    if (const auto& hit = hits[0]) {
        XrayRight = hit->point.x - camera.x;
        // Making the camera's own x the goal leaves the easing below nothing to do on that axis.
        if (!_right) targetCamPos.x = camera.x;
    } else {
        _right = false;
    }
    if (hits[1]) {
        if (!_left) targetCamPos.x = camera.x;
    } else {
        _left = false;
    }
    if (hits[2]) {
        if (!_back) targetCamPos.z = camera.z;
    } else {
        _back = false;
    }
    if (hits[3]) {
        if (!_forvard) targetCamPos.z = camera.z;
    } else {
        _forvard = false;
    }
    const float t = std::clamp(smoothing * GetRuntime().GetClock().DeltaTime(), 0.0f, 1.0f);
    Object().SetPosition(camera + (targetCamPos - camera) * t);
}

}  // namespace outpost
