#pragma once
// A mobile enemy: an HitTarget that looks for the player, chases him on the
// navigation mesh, stops to attack within fight distance, pursues for a while
// after losing sight, walks home, and counts itself in GameState::engagedEnemies
// while engaged. MobileEnemy never attacks by itself: Shooting() is the
// subclasses' (InstantHitEnemy strikes or fires at once, ProjectileEnemy
// fires projectiles).
//
// Each frame (OnUpdate):
//   1. without the player's health component: look it up (a scene without a
//      player leaves the enemy idle), leave the count, done;
//   2. with GameState::pausedForAdvert set: nothing;
//   3. alive, and the player alive: SearchPlayer(), the decision loop;
//   4. else: stand, forget the player, leave the count.
// SearchPlayer():
//   - sight: closer than sightDistance and the player outside the camp zone
//     (GameState::inCampZone), a ray from 1 m above the enemy toward the
//     player, sightDistance long, against layerMask: seesPlayer is whether its
//     first hit is tagged "Player" (no hit keeps the old value); too far or in
//     the camp zone: not seen, and an attack in progress is forgotten. The
//     ray is cast on the first frame the player is in range and then every
//     sightPeriod frames, each enemy on its own turn (what it saw holds in
//     between): a change of sight reaches an enemy at most sightPeriod - 1
//     frames late, and many enemies share out their casts over the frames;
//   - a guard (guard) farther than guardRadius from home goes
//     home (goHome) from the next frame, as long as the player is farther
//     than fightDistance and its health is still at least startHealth; on the
//     way it forgets the player;
//   - chase when seen between fight and aggro distance; fight (turn toward
//     the player, stand, Shooting()) when seen closer than fightDistance; a
//     distance exactly fightDistance is neither; otherwise pursue blind while
//     pursuing holds, else walk home and stand there;
//   - while pursuing (seen, fighting, blind, or hit: TakeDamage pursues for
//     3 s) outside the camp zone the enemy holds one entry of
//     GameState::engagedEnemies; pursuitLeft runs down by frame time and its
//     end ends the pursuit.
// The count stays right across scenes: an enemy that is deactivated,
// destroyed or unloaded with its scene while it holds an entry gives it back
// (OnDisable), so the interstitial never waits for enemies that are gone.
//
// Noticing the player: the moment an enemy that was neither seeing nor
// pursuing the player sees him, its alert mark (a "!" over its head,
// `alertMark`, a red sign) shows for `alertSeconds` of game time, so that a player sees
// who is coming before the first blow; a death hides it.
//
// Death: the HitTarget death (rewards), agent off, OffAnimation(), "Dead_1" or
// "Dead_0" at random, and DeathAnimation(): 3 real seconds, body hidden, the loot
// dropper (loot) drops, the replacement shows, then the
// regeneration countdown. The player's death (EventHub::playerDead) brings
// every active mobile enemy back home at full health (ResetAfterPlayerDeath).
#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/physics/physics_world.h"
#include "game/targets/HitTarget.h"
#include "game/state/Enums.h"

namespace engine {
class NavAgent;
}  // namespace engine

namespace outpost {

class EnemyLoot;
class PlayerAttack;
class PlayerHealth;
class GunEffect;

class MobileEnemy : public HitTarget {
public:
    std::unique_ptr<engine::Component> NewOfSameType() const override { return std::make_unique<MobileEnemy>(); }

    float sightDistance = 12.0f;
    float fightDistance = 2.0f;
    bool randomSpeed = false;
    float minSpeed = 2.0f;
    float maxSpeed = 4.0f;
    float moveSpeed = 3.5f;
    engine::Animator* animator = nullptr;
    engine::NavAgent* agent = nullptr;
    float pursuitTime = 5.0f;
    float pursuitLeft = 0.0f;
    bool pursuing = false;
    WeaponOrTool weapon = WeaponOrTool::Club;
    float startDamage = 10.0f;
    float damage = 10.0f;
    float shotInterval = 1.0f;
    bool handAttack = false;
    bool shotReady = false;
    GunEffect* gunEffect = nullptr;
    engine::Weak<PlayerHealth> playerHealth;
    engine::Weak<PlayerAttack> playerAttack;
    engine::Weak<engine::SceneObject> playerRef;
    std::optional<engine::RaycastHit> hit;
    struct Ray {
        engine::Vec3 origin{0.0f};
        engine::Vec3 direction{0.0f, 0.0f, 1.0f};
    } ray;
    int layerMask = -1;  // layer mask of the sight ray
    bool seesPlayer = false;
    int sightPeriod = 2;  // frames between sight rays while in range; 1: every frame
    float distance = 0.0f;
    bool attacking = false;
    bool guard = false;
    float guardDistance = 0.0f;
    float guardRadius = 15.0f;
    bool goHome = false;
    EnemyLoot* loot = nullptr;
    engine::SceneObject* alertMark = nullptr;
    float alertSeconds = 1.5f;
    float alertLeft = 0.0f;  // game seconds the mark still shows

    // HitTarget
    void LevelScaling() override;
    void TakeDamage(float damageTaken) override;
    void Dead() override;
    void Respawn() override;

    virtual void SearchPlayer();
    virtual engine::Routine DeathAnimation();
    virtual void DeathAnimationOff() {}
    virtual void OffAnimation() {}
    virtual void MoveOff();
    virtual void Shooting() {}

    // The handler of EventHub::playerDead.
    void ResetAfterPlayerDeath();
    // Shows the alert mark for alertSeconds; HideAlert takes it down.
    void Alert();
    void HideAlert();
    void AllOff();
    void MoveToPlayer();
    void MoveToTarget(engine::Vec3 target);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override;
    // The HitTarget state, then the chase: damage, seesPlayer, distance,
    // attacking, pursuing, pursuitLeft, goHome, guardDistance, shotReady.
    void DeclareState(engine::Fields& f) override;

protected:
    // The MobileEnemy part of the start set-up (after the HitTarget one).
    void MoveSetup();
    // Gives back this enemy's entry of GameState::engagedEnemies, if it holds one.
    void LeaveAttack();
    void JoinAttack();
    PlayerHealth* Player() const { return playerHealth.Get(); }
    bool PlayerDead() const;
    engine::Vec3 PlayerPosition() const;

private:
    // Casts the sight ray (see SearchPlayer) when it is this enemy's turn.
    void Look(const engine::Vec3& at, const engine::Vec3& target);

    engine::Animator::ParameterSlot runSlot_;  // "Run", set every frame
    int sightTurn_ = 0;                        // its turn among the sight periods
    std::uint64_t inRangeFrame_ = ~std::uint64_t{0};  // the last frame the player was in range
};

}  // namespace outpost
