#pragma once
// A hit reaction for objects that are not posed figures (a tree, a rock): the
// object rocks about its local x and z axes for `seconds` of game time each
// time `trigger` is set on `animator`, from `angle` degrees down to rest.
// The animator is looked up on the object and its parents when not set. The
// object's own rotation at start is its rest; nothing else should turn it.
//
//   {"type": "TriggerShake", "fields": {"trigger": "DamageProps", "angle": 6, "seconds": 0.3}}
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class TriggerShake : public ComponentOf<TriggerShake> {
public:
    Animator* animator = nullptr;
    std::string trigger = "Hit";
    float angle = 6.0f;     // degrees at the start of a shake
    float seconds = 0.3f;   // length of one shake
    float swings = 2.5f;    // back-and-forth swings within it

    // Seconds into the running shake; negative when at rest.
    float ShakeTime() const { return time_; }

    void OnStart() override;
    void OnUpdate() override;
    void DeclareFields(Fields& f) override {
        f("animator", animator)("trigger", trigger)("angle", angle)("seconds", seconds)("swings", swings);
    }

private:
    Quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
    int seen_ = 0;
    Animator::ParameterSlot triggerSlot_;
    float time_ = -1.0f;
};

}  // namespace engine
