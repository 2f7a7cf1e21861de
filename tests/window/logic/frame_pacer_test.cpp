// The frame limiter on a manual clock: when frames start, for every rate the
// settings offer, and the frame-time line's averages.
#include <gtest/gtest.h>

#include <vector>

#include "apps/outpost/frame_pacer.h"
#include "engine/platform/settings_file.h"

namespace {

using outpost_app::FramePacer;
using engine::UserSettings;

// Plays `frames` frames that each take `work` seconds; returns when each
// frame started.
std::vector<double> Starts(FramePacer& pacer, int frames, double work, double t0 = 10.0) {
    std::vector<double> starts;
    double now = t0;
    for (int i = 0; i < frames; ++i) {
        starts.push_back(now);
        now += work;
        now += pacer.WaitAfterFrame(now);
    }
    return starts;
}

TEST(FramePacer, FramesStartOneOverTheRateApartAtEveryCountedRate) {
    for (const int rate : {30, 60, 120}) {
        SCOPED_TRACE(rate);
        FramePacer pacer;
        pacer.SetRate(rate);
        EXPECT_FALSE(pacer.Vsync());
        const std::vector<double> starts = Starts(pacer, 50, 0.004);
        for (std::size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / rate, 1e-9) << i;
        // So one second holds `rate` frames.
        EXPECT_NEAR((starts.back() - starts[1]) / (starts.size() - 2), 1.0 / rate, 1e-9);
    }
}

TEST(FramePacer, VsyncAndUnlimitedNeverWait) {
    FramePacer pacer;
    pacer.SetRate(UserSettings::kVsync);
    EXPECT_TRUE(pacer.Vsync());
    for (const double now : {1.0, 1.001, 1.002}) EXPECT_EQ(pacer.WaitAfterFrame(now), 0.0);
    pacer.SetRate(UserSettings::kUnlimited);
    EXPECT_FALSE(pacer.Vsync());
    for (const double now : {2.0, 2.001, 2.002}) EXPECT_EQ(pacer.WaitAfterFrame(now), 0.0);
}

TEST(FramePacer, ALateFrameIsNotMadeUpByABurstOfQuickOnes) {
    FramePacer pacer;
    pacer.SetRate(60);
    double now = 0.0;
    now += pacer.WaitAfterFrame(now + 0.005) + 0.005;  // the first frame
    const double lateEnd = now + 0.1;                   // six frames' time in one
    EXPECT_EQ(pacer.WaitAfterFrame(lateEnd), 0.0);
    // The frames after it start 1/60 apart again, from the late one's end.
    EXPECT_NEAR(pacer.WaitAfterFrame(lateEnd + 0.004), 1.0 / 60.0 - 0.004, 1e-9);
}

TEST(FramePacer, AChangedRateTakesEffectAtTheNextFrame) {
    FramePacer pacer;
    pacer.SetRate(120);
    Starts(pacer, 5, 0.001);
    pacer.SetRate(30);
    const std::vector<double> starts = Starts(pacer, 10, 0.001, 20.0);
    for (std::size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 30.0, 1e-9);
}

TEST(FrameTimes, AverageOfTheLastFrames) {
    outpost_app::FrameTimes times;
    EXPECT_EQ(times.FramesPerSecond(), 0);
    EXPECT_EQ(times.MillisecondsPerFrame(), 0.0);
    for (int i = 0; i < 100; ++i) times.Add(0.1);  // old slow frames, forgotten
    for (int i = 0; i < 30; ++i) times.Add(1.0 / 60.0);
    EXPECT_EQ(times.FramesPerSecond(), 60);
    EXPECT_NEAR(times.MillisecondsPerFrame(), 16.667, 0.001);
}

}  // namespace
