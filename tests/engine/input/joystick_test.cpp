/*
 * Drives on-screen joysticks through the UI system with pointer presses, moves and releases at
 * screen positions. The fixture builds canvas, area, base and knob, hands the last two to the
 * stick and runs one frame before a test presses anything. Screen y grows downwards while layout
 * and stick y grow upwards, so a drag up the screen gives a positive vertical value. A drag's
 * value is its distance from the base's centre divided by the base's radius, 100 pixels here.
 */
#include "engine/input/joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Vec2;

// Adds the layout and sets it in canvas units. Equal anchors make size the full size; anchors (0,
// 0) to (1, 1) with size 0 fill the parent.
engine::RectLayout* Layout(engine::SceneObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 position) {
    auto* l = o->AddComponent<engine::RectLayout>();
    l->SetAnchors(anchorMin, anchorMax);
    l->SetSizeDelta(size);
    l->SetAnchoredPosition(position);
    return l;
}

// A 1000 x 1000 screen over a canvas designed at 500 x 500 (2 pixels per
// unit). The stick's area fills the screen; its base is 100 units (200 px)
// wide, centred at (100, 100) units from the bottom left: (200, 800) on screen.
template <class Stick>
class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() {
        ui.SetScreenSize({1000.0f, 1000.0f});
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->SetReferenceResolution({500.0f, 500.0f});
        Layout(area, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Layout(base, {0, 0}, {0, 0}, {100, 100}, {100, 100});
        base->AddComponent<engine::Image>();
        Layout(handle, {0.5f, 0.5f}, {0.5f, 0.5f}, {25, 25}, {0, 0});
        handle->AddComponent<engine::Image>();
        stick = area->AddComponent<Stick>();
        stick->SetBackground(base);
        stick->SetHandle(handle);
        // One frame lets the components start and the layout settle; the floating stick has hidden
        // its base by the time a test begins.
        runtime.RunFrames(1);
    }

    testing_support::LogCapture log;
    engine::Runtime runtime;
    engine::UiSystem& ui = runtime.Service<engine::UiSystem>();
    // Each object is the parent of the next, so the order of these members must stay.
    engine::SceneObject* canvasObject = runtime.CreateObject("Canvas");
    engine::SceneObject* area = runtime.CreateObject("Stick", canvasObject);
    engine::SceneObject* base = runtime.CreateObject("Base", area);
    engine::SceneObject* handle = runtime.CreateObject("Knob", base);
    Stick* stick = nullptr;
};

using FixedTest = JoystickTest<engine::FixedJoystick>;
using FloatingTest = JoystickTest<engine::FloatingJoystick>;

TEST_F(FixedTest, DragsGiveValuesClampedToTheUnitCircle) {
    struct Case {
        Vec2 to;
        float deadZone;
        float h, v;
    };
    // A drag to (100, 900) is (-1, -1) in radii, of length 1.414; scaled back to length 1 each
    // part is -0.707.
    const float d = std::sqrt(0.5f);
    // (250, 800) is 50 of 100 pixels to the right, so 0.5. With a dead zone of 0.2 a drag of
    // exactly 0.2 still gives 0, and 0.3 stays 0.3.
    const Case cases[] = {
        {{200, 800}, 0.0f, 0, 0},    {{250, 800}, 0.0f, 0.5f, 0},  {{200, 750}, 0.0f, 0, 0.5f},
        {{200, 900}, 0.0f, 0, -1},   {{500, 800}, 0.0f, 1, 0},     {{100, 900}, 0.0f, -d, -d},
        {{215, 800}, 0.2f, 0, 0},    {{220, 800}, 0.2f, 0, 0},     {{230, 800}, 0.2f, 0.3f, 0},
    };
    for (const Case& c : cases) {
        stick->SetDeadZone(c.deadZone);
        ASSERT_TRUE(ui.PointerDown(1, {200, 800}));
        ui.PointerMove(1, c.to);
        EXPECT_NEAR(stick->Horizontal(), c.h, 1e-5) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(stick->Vertical(), c.v, 1e-5) << c.to.x << "," << c.to.y;
        ui.PointerUp(1, c.to);
        EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    }
}

TEST_F(FixedTest, HandleFollowsWithinItsRange) {
    stick->SetHandleRange(0.5f);
    ui.PointerDown(1, {700, 300});  // anywhere in the area: values from the fixed base
    EXPECT_NEAR(stick->Horizontal(), std::sqrt(0.5f), 1e-5);
    ui.PointerMove(1, {250, 800});
    // 0.5 of a 50-unit radius, times the handle range.
    const auto* knob = handle->GetComponent<engine::RectLayout>();
    // 0.5 x 50 units x 0.5 = 12.5 units, which is 25 pixels on screen.
    EXPECT_NEAR(knob->AnchoredPosition().x, 12.5f, 1e-4);
    EXPECT_NEAR(knob->AnchoredPosition().y, 0.0f, 1e-4);
    EXPECT_NEAR(stick->HandleOffsetOnScreen().x, 25.0f, 1e-4);
    ui.PointerUp(1, {250, 800});
    EXPECT_EQ(knob->AnchoredPosition(), Vec2(0.0f));
    EXPECT_TRUE(base->ActiveSelf());  // a fixed base never hides
}

TEST_F(FixedTest, PressesOnWidgetsAboveTheAreaAreNotTheStick) {
    auto* buttonObject = runtime.CreateObject("Attack", canvasObject);  // later sibling: on top
    Layout(buttonObject, {1, 0}, {1, 0}, {100, 100}, {-60, 60});      // around (880, 880) on screen
    auto* button = buttonObject->AddComponent<engine::Button>();
    // Static, so the lambda can use it without a capture; only a lambda with no captures converts
    // to the plain function pointer that the plus sign asks for.
    static int clicks = 0;
    button->onClick.Subscribe(+[] { ++clicks; });

    ASSERT_TRUE(ui.PointerDown(1, {200, 800}));  // finger 1 holds the stick
    ui.PointerMove(1, {250, 800});
    ui.PointerDown(2, {880, 880});                // finger 2 on the button
    ui.PointerMove(2, {870, 870});
    EXPECT_TRUE(ui.PointerUp(2, {870, 870}));
    EXPECT_EQ(clicks, 1);
    // Still finger 1's value: the stick follows the pointer that pressed it and ignores finger 2.
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5);
    EXPECT_TRUE(stick->Held());
}

TEST_F(FixedTest, DisablingMidDragCentresAndLetsGo) {
    ui.PointerDown(1, {200, 800});
    ui.PointerMove(1, {300, 800});
    stick->SetEnabled(false);
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    EXPECT_FALSE(stick->Held());
    // The pointer is still down, but the stick has let go of it, so the move changes nothing.
    ui.PointerMove(1, {300, 700});
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
}

TEST_F(FloatingTest, BaseAppearsWhereThePointerGoesDown) {
    EXPECT_FALSE(base->ActiveSelf());
    ui.PointerDown(1, {600, 300});
    EXPECT_TRUE(base->ActiveSelf());
    const auto rect = ui.ScreenRect(*base);
    ASSERT_TRUE(rect.has_value());
    EXPECT_NEAR(rect->Center().x, 600.0f, 1e-3);
    EXPECT_NEAR(rect->Center().y, 300.0f, 1e-3);
    // The base was centred under the pointer, so a press alone gives no direction.
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    ui.PointerMove(1, {650, 300});
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5);
    ui.PointerUp(1, {650, 300});
    EXPECT_FALSE(base->ActiveSelf());
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));

    // The next press re-centres: the old centre plays no part.
    ui.PointerDown(1, {300, 600});
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    EXPECT_NEAR(stick->CenterOnScreen().x, 300.0f, 1e-4);
    ui.PointerMove(1, {300, 550});
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-5);
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-5);
    ui.PointerMove(1, {300, 100});
    // 500 pixels up is five radii, clamped to 1.
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-5);
}

}  // namespace
