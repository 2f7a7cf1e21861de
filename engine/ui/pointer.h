#pragma once
// Widgets that follow a pointer from press to release (the on-screen
// joysticks). UiSystem gives a press to the topmost widget under it; a
// component that also derives from PointerReceiver then gets the drags and
// the release of that pointer, wherever it moves, until it is released or
// the receiver stops being active and enabled.
#include "engine/core/math.h"
#include "engine/ui/rect_layout.h"

namespace engine {

struct PointerEvent {
    int pointer = 0;       // the window's id: the mouse, or one finger
    Vec2 position{0.0f};   // screen pixels, origin top left, y down
    ui::Rect rect;         // the receiver's screen rectangle
    float scale = 1.0f;    // screen pixels per canvas unit of its canvas
};

class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
};

}  // namespace engine
