#pragma once
// Two layout rules that keep widgets inside the window at every window size
// and interface scale (UiSystem applies them; rect_layout.h says how a
// rectangle is placed). A widget is scaled down, never cut.
//
// FitContent, on a container (usually a panel stretched over the screen):
// its content is the children of a fixed size (equal anchors on both axes;
// children that stretch with the container, backdrops and overlays, take its
// area anyway). When the content's bounding box does not fit inside the
// container less `margin` canvas units on every side (and `clearTop` more
// along the top, where the head-up bars lie), the children are laid out in
// a larger rectangle and drawn scaled down by the same factor towards the
// centre of that room, so everything fits: fixed-size children shrink
// together, children anchored to an edge stay at that edge. Content that
// fits is left as it is. Nested containers fit within their scaled parent.
//
//   {"type": "FitContent"}     {"type": "FitContent", "fields": {"margin": 16, "clearTop": 110}}
//
// HudBar, on a fixed-size widget at an edge of the screen (a bar of the
// head-up display): the widget and its children are scaled down about its
// pivot until it lies inside the window less `margin` and overlaps no HUD
// bar placed before it (canvases in draw order, then the tree in order), so
// two bars never cover each other whatever the scale.
//
//   {"type": "HudBar"}
#include "engine/scene/component.h"

namespace engine {

class FitContent : public ComponentOf<FitContent> {
public:
    float margin = 8.0f;
    float clearTop = 0.0f;
    void DeclareFields(Fields& f) override { f("margin", margin)("clearTop", clearTop); }
};

class HudBar : public ComponentOf<HudBar> {
public:
    float margin = 4.0f;
    void DeclareFields(Fields& f) override { f("margin", margin); }
};

}  // namespace engine
