/*
 * Places a rectangle within its parent's from anchors, pivot, size and offset.
 */
#include "engine/ui/rect_layout.h"

namespace engine {

// With the defaults, a 200 x 100 parent at (0, 0) puts the pivot point at (100, 50) and the origin
// at (50, 0).
ui::Rect RectLayout::Place(const ui::Rect& parent) const {
    const Vec2 p0 = parent.Min();
    const Vec2 ps = parent.Size();
    const Vec2 a0 = p0 + anchorMin_ * ps;
    const Vec2 a1 = p0 + anchorMax_ * ps;
    const Vec2 size = (a1 - a0) + sizeDelta_;
    const Vec2 pivotPoint = a0 + (a1 - a0) * pivot_ + anchoredPosition_;
    const Vec2 origin = pivotPoint - pivot_ * size;
    return ui::Rect{origin.x, origin.y, size.x, size.y};
}

void RectLayout::DeclareFields(Fields& f) {
    f("anchorMin", anchorMin_)("anchorMax", anchorMax_)("pivot", pivot_)("sizeDelta", sizeDelta_)(
        "anchoredPosition", anchoredPosition_);
}

}  // namespace engine
