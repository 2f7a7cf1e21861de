#include "game/dungeons/DungeonRoom.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(DungeonRoom)

void DungeonRoom::OnCreate() {
    startRoom.Track();
    endRoom.Track();
}

void DungeonRoom::OnStart() {
    if (enemyGroup) enemyGroup->SetActive(false);
}

void DungeonRoom::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    GameState::dungeonEntrancePosition = Object().Position();
    ++startCount;
    startRoom.Invoke(Object(), "_startRoom", {});
    StartRoutine(RoomExit());
}

void DungeonRoom::FindEnemies() { allEnemies = GetRuntime().FindAllWithTag("Enemy"); }

// The first search comes at once, after the start event: a room whose pack
// the start event did not show (or an empty one) clears in the same frame.
// Each wait comes before its search, so the end follows the last enemy's
// going within one watch interval.
engine::Routine DungeonRoom::RoomExit() {
    FindEnemies();
    while (!allEnemies.empty()) {
        co_await engine::RealSeconds(kWatchSeconds);
        FindEnemies();
    }
    ++endCount;
    endRoom.Invoke(Object(), "_endRoom", {});
}

void DungeonRoom::DeclareFields(engine::Fields& f) {
    f("enemyGroup", enemyGroup)("startRoomTargets", startRoom.Targets())("startRoomCalls", startRoom.Calls())(
        "endRoomTargets", endRoom.Targets())("endRoomCalls", endRoom.Calls());
}

}  // namespace outpost
