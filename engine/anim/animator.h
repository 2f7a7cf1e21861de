#pragma once
// Animation controllers: an Animator holds named bool and trigger parameters
// that game code sets and the window's renderer poses figures from.
//
//   animator->SetBool("Run", true);
//   animator->SetTrigger("HandAtaka");
//
// Parameters
// - A parameter exists from its first use, with the kind of that use. When the
//   designer lists the controller's parameters ("bools", "triggers"), only
//   those names exist; anything else is reported once and ignored, as is using
//   a bool as a trigger or the other way round.
// - Reading a parameter that does not exist gives false, without a message.
//
// Triggers
// - A trigger stays set until it is consumed or reset. The animator consumes
//   its pending triggers at the end of every frame in which it is active and
//   enabled (AnimationSystem::FrameEnd, after every late callback). A trigger
//   set during a frame is therefore visible to every reader of that frame; one
//   set between frames lasts to the end of the next frame. A disabled animator
//   keeps its triggers until it runs again.
// - The renderer draws after the frame, when triggers are consumed; it poses
//   from the change record below (LastSetFrame) rather than from GetTrigger.
//
// The change record
// - Every bool that changes value and every SetTrigger/ResetTrigger call is
//   recorded with the clock's frame count at that moment (the frame running,
//   or the last frame run when set between frames). Setting a bool to the value
//   it has is not a change. The record keeps the last kChangeCapacity entries;
//   per-parameter counts and last frames are kept for the animator's lifetime.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/runtime.h"

namespace engine {

enum class ParameterKind { Bool, Trigger };

struct ParameterChange {
    std::uint64_t frame = 0;
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
    // Bool: the new value. Trigger: true for SetTrigger, false for ResetTrigger.
    bool value = false;
};

class Animator : public ComponentOf<Animator> {
public:
    static constexpr std::size_t kChangeCapacity = 256;

    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Bool;
        bool value = false;               // bool value, or "trigger pending"
        int setCount = 0;                 // SetBool changes, or SetTrigger calls
        std::optional<std::uint64_t> lastSetFrame;
    };

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // True while the trigger is set and not yet consumed.
    bool GetTrigger(std::string_view name) const;

    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const Parameter* FindParameter(std::string_view name) const;
    const std::deque<ParameterChange>& Changes() const { return changes_; }
    // Changes recorded at or after `frame`, oldest first.
    std::vector<ParameterChange> ChangesSince(std::uint64_t frame) const;
    // Value changes of a bool, or SetTrigger calls of a trigger; 0 if unknown.
    int SetCount(std::string_view name) const;
    std::optional<std::uint64_t> LastSetFrame(std::string_view name) const;

    // The same calls for a caller that uses one name every frame: the slot,
    // kept by the caller for that name, remembers the parameter's place in
    // Parameters() once found (the list only grows, so the place holds), and
    // while it is not found, how far the list was searched.
    struct ParameterSlot {
        std::uint64_t animator = 0;  // the Serial() it was found on
        std::size_t searched = 0;
        int index = -1;
    };
    void SetBool(std::string_view name, ParameterSlot& slot, bool value);
    int SetCount(std::string_view name, ParameterSlot& slot) const;

    // A number no other animator made in this process has: a reader that
    // keeps places in Parameters() (a list that only grows) keys them by it.
    std::uint64_t Serial() const { return serial_; }

    // The name of the controller (the figure's set of poses) for the renderer.
    const std::string& Controller() const { return controller_; }

    // Called by AnimationSystem at the end of a frame.
    void ConsumeTriggers() {
        if (triggersPending_) ConsumePendingTriggers();
    }

    void DeclareFields(Fields& f) override;
    void OnEnable() override;

private:
    Parameter* Use(std::string_view name, ParameterKind kind);
    // The place of `name` in parameters_ by way of `slot`; -1 while it does not exist.
    int Find(std::string_view name, ParameterSlot& slot) const;
    void ApplyBool(Parameter& p, bool value);
    void ConsumePendingTriggers();
    void Record(const Parameter& p, bool value);
    std::uint64_t FrameNow() const;

    std::string controller_;
    std::vector<std::string> declaredBools_;
    std::vector<std::string> declaredTriggers_;

    std::vector<Parameter> parameters_;
    std::deque<ParameterChange> changes_;
    std::vector<std::string> reported_;  // misuses already reported
    bool triggersPending_ = false;  // a SetTrigger since the last ConsumeTriggers
    inline static std::uint64_t serials_ = 0;
    std::uint64_t serial_ = ++serials_;
};

// Consumes the triggers of the active and enabled animators at the end of
// every frame. Animators sign in when they are enabled; the list holds weak
// references and drops animators that are destroyed or no longer enabled.
class AnimationSystem : public RuntimeService {
public:
    explicit AnimationSystem(Runtime&) {}
    void Add(Animator* animator);
    void FrameEnd(Runtime&) override;

private:
    std::vector<Weak<Animator>> animators_;
    // The animators found active and enabled when the list was last pruned,
    // at the hierarchy and ready versions summed in prunedAt_: while neither
    // changed and none signed in, every one of them still is.
    std::vector<Animator*> running_;
    std::uint64_t prunedAt_ = 0;
    bool added_ = false;
};

}  // namespace engine
