/*
 * Checks the clock, the random numbers and the rotation helpers on fixed inputs. The clock is
 * driven only by the frame times passed to BeginFrame, so its expected steps and sums are exact
 * arithmetic. Calls within a test build on one another: carried time and the random sequence
 * depend on the calls before.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/clock.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/event.h"

namespace {

TEST(Clock, ScaledAndUnscaledTimeAndFixedSteps) {
    engine::Clock c;
    EXPECT_EQ(c.BeginFrame(0.05f), 2);  // 0.05 s hold two steps of 0.02 s, 0.01 s carried
    // The carried 0.01 s plus this 0.01 s make one full step.
    EXPECT_EQ(c.BeginFrame(0.01f), 1);
    c.SetTimeScale(0.0f);
    EXPECT_EQ(c.BeginFrame(1.0f), 0);
    EXPECT_EQ(c.DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(c.UnscaledDeltaTime(), 1.0f);
    // Game time stood still in the frozen frame: 0.05 + 0.01. Real time also counts its 1 s.
    EXPECT_NEAR(c.GameTime(), 0.06, 1e-6);
    EXPECT_NEAR(c.RealTimeSinceStart(), 1.06, 1e-6);
    // A negative scale is held at 0, so time cannot run backwards.
    c.SetTimeScale(-3.0f);
    EXPECT_EQ(c.TimeScale(), 0.0f);
    c.SetTimeScale(2.0f);
    c.BeginFrame(0.01f);
    EXPECT_FLOAT_EQ(c.DeltaTime(), 0.02f);
    EXPECT_EQ(c.FrameCount(), 4u);
}

TEST(Clock, ALongStallIsNotReplayedAsManyPhysicsSteps) {
    engine::Clock c;
    // A third of a second holds 16 whole steps of 0.02 s. Real time below still counts all 10 s.
    EXPECT_EQ(c.BeginFrame(10.0f), 16);  // capped at a third of a second
    EXPECT_NEAR(c.RealTimeSinceStart(), 10.0, 1e-6);
}

TEST(Random, SeededRangesAreRepeatableAndKeepTheirEnds) {
    engine::Random a(7), b(7);
    std::set<int> seen;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        seen.insert(x);
        const float f = a.Range(0.0f, 1.0f);
        // Drawn and dropped to keep b in step with a.
        b.Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        sawLow |= f < 0.01f;
        sawHigh |= f > 0.99f;
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "the upper end of an integer range is exclusive";
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its lower end.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_FLOAT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

TEST(Math, LookRotationAndEulerAgree) {
    const engine::Quat q = engine::LookRotation({1, 0, 0});
    const engine::Vec3 f = q * engine::kForward;
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    const engine::Vec3 e = engine::ToEulerDegrees(engine::EulerDegrees({10, 90, 0}));
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
}

}  // namespace
