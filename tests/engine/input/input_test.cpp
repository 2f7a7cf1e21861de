/*
 * Drives an Input service the way a platform layer would, with key, stick and focus events, then
 * checks the axis values that come out. Smoothed key values move only when the runtime runs a
 * frame, so those tests send events first, run frames and then read. Raw values and the stick show
 * up without a frame. The last test covers the bindings that turn a key name into the fixed
 * movement key it stands for.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace {

using engine::GamepadAxis;
using engine::Input;
using engine::Key;

class InputTest : public ::testing::Test {
protected:
    // Members are built in this order: the log capture is in place before the runtime starts and
    // outlives it, and input can only be bound once runtime exists.
    testing_support::LogCapture log;
    engine::Runtime runtime;
    Input& input = runtime.Service<Input>();
    float H() { return input.GetAxis("Horizontal"); }
    float V() { return input.GetAxis("Vertical"); }
};

TEST_F(InputTest, RawAxesFromKeys) {
    struct Case {
        std::vector<Key> held;
        float h, v;
    };
    // Opposite keys cancel even across the two sets (Left with D gives 0), and two keys for one
    // direction count once: Down with S is -1, not -2.
    const Case cases[] = {
        {{Key::Right}, 1, 0},          {{Key::A}, -1, 0},          {{Key::Left, Key::Right}, 0, 0},
        {{Key::Left, Key::D}, 0, 0},   {{Key::W, Key::D}, 1, 1},   {{Key::Down, Key::S}, 0, -1},
        {{Key::Up, Key::S}, 0, 0},     {{}, 0, 0},
    };
    for (const Case& c : cases) {
        // All cases share one Input, so keys held by the previous case must go first.
        input.ReleaseAll();
        for (Key k : c.held) input.KeyDown(k);
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.h) << "case with " << c.held.size() << " keys";
        EXPECT_EQ(input.GetAxisRaw("Vertical"), c.v) << "case with " << c.held.size() << " keys";
    }
}

TEST_F(InputTest, KeysRampUpAndFallBackAtThreeUnitsASecond) {
    input.KeyDown(Key::D);
    // One frame is 1/60 s here, so 3 units a second gives 0.05 a frame and 20 frames to full.
    runtime.RunFrames(1);
    EXPECT_NEAR(H(), 0.05f, 1e-6);
    runtime.RunFrames(9);
    EXPECT_NEAR(H(), 0.5f, 1e-5);
    runtime.RunFrames(10);
    EXPECT_NEAR(H(), 1.0f, 1e-5);
    runtime.RunFrames(30);
    // Exact on purpose: the ramp stops at 1 however long the key is held.
    EXPECT_EQ(H(), 1.0f);

    input.KeyUp(Key::D);
    runtime.RunFrames(10);
    EXPECT_NEAR(H(), 0.5f, 1e-5);
    runtime.RunFrames(10);
    EXPECT_NEAR(H(), 0.0f, 1e-5);
    // Twenty steps down may leave a rounding remainder; one more frame must land on exactly 0, not
    // overshoot to -0.05.
    runtime.RunFrames(1);
    EXPECT_EQ(H(), 0.0f);
}

TEST_F(InputTest, ReversingStartsFromTheCentre) {
    input.KeyDown(Key::Up);
    runtime.RunFrames(30);
    EXPECT_EQ(V(), 1.0f);
    input.KeyUp(Key::Up);
    input.KeyDown(Key::Down);
    runtime.RunFrames(1);
    // The old value is dropped to 0 before the step; ramping down from 1 would read 0.95 here.
    EXPECT_NEAR(V(), -0.05f, 1e-6);
}

TEST_F(InputTest, SmoothingRunsWhilePausedAndOncePerFrame) {
    // With a time scale of 0 the step is still 0.05, so smoothing follows unscaled time.
    runtime.GetClock().SetTimeScale(0.0f);
    input.KeyDown(Key::Right);
    runtime.RunFrames(1);
    // Reading many times in one frame does not advance the smoothing.
    EXPECT_NEAR(H(), 0.05f, 1e-6);
    EXPECT_NEAR(H(), 0.05f, 1e-6);
}

TEST_F(InputTest, ATapBetweenFramesCountsForOneFrame) {
    input.KeyDown(Key::Left);
    input.KeyUp(Key::Left);
    runtime.RunFrames(1);
    EXPECT_NEAR(H(), -0.05f, 1e-6);
    runtime.RunFrames(1);
    EXPECT_NEAR(H(), 0.0f, 1e-6);
}

TEST_F(InputTest, StickHasADeadZoneAndTheLargerPartWins) {
    struct Case {
        float stick;
        float expected;
    };
    // The dead zone ends at 0.2 itself, values beyond it are not rescaled, and the result is
    // clamped to -1..1.
    const Case cases[] = {{0.19f, 0.0f}, {-0.1f, 0.0f}, {0.2f, 0.2f}, {-0.5f, -0.5f}, {1.5f, 1.0f}, {-3.0f, -1.0f}};
    for (const Case& c : cases) {
        input.SetGamepadAxis(GamepadAxis::LeftX, c.stick);
        EXPECT_FLOAT_EQ(H(), c.expected) << "stick " << c.stick;
        EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), c.expected) << "stick " << c.stick;
    }
    // A key held a little (0.05) loses to a stick at -0.5, and wins over one in the dead zone.
    input.SetGamepadAxis(GamepadAxis::LeftY, -0.5f);
    input.KeyDown(Key::W);
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(V(), -0.5f);
    input.SetGamepadAxis(GamepadAxis::LeftY, 0.1f);
    EXPECT_NEAR(V(), 0.05f, 1e-6);
}

TEST_F(InputTest, LosingFocusReleasesEverything) {
    input.KeyDown(Key::Right);
    input.SetGamepadAxis(GamepadAxis::LeftY, 0.8f);
    runtime.RunFrames(30);
    runtime.NotifyFocus(false);
    runtime.RunFrames(1);
    EXPECT_FALSE(input.IsHeld(Key::Right));
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    // The stick is not smoothed, so its axis is 0 at once, while the key axis has only begun to
    // fall.
    EXPECT_EQ(V(), 0.0f);
    EXPECT_LT(H(), 1.0f);  // falling back
}

TEST_F(InputTest, UnknownAxisIsReportedOnceAndReadsZero) {
    log.Expect("no input axis 'Jump'");
    EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(input.GetAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace

namespace {

// The player's key bindings: movement keys move with their binding, a key
// taken by another action swaps, the arrows stay, defaults come back.
TEST_F(InputTest, BoundKeysDriveTheMovementAndSwapWhenTaken) {
    engine::KeyBindings& keys = input.Bindings();
    keys.AddAction("Backpack", "B");
    EXPECT_EQ(input.BoundKey("w"), Key::W);  // names compare without case
    EXPECT_EQ(input.BoundKey("B"), std::nullopt);  // not a movement action

    ASSERT_TRUE(keys.Bind("MoveUp", "I"));
    EXPECT_EQ(input.BoundKey("I"), Key::W);
    EXPECT_EQ(input.BoundKey("W"), std::nullopt);  // free again

    // Swapping keeps both actions bound to a key.
    ASSERT_TRUE(keys.Bind("Backpack", "I"));  // taken by MoveUp: MoveUp gets B
    EXPECT_EQ(keys.ActionOf("I"), "Backpack");
    EXPECT_EQ(keys.KeyOf("MoveUp"), "B");
    EXPECT_EQ(input.BoundKey("B"), Key::W);

    EXPECT_FALSE(keys.Bind("Jump", "J"));
    // A refused binding leaves the old key in place.
    EXPECT_FALSE(keys.Bind("MoveLeft", ""));
    EXPECT_EQ(keys.KeyOf("MoveLeft"), "A");

    keys.ResetToDefaults();
    EXPECT_EQ(keys.KeyOf("MoveUp"), "W");
    EXPECT_EQ(keys.KeyOf("Backpack"), "B");
    keys.AddAction("Backpack", "K");  // exists: kept as it is
    EXPECT_EQ(keys.KeyOf("Backpack"), "B");
}

}  // namespace
