/*
 * Turns a player's first contact into one heal, computed from the maximum health, and then
 * destroys the pickup.
 */
#include "game/player/HealingPickup.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(HealingPickup)

void HealingPickup::OnTriggerEnter(engine::Collider& other) {
    if (taken_ || !other.Object().CompareTag("Player")) return;
    taken_ = true;
    // With a maximum of 200 and healPercent 30 this is 200 / 100 * 30 = 60.
    const float heal = GameState::totalHealth / 100.0f * healPercent;
    if (PlayerHealth* health = GetRuntime().FindObjectOfType<PlayerHealth>()) health->AddToPlayer(heal);
    GetRuntime().Destroy(&Object());
}

}  // namespace outpost
