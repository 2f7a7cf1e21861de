/*
 * Turns the object each frame to face the main camera or a point above the player, whom the start
 * lookup left in a weak reference.
 */
#include "game/player/Billboard.h"

#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(Billboard)
OUTPOST_ENUM_NAMES(BillboardTarget, {{"Camera", BillboardTarget::Camera}, {"Player", BillboardTarget::Player}})

void Billboard::OnStart() { playerRef = GetRuntime().FindWithTag("Player"); }

void Billboard::OnUpdate() {
    const engine::SceneObject* player = playerRef.Get();
    if (!player) return;
    if (faceToward == BillboardTarget::Camera) {
        // With no main camera the object keeps the rotation it had.
        if (const engine::Camera* camera = engine::Camera::Main(GetRuntime())) {
            Object().LookAt(camera->Object().Position());
        }
    } else {
        Object().LookAt(player->Position() + engine::Vec3(0.0f, 1.0f, 0.0f));
    }
}

}  // namespace outpost
