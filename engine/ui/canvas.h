#pragma once
// The root of a widget tree. Its rectangle is the whole screen; the scale
// (screen pixels per canvas unit) follows the screen size:
//
//   ScaleWithScreen    the canvas is designed at `referenceResolution`; the
//                      scale blends the width ratio and the height ratio by
//                      `matchWidthOrHeight` (0 = width only, 1 = height only),
//                      in log space, so 0.5 on a screen twice as wide and
//                      equally high gives sqrt(2):
//                        scale = 2 ^ lerp(log2(sw / rw), log2(sh / rh), match)
//   ConstantPixelSize  scale = `scaleFactor`, whatever the screen.
//
// Canvases draw in `sortOrder`, lower first; equal orders draw in creation
// order. A canvas inside another canvas is an ordinary part of the outer
// tree: only the outermost one sets the rectangle and the scale.
//
// The player's interface scale (UiSystem::SetInterfaceScale) multiplies the
// scale of every canvas that `followsInterfaceScale` (the default). A canvas
// that must stay on the screen whatever the player chose (the settings that
// change the scale back) turns it off.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreen };

class Canvas : public ComponentOf<Canvas> {
public:
    CanvasScaleMode ScaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s; }
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    bool FollowsInterfaceScale() const { return followsInterfaceScale_; }
    void SetFollowsInterfaceScale(bool on) { followsInterfaceScale_ = on; }

    // Screen pixels per canvas unit for a screen of `screen` pixels. Degenerate
    // settings (a reference or screen side of 0 or less, a scale of 0 or less)
    // give 1, so a broken canvas still lays out.
    float ScaleFor(Vec2 screen) const;

    void DeclareFields(Fields& f) override;

private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreen;
    Vec2 referenceResolution_{1920.0f, 1080.0f};
    float match_ = 0.5f;
    float scaleFactor_ = 1.0f;
    int sortOrder_ = 0;
    bool followsInterfaceScale_ = true;
};

}  // namespace engine
