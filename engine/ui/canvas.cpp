/*
 * Works out a canvas's scale from the screen size and its settings, and lists those settings as
 * named fields.
 */
#include "engine/ui/canvas.h"

#include <cmath>

namespace engine {

float Canvas::ScaleFor(Vec2 screen) const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    // Zero or negative sides would give the logarithms below no finite result.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    const float match = match_ < 0.0f ? 0.0f : (match_ > 1.0f ? 1.0f : match_);
    const float logWidth = std::log2(screen.x / referenceResolution_.x);
    const float logHeight = std::log2(screen.y / referenceResolution_.y);
    // With match 0.25, twice the reference width and equal height: 1 + (0 - 1) * 0.25 = 0.75, a
    // scale of about 1.68.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::DeclareFields(Fields& f) {
    f("scaleMode", scaleMode_)("referenceResolution", referenceResolution_)("matchWidthOrHeight", match_)(
        "scaleFactor", scaleFactor_)("sortOrder", sortOrder_)("followsInterfaceScale", followsInterfaceScale_);
}

}  // namespace engine
