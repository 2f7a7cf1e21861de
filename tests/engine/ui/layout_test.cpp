/*
 * Checks layout from the arithmetic of one rectangle up to whole canvases on a screen. The first
 * two tests call RectLayout and Canvas directly, without a runtime. The fixture then builds a
 * small tree whose canvas scale is 2, and its tests ask the UI system for screen rectangles, draw
 * order and the effect of the interface scale. Canvas rectangles count y up from the bottom left,
 * screen rectangles count y down from the top left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Vec2;
using engine::ui::Rect;

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

TEST(RectLayout, PlacesInsideTheParent) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect parent;
        Rect expected;
    };
    const Rect screen{0, 0, 800, 600};
    // The size is the parent's span between the anchors plus the size delta. The pivot, as a
    // fraction of that span, gives the point that the position is added to, and the same fraction
    // of the rectangle sits on it. In the last case the width is 0.5 * 800 + 10 = 410 and x is 200
    // + 5 = 205. In the pinned case x is 800 - 10 - 100 = 690.
    const Case cases[] = {
        {"defaults: centred 100 x 100", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, screen, {350, 250, 100, 100}},
        {"same, parent moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {100, 50, 800, 600}, {450, 300, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, screen, {10, 20, 780, 560}},
        {"pinned to the top right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, screen, {690, 540, 100, 50}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 5}, screen, {0, 5, 800, 80}},
        {"part stretch, corner pivot", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {10, 30}, {5, 0}, screen, {205, 300, 410, 30}},
    };
    for (const Case& c : cases) {
        engine::RectLayout layout;
        layout.SetAnchors(c.anchorMin, c.anchorMax);
        layout.SetPivot(c.pivot);
        layout.SetSizeDelta(c.sizeDelta);
        layout.SetAnchoredPosition(c.position);
        ExpectRect(layout.Place(c.parent), c.expected, c.what);
    }
}

TEST(Canvas, ScaleFollowsTheScreen) {
    struct Case {
        engine::CanvasScaleMode mode;
        Vec2 reference;
        float match;
        float factor;
        Vec2 screen;
        float expected;
    };
    using engine::CanvasScaleMode;
    const Vec2 hd{1920, 1080};
    // Width and height ratios are blended as powers, not averaged: at 3840 x 1080 they are 2 and
    // 1, so a match of 0.5 gives the square root of 2 rather than 1.5. An unusable reference,
    // screen or factor falls back to 1, so the scale never becomes zero in these cases.
    const Case cases[] = {
        {CanvasScaleMode::ScaleWithScreen, hd, 0.5f, 1, {1920, 1080}, 1.0f},
        {CanvasScaleMode::ScaleWithScreen, hd, 0.0f, 1, {960, 540}, 0.5f},
        {CanvasScaleMode::ScaleWithScreen, hd, 0.0f, 1, {3840, 1080}, 2.0f},   // width only
        {CanvasScaleMode::ScaleWithScreen, hd, 1.0f, 1, {3840, 1080}, 1.0f},   // height only
        {CanvasScaleMode::ScaleWithScreen, hd, 0.5f, 1, {3840, 1080}, std::sqrt(2.0f)},
        {CanvasScaleMode::ScaleWithScreen, hd, 7.0f, 1, {3840, 1080}, 1.0f},   // match clamped to 1
        {CanvasScaleMode::ScaleWithScreen, {0, 1080}, 0.5f, 1, {1920, 1080}, 1.0f},  // broken reference
        {CanvasScaleMode::ScaleWithScreen, hd, 0.5f, 1, {0, 0}, 1.0f},           // no screen yet
        {CanvasScaleMode::ConstantPixelSize, hd, 0.5f, 1.5f, {3840, 2160}, 1.5f},
        {CanvasScaleMode::ConstantPixelSize, hd, 0.5f, 0.0f, {3840, 2160}, 1.0f},
    };
    for (const Case& c : cases) {
        engine::Canvas canvas;
        canvas.SetScaleMode(c.mode);
        canvas.SetReferenceResolution(c.reference);
        canvas.SetMatchWidthOrHeight(c.match);
        canvas.SetScaleFactor(c.factor);
        EXPECT_NEAR(canvas.ScaleFor(c.screen), c.expected, 1e-5)
            << "screen " << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// Adds a layout to an object and sets it up. Unlike RectLayout::Place, which computes a rectangle,
// this changes the object.
engine::RectLayout* Place(engine::SceneObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position) {
    auto* l = o->AddComponent<engine::RectLayout>();
    l->SetAnchors(anchorMin, anchorMax);
    l->SetPivot(pivot);
    l->SetSizeDelta(size);
    l->SetAnchoredPosition(position);
    return l;
}

class ScreenLayoutTest : public ::testing::Test {
protected:
    // In canvas units the panel is 780 x 580 at 10, 10, and the button's top left is 20 units in
    // from the canvas corner. The expected pixel values below are these times the scale.
    ScreenLayoutTest() {
        canvas->SetReferenceResolution({800, 600});
        Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
        Place(button, {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -10});  // top left of the panel
        // `label` has no layout: it fills the button.
        ui.SetScreenSize({1600, 1200});  // scale 2
    }
    // Declared before the runtime so that it outlives it, since members are destroyed in reverse
    // order. The objects further down depend on the order too: each parent must exist before its
    // children.
    testing_support::LogCapture log;
    engine::Runtime runtime;
    engine::UiSystem& ui = runtime.Service<engine::UiSystem>();
    engine::SceneObject* root = runtime.CreateObject("Canvas");
    engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
    engine::SceneObject* panel = runtime.CreateObject("Panel", root);
    engine::SceneObject* button = runtime.CreateObject("Button", panel);
    engine::SceneObject* label = runtime.CreateObject("Label", button);
    engine::SceneObject* after = runtime.CreateObject("After", root);
};

TEST_F(ScreenLayoutTest, ScreenRectsScaleWithTheScreenAndFlipToYDown) {
    ExpectRect(*ui.ScreenRect(*root), {0, 0, 1600, 1200}, "canvas");
    ExpectRect(*ui.ScreenRect(*panel), {20, 20, 1560, 1160}, "panel");
    // 10 units of panel margin plus 10 of button offset, times 2, is 40 on both axes. The button
    // hangs from the top, so the y flip leaves its distance from the top unchanged.
    ExpectRect(*ui.ScreenRect(*button), {40, 40, 200, 100}, "button");
    ExpectRect(*ui.ScreenRect(*label), {40, 40, 200, 100}, "label fills its parent");

    ui.SetScreenSize({800, 600});
    ExpectRect(*ui.ScreenRect(*button), {20, 20, 100, 50}, "button at scale 1");
    EXPECT_NEAR(ui.Locate(*button)->scale, 1.0f, 1e-6);

    // Wider screen, same height, width and height matched half and half.
    ui.SetScreenSize({1600, 600});
    const float s = std::sqrt(2.0f);
    // The width ratio is 2 and the height ratio 1, so this also relies on the canvas matching both
    // equally by default.
    EXPECT_NEAR(ui.Locate(*button)->scale, s, 1e-5);
    ExpectRect(*ui.ScreenRect(*button), {20 * s, 20 * s, 100 * s, 50 * s}, "button at sqrt 2");
}

TEST_F(ScreenLayoutTest, LayoutListsActiveObjectsInDrawOrder) {
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& v : ui.Layout()) out.push_back(v.object->Name());
        return out;
    };
    // A parent comes before its children, and a whole subtree before the next sibling, so later
    // entries are drawn over earlier ones.
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "Panel", "Button", "Label", "After"}));

    button->SetActive(false);
    // The label is still active itself, but drops out with its parent.
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "Panel", "After"}));
    // Inactive objects still have a place.
    ExpectRect(*ui.ScreenRect(*label), {40, 40, 200, 100}, "inactive label");

    // A second canvas drawn first because of its lower sort order, though made later.
    auto* under = runtime.CreateObject("Under");
    under->AddComponent<engine::Canvas>()->SetSortOrder(-1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Under", "Canvas", "Panel", "After"}));

    canvas->SetEnabled(false);
    EXPECT_EQ(names(), std::vector<std::string>{"Under"});
    // Unlike an inactive object, one without an enabled canvas above it has no scale to be placed
    // with, so there is no rectangle at all.
    EXPECT_FALSE(ui.ScreenRect(*panel).has_value());
    EXPECT_FALSE(ui.ScreenRect(*runtime.CreateObject("Outside")).has_value());
}

TEST_F(ScreenLayoutTest, InnerCanvasIsPartOfTheOuterTree) {
    auto* inner = runtime.CreateObject("Inner", panel);
    Place(inner, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {0, 0});
    auto* innerCanvas = inner->AddComponent<engine::Canvas>();
    innerCanvas->SetReferenceResolution({100, 100});  // ignored
    EXPECT_EQ(ui.Canvases().size(), 1u);
    // Placed in the panel's bottom left corner at the outer scale: 50 units are 100 pixels. Its
    // own reference would have given a scale of 16 by width.
    ExpectRect(*ui.ScreenRect(*inner), {20, 1200 - 20 - 100, 100, 100}, "inner canvas");
}

}  // namespace

namespace {

// The player's interface scale: canvases that follow it grow about their
// anchors (a full-screen panel still fills the screen), one that opts out
// keeps its size; out-of-range factors are held to 0.5-4.
TEST_F(ScreenLayoutTest, TheInterfaceScaleGrowsTheCanvasesThatFollowIt) {
    ui.SetInterfaceScale(1.5f);  // screen scale 2, so 3 pixels per unit
    ExpectRect(*ui.ScreenRect(*root), {0, 0, 1600, 1200}, "canvas");
    ExpectRect(*ui.ScreenRect(*panel), {30, 30, 1540, 1140}, "panel margins grow, it still fills");
    ExpectRect(*ui.ScreenRect(*button), {60, 60, 300, 150}, "button");
    EXPECT_NEAR(ui.Locate(*button)->scale, 3.0f, 1e-6);

    // Opting out takes effect at once, with the interface scale still at 1.5: the canvas is back
    // to 2 pixels per unit.
    canvas->SetFollowsInterfaceScale(false);
    ExpectRect(*ui.ScreenRect(*button), {40, 40, 200, 100}, "an opted-out canvas keeps its size");

    canvas->SetFollowsInterfaceScale(true);
    ui.SetInterfaceScale(10.0f);
    EXPECT_EQ(ui.InterfaceScale(), 4.0f);
    // Not a number is ignored rather than clamped. It is tried after 10 so that the value kept, 4,
    // differs from the default.
    ui.SetInterfaceScale(std::nanf(""));
    EXPECT_EQ(ui.InterfaceScale(), 4.0f);
    ui.SetInterfaceScale(0.1f);
    EXPECT_EQ(ui.InterfaceScale(), 0.5f);
}

}  // namespace
