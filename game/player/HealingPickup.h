#pragma once
// A healing pickup: the player walking into its trigger volume is healed by
// healPercent percent of the maximum health (capped at the maximum,
// also while dead) and the pickup is gone.
#include "engine/scene/component.h"

namespace outpost {

class HealingPickup : public engine::ComponentOf<HealingPickup> {
public:
    float healPercent = 30.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override { f("healPercent", healPercent); }

private:
    bool taken_ = false;  // several physics steps may run before the destroy at the end of the frame
};

}  // namespace outpost
