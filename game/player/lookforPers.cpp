/*
 * Turns its object each update towards the main camera or the player, as _chousePres selects. The
 * player is looked up once on start, and without it neither mode turns anything.
 */
#include "game/player/lookforPers.h"

#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(lookforPers)
OUTPOST_ENUM_NAMES(ChousePers, {{"_Camera", ChousePers::_Camera}, {"Player", ChousePers::Player}})

void lookforPers::OnStart() { _player = GetRuntime().FindWithTag("Player"); }

void lookforPers::OnUpdate() {
    const engine::SceneObject* player = _player.Get();
    if (!player) return;
    if (_chousePres == ChousePers::_Camera) {
        if (const engine::Camera* camera = engine::Camera::Main(GetRuntime())) {
            Object().LookAt(camera->Object().Position());
        }
    } else {
        // Aims one unit above the player's position: for (3, 0, 5) the target is (3, 1, 5).
        Object().LookAt(player->Position() + engine::Vec3(0.0f, 1.0f, 0.0f));
    }
}

}  // namespace outpost
