/*
 * Runs the lives of a hittable object: a hit lowers health, and the hit that brings it to zero
 * pays the reward into the shared backpack and hides the bar. Because `TakeDamage` calls the
 * virtual `Dead`, a subclass decides there whether `RespawnCountdown` starts; the base version
 * does not start it. `hitPoints` feeds both the bar and, at start only, `points`, so level scaling
 * has to run before either is set up.
 */
#include "game/targets/HitTarget.h"

#include <cmath>

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shell/BackpackVolume.h"
#include "game/shell/EventHub.h"
#include "game/shell/FloatingGains.h"
#include "game/state/GameState.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(HitTarget)

void HitTarget::DeclareFields(engine::Fields& f) {
    f("useLevel", useLevel)("enemyLevel", enemyLevel)("enemyKind", enemyKind)("startHealth", startHealth)(
        "hitPoints", hitPoints)("experience", experience)("slider", slider)("rewardText", rewardText)(
        "respawnTime", respawnTime)("body", body)("replacement", replacement)(
        "destroyAtDeath", destroyAtDeath)("hitSound", hitSound);
}

void HitTarget::DeclareState(engine::Fields& f) {
    f("dead", dead)("points", points)("startPosition", startPosition_)("fullHealth", fullHealth_);
}

// Returns the first problem found; an empty string means the fields are usable, which is how
// `ResourceNode` reads it.
std::string HitTarget::CheckFields() const {
    if (!slider) return "no health bar (slider)";
    if (!rewardText) return "no reward label (rewardText)";
    if (respawnTime < 0.0f) return "a negative regeneration time (respawnTime)";
    return {};
}

void HitTarget::OnStart() {
    LevelScaling();
    fullHealth_ = hitPoints;
    startPosition_ = Object().Position();
    SliderOFF();
    // With 50 health a Human is worth 5 gold, any other kind 50 units. Respawning does not
    // recompute this.
    points = enemyKind == EnemyKind::Human ? hitPoints / 10.0f : hitPoints;
    if (replacement) replacement->SetActive(false);
    InfoOnStart();
    collider = GetComponent<engine::Collider>();
}

// Level 1 gives exponent 0 and leaves the value as it is; with a factor of 1.5, level 3 turns 100
// into 100 x 2.25 = 225.
float HitTarget::LevelFactor(float value) {
    return value * std::pow(GameState::enemyLevelFactor, enemyLevel - 1.0f);
}

void HitTarget::TakeDamage(float damage) {
    if (dead) return;
    if (hitPoints > 0.0f) {
        if (slider) slider->Object().SetActive(true);
        if (hitSound) EventHub::PlayClip(hitSound);
        hitPoints -= damage;
        SliderUpdate();
    }
    // Tested outside the block above, so a target whose health was already zero without being dead
    // still dies on the next hit.
    if (hitPoints <= 0.0f) Dead();
}

void HitTarget::Dead() {
    dead = true;
    if (collider) collider->SetEnabled(false);
    StopAllRoutines();
    PayReward();
    SliderOFF();
}

engine::Routine HitTarget::RespawnCountdown() {
    if (destroyAtDeath) {
        // Dead() stopped the other routines; the object's end-of-frame
        // destruction ends this one.
        GetRuntime().Destroy(&Object());
        co_return;
    }
    co_await engine::RealSeconds(respawnTime);
    Respawn();
}

void HitTarget::Respawn() {
    // A target without level scaling comes back with the health it started
    // with, not with the zero or less it died at.
    hitPoints = fullHealth_;
    LevelScaling();
    Object().SetPosition(startPosition_);
    if (collider) collider->SetEnabled(true);
    if (body) body->SetActive(true);
    if (replacement) replacement->SetActive(false);
    dead = false;
    InfoOnStart();
    SliderOFF();
}

void HitTarget::SliderOFF() {
    if (slider) slider->Object().SetActive(false);
}

void HitTarget::InfoOnStart() {
    if (slider) slider->SetMaxValue(hitPoints);
    SliderUpdate();
}

void HitTarget::SliderUpdate() {
    if (slider) {
        slider->SetEnabled(true);
        slider->SetValue(hitPoints);
    }
    if (rewardText) rewardText->SetText(FormatFixed(points, 1));
}

void HitTarget::PayReward() {
    Backpack* bag = GameState::backpack.get();
    if (!bag) return;
    float gained = 0.0f;
    GainKind kind = GainKind::Gold;
    // Works on the stored amount by reference: wood at 95 with 20 `points` and room for 5 becomes
    // 100, so `gained` is 5 rather than 20.
    auto add = [&](float& amount, GainKind k) {
        const float before = amount;
        amount = AddToBackpack(amount);
        gained = amount - before;  // what fitted
        kind = k;
    };
    switch (enemyKind) {
        case EnemyKind::Human:
            // Gold is added in full, without the volume rule the three resources go through.
            bag->gold += points;
            gained = points;
            break;
        case EnemyKind::Trees: add(bag->wood, GainKind::Wood); break;
        case EnemyKind::Stone: add(bag->stone, GainKind::Stone); break;
        case EnemyKind::Steel: add(bag->steel, GainKind::Iron); break;
    }
    bag->experience += experience;
    // A target destroyed at death goes at the end of this frame: its labels
    // stand where it fell only as long as it does, so they follow the player.
    engine::SceneObject* where = &Object();
    if (destroyAtDeath) {
        if (engine::SceneObject* player = GetRuntime().FindWithTag("Player")) where = player;
    }
    FloatingGains::Show(*where, kind, gained, 0);
    // The last argument is 0 when next to nothing was gained and 1 otherwise; experience itself is
    // paid in full even when the backpack has no room.
    FloatingGains::Show(*where, GainKind::Experience, experience, gained >= 0.01f ? 1 : 0);
    EventHub::BackpackLineUpdate();
}

float HitTarget::AddToBackpack(float current) {
    if (!GameState::backpack) return current;
    return BackpackVolume::AddAndReact(*GameState::backpack, current, points);
}

}  // namespace outpost
