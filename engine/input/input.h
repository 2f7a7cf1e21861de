#pragma once
// The input axes "Horizontal" and "Vertical", fed by abstract key and
// gamepad events (the window translates its own events into these; tests
// call them directly).
//
//   auto& input = GetRuntime().Service<engine::Input>();
//   float h = input.GetAxis("Horizontal");
//
// Sources: Horizontal is Left/A (-1) and Right/D (+1) and the gamepad's left
// stick x; Vertical is Down/S (-1) and Up/W (+1) and the stick's y, up
// positive (the window flips a y-down stick).
//
// GetAxis is smoothed for keys, the way desktop games feel: the key part moves
// toward its target (-1, 0 or +1; opposite keys held together cancel) at
// kSensitivity units per second, falls back to 0 at kGravity units per second
// when released, and jumps to 0 first when the direction reverses. The stick
// part is not smoothed: within kStickDeadZone it is 0, beyond it is the stick
// value. The axis is whichever part is larger in size (the key part on a tie).
// GetAxisRaw gives the key target or the stick value, unsmoothed.
//
// Smoothing advances once per frame with the frame's real (unscaled)
// duration, so keys work while the game is paused; it runs when the axis is
// first read in a frame and at the latest at the end of the frame. A key
// pressed and released between two frames still counts as held for one
// frame. Losing focus releases every key and centres the stick.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/runtime.h"

namespace engine {

enum class Key { Left, Right, Up, Down, A, D, W, S };
enum class GamepadAxis { LeftX, LeftY };

class Input : public RuntimeService {
public:
    static constexpr float kSensitivity = 3.0f;    // units per second toward a held key
    static constexpr float kGravity = 3.0f;        // units per second back to 0
    static constexpr float kStickDeadZone = 0.19f;

    explicit Input(Runtime& runtime) : runtime_(runtime) {}

    void KeyDown(Key key);
    void KeyUp(Key key);
    // -1 to 1; values outside are clamped.
    void SetGamepadAxis(GamepadAxis axis, float value);
    void ReleaseAll();
    bool IsHeld(Key key) const { return held_[Index(key)]; }

    // "Horizontal" or "Vertical"; any other name is reported once and reads 0.
    float GetAxis(const std::string& name);
    float GetAxisRaw(const std::string& name);

    void FrameStart(Runtime&) override;
    void FrameEnd(Runtime&) override { Step(); }

private:
    struct Axis {
        Key negative[2];
        Key positive[2];
        GamepadAxis stick;
        float keyValue = 0.0f;  // smoothed key part
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    Axis* Find(const std::string& name);
    float KeyTarget(const Axis& axis) const;
    float Stick(const Axis& axis) const;
    void Step();

    Runtime& runtime_;
    std::array<bool, 8> held_{};
    std::array<bool, 8> tapped_{};   // pressed since the last step
    std::array<float, 2> sticks_{};
    std::array<Axis, 2> axes_{{
        {{Key::Left, Key::A}, {Key::Right, Key::D}, GamepadAxis::LeftX},
        {{Key::Down, Key::S}, {Key::Up, Key::W}, GamepadAxis::LeftY},
    }};
    std::uint64_t steppedFrame_ = 0;
    bool stepped_ = false;
    std::vector<std::string> reported_;
};

}  // namespace engine
