#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

int Clock::BeginFrame(float unscaledSeconds) {
    if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    ++frameCount_;
    unscaledDeltaTime_ = unscaledSeconds;
    realTime_ += unscaledSeconds;
    deltaTime_ = std::min(unscaledSeconds, kMaxFrameDelta) * timeScale_;
    gameTime_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // A tiny tolerance so that 50 frames of 0.02 s give 50 steps, not 49.
    while (fixedAccumulator_ + 1e-7 >= kFixedStep) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    return steps;
}

}  // namespace engine
