#pragma once
// An enemy projectile: flies straight along its own forward direction and
// hurts the player it touches.
//
// - On start it schedules its own destruction after destroyTime seconds of
//   game time (a paused game keeps it in the air).
// - Every frame it moves speed x frame time forward.
// - A collider entering its trigger volume: the player ("Player" tag) takes
//   damage through PlayerHealth.TakeDamage and the projectile goes; then,
//   separately, a collider whose object's layer is in layerMask stops it too.
//   Anything else (enemies, pickups, zones) lets it fly on.
// The object needs a trigger collider of its own. The projectile enemy
// (ProjectileEnemy) writes damage, speed and destroyTime into each
// copy it throws.
#include "engine/scene/component.h"

namespace outpost {

class EnemyProjectile : public engine::ComponentOf<EnemyProjectile> {
public:
    float speed = 50.0f;       // metres per second
    float destroyTime = 4.0f;  // seconds of game time
    int layerMask = 0;              // layer mask: bit n stops the projectile on layer n
    float damage = 0.0f;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("speed", speed)("destroyTime", destroyTime)("layerMask", layerMask)("damage", damage);
    }

private:
    engine::Routine DestroyLater();
    bool spent_ = false;  // hit the player: a second contact in the same step hurts no more
};

}  // namespace outpost
