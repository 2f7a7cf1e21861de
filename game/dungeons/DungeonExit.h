#pragma once
// The way out of a dungeon: a trigger volume on the same object. A collider
// tagged "Player" walking in asks the menu to take the player back to the
// scene and position the entrance stored (EventHub::LeaveDungeon).
#include "engine/scene/component.h"

namespace outpost {

class DungeonExit : public engine::ComponentOf<DungeonExit> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace outpost
