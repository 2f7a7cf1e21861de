#pragma once
// The price of a building site, on the site's own object: its name and
// picture for the buy panel and one line per resource, shown and charged in
// list order. A price names each resource at most once: every line is tested
// by itself against the whole stock of its resource.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "game/state/Collections.h"
#include "game/state/Enums.h"

namespace outpost {

// One line of a price: an amount of one resource.
struct ResourceCost {
    Resource resource = Resource::Tree;
    float price = 0.0f;
};

using CostLines = Ref<List<ResourceCost>>;

class SitePrice : public engine::ComponentOf<SitePrice> {
public:
    const engine::Picture* iconSprite = nullptr;
    int siteName = 0;  // menu text id of the building's name
    CostLines resourceCosts = std::make_shared<List<ResourceCost>>();

    void DeclareFields(engine::Fields& f) override;
    // A negative amount would pay the player; a resource named twice could
    // pass the test line by line and still exceed the stock.
    std::string CheckFields() const override;
};

}  // namespace outpost
