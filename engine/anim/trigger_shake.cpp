/*
 * Rocks an object when its animator's trigger count moves, comparing counts because the trigger
 * flag itself is cleared at frame end. OnStart takes the baseline count, so earlier sets cause no
 * shake.
 */
#include "engine/anim/trigger_shake.h"

#include <cmath>
#include <numbers>

#include "engine/anim/animator.h"
#include "engine/scene/runtime.h"

namespace engine {

void TriggerShake::OnStart() {
    if (!animator) animator = Object().GetComponentInParent<Animator>();
    rest_ = Object().LocalRotation();
    if (animator) seen_ = animator->SetCount(trigger);
}

void TriggerShake::OnUpdate() {
    if (!animator) return;
    if (const int count = animator->SetCount(trigger, triggerSlot_); count != seen_) {
        seen_ = count;
        time_ = 0.0f;
    }
    if (time_ < 0.0f) return;
    time_ += GetRuntime().GetClock().DeltaTime();
    if (time_ >= seconds || seconds <= 0.0f) {
        time_ = -1.0f;
        Object().SetLocalRotation(rest_);
        return;
    }
    // With the default fields, 0.03 s in, fade is 0.9 and phase is a quarter turn: 5.4 degrees
    // about x and 3.24 about z.
    const float fade = 1.0f - time_ / seconds;
    const float phase = 2.0f * std::numbers::pi_v<float> * swings * time_ / seconds;
    const float a = glm::radians(angle) * fade * std::sin(phase);
    const Quat tilt = glm::angleAxis(a, Vec3(1.0f, 0.0f, 0.0f)) * glm::angleAxis(a * 0.6f, Vec3(0.0f, 0.0f, 1.0f));
    Object().SetLocalRotation(rest_ * tilt);
}

}  // namespace engine
