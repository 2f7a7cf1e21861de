#pragma once
// The base of the simple shop site (ShopBuiding): a price in wood and stone
// and a bought mark, all set by the designer. It keeps no saved record.
#include "engine/scene/component.h"

namespace outpost {

class BuildinAll : public engine::ComponentOf<BuildinAll> {
public:
    int _costTree = 0;
    int _costStone = 0;
    bool _active = false;

    void DeclareFields(engine::Fields& f) override { f("_costTree", _costTree)("_costStone", _costStone)("_active", _active); }
};

}  // namespace outpost
