/*
 * Checks how content that overflows its container or window is scaled down, through FitContent on
 * a container and HudBar on single bars. The fixture puts a canvas at one pixel per unit on an 800
 * x 600 screen, so expected numbers read as pixels. Tests build widgets with the helpers, then
 * read rectangles back through At, which checks the whole layout against Locate. Offsets are given
 * with y up while screen rectangles have y down.
 */
#include "engine/ui/fit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::ui::Rect;

// A canvas drawn at one pixel per unit until a test sets an interface scale.
class FitTest : public ::testing::Test {
protected:
    // Constant pixel size keeps the scale independent of the window, so the HUD test can resize
    // the screen without its units changing.
    FitTest() {
        canvas->AddComponent<engine::Canvas>()->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        ui.SetScreenSize({800, 600});
    }

    // Both anchors are the same point, so the size delta is the widget's full size. Position runs
    // from the anchor to the pivot, y up: anchor and pivot {1, 1} with {-10, -10} puts the top
    // right corner 10 units in from the parent's.
    SceneObject* Widget(const char* name, SceneObject* parent, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position) {
        SceneObject* o = runtime.CreateObject(name, parent);
        auto* l = o->AddComponent<engine::RectLayout>();
        l->SetAnchors(anchor, anchor);
        l->SetPivot(pivot);
        l->SetSizeDelta(size);
        l->SetAnchoredPosition(position);
        return o;
    }
    SceneObject* Stretched(const char* name, SceneObject* parent) {
        SceneObject* o = runtime.CreateObject(name, parent);
        auto* l = o->AddComponent<engine::RectLayout>();
        l->SetAnchors(Vec2(0.0f), Vec2(1.0f));
        l->SetSizeDelta(Vec2(0.0f));
        return o;
    }
    // The object must be active, or Layout leaves it out and the test fails. ADD_FAILURE does not
    // end the test, so an empty rectangle is returned to carry on with. Call again after a change:
    // the result is a copy.
    Rect At(const SceneObject* o) {
        for (const engine::WidgetView& v : ui.Layout()) {
            if (v.object != o) continue;
            // Locate, used for single widgets, agrees with the whole layout.
            const Rect alone = ui.Locate(*o)->rect;
            EXPECT_NEAR(alone.x, v.rect.x, 1e-3) << o->Name();
            EXPECT_NEAR(alone.y, v.rect.y, 1e-3) << o->Name();
            EXPECT_NEAR(alone.width, v.rect.width, 1e-3) << o->Name();
            return v.rect;
        }
        ADD_FAILURE() << o->Name() << " is not laid out";
        return {};
    }
    static bool Inside(const Rect& r, Vec2 screen) {
        return r.x >= -0.01f && r.y >= -0.01f && r.x + r.width <= screen.x + 0.01f && r.y + r.height <= screen.y + 0.01f;
    }

    // Must stay declared first: the service reference and the canvas below are initialised from
    // it, in declaration order.
    engine::Runtime runtime;
    engine::UiSystem& ui = runtime.Service<engine::UiSystem>();
    SceneObject* canvas = runtime.CreateObject("Canvas");
};

TEST_F(FitTest, ContentTooLargeIsScaledDownAboutTheCentreAndEdgeWidgetsKeepTheirEdge) {
    SceneObject* screen = Stretched("Screen", canvas);
    screen->AddComponent<engine::FitContent>();
    SceneObject* card = Widget("Card", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 400}, {0, 0});
    SceneObject* text = Stretched("Text", card);
    SceneObject* close = Widget("Close", screen, {1, 1}, {1, 1}, {50, 50}, {-10, -10});
    SceneObject* shade = Stretched("Shade", screen);

    // At 1 the card is 200 units too wide: it shrinks to fit 8 units inside the edges.
    const float f = (400.0f - 8.0f) / 500.0f;
    // f is 392 / 500 = 0.784, half the window less the margin over half the card, so the card
    // becomes 784 x 313.6.
    const Rect c = At(card);
    EXPECT_NEAR(c.x, 8.0f, 1e-2);
    EXPECT_NEAR(c.width, 784.0f, 1e-2);
    EXPECT_NEAR(c.height, 400.0f * f, 1e-2);
    EXPECT_NEAR(c.Center().y, 300.0f, 1e-2);
    EXPECT_NEAR(ui.Locate(*text)->scale, f, 1e-4) << "children draw at the smaller scale";
    // The offset shrinks with the widget: 10 units become 7.84, which puts the right edge at
    // 792.16.
    const Rect x = At(close);
    EXPECT_NEAR(x.x + x.width, 800.0f - 10.0f * f, 1e-2) << "still at the top right";
    EXPECT_NEAR(x.y, 10.0f * f, 1e-2);
    const Rect s = At(shade);
    EXPECT_NEAR(s.width, 800.0f, 1e-2) << "a stretched child still covers the container";
    EXPECT_NEAR(s.height, 600.0f, 1e-2);
    // A screen point maps to the card's units and back.
    const auto view = ui.Locate(*card);
    // The bottom left corner on screen is the card's minimum corner in canvas units, because y
    // flips.
    const Vec2 inCard = ui.ScreenToCanvas(*view, {c.x, c.y + c.height});
    EXPECT_NEAR(inCard.x, view->canvasRect.x, 1e-2);
    EXPECT_NEAR(inCard.y, view->canvasRect.y, 1e-2);

    // Content that fits is left exactly as laid out; so is all of it without the rule.
    card->GetComponent<engine::RectLayout>()->SetSizeDelta({600, 400});
    EXPECT_NEAR(At(card).width, 600.0f, 1e-3);
    card->GetComponent<engine::RectLayout>()->SetSizeDelta({1000, 400});
    screen->GetComponent<engine::FitContent>()->SetEnabled(false);
    EXPECT_NEAR(At(card).width, 1000.0f, 1e-3);
}

TEST_F(FitTest, ClearTopKeepsTheContentBelowTheTopStrip) {
    SceneObject* screen = Stretched("Screen", canvas);
    screen->AddComponent<engine::FitContent>()->clearTop = 150.0f;
    SceneObject* card = Widget("Card", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 400}, {0, 0});
    // Unscaled, the card would start at y 100, inside the strip. Shrunk about y 300 it has 142
    // units above the centre instead of 200, so a factor near 0.71 gives about 213 x 284.
    const Rect c = At(card);
    EXPECT_NEAR(c.y, 8.0f + 150.0f, 0.5f) << "just below the strip";
    EXPECT_LE(c.y + c.height, 600.0f - 8.0f + 0.5f);
    EXPECT_NEAR(c.width / c.height, 0.75f, 1e-3);
}

TEST_F(FitTest, EveryInterfaceScaleKeepsOffsetAndNestedContentInside) {
    SceneObject* screen = Stretched("Screen", canvas);
    screen->AddComponent<engine::FitContent>();
    // Spans x -130 to 330 at scale 1: it would fit by size, and overflows because of its offset.
    SceneObject* left = Widget("Left", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {460, 500}, {-300, 0});
    SceneObject* right = Widget("Right", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}, {200, -150});
    SceneObject* overlay = Stretched("Overlay", screen);
    overlay->AddComponent<engine::FitContent>();
    // Fits at scale 1, but would be 1120 pixels tall at scale 2.
    SceneObject* dialog = Widget("Dialog", overlay, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 560}, {0, 0});
    for (float scale : {0.75f, 1.0f, 1.5f, 2.0f}) {
        ui.SetInterfaceScale(scale);
        for (const SceneObject* o : {left, right, dialog}) {
            EXPECT_TRUE(Inside(At(o), {800, 600})) << o->Name() << " at " << scale;
        }
        // Left and right keep their places relative to each other: one factor for all.
        EXPECT_NEAR(At(left).height / At(right).height, 2.5f, 1e-3) << scale;
    }
}

TEST_F(FitTest, HudBarsShrinkAboutTheirPivotToStayInsideAndClearOfEarlierBars) {
    ui.SetScreenSize({960, 540});
    SceneObject* button = Widget("Button", canvas, {1, 1}, {1, 1}, {150, 150}, {-30, -20});
    button->AddComponent<engine::HudBar>();
    SceneObject* bar = Widget("Bar", canvas, {0, 1}, {0, 1}, {1180, 84}, {24, -20});
    bar->AddComponent<engine::HudBar>()->margin = 0.0f;
    SceneObject* icon = Widget("Icon", bar, {0, 0.5f}, {0.5f, 0.5f}, {60, 60}, {48, 0});

    const Rect b = At(button);
    EXPECT_NEAR(b.width, 150.0f, 1e-3) << "the first bar has room";
    const Rect r = At(bar);
    // The button starts at x 780, which leaves the bar 756 of its 1180 units, a factor of about
    // 0.64.
    const float f = (960.0f - 180.0f - 24.0f) / 1180.0f;
    EXPECT_NEAR(r.x, 24.0f, 1e-2) << "pinned at its pivot";
    EXPECT_NEAR(r.y, 20.0f, 1e-2);
    EXPECT_NEAR(r.x + r.width, b.x, 0.5f) << "up to the button, not over it";
    EXPECT_NEAR(r.width, 1180.0f * f, 0.5f);
    EXPECT_NEAR(At(icon).width, 60.0f * r.width / 1180.0f, 1e-2) << "its children scale with it";

    // Alone, a bar wider than the window fits inside it less its margin.
    button->SetActive(false);
    ui.SetScreenSize({600, 400});
    // An inactive bar takes up no room, so the window edge is now the limit: 600 - 24 = 576 units,
    // with the margin at 0.
    const Rect alone = At(bar);
    EXPECT_NEAR(alone.x + alone.width, 600.0f, 0.5f);
    EXPECT_NEAR(alone.x, 24.0f, 1e-2);
}

}  // namespace
