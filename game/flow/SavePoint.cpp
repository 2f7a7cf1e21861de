/*
 * Stores the trigger object's own position, not the player's, together with the active scene in
 * static game state when the player touches it.
 */
#include "game/flow/SavePoint.h"

#include "engine/scene/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(SavePoint)

void SavePoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    GameState::lastSavedPosition = Object().Position();
    GameState::lastSavedScene = GetRuntime().ActiveSceneIndex();
}

}  // namespace outpost
