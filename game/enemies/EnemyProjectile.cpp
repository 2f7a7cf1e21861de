/*
 * Moves a projectile forward each frame until its time runs out or a contact marks it spent, and
 * then destroys it.
 */
#include "game/enemies/EnemyProjectile.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/player/PlayerHealth.h"

namespace outpost {

OUTPOST_COMPONENT(EnemyProjectile)

void EnemyProjectile::OnStart() { StartRoutine(DestroyLater()); }

engine::Routine EnemyProjectile::DestroyLater() {
    co_await engine::GameSeconds(destroyTime);
    GetRuntime().Destroy(&Object());
}

void EnemyProjectile::OnUpdate() {
    Object().Translate(Object().Forward() * (speed * GetRuntime().GetClock().DeltaTime()));
}

void EnemyProjectile::OnTriggerEnter(engine::Collider& other) {
    // A destroyed object lasts until the end of the frame, so further contacts can still arrive.
    if (spent_) return;
    engine::SceneObject& o = other.Object();
    if (o.CompareTag("Player")) {
        if (auto* health = o.GetComponentInParent<PlayerHealth>()) health->TakeDamage(damage);
        spent_ = true;
    }
    // Masking with 31 keeps the shift within the 32 bits. Example: layerMask 8 stops on layer 3,
    // as 8 >> 3 is 1.
    if ((static_cast<unsigned>(layerMask) >> (static_cast<unsigned>(o.Layer()) & 31u)) & 1u) spent_ = true;
    if (spent_) GetRuntime().Destroy(&Object());
}

}  // namespace outpost
