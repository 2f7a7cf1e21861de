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
//
// Key bindings. The arrows always move; A, D, W and S stand for the keys
// bound to the actions MoveLeft, MoveRight, MoveUp and MoveDown (by default
// those letters), so the player may move them to other keys. The window
// names each key it sees (Bindings().ActionOf("J")) and feeds the movement
// actions through BoundKey; other actions (a game's own, added with
// AddAction) are the window's and the game's to carry out.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/runtime.h"

namespace engine {

enum class Key { Left, Right, Up, Down, A, D, W, S };
enum class GamepadAxis { LeftX, LeftY };

// Named actions and the key each is bound to. Keys are named as the window
// names them ("A", "Left", "Space", "Keypad 4") and compared without regard
// to case. No key does two things: binding a key that another action has
// gives that action the first one's old key (a swap), so no action is left
// without a key.
class KeyBindings {
public:
    struct Binding {
        std::string action;
        std::string key;
        std::string defaultKey;
    };

    KeyBindings();

    // Adds an action with its default key; nothing when it exists already.
    void AddAction(const std::string& action, const std::string& defaultKey);
    const std::vector<Binding>& All() const { return bindings_; }
    // The key of `action`; empty for an unknown action.
    std::string KeyOf(const std::string& action) const;
    // The action bound to `key`; empty when none is.
    std::string ActionOf(const std::string& key) const;
    // False (nothing changes) for an unknown action or an empty key.
    bool Bind(const std::string& action, const std::string& key);
    void ResetToDefaults();

    static bool SameKey(const std::string& a, const std::string& b);

private:
    Binding* Find(const std::string& action);
    std::vector<Binding> bindings_;
};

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

    KeyBindings& Bindings() { return bindings_; }
    const KeyBindings& Bindings() const { return bindings_; }
    // The key that the key named `keyName` drives: A, D, W or S when it is
    // bound to a movement action; nullopt otherwise.
    std::optional<Key> BoundKey(const std::string& keyName) const;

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
    KeyBindings bindings_;
};

}  // namespace engine
