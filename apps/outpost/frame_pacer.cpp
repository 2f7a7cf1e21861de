#include "apps/outpost/frame_pacer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/settings_file.h"

namespace outpost_app {

void FramePacer::SetRate(int rate) {
    if (rate == rate_) return;
    rate_ = rate;
    started_ = false;
}

bool FramePacer::Vsync() const { return rate_ == engine::UserSettings::kVsync; }

double FramePacer::WaitAfterFrame(double now) {
    if (rate_ <= 0) return 0.0;
    const double period = 1.0 / rate_;
    // A late frame moves the schedule: the next one starts at once, and the
    // ones after it 1/rate apart from there.
    const double next = started_ ? frameStart_ + period : now;
    started_ = true;
    frameStart_ = std::max(next, now);
    return frameStart_ - now;
}

void FrameTimes::Add(double seconds) {
    times_[next_] = seconds;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
}

double FrameTimes::MillisecondsPerFrame() const {
    if (count_ == 0) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count_; ++i) sum += times_[i];
    return sum / count_ * 1000.0;
}

int FrameTimes::FramesPerSecond() const {
    const double ms = MillisecondsPerFrame();
    return ms > 0.0 ? static_cast<int>(std::lround(1000.0 / ms)) : 0;
}

}  // namespace outpost_app
