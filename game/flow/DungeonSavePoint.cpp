/*
 * Stores the trigger object's own position, not the player's, in
 * GameState::dungeonEntrancePosition whenever the player's collider enters.
 */
#include "game/flow/DungeonSavePoint.h"

#include "engine/scene/component_registry.h"
#include "engine/physics/collider.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(DungeonSavePoint)

void DungeonSavePoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    GameState::dungeonEntrancePosition = Object().Position();
}

}  // namespace outpost
