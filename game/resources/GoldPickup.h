#pragma once
// A one-time gold pickup: walking into it adds `goldAmount` gold to the
// backpack (no volume) and the pickup is gone for good.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace outpost {

class GoldPickup : public engine::ComponentOf<GoldPickup> {
public:
    float goldAmount = 10.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override { f("goldAmount", goldAmount); }

private:
    bool taken_ = false;  // a second contact before the object goes takes nothing
};

}  // namespace outpost
