#pragma once
// An enemy projectile: flies straight along its own forward direction and
// hurts the player it touches.
//
// - On start it schedules its own destruction after _destroyTime seconds of
//   game time (a paused game keeps it in the air).
// - Every frame it moves _speed x frame time forward.
// - A collider entering its trigger volume: the player ("Player" tag) takes
//   _damage through PlayerHealth.TakeDamage and the projectile goes; then,
//   separately, a collider whose object's layer is in _mask stops it too.
//   Anything else (enemies, pickups, zones) lets it fly on.
// The object needs a trigger collider of its own. The projectile enemy
// (EnemyMoveShootBool) writes _damage, _speed and _destroyTime into each
// copy it throws.
#include "engine/scene/component.h"

namespace outpost {

class BuletColliderDamag : public engine::ComponentOf<BuletColliderDamag> {
public:
    float _speed = 50.0f;       // metres per second
    float _destroyTime = 4.0f;  // seconds of game time
    int _mask = 0;              // layer mask: bit n stops the projectile on layer n
    float _damage = 0.0f;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("_speed", _speed)("_destroyTime", _destroyTime)("_mask", _mask)("_damage", _damage);
    }

private:
    engine::Routine DestroyLater();
    bool spent_ = false;  // hit the player: a second contact in the same step hurts no more
};

}  // namespace outpost
