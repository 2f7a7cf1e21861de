#pragma once
// A simple shop site without a saved record: while it is marked bought, any
// collider entering its trigger opens the shop and any leaving closes it
// (there is no tag test).
#include "engine/scene/component.h"

namespace outpost {

class SimpleShopSite : public engine::ComponentOf<SimpleShopSite> {
public:
    int woodCost = 0;
    int stoneCost = 0;
    bool isActive = false;

    void DeclareFields(engine::Fields& f) override { f("woodCost", woodCost)("stoneCost", stoneCost)("isActive", isActive); }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace outpost
