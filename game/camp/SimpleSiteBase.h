#pragma once
// The base of the simple shop site (SimpleShopSite): a price in wood and stone
// and a bought mark, all set by the designer. It keeps no saved record.
#include "engine/scene/component.h"

namespace outpost {

class SimpleSiteBase : public engine::ComponentOf<SimpleSiteBase> {
public:
    int woodCost = 0;
    int stoneCost = 0;
    bool isActive = false;

    void DeclareFields(engine::Fields& f) override { f("woodCost", woodCost)("stoneCost", stoneCost)("isActive", isActive); }
};

}  // namespace outpost
