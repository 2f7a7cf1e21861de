#pragma once
// A mobile enemy: an Enemys that looks for the player, chases him on the
// navigation mesh, stops to attack within fight distance, pursues for a while
// after losing sight, walks home, and counts itself in AllScore::_enemyAtaka
// while engaged. EnemyMove never attacks by itself: Shooting() is the
// subclasses' (EnemyMovePistol strikes or fires at once, EnemyMoveShootBool
// fires projectiles).
//
// Each frame (OnUpdate):
//   1. without the player's health component: look it up (a scene without a
//      player leaves the enemy idle), leave the count, done;
//   2. with AllScore::_pauseAds set: nothing;
//   3. alive, and the player alive: SerchPlayer(), the decision loop;
//   4. else: stand, forget the player, leave the count.
// SerchPlayer():
//   - sight: closer than _agrdistanse and the player outside the camp zone
//     (AllScore::_saveHomeZone), a ray from 1 m above the enemy toward the
//     player, _agrdistanse long, against _mask: _seePlayer is whether its
//     first hit is tagged "Player" (no hit keeps the old value); too far or in
//     the camp zone: not seen, and an attack in progress is forgotten;
//   - a guard (_enemySecurity) farther than _distsndNoMore from home goes
//     home (_goHome) from the next frame, as long as the player is farther
//     than _fitedistane and its health is still at least _startHelth; on the
//     way it forgets the player;
//   - chase when seen between fight and aggro distance; fight (turn toward
//     the player, stand, Shooting()) when seen closer than _fitedistane; a
//     distance exactly _fitedistane is neither; otherwise pursue blind while
//     _timeLostBool holds, else walk home and stand there;
//   - while pursuing (seen, fighting, blind, or hit: TakeDamage pursues for
//     3 s) outside the camp zone the enemy holds one entry of
//     AllScore::_enemyAtaka; _timeLostTemp runs down by frame time and its
//     end ends the pursuit.
// The count stays right across scenes: an enemy that is deactivated,
// destroyed or unloaded with its scene while it holds an entry gives it back
// (OnDisable), so the interstitial never waits for enemies that are gone.
//
// Death: the Enemys death (rewards), agent off, OffAnimation(), "Dead_1" or
// "Dead_0" at random, and DeadAnim(): 3 real seconds, body hidden, the loot
// dropper (_dropAfterEnemyDead) drops, the replacement shows, then the
// regeneration countdown. The player's death (EventMenu::_playerDead) brings
// every active mobile enemy back home at full health (EnemUpd).
#include "engine/core/math.h"
#include "engine/physics/physics_world.h"
#include "game/enemies/Enemys.h"
#include "game/state/Enums.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

namespace outpost {

class DropAfterEnemyDead;
class PlayerAtaka;
class PlayerHealth;
class ShootEffect;

class EnemyMove : public Enemys {
public:
    std::unique_ptr<engine::Component> NewOfSameType() const override { return std::make_unique<EnemyMove>(); }

    float _agrdistanse = 12.0f;
    float _fitedistane = 2.0f;
    bool _randomSpeed = false;
    float _minSpeed = 2.0f;
    float _maxSpeed = 4.0f;
    float _speedMove = 3.5f;
    engine::Animator* _anim = nullptr;
    engine::NavAgent* _nav = nullptr;
    float _timeLost = 5.0f;
    float _timeLostTemp = 0.0f;
    bool _timeLostBool = false;
    WeaponToolChouse _chousWeapon = WeaponToolChouse::Dubina;
    float _startDamage = 10.0f;
    float _damage = 10.0f;
    float _speedShoot = 1.0f;
    bool _handAtaka = false;
    bool _shotOk = false;
    ShootEffect* _shootEffect = nullptr;
    engine::Weak<PlayerHealth> _plhelth;
    engine::Weak<PlayerAtaka> _plAtaka;
    engine::Weak<engine::SceneObject> _player;
    std::optional<engine::RaycastHit> _hit;
    struct Ray {
        engine::Vec3 origin{0.0f};
        engine::Vec3 direction{0.0f, 0.0f, 1.0f};
    } _ray;
    int _mask = -1;  // layer mask of the sight ray
    bool _seePlayer = false;
    float _distans = 0.0f;
    bool _enemActiveAtaka = false;
    bool _enemySecurity = false;
    float _enemSecurityDistanse = 0.0f;
    float _distsndNoMore = 15.0f;
    bool _goHome = false;
    DropAfterEnemyDead* _dropAfterEnemyDead = nullptr;

    // Enemys
    void HelthInfo() override;
    void TakeDamage(float _dam) override;
    void Dead() override;
    void RegenUp() override;

    virtual void SerchPlayer();
    virtual engine::Routine DeadAnim();
    virtual void OffDeadAnim() {}
    virtual void OffAnimation() {}
    virtual void MoveOff();
    virtual void Shooting() {}

    // The handler of EventMenu::_playerDead.
    void EnemUpd();
    void AllOFF();
    void MoveTopalyer();
    void MoveTotarget(engine::Vec3 target);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override;

protected:
    // The EnemyMove part of the start set-up (after the Enemys one).
    void MoveSetup();
    // Gives back this enemy's entry of AllScore::_enemyAtaka, if it holds one.
    void LeaveAtaka();
    void JoinAtaka();
    PlayerHealth* Player() const { return _plhelth.Get(); }
    bool PlayerDead() const;
    engine::Vec3 PlayerPosition() const;
};

}  // namespace outpost
