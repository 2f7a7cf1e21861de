/*
 * Passes a percentage of the total health to PlayerHealth on the first contact with the player,
 * then destroys its own object.
 */
#include "game/player/HealthPlass.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/player/PlayerHealth.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(HealthPlass)

void HealthPlass::OnTriggerEnter(engine::Collider& other) {
    if (taken_ || !other.Object().CompareTag("Player")) return;
    taken_ = true;
    // A total of 150 with 20 percent gives 150 / 100 * 20 = 30.
    const float heal = AllScore::_totaltHelth / 100.0f * _helthPlassProcent;
    if (PlayerHealth* health = GetRuntime().FindObjectOfType<PlayerHealth>()) health->PlayerPlass(heal);
    GetRuntime().Destroy(&Object());
}

}  // namespace outpost
