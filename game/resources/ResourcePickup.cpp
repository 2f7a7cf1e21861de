/*
 * Moves a pickup's amount into the shared backpack, shows what was really gained, then hides the
 * pickup and either destroys it or starts its timed return. Wood, stone and steel pass through the
 * volume rule, while gold bypasses it.
 */
#include "game/resources/ResourcePickup.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/resources/PickupReturn.h"
#include "game/shell/BackpackVolume.h"
#include "game/shell/FloatingGains.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(ResourcePickup)

std::string ResourcePickup::CheckFields() const {
    if (resourceAmount < 0) return "a negative amount (resourceAmount)";
    if (respawnTime < 0) return "a negative return time (respawnTime)";
    return {};
}

void ResourcePickup::OnStart() { collider = GetComponent<engine::Collider>(); }

float ResourcePickup::AddToBackpack(float current) {
    if (!GameState::backpack) return current;
    return BackpackVolume::AddAndReact(*GameState::backpack, current, static_cast<float>(resourceAmount));
}

void ResourcePickup::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player") || !GameState::backpack) return;
    Backpack& bag = *GameState::backpack;
    // These starting values are the ones for gold; the kinds that take volume replace both below.
    float gained = static_cast<float>(resourceAmount);
    GainKind kind = GainKind::Gold;
    switch (resource) {
        case Resource::Tree:
        case Resource::Stone:
        case Resource::Steel: {
            // Leaves before the label and GatherResource, so a pickup met with no free volume is
            // neither shown as a gain nor used up.
            if (bag.freeVolume <= 0.0f) return;
            float& amount = resource == Resource::Tree ? bag.wood : resource == Resource::Stone ? bag.stone : bag.steel;
            const float before = amount;
            amount = AddToBackpack(amount);
            // With 20 held, 3 free and a pickup of 10, the amount becomes 23 and the label shows
            // 3. The 7 that did not fit are lost with the pickup.
            gained = amount - before;  // what fitted
            kind = resource == Resource::Tree ? GainKind::Wood : resource == Resource::Stone ? GainKind::Stone : GainKind::Iron;
            break;
        }
        case Resource::Gold: bag.gold += gained; break;
    }
    // A pickup that goes for good is shown over the player who took it.
    FloatingGains::Show(destroyOnUse ? other.Object() : Object(), kind, gained);
    GatherResource();
}

void ResourcePickup::GatherResource() {
    // The return is started only when Taken says the object stays; with destroyOnUse it is already
    // set to go.
    if (pickup::Taken(*this, resourceObject, collider, destroyOnUse)) StartRoutine(Regen());
}

engine::Routine ResourcePickup::Regen() { return pickup::ReturnAfter(respawnTime, resourceObject, collider); }

}  // namespace outpost
