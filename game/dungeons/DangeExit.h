#pragma once
// The way out of a dungeon: a trigger volume on the same object. A collider
// tagged "Player" walking in asks the menu to take the player back to the
// scene and position the entrance stored (MenuALL::DangeExit).
#include "engine/scene/component.h"

namespace outpost {

class DangeExit : public engine::ComponentOf<DangeExit> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace outpost
