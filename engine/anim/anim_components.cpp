/*
 * Makes Animator and TriggerShake available to content by entering them in the given registry.
 */
#include "engine/anim/anim_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/trigger_shake.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<TriggerShake>("TriggerShake");
}

}  // namespace engine
