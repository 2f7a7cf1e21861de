/*
 * Makes the frame-by-frame decisions of a walking enemy and handles its death and return. OnUpdate
 * finds the player and hands over to SearchPlayer, which measures distances, lets Look refresh the
 * sight and then picks between going home, chasing, fighting and blind pursuit. The steps share a
 * few fields: seesPlayer, pursuing with pursuitLeft, and shotReady, which a subclass's attack sets
 * and the movement branches clear. JoinAttack and LeaveAttack keep `attacking` in step with the
 * shared engagedEnemies list, so changes to either should go through them.
 */
#include "game/enemies/MobileEnemy.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/enemies/EnemyLoot.h"
#include "game/shell/EventHub.h"
#include "game/player/PlayerAttack.h"
#include "game/player/GunEffect.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"
#include "game/state/LevelUp.h"

namespace outpost {

OUTPOST_COMPONENT(MobileEnemy)

namespace {
// Below this remaining path length an enemy counts as arrived.
constexpr float kArrived = 0.2f;
// Pursuit after a hit, in seconds of frame time.
constexpr float kHitPursuit = 3.0f;
// The sight ray starts this far above the enemy's feet.
constexpr float kEyeHeight = 1.0f;
// Turning toward the player in a fight: the share of the turn made per second.
constexpr float kTurnRate = 15.0f;
// The level scaling's cap on the movement speed.
constexpr float kMaxSpeed = 5.0f;
// The sight ray is first cast this much past the player: its first hit there
// is the first hit of the whole ray, and the whole is cast only when the
// short one meets nothing.
constexpr float kSightBeyondPlayer = 2.0f;

// Hands out the enemies' turns to look, one after the other in the order
// they start, so that their sight rays spread evenly over the frames.
class SightTurns : public engine::RuntimeService {
public:
    explicit SightTurns(engine::Runtime&) {}
    int Next() { return next_++; }

private:
    int next_ = 0;
};
}  // namespace

void MobileEnemy::DeclareFields(engine::Fields& f) {
    HitTarget::DeclareFields(f);
    f("sightDistance", sightDistance)("fightDistance", fightDistance)("randomSpeed", randomSpeed)(
        "minSpeed", minSpeed)("maxSpeed", maxSpeed)("moveSpeed", moveSpeed)("animator", animator)(
        "pursuitTime", pursuitTime)("weapon", weapon)("startDamage", startDamage)(
        "shotInterval", shotInterval)("handAttack", handAttack)("gunEffect", gunEffect)("layerMask", layerMask)(
        "guard", guard)("guardRadius", guardRadius)(
        "loot", loot)("alertMark", alertMark)("alertSeconds", alertSeconds);
}

void MobileEnemy::DeclareState(engine::Fields& f) {
    HitTarget::DeclareState(f);
    f("damage", damage)("seesPlayer", seesPlayer)("distance", distance)("attacking", attacking)("pursuing", pursuing)(
        "pursuitLeft", pursuitLeft)("goHome", goHome)("guardDistance", guardDistance)("shotReady", shotReady);
}

// Health and damage are worked out from the start values, not the current ones, so a second run
// does not compound the level; it does set health back to full. Experience follows from the scaled
// health: 130 health gives 10.
void MobileEnemy::LevelScaling() {
    hitPoints = LevelUp::RaiseCharacteristics(startHealth, enemyLevel);
    damage = LevelUp::RaiseCharacteristics(startDamage, enemyLevel);
    moveSpeed = std::min(moveSpeed, kMaxSpeed);
    experience = hitPoints / 13.0f;
}

void MobileEnemy::OnStart() {
    HitTarget::OnStart();
    MoveSetup();
}

void MobileEnemy::MoveSetup() {
    LevelScaling();
    // Drawn after the scaling, so maxSpeed bounds a random speed and kMaxSpeed does not.
    if (randomSpeed) moveSpeed = GetRuntime().GetRandom().Range(minSpeed, maxSpeed);
    agent = GetComponent<engine::NavAgent>();
    sightTurn_ = GetRuntime().Service<SightTurns>().Next();
    pursuitLeft = 0.0f;
    pursuing = false;
}

void MobileEnemy::OnEnable() {
    HitTarget::OnEnable();
    EventHub::playerDead.Subscribe(this, &MobileEnemy::ResetAfterPlayerDeath);
}

void MobileEnemy::OnDisable() {
    EventHub::playerDead.Unsubscribe(this, &MobileEnemy::ResetAfterPlayerDeath);
    // Deactivated, destroyed or unloaded with its scene: an engaged enemy
    // must not keep the interstitial waiting.
    LeaveAttack();
    HitTarget::OnDisable();
}

// Called on each frame of a pursuit; the flag keeps that down to one entry per enemy.
void MobileEnemy::JoinAttack() {
    if (attacking) return;
    attacking = true;
    GameState::engagedEnemies.push_back(1);
}

void MobileEnemy::LeaveAttack() {
    if (!attacking) return;
    attacking = false;
    // The entry at the front may have come from another enemy. That does no harm because the
    // entries are all the same 1 and just their number counts. The empty test covers a list
    // cleared while this enemy still held its entry.
    if (!GameState::engagedEnemies.empty()) GameState::engagedEnemies.pop_front();
}

// A missing player counts as dead, so callers need no null check of their own before they go on.
bool MobileEnemy::PlayerDead() const {
    const PlayerHealth* p = Player();
    return !p || p->isDead;
}

// Without a player this is the enemy's own position, so a move toward him leads nowhere.
engine::Vec3 MobileEnemy::PlayerPosition() const {
    engine::SceneObject* p = playerRef.Get();
    return p ? p->Position() : Object().Position();
}

void MobileEnemy::OnUpdate() {
    // The attack component is looked up with the health, but nothing here
    // uses it: a player without one is still seen and fought.
    if (!playerRef || !playerHealth) {
        engine::Runtime& rt = GetRuntime();
        auto* health = rt.FindObjectOfType<PlayerHealth>();
        playerHealth = engine::Weak<PlayerHealth>(health);
        playerRef = engine::Weak<engine::SceneObject>(health ? &health->Object() : nullptr);
        playerAttack = engine::Weak<PlayerAttack>(health ? health->GetComponent<PlayerAttack>() : nullptr);
        if (!health) return;
        LeaveAttack();
        // Decisions start on the next frame, with the references filled in.
        return;
    }
    // Stands ahead of the countdown, so an advert also holds the alert mark's remaining time.
    if (GameState::pausedForAdvert) return;
    if (alertLeft > 0.0f) {
        alertLeft -= GetRuntime().GetClock().DeltaTime();
        if (alertLeft <= 0.0f) HideAlert();
    }
    if (!dead && !PlayerDead()) {
        // Taken before SearchPlayer, which changes both flags. An enemy that loses sight and finds
        // the player again while still pursuing raises no new alert, nor does one already roused
        // by a hit.
        const bool alerted = seesPlayer || pursuing;
        SearchPlayer();
        if (seesPlayer && !alerted) Alert();
        return;
    }
    pursuitLeft = 0.0f;
    pursuing = false;
    MoveOff();
    seesPlayer = false;
    LeaveAttack();
}

void MobileEnemy::SearchPlayer() {
    const engine::Vec3 at = Object().Position();
    const engine::Vec3 target = PlayerPosition();
    distance = engine::Distance(at, target);
    guardDistance = engine::Distance(at, startPosition_);

    // Sight.
    if (distance < sightDistance && !GameState::inCampZone) {
        Look(at, target);
    } else {
        seesPlayer = false;
        shotReady = false;
    }

    // The guard's way home.
    if (goHome && distance > fightDistance && hitPoints >= startHealth) {
        if (agent) agent->SetDestination(startPosition_);
        if (agent && agent->RemainingDistance() < kArrived) {
            goHome = false;
            MoveOff();
            StopAllRoutines();
        } else {
            // Repeated on each frame of the walk, because Look above may have just seen the player
            // again.
            AllOff();
            MoveToTarget(startPosition_);
        }
        return;
    }
    // Not reached while the walk home goes on, so the guard does not stop at the edge of its
    // radius: with guardRadius 15 it turns back at 16 and keeps walking until it is within
    // kArrived of home.
    goHome = guard && guardDistance > guardRadius;

    const float dt = GetRuntime().GetClock().DeltaTime();
    if (distance < sightDistance && distance > fightDistance && seesPlayer) {
        // This ends an attack routine in the middle of its wait, so shotReady has to be cleared by
        // hand below; left set, it would block further attacks.
        StopAllRoutines();
        MoveToPlayer();
        shotReady = false;
        // Refilled on each frame of sight, so the time really starts to run when sight is lost.
        pursuitLeft = pursuitTime;
        pursuing = true;
    } else if (distance < fightDistance && seesPlayer) {
        const engine::Vec3 look = target - at;
        // A zero vector has no direction to turn to.
        if (glm::length(look) > 1e-6f) {
            const engine::Quat want = engine::LookRotation(look);
            // At 60 frames a second the share is 15/60, a quarter of the remaining turn per frame;
            // the cap keeps a frame longer than 1/15 s from turning past the player.
            Object().SetRotation(glm::slerp(Object().Rotation(), want, std::min(1.0f, dt * kTurnRate)));
        }
        MoveOff();
        Shooting();
        pursuitLeft = pursuitTime;
        pursuing = true;
    } else {
        shotReady = false;
        if (pursuing) {
            MoveToPlayer();
            StopAllRoutines();
        } else if (!agent || agent->RemainingDistance() < kArrived) {
            MoveOff();
            StopAllRoutines();
        } else {
            MoveToTarget(startPosition_);
        }
    }

    // Engagement and the pursuit timer.
    if (pursuing && !GameState::inCampZone) {
        // The end takes a few frames: with 0.01 s left and a 0.016 s frame the timer drops to
        // -0.006, the next frame clears `pursuing`, and the one after gives the entry back.
        JoinAttack();
        if (pursuitLeft > 0.0f)
            pursuitLeft -= dt;
        else
            pursuing = false;
    } else {
        pursuing = false;
        LeaveAttack();
    }
}

void MobileEnemy::Look(const engine::Vec3& at, const engine::Vec3& target) {
    const std::uint64_t frame = GetRuntime().GetClock().FrameCount();
    // Look runs on each frame in range, so a gap means the player has just come in. With 40 stored
    // and frame 57 now, the ray is cast at once; with 56 stored, the enemy waits for its turn.
    const bool cameIntoRange = inRangeFrame_ + 1 != frame;
    inRangeFrame_ = frame;
    // At least 1, as the remainder below cannot be taken by zero.
    const auto period = static_cast<std::uint64_t>(std::max(1, sightPeriod));
    // With a period of 2, turn 0 casts on even frames and turn 1 on odd ones.
    if (!cameIntoRange && (frame + static_cast<std::uint64_t>(sightTurn_)) % period != 0) return;
    ray.origin = at + engine::Vec3(0.0f, kEyeHeight, 0.0f);
    ray.direction = target - at;
    const auto mask = static_cast<std::uint32_t>(layerMask);
    // With the player 6 m away and a sight of 12, the first ray is 8 m long.
    const float near = distance + kSightBeyondPlayer;
    hit = engine::Physics::Raycast(ray.origin, ray.direction, std::min(near, sightDistance), mask);
    if (!hit && near < sightDistance) hit = engine::Physics::Raycast(ray.origin, ray.direction, sightDistance, mask);
    if (hit) seesPlayer = hit->collider && hit->collider->Object().CompareTag("Player");
}

void MobileEnemy::MoveToTarget(engine::Vec3 target) {
    if (animator) animator->SetBool("Run", runSlot_, true);
    if (!agent) return;
    // Needed on each move, since MoveOff stops the agent by setting its speed to zero and leaves
    // the destination alone.
    agent->SetSpeed(moveSpeed);
    agent->SetDestination(target);
}

void MobileEnemy::MoveToPlayer() { MoveToTarget(PlayerPosition()); }

void MobileEnemy::MoveOff() {
    if (animator) animator->SetBool("Run", runSlot_, false);
    if (agent) agent->SetSpeed(0.0f);
}

// Drops the chase but not the movement: speed, the "Run" flag and goHome stay as they are.
void MobileEnemy::AllOff() {
    pursuitLeft = 0.0f;
    pursuing = false;
    seesPlayer = false;
    LeaveAttack();
}

void MobileEnemy::TakeDamage(float damageTaken) {
    HitTarget::TakeDamage(damageTaken);
    // Replaces the time left, even a longer one. Since pursuit needs no sight, a hit from beyond
    // sightDistance still draws the enemy. After a killing hit, OnUpdate clears this again.
    pursuitLeft = kHitPursuit;
    pursuing = true;
}

void MobileEnemy::Alert() {
    alertLeft = alertSeconds;
    if (alertMark) alertMark->SetActive(true);
}

void MobileEnemy::HideAlert() {
    alertLeft = 0.0f;
    if (alertMark) alertMark->SetActive(false);
}

void MobileEnemy::Dead() {
    HitTarget::Dead();
    HideAlert();
    if (agent) agent->SetEnabled(false);
    // Must come before the death flag is set below, because an override may clear the death flags
    // too.
    OffAnimation();
    StartRoutine(DeathAnimation());
    const float r = GetRuntime().GetRandom().Value();
    if (animator) animator->SetBool(r > 0.5f ? "Dead_1" : "Dead_0", true);
}

engine::Routine MobileEnemy::DeathAnimation() {
    co_await engine::RealSeconds(3);
    if (body) body->SetActive(false);
    if (loot) loot->Drop();
    if (replacement) replacement->SetActive(true);
    DeathAnimationOff();
    // The countdown starts only here, so the return comes 3 seconds later than the countdown alone
    // would give.
    StartRoutine(RespawnCountdown());
}

void MobileEnemy::Respawn() {
    HitTarget::Respawn();
    if (agent) agent->SetEnabled(true);
    shotReady = false;
    pursuitLeft = 0.0f;
    HideAlert();
    OffAnimation();
}

void MobileEnemy::ResetAfterPlayerDeath() {
    // A death animation or countdown still waiting would otherwise go on after the Respawn below
    // and hide the body or respawn the enemy a second time.
    StopAllRoutines();
    Respawn();
}

}  // namespace outpost
