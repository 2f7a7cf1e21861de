/*
 * Turns the attack requests of MobileEnemy into projectiles. During a fight SearchPlayer calls
 * Shooting on each frame; FightReady lets one call through, sets up and releases a copy of
 * bulletPrefab, and holds shotReady true until shotInterval has passed. Damage is not dealt here
 * but handed to the copy's EnemyProjectile.
 */
#include "game/enemies/ProjectileEnemy.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/enemies/EnemyProjectile.h"
#include "game/enemies/EnemyLoot.h"

namespace outpost {

OUTPOST_COMPONENT(ProjectileEnemy)

void ProjectileEnemy::DeclareFields(engine::Fields& f) {
    MobileEnemy::DeclareFields(f);
    f("bulletPrefab", bulletPrefab)("spawnPoint", spawnPoint)("bulletSpeed", bulletSpeed)(
        "bulletLifetime", bulletLifetime);
}

std::string ProjectileEnemy::CheckFields() const {
    if (std::string base = MobileEnemy::CheckFields(); !base.empty()) return base;
    if (!bulletPrefab) return "a projectile enemy needs its projectile (bulletPrefab)";
    // Comes after the null test above because it looks inside the prefab. FightReady skips the
    // hand-over of values if this component is absent.
    if (!bulletPrefab->GetComponent<EnemyProjectile>())
        return "the projectile '" + bulletPrefab->Name() + "' has no EnemyProjectile";
    if (!spawnPoint) return "a projectile enemy needs its spawn point (spawnPoint)";
    return {};
}

void ProjectileEnemy::OnStart() {
    MobileEnemy::OnStart();
    MoveSetup();
}

void ProjectileEnemy::Shooting() { StartRoutine(FightReady()); }

engine::Routine ProjectileEnemy::FightReady() {
    if (shotReady || dead) co_return;
    shotReady = true;
    if (bulletPrefab && spawnPoint) {
        engine::SceneObject* shot = GetRuntime().Instantiate(*bulletPrefab);
        shot->SetPosition(spawnPoint->Position());
        shot->SetRotation(spawnPoint->Rotation());
        // The copy carries this enemy's values, never the template's: throwers
        // of different levels share one rock template.
        if (auto* bullet = shot->GetComponent<EnemyProjectile>()) {
            bullet->damage = damage;
            bullet->speed = bulletSpeed;
            bullet->destroyTime = bulletLifetime;
        }
        // Activation comes last, so the projectile starts with its place, speed and damage already
        // set.
        shot->SetActive(true);
    }
    // Runs even if no projectile could be made, so the attempt is not repeated on the next frame.
    co_await engine::RealSeconds(shotInterval);
    shotReady = false;
}

engine::Routine ProjectileEnemy::DeathAnimation() {
    // Without an animator there is no death pose to wait for, so the body goes almost at once.
    co_await engine::RealSeconds(animator ? 3.0 : 0.1);
    if (body) body->SetActive(false);
    if (replacement) replacement->SetActive(true);
    // Loot as from every other mobile enemy: a player who beats a thrower
    // expects the same chance of a drop.
    if (loot) loot->Drop();
    OffAnimation();
    StartRoutine(RespawnCountdown());
}

void ProjectileEnemy::Respawn() {
    MobileEnemy::Respawn();
    shotReady = false;
}

}  // namespace outpost
