#pragma once
// The player's health: hits through armour, regeneration in real time, the
// bar and label over the head, the chosen character's figure and the death
// sequence.
//
// A hit (TakeDamage) costs damage - armour; a result below 0 costs exactly 2
// (so a hit that armour just cancels, 0, costs nothing, and one that armour
// more than cancels costs 2). Health at or below 0 kills. A hit that leaves
// the player alive starts the regeneration unless it runs: +totalRegen at
// once, then every real second, up to the maximum GameState::totalHealth.
//
// Death: isDead, regeneration stopped, controller off, one of the two falls
// ("Dead_0" or "Dead_1", half and half), an earlier lost backpack destroyed.
// 2 real seconds later the extra-life video is offered (through the advert
// flow: EventHub::RewardedVideoManager pauses the game) unless
// GameState::playerDeaths has reached GameState::deathsBeforeAdvert. A watched
// video revives: on the spot, or in a dungeon at the last room or dungeon
// save point entered. Otherwise, in the overworld: 2 s later the carried
// resources stay behind in a lost backpack, the screen darkens, an
// interstitial is offered and the player comes back at the last save
// position with full health as the screen clears (EventHub::PlayerDead
// tells the enemies); in a dungeon: the carried resources are lost and the
// menu's flow takes the player out (EventHub::LeaveDungeon). Every wait of the
// sequence counts real time: it goes on while the game is paused.
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/physics/character_controller.h"
#include "engine/render/character_figure.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class PlayerHealth : public engine::ComponentOf<PlayerHealth> {
public:
    float currentHealth = 0.0f;
    engine::CharacterController* characterController = nullptr;  // own, looked up on creation
    engine::Animator* animator = nullptr;                      // bools "Dead_0", "Dead_1"
    bool isDead = false;
    bool damageTaken = false;                        // the regeneration runs
    engine::Slider* playerHealthSlider = nullptr;       // the first slider on the object or its children
    engine::LabelBase* playerHealthText = nullptr;  // on the object named "PlayerTextHealth"
    engine::SceneObject* lostBackpackPrefab = nullptr;  // template with a LostBackpack
    // The body: the figure takes the look of the boy's or the girl's figure.
    engine::CharacterFigure* baseMesh = nullptr;
    engine::CharacterFigure* girlMesh = nullptr;
    engine::CharacterFigure* boyMesh = nullptr;
    engine::AudioSource* audioSource = nullptr;  // else the own source, looked up on start
    const engine::AudioClip* hitSound = nullptr;
    const engine::AudioClip* deathSound = nullptr;

    // The only way the player loses health (enemies, bullets, traps).
    void TakeDamage(float damageAmount);
    virtual void Death();
    void CharacterMesh();
    // Puts the player at `position` and switches its character controller on
    // (the controller is off from creation, so nothing moves the player
    // before it is placed).
    void MoveToStartPoint(engine::Vec3 position);
    // Heals by an amount, capped at the maximum; also while dead.
    void AddToPlayer(float healAmount);
    void PlaySound(const engine::AudioClip* clip);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;

private:
    engine::Routine HealthRecovery();
    engine::Routine AdvertFinished();
    engine::Routine ReturnToGame();
    void LostBackpackDrop();
    void ChooseDungeonReturn();
    void ReturnTo(engine::Vec3 position);
    void UpgradeHealth();
    void SliderUpdate();
};

}  // namespace outpost
