#pragma once
// A mobile enemy that throws or fires projectiles: each attack copies
// bulletPrefab (a EnemyProjectile) at the position and rotation of
// spawnPoint, then waits shotInterval real seconds.
//
// Each copy gets this enemy's level-scaled damage, bulletSpeed and
// bulletLifetime before it starts, so throwers of different levels can
// share one projectile template; the template itself is never changed.
#include "game/enemies/MobileEnemy.h"

namespace outpost {

class ProjectileEnemy : public MobileEnemy {
public:
    std::unique_ptr<engine::Component> NewOfSameType() const override {
        return std::make_unique<ProjectileEnemy>();
    }

    engine::SceneObject* bulletPrefab = nullptr;
    engine::SceneObject* spawnPoint = nullptr;
    float bulletSpeed = 20.0f;
    float bulletLifetime = 4.0f;

    void Shooting() override;
    engine::Routine DeathAnimation() override;
    void Respawn() override;
    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
    std::string CheckFields() const override;

private:
    engine::Routine FightReady();
};

}  // namespace outpost
