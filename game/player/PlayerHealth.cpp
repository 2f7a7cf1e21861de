/*
 * Shows one of two character models when the component is created, and later places the player on
 * request.
 */
#include "game/player/PlayerHealth.h"

#include "engine/scene/component_registry.h"
#include "engine/physics/character_controller.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(PlayerHealth)

void PlayerHealth::OnCreate() {
    // The choice is read only here, so _selPers must be set before the player is created.
    const bool girl = AllScore::_selPers == SelPers::girl;
    if (_boyModel) _boyModel->SetActive(!girl);
    if (_girlModel) _girlModel->SetActive(girl);
}

void PlayerHealth::StartpointMove(engine::Vec3 p) {
    // Position comes first, so the controller is enabled at the new place.
    Object().SetPosition(p);
    if (auto* controller = GetComponent<engine::CharacterController>()) controller->SetEnabled(true);
}

}  // namespace outpost
