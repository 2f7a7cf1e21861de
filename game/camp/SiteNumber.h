#pragma once
// The identification number of a building site within its scene: it must be
// unique among the production sites of one scene and, separately, among the
// fixed sites (shop, bridge) of one scene. The site's saved record carries it.
#include "engine/scene/component.h"

namespace outpost {

class SiteNumber : public engine::ComponentOf<SiteNumber> {
public:
    int pointLength = 0;

    void DeclareFields(engine::Fields& f) override { f("pointLength", pointLength); }
};

}  // namespace outpost
