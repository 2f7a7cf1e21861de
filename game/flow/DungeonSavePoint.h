#pragma once
// A save point inside a dungeon: a trigger volume on the same object. When a
// collider tagged "Player" enters it, its position becomes where a player
// revived by an advert reappears. It never changes where the game continues
// from (the scene and position of the last overworld save point or dungeon
// entrance). Other colliders are ignored.
#include "engine/scene/component.h"

namespace outpost {

class DungeonSavePoint : public engine::ComponentOf<DungeonSavePoint> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace outpost
