/*
 * Moves an enemy projectile and destroys it on the first of three events: its time runs out, it
 * touches the player, or it touches a layer named in _mask.
 */
#include "game/enemies/BuletColliderDamag.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/player/PlayerHealth.h"

namespace outpost {

OUTPOST_COMPONENT(BuletColliderDamag)

void BuletColliderDamag::OnStart() { StartRoutine(DestroyLater()); }

engine::Routine BuletColliderDamag::DestroyLater() {
    co_await engine::GameSeconds(_destroyTime);
    GetRuntime().Destroy(&Object());
}

void BuletColliderDamag::OnUpdate() {
    Object().Translate(Object().Forward() * (_speed * GetRuntime().GetClock().DeltaTime()));
}

void BuletColliderDamag::OnTriggerEnter(engine::Collider& other) {
    if (spent_) return;
    engine::SceneObject& o = other.Object();
    if (o.CompareTag("Player")) {
        if (auto* health = o.GetComponentInParent<PlayerHealth>()) health->TakeDamage(_damage);
        spent_ = true;
    }
    // The layer number is kept within 0 to 31 for the shift. With _mask = 256, layer 8 gives 1 and
    // stops the projectile, while layer 7 gives 0.
    if ((static_cast<unsigned>(_mask) >> (static_cast<unsigned>(o.Layer()) & 31u)) & 1u) spent_ = true;
    if (spent_) GetRuntime().Destroy(&Object());
}

}  // namespace outpost
