/*
 * Hides a taken pickup and, after a wait, shows it again for the components that share these
 * steps.
 */
#include "game/resources/PickupReturn.h"

#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"

namespace outpost::pickup {

engine::Routine ReturnAfter(int seconds, engine::SceneObject* look, engine::Collider* trigger) {
    // Both pointers are used after the wait, so a look or trigger that is set must still exist
    // then.
    co_await engine::RealSeconds(seconds);
    SetPresent(look, trigger, true);
}

bool Taken(engine::Component& owner, engine::SceneObject* look, engine::Collider* trigger, bool destroy) {
    SetPresent(look, trigger, false);
    EventHub::BackpackLineUpdate();
    if (!destroy) return true;
    owner.GetRuntime().Destroy(&owner.Object());
    return false;
}

}  // namespace outpost::pickup
