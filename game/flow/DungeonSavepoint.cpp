/*
 * Records this object's own position, not the player's, as the dungeon revival point when a Player
 * collider enters its trigger.
 */
#include "game/flow/DungeonSavepoint.h"

#include "engine/scene/component_registry.h"
#include "engine/physics/collider.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(DungeonSavepoint)

void DungeonSavepoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    AllScore::_dangeEnterPosition = Object().Position();
}

}  // namespace outpost
