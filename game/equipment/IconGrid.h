#pragma once
// Lays out the children of its object in rows of fixed cells from the top
// left, in child order, every late frame: the item icons a rebuild creates
// under a container line up without positions of their own. Inactive
// children take no cell.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace outpost {

class IconGrid : public engine::ComponentOf<IconGrid> {
public:
    engine::Vec2 cellSize{120.0f, 120.0f};
    engine::Vec2 spacing{12.0f, 12.0f};
    int columns = 6;

    void OnLateUpdate() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
