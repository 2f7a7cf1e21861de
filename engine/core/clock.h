#pragma once
// Time as the game sees it. Only the apps' main loops read the wall clock
// (RealClock); everything else reads Clock, which the runtime advances once
// per frame with the frame's unscaled duration.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr float kFixedStep = 0.02f;       // seconds of game time per physics step
    static constexpr float kMaxFrameDelta = 1.0f / 3.0f;  // longest game-time frame (a stall is not replayed)

    // Scaled duration of the current frame (0 while the game-speed factor is 0).
    float DeltaTime() const { return deltaTime_; }
    // Wall duration of the current frame, whatever the game-speed factor.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game time since start: the sum of the scaled frame durations.
    double GameTime() const { return gameTime_; }
    // Real time since start, advancing while the game is paused.
    double RealTimeSinceStart() const { return realTime_; }
    std::uint64_t FrameCount() const { return frameCount_; }

    // The game-speed factor: 1 normal, 0 paused. Negative values are taken as 0.
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    float FixedDeltaTime() const { return kFixedStep; }

    // Starts a frame that lasted `unscaledSeconds` of real time; returns the
    // number of physics steps due in it.
    int BeginFrame(float unscaledSeconds);

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
};

// The wall clock of a windowed or real-time headless loop.
class RealClock {
public:
    RealClock() : last_(std::chrono::steady_clock::now()) {}
    // Seconds since the previous call (or construction).
    float Tick() {
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return dt;
    }

private:
    std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
