#include "game/dungeons/DungenSection.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(DungenSection)

void DungenSection::OnCreate() {
    _startRoom.Track();
    _endRoom.Track();
}

void DungenSection::OnStart() {
    if (_enemysPac) _enemysPac->SetActive(false);
}

void DungenSection::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    AllScore::_dangeEnterPosition = Object().Position();
    ++_startCount;
    _startRoom.Invoke(Object(), "_startRoom", {});
    StartRoutine(RoomEx());
}

void DungenSection::FindEnemies() { _enemysAll = GetRuntime().FindAllWithTag("Enemy"); }

// The first search comes at once, after the start event: a room whose pack
// the start event did not show (or an empty one) clears in the same frame.
// Each wait comes before its search, so the end follows the last enemy's
// going within one watch interval.
engine::Routine DungenSection::RoomEx() {
    FindEnemies();
    while (!_enemysAll.empty()) {
        co_await engine::RealSeconds(kWatchSeconds);
        FindEnemies();
    }
    ++_endCount;
    _endRoom.Invoke(Object(), "_endRoom", {});
}

void DungenSection::DeclareFields(engine::Fields& f) {
    f("_enemysPac", _enemysPac)("_startRoomTargets", _startRoom.Targets())("_startRoomCalls", _startRoom.Calls())(
        "_endRoomTargets", _endRoom.Targets())("_endRoomCalls", _endRoom.Calls());
}

}  // namespace outpost
