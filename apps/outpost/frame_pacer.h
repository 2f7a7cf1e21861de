#pragma once
// Frame pacing and frame times of the window's real loop.
//
// FramePacer is the frame limiter of the settings' frame rate
// (engine::UserSettings::frameRate): at 30, 60 or 120 it tells how long to
// wait after a frame so that frames start 1/rate seconds apart; a frame that
// ran late is not made up for by a burst of quick ones. With vsync the
// screen's refresh paces the loop (the swap waits) and with unlimited
// nothing does: no wait. Times are seconds on any steady clock, given by
// the caller, so the logic runs on a manual clock in tests.
//
// FrameTimes averages the last frames' times for the frame-time line (F3).

namespace outpost_app {

class FramePacer {
public:
    // A frame rate of engine::UserSettings (kVsync, 30, 60, 120, kUnlimited),
    // or any other number of frames a second.
    void SetRate(int rate);
    int Rate() const { return rate_; }
    // Whether the swap should wait for the screen's refresh.
    bool Vsync() const;
    // Called as a frame ends at `now`: the seconds to wait before the next
    // frame starts.
    double WaitAfterFrame(double now);

private:
    int rate_ = 0;
    double frameStart_ = 0.0;  // when the frame just ended was due to start
    bool started_ = false;
};

class FrameTimes {
public:
    void Add(double seconds);
    // Frames a second and milliseconds a frame over the last frames; 0 before any.
    int FramesPerSecond() const;
    double MillisecondsPerFrame() const;

private:
    static constexpr int kFrames = 30;
    double times_[kFrames] = {};
    int count_ = 0;
    int next_ = 0;
};

}  // namespace outpost_app
