#pragma once
// The base of everything the player can hit: fighting enemies and the
// resource nodes of the overworld (trees, stones, iron ore). It holds the
// target's level, health, health bar and reward label, pays the reward into
// the backpack when the target dies and brings it back at its start position
// after `_timeRegen` seconds of real time (the countdown runs on while the
// game is paused), unless `_destroyEnemy` says it goes for good.
//
// Health only ever falls through TakeDamage. A hit that leaves health at or
// below zero kills; a target that is already dead takes no more hits, so its
// reward is paid exactly once per life (traps and running attacks may still
// strike a target whose collider has just gone off).
//
// Subclasses (EnemyNoMuve here, the mobile enemies elsewhere) override the
// virtual steps below and call the base version where they extend it:
//   OnStart     the start set-up (calls HelthInfo first)
//   HelthInfo   the level scaling: health, experience (and a mobile enemy's damage)
//   TakeDamage  the health step
//   Dead        dead flag, collider off, routines stopped, reward, bar hidden
//   RegenTime   the countdown (a timed routine), then RegenUp
//   RegenUp     level health again, start position, collider on, body back
//               (a target without level scaling gets its start health back)
//
// The designer must give the bar `_slider` and the label `_Point_text`; the
// visible body `_DisableObg` should be a child of the target's object, so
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

class Enemys : public engine::ComponentOf<Enemys> {
public:
    bool _useLevel = true;           // the linear level formula of EnemyNoMuve applies
    float _levelEnemy = 1.0f;
    EnemyChous _enemyChous = EnemyChous::Human;
    float _startHelth = 0.0f;        // base health before the level (mobile enemies)
    float _enemyHelth = 0.0f;        // may fall below zero
    float _point = 0.0f;             // reward: gold for a Human, resource units otherwise
    float _dust = 0.0f;              // experience reward
    engine::Slider* _slider = nullptr;        // required
    engine::TextLabel* _Point_text = nullptr; // required
    float _timeRegen = 30.0f;        // real seconds from the start of the countdown to the return
    engine::Collider* _collider = nullptr;    // the target's own collider, looked up on start
    engine::SceneObject* _DisableObg = nullptr;  // the visible body
    engine::SceneObject* _zamenaObg = nullptr;   // shown while dead; optional
    bool _enemyDead = false;
    bool _destroyEnemy = false;      // destroyed at death instead of coming back
    const engine::AudioClip* _hit_saund = nullptr;  // optional

    // --- virtual steps (see the top of this file)
    void OnStart() override;
    virtual void HelthInfo() {}
    // The level factor: `value` x AllScore::_levelUpEnemy ^ (_levelEnemy - 1).
    virtual float Stepen(float value);
    virtual void TakeDamage(float damage);
    virtual void Dead();
    virtual engine::Routine RegenTime();
    virtual void RegenUp();

    void SliderOFF();
    void InfoOnstart();
    void SliderUpdate();
    void PointGet();
    // The backpack volume rule for this target's `_point`: returns `current`
    // plus what fits; a full backpack offers the doubling video, or shows
    // hint 42 once the backpack is already doubled.
    float BackPacPlass(float current);

    engine::Vec3 StartPosition() const { return _startTransformPos; }

    void DeclareFields(engine::Fields& f) override;
    std::string CheckFields() const override;

protected:
    engine::Vec3 _startTransformPos{0.0f};

private:
    float fullHelth_ = 0.0f;  // health after the start set-up's scaling
};

}  // namespace outpost
