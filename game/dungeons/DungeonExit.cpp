/*
 * Raises the leaveDungeon event when the player touches the exit trigger, leaving the return
 * itself to the event's listeners; with no listener, an error is logged instead.
 */
#include "game/dungeons/DungeonExit.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"

namespace outpost {

OUTPOST_COMPONENT(DungeonExit)

void DungeonExit::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (EventHub::leaveDungeon.HasListeners()) {
        EventHub::LeaveDungeon();
    } else {
        engine::Log::Error("dungeons", "no GameFlow in the game: the dungeon exit leads nowhere");
    }
}

}  // namespace outpost
