/*
 * Eases its object toward a target in fixed steps, keeping the offset measured in OnStart. When
 * the target is missing or destroyed, OnFixedUpdate takes the object tagged "Player" and jumps
 * straight to it.
 */
#include "game/player/SimpleFollowCamera.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(SimpleFollowCamera)

void SimpleFollowCamera::OnStart() {
    if (!target) return;
    followed_ = target;
    offset = Object().Position() - target->Position();
}

void SimpleFollowCamera::OnFixedUpdate() {
    if (target && followed_.Address() != target) {
        followed_ = target;  // set from code
    } else if (target && !followed_.Get()) {
        target = nullptr;  // destroyed
    }
    if (!target) {
        engine::SceneObject* player = GetRuntime().FindWithTag("Player");
        if (!player) return;
        target = player;
        followed_ = player;
        Object().SetPosition(player->Position() + offset);
        return;
    }
    const engine::Vec3 wanted = target->Position() + offset;
    // The clamp keeps a large smoothing from overshooting. Smoothing 5 with a step of 0.02 s
    // closes a tenth of the gap.
    const float t = std::clamp(smoothing * GetRuntime().GetClock().FixedDeltaTime(), 0.0f, 1.0f);
    Object().SetPosition(glm::mix(Object().Position(), wanted, t));
}

}  // namespace outpost
