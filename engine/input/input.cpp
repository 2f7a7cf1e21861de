/*
 * Collects key and stick events and turns them into two axis values, with a table of bindings that
 * says which named key drives which movement. Events only write held_, tapped_ and sticks_; Step
 * later folds the keys into each axis's smoothed keyValue and uses up the taps. Step acts once per
 * frame count, so the first smoothed read or FrameEnd does the work and later calls return at
 * once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// Returns the target itself once it is within maxStep, so the value never overshoots or oscillates
// around it.
float Towards(float value, float target, float maxStep) {
    if (std::fabs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

float LargerOf(float keys, float stick) { return std::fabs(stick) > std::fabs(keys) ? stick : keys; }

struct MoveAction {
    const char* action;
    const char* defaultKey;
    Key key;
};
constexpr MoveAction kMoveActions[] = {
    {"MoveLeft", "A", Key::A},
    {"MoveRight", "D", Key::D},
    {"MoveUp", "W", Key::W},
    {"MoveDown", "S", Key::S},
};

}  // namespace

KeyBindings::KeyBindings() {
    for (const MoveAction& m : kMoveActions) AddAction(m.action, m.defaultKey);
}

// The size test comes first because std::equal reads as many characters of b as a has.
bool KeyBindings::SameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The pointer goes into bindings_, so an AddAction that grows the vector can invalidate it.
KeyBindings::Binding* KeyBindings::Find(const std::string& action) {
    auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.action == action; });
    return it == bindings_.end() ? nullptr : &*it;
}

void KeyBindings::AddAction(const std::string& action, const std::string& defaultKey) {
    if (Find(action)) return;
    bindings_.push_back({action, defaultKey, defaultKey});
}

std::string KeyBindings::KeyOf(const std::string& action) const {
    for (const Binding& b : bindings_) {
        if (b.action == action) return b.key;
    }
    return {};
}

std::string KeyBindings::ActionOf(const std::string& key) const {
    for (const Binding& b : bindings_) {
        if (SameKey(b.key, key)) return b.action;
    }
    return {};
}

bool KeyBindings::Bind(const std::string& action, const std::string& key) {
    Binding* target = Find(action);
    if (!target || key.empty()) return false;
    // The swap must read target->key before it is overwritten: binding MoveLeft (A) to D first
    // gives MoveRight A, then MoveLeft D.
    for (Binding& other : bindings_) {
        if (&other != target && SameKey(other.key, key)) other.key = target->key;
    }
    target->key = key;
    return true;
}

void KeyBindings::ResetToDefaults() {
    for (Binding& b : bindings_) b.key = b.defaultKey;
}

// Rebinding changes names, not the Key: with MoveLeft moved from A to J, "j" yields Key::A and "A"
// yields nullopt.
std::optional<Key> Input::BoundKey(const std::string& keyName) const {
    const std::string action = bindings_.ActionOf(keyName);
    for (const MoveAction& m : kMoveActions) {
        if (action == m.action) return m.key;
    }
    return std::nullopt;
}

void Input::KeyDown(Key key) {
    held_[Index(key)] = true;
    // Survives KeyUp until the next Step, which is how a press shorter than a frame still counts.
    tapped_[Index(key)] = true;
}

void Input::KeyUp(Key key) { held_[Index(key)] = false; }

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    // std::clamp would let a NaN through, since its comparisons are all false.
    if (std::isnan(value)) value = 0.0f;
    sticks_[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

// keyValue is left alone, so the key part of GetAxis glides back to 0 at kGravity.
void Input::ReleaseAll() {
    held_.fill(false);
    tapped_.fill(false);
    sticks_.fill(0.0f);
}

void Input::FrameStart(Runtime& runtime) {
    if (!runtime.HasFocus()) ReleaseAll();
}

Input::Axis* Input::Find(const std::string& name) {
    if (name == "Horizontal") return &axes_[0];
    if (name == "Vertical") return &axes_[1];
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.push_back(name);
        Log::Error("input", "there is no input axis '" + name + "' (only \"Horizontal\" and \"Vertical\")");
    }
    return nullptr;
}

float Input::KeyTarget(const Axis& axis) const {
    auto down = [this](const Key (&keys)[2]) {
        for (Key k : keys) {
            if (held_[Index(k)] || tapped_[Index(k)]) return true;
        }
        return false;
    };
    return (down(axis.positive) ? 1.0f : 0.0f) - (down(axis.negative) ? 1.0f : 0.0f);
}

float Input::Stick(const Axis& axis) const {
    const float v = sticks_[static_cast<std::size_t>(axis.stick)];
    return std::fabs(v) <= kStickDeadZone ? 0.0f : v;
}

void Input::Step() {
    const Clock& clock = runtime_.GetClock();
    // steppedFrame_ starts at 0, so without stepped_ a first step at frame count 0 would be
    // skipped.
    if (stepped_ && steppedFrame_ == clock.FrameCount()) return;
    stepped_ = true;
    steppedFrame_ = clock.FrameCount();
    const float dt = clock.UnscaledDeltaTime();
    for (Axis& axis : axes_) {
        const float target = KeyTarget(axis);
        float v = axis.keyValue;
        if (target != 0.0f) {
            // From 1 with the opposite key down and dt 0.1, v becomes 0 and then -0.3.
            if (v * target < 0.0f) v = 0.0f;  // a reversal starts from the centre
            v = Towards(v, target, kSensitivity * dt);
        } else {
            v = Towards(v, 0.0f, kGravity * dt);
        }
        axis.keyValue = v;
    }
    // Cleared only after both axes have read the taps; a tap arriving later in the frame waits for
    // the next step.
    tapped_.fill(false);
}

float Input::GetAxis(const std::string& name) {
    Axis* axis = Find(name);
    if (!axis) return 0.0f;
    Step();
    return LargerOf(axis->keyValue, Stick(*axis));
}

// Does not call Step, so a raw read neither advances the smoothing nor uses up a tap.
float Input::GetAxisRaw(const std::string& name) {
    Axis* axis = Find(name);
    if (!axis) return 0.0f;
    return LargerOf(KeyTarget(*axis), Stick(*axis));
}

}  // namespace engine
