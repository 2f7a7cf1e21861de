/*
 * Places the active children of its object in a grid that fills left to right, then down. Every
 * late frame recomputes all positions, so an icon added, hidden or destroyed closes up without
 * anyone calling in.
 */
#include "game/equipment/IconGrid.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/ui/rect_layout.h"

namespace outpost {

OUTPOST_COMPONENT(IconGrid)

void IconGrid::OnLateUpdate() {
    // A column count of zero or less counts as one, since the count divides below.
    const int perRow = std::max(1, columns);
    int cell = 0;
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
        engine::SceneObject* child = Object().Child(i);
        if (!child->ActiveSelf()) continue;
        // Children without a RectLayout take no cell either.
        auto* rect = child->GetComponent<engine::RectLayout>();
        if (!rect) continue;
        const int col = cell % perRow;
        const int row = cell / perRow;
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->SetPivot({0.0f, 1.0f});
        rect->SetSizeDelta(cellSize);
        // Anchored at the top left, x grows rightwards and y goes negative downwards. With the
        // default sizes and 6 columns, cell 8 is column 2, row 1, at (264, -132).
        rect->SetAnchoredPosition({col * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y)});
        ++cell;
    }
}

void IconGrid::DeclareFields(engine::Fields& f) { f("cellSize", cellSize)("spacing", spacing)("columns", columns); }

}  // namespace outpost
