#include "game/player/PlayerHealth.h"

#include "engine/content/component_registry.h"
#include "engine/physics/character_controller.h"

namespace outpost {

OUTPOST_COMPONENT(PlayerHealth)

void PlayerHealth::StartpointMove(engine::Vec3 p) {
    Object().SetPosition(p);
    if (auto* controller = GetComponent<engine::CharacterController>()) controller->SetEnabled(true);
}

}  // namespace outpost
