#pragma once
// The backpack a player leaves behind at a death in the overworld. AddLostBackpack
// takes the gold, wood, stone, iron and experience out of GameState::backpack
// (the free volume stays as it was: the space stays taken until the contents
// come back or the backpack is delivered). The player walking into its
// trigger volume gets everything back, beyond the volume if need be, and the
// lost backpack is gone. A later death destroys it (PlayerHealth::Death).
#include "engine/scene/component.h"
#include "game/state/Records.h"

namespace outpost {

class LostBackpack : public engine::ComponentOf<LostBackpack> {
public:
    Backpack lostBackpack;  // only experience, gold, wood, stone and steel are used

    void AddLostBackpack();

    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("experience", lostBackpack.experience)("gold", lostBackpack.gold)("wood", lostBackpack.wood)(
            "stone", lostBackpack.stone)("steel", lostBackpack.steel);
    }

private:
    bool taken_ = false;  // several physics steps may run before the destroy at the end of the frame
};

}  // namespace outpost
