/*
 * Replaces the empty attack of the base class with one that spawns projectiles. Shooting() starts
 * FiteOk() on every frame in range, and _shotOk lets one through per _speedShoot interval. The
 * death sequence is overridden as a whole, so changes to EnemyMove::DeadAnim() do not reach this
 * class.
 */
#include "game/enemies/EnemyMoveShootBool.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/enemies/BuletColliderDamag.h"
#include "game/enemies/DropAfterEnemyDead.h"

namespace outpost {

OUTPOST_COMPONENT(EnemyMoveShootBool)

void EnemyMoveShootBool::DeclareFields(engine::Fields& f) {
    EnemyMove::DeclareFields(f);
    f("_prefabBullet", _prefabBullet)("_pointSpaunPrefab", _pointSpaunPrefab)("_speedBullet", _speedBullet)(
        "_timedestroyBullet", _timedestroyBullet);
}

std::string EnemyMoveShootBool::CheckFields() const {
    if (std::string base = EnemyMove::CheckFields(); !base.empty()) return base;
    if (!_prefabBullet) return "a projectile enemy needs its projectile (_prefabBullet)";
    // FiteOk() hands damage, speed and lifetime over through this component; without it a copy
    // would carry none of this enemy's values.
    if (!_prefabBullet->GetComponent<BuletColliderDamag>())
        return "the projectile '" + _prefabBullet->Name() + "' has no BuletColliderDamag";
    if (!_pointSpaunPrefab) return "a projectile enemy needs its spawn point (_pointSpaunPrefab)";
    return {};
}

void EnemyMoveShootBool::OnStart() {
    EnemyMove::OnStart();
    // Runs a second time after the base start. Health and damage come out the same, as they are
    // scaled from the _start values; with _randomSpeed, the speed drawn here is the one that
    // stays.
    MoveSetup();
}

void EnemyMoveShootBool::Shooting() { StartRoutine(FiteOk()); }

engine::Routine EnemyMoveShootBool::FiteOk() {
    if (_shotOk || _enemyDead) co_return;
    _shotOk = true;
    if (_prefabBullet && _pointSpaunPrefab) {
        engine::SceneObject* shot = GetRuntime().Instantiate(*_prefabBullet);
        shot->SetPosition(_pointSpaunPrefab->Position());
        // The shot takes the spawn point's rotation as it is; the player's position is not
        // consulted.
        shot->SetRotation(_pointSpaunPrefab->Rotation());
        // The copy carries this enemy's values, never the template's: throwers
        // of different levels share one rock template.
        if (auto* bullet = shot->GetComponent<BuletColliderDamag>()) {
            bullet->_damage = _damage;
            bullet->_speed = _speedBullet;
            bullet->_destroyTime = _timedestroyBullet;
        }
        // Last, so that a copy of an inactive template becomes active with its place and values
        // already set.
        shot->SetActive(true);
    }
    co_await engine::RealSeconds(_speedShoot);
    _shotOk = false;
}

engine::Routine EnemyMoveShootBool::DeadAnim() {
    // Without an animator there is no death animation to wait for, so the body goes after 0.1 s.
    co_await engine::RealSeconds(_anim ? 3.0 : 0.1);
    if (_DisableObg) _DisableObg->SetActive(false);
    if (_zamenaObg) _zamenaObg->SetActive(true);
    // Loot as from every other mobile enemy: a player who beats a thrower
    // expects the same chance of a drop.
    if (_dropAfterEnemyDead) _dropAfterEnemyDead->DropInst();
    OffAnimation();
    StartRoutine(RegenTime());
}

void EnemyMoveShootBool::RegenUp() {
    EnemyMove::RegenUp();
    _shotOk = false;
}

}  // namespace outpost
