#pragma once
// The backpack a player leaves behind at a death in the overworld. LostAdd
// takes the gold, wood, stone, iron and experience out of AllScore::_bacPac
// (the free volume stays as it was: the space stays taken until the contents
// come back or the backpack is delivered). The player walking into its
// trigger volume gets everything back, beyond the volume if need be, and the
// lost backpack is gone. A later death destroys it (PlayerHealth::Death).
#include "engine/scene/component.h"
#include "game/state/Records.h"

namespace outpost {

class LostBackPac : public engine::ComponentOf<LostBackPac> {
public:
    BackPac _bacPacklost;  // only _dust, _gold, _tree, _stone and _steel are used

    void LostAdd();

    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("_dust", _bacPacklost._dust)("_gold", _bacPacklost._gold)("_tree", _bacPacklost._tree)(
            "_stone", _bacPacklost._stone)("_steel", _bacPacklost._steel);
    }

private:
    bool taken_ = false;  // several physics steps may run before the destroy at the end of the frame
};

}  // namespace outpost
