#pragma once
// The base of everything the player can hit: fighting enemies and the
// resource nodes of the overworld (trees, stones, iron ore). It holds the
// target's level, health, health bar and reward label, pays the reward into
// the backpack when the target dies and brings it back at its start position
// after `respawnTime` seconds of real time (the countdown runs on while the
// game is paused), unless `destroyAtDeath` says it goes for good.
//
// Health only ever falls through TakeDamage. A hit that leaves health at or
// below zero kills; a target that is already dead takes no more hits, so its
// reward is paid exactly once per life (traps and running attacks may still
// strike a target whose collider has just gone off).
//
// Subclasses (ResourceNode here, the mobile enemies elsewhere) override the
// virtual steps below and call the base version where they extend it:
//   OnStart     the start set-up (calls LevelScaling first)
//   LevelScaling   the level scaling: health, experience (and a mobile enemy's damage)
//   TakeDamage  the health step
//   Dead        dead flag, collider off, routines stopped, reward, bar hidden
//   RespawnCountdown   the countdown (a timed routine), then Respawn
//   Respawn     level health again, start position, collider on, body back
//               (a target without level scaling gets its start health back)
//
// The designer must give the bar `slider` and the label `rewardText`; the
// visible body `body` should be a child of the target's object, so
// that the object itself stays active (and its routines run) while dead.
#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Enums.h"

namespace outpost {

class HitTarget : public engine::ComponentOf<HitTarget> {
public:
    bool useLevel = true;           // the linear level formula of ResourceNode applies
    float enemyLevel = 1.0f;
    EnemyKind enemyKind = EnemyKind::Human;
    float startHealth = 0.0f;        // base health before the level (mobile enemies)
    float hitPoints = 0.0f;        // may fall below zero
    float points = 0.0f;             // reward: gold for a Human, resource units otherwise
    float experience = 0.0f;              // experience reward
    engine::Slider* slider = nullptr;        // required
    engine::TextLabel* rewardText = nullptr; // required
    float respawnTime = 30.0f;        // real seconds from the start of the countdown to the return
    engine::Collider* collider = nullptr;    // the target's own collider, looked up on start
    engine::SceneObject* body = nullptr;  // the visible body
    engine::SceneObject* replacement = nullptr;   // shown while dead; optional
    bool dead = false;
    bool destroyAtDeath = false;      // destroyed at death instead of coming back
    const engine::AudioClip* hitSound = nullptr;  // optional

    // --- virtual steps (see the top of this file)
    void OnStart() override;
    virtual void LevelScaling() {}
    // The level factor: `value` x GameState::enemyLevelFactor ^ (enemyLevel - 1).
    virtual float LevelFactor(float value);
    virtual void TakeDamage(float damage);
    virtual void Dead();
    virtual engine::Routine RespawnCountdown();
    virtual void Respawn();

    void SliderOFF();
    void InfoOnStart();
    void SliderUpdate();
    void PayReward();
    // The backpack volume rule for this target's `points`: returns `current`
    // plus what fits; a full backpack offers the doubling video, or shows
    // hint 42 once the backpack is already doubled.
    float AddToBackpack(float current);

    engine::Vec3 StartPosition() const { return startPosition_; }

    void DeclareFields(engine::Fields& f) override;
    // dead, points, startPosition (where it comes back), fullHealth.
    void DeclareState(engine::Fields& f) override;
    std::string CheckFields() const override;

protected:
    engine::Vec3 startPosition_{0.0f};

private:
    float fullHealth_ = 0.0f;  // health after the start set-up's scaling
};

}  // namespace outpost
