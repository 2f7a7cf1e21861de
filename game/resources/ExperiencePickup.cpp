/*
 * Credits experience to the backpack on contact, shows the gain and hides the pickup, then starts
 * a timed return unless the object is destroyed. Hiding also disables the collider found on start,
 * which prevents a second taking during the wait.
 */
#include "game/resources/ExperiencePickup.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/resources/PickupReturn.h"
#include "game/shell/FloatingGains.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(ExperiencePickup)

std::string ExperiencePickup::CheckFields() const {
    if (experienceAmount < 0) return "a negative amount (experienceAmount)";
    if (respawnTime < 0) return "a negative return time (respawnTime)";
    return {};
}

void ExperiencePickup::OnStart() { collider = GetComponent<engine::Collider>(); }

void ExperiencePickup::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player") || !GameState::backpack) return;
    GameState::backpack->experience += static_cast<float>(experienceAmount);
    // A pickup about to be destroyed shows its gain over the player, because its own object will
    // not last.
    FloatingGains::Show(destroyOnUse ? other.Object() : Object(), GainKind::Experience, static_cast<float>(experienceAmount));
    GatherResource();
}

void ExperiencePickup::GatherResource() {
    // Taken returns true only for a pickup that stays, so no return is started on an object being
    // destroyed.
    if (pickup::Taken(*this, resourceObject, collider, destroyOnUse)) StartRoutine(Regen());
}

engine::Routine ExperiencePickup::Regen() { return pickup::ReturnAfter(respawnTime, resourceObject, collider); }

}  // namespace outpost
