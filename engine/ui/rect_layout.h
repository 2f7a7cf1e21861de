#pragma once
// Rect layout of the widget tree.
//
// Every object under a Canvas has a rectangle. An object with a RectLayout
// places its rectangle inside its parent's; an object without one fills its
// parent's rectangle (a plain container). The canvas object's rectangle is the
// whole screen in canvas units (see canvas.h).
//
// Layout works in canvas units with the origin at the parent's bottom left
// and y up; screen rectangles (UiSystem::ScreenRect) are in pixels with the
// origin at the screen's top left and y down, the way pointer events come.
//
// Per axis, with the parent rectangle [p0, p0 + ps]:
//   anchor points  a0 = p0 + anchorMin * ps,  a1 = p0 + anchorMax * ps
//   size           (a1 - a0) + sizeDelta
//   pivot point    a0 + (a1 - a0) * pivot + anchoredPosition
//   rectangle      starts at pivot point - pivot * size
// So equal anchors pin a fixed-size rectangle to a point of the parent, and
// anchors (0,0)-(1,1) with sizeDelta 0 stretch it over the whole parent.
// Rotation and scale of objects play no part in the layout; fit.h scales
// widgets down so that they fit the window.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

namespace ui {

// An axis-aligned rectangle: its corner with the smallest coordinates and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    // Half-open: a point on the far edges is outside, so two touching
    // rectangles never both contain it.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace ui

class RectLayout : public ComponentOf<RectLayout> {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }

    // This object's rectangle inside `parent` (both in canvas units, y up).
    ui::Rect Place(const ui::Rect& parent) const;

    void DeclareFields(Fields& f) override;

private:
    // Defaults: a 100 x 100 rectangle centred on the parent.
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 anchoredPosition_{0.0f, 0.0f};
};

}  // namespace engine
