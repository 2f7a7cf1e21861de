#pragma once
// What every pickup lying in the world does once the player has taken it:
// it hides (its look and its trigger), the backpack panel is told, and then
// it either goes for good or comes back after a number of seconds of real
// time (so also while the game is paused).
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace outpost::pickup {

// Shows or hides a pickup: `look` (the visible object) and `trigger` (its
// own collider); either may be unset.
inline void SetPresent(engine::SceneObject* look, engine::Collider* trigger, bool present) {
    if (look) look->SetActive(present);
    if (trigger) trigger->SetEnabled(present);
}

// After `seconds` of real time, shows the pickup again.
engine::Routine ReturnAfter(int seconds, engine::SceneObject* look, engine::Collider* trigger);

// The pickup `owner` has just been taken: hidden, the backpack panel updated,
// and with `destroy` its object goes for good. Returns true when it stays,
// to come back (the owner starts its return).
bool Taken(engine::Component& owner, engine::SceneObject* look, engine::Collider* trigger, bool destroy);

}  // namespace outpost::pickup
