#pragma once
// An overworld save point: a trigger volume on the same object. When a
// collider tagged "Player" enters it, the point becomes where the game
// continues after loading and where the player returns after a death: its
// position and the active scene's number go into the game state. The file
// itself is written by the next save. Other colliders are ignored; entering
// again writes the same values again.
#include "engine/scene/component.h"

namespace outpost {

class SavePoint : public engine::ComponentOf<SavePoint> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace outpost
