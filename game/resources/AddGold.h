#pragma once
// A one-time gold pickup: walking into it adds `_goldPoint` gold to the
// backpack (no volume) and the pickup is gone for good.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace outpost {

class AddGold : public engine::ComponentOf<AddGold> {
public:
    float _goldPoint = 10.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override { f("_goldPoint", _goldPoint); }

private:
    bool taken_ = false;  // a second contact before the object goes takes nothing
};

// Marker components of pickups and nodes; they do nothing.
class RegenItem : public engine::ComponentOf<RegenItem> {};
class StoneTreesGet : public engine::ComponentOf<StoneTreesGet> {};

}  // namespace outpost
