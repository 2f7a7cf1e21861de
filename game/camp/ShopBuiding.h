#pragma once
// A simple shop site without a saved record: while it is marked bought, any
// collider entering its trigger opens the shop and any leaving closes it
// (there is no tag test).
#include "engine/scene/component.h"

namespace outpost {

class ShopBuiding : public engine::ComponentOf<ShopBuiding> {
public:
    int _costTree = 0;
    int _costStone = 0;
    bool _active = false;

    void DeclareFields(engine::Fields& f) override { f("_costTree", _costTree)("_costStone", _costStone)("_active", _active); }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace outpost
