/*
 * Keeps the player's current health, mirrors it in the slider and the label, and runs everything
 * from a hit to the return after death. TakeDamage either starts a recovery loop or calls Death,
 * which stops all routines and begins a timed sequence. That sequence ends in one of three ways: a
 * revival after a watched advert, an exit from the dungeon, or a fade back to the last saved
 * position. ReturnTo undoes what Death changed, so a new way back to life has to pass through it.
 */
#include "game/player/PlayerHealth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"
#include "game/player/LostBackpack.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(PlayerHealth)

namespace {

constexpr const char* kTag = "PlayerHealth";
constexpr const char* kLabelName = "PlayerTextHealth";

// Depth-first search that tests the object itself before its children; the first match wins, and
// nullptr means the name is nowhere in this subtree.
engine::SceneObject* FindNamed(engine::SceneObject& o, const std::string& name) {
    if (o.Name() == name) return &o;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        if (engine::SceneObject* found = FindNamed(*o.Child(i), name)) return found;
    }
    return nullptr;
}

}  // namespace

void PlayerHealth::DeclareFields(engine::Fields& f) {
    f("currentHealth", currentHealth)("animator", animator)("isDead", isDead)("damageTaken", damageTaken)(
        "lostBackpackPrefab", lostBackpackPrefab)("baseMesh", baseMesh)("girlMesh", girlMesh)(
        "boyMesh", boyMesh)("audioSource", audioSource)("hitSound", hitSound)("deathSound", deathSound);
}

void PlayerHealth::OnCreate() {
    characterController = GetComponent<engine::CharacterController>();
    // Stays off until MoveToStartPoint or ReturnTo has placed the player.
    if (characterController) characterController->SetEnabled(false);
    playerHealthSlider = Object().GetComponentInChildren<engine::Slider>(true);
    // The label is looked for on the player first: with a second player
    // around (a scene change in progress) each finds its own.
    engine::SceneObject* label = FindNamed(Object(), kLabelName);
    if (!label) label = GetRuntime().Find(kLabelName);
    playerHealthText = label ? label->GetComponent<engine::LabelBase>() : nullptr;
    CharacterMesh();
}

void PlayerHealth::OnEnable() { EventHub::playerCharacteristicsChanged.Subscribe(this, &PlayerHealth::UpgradeHealth); }

// Must name the same object and method as the subscription, so that a disabled player no longer
// receives the event.
void PlayerHealth::OnDisable() { EventHub::playerCharacteristicsChanged.Unsubscribe(this, &PlayerHealth::UpgradeHealth); }

void PlayerHealth::OnStart() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    CharacterMesh();
}

void PlayerHealth::CharacterMesh() {
    // The look is changed when the template mesh for the chosen character is set; otherwise the
    // base mesh keeps its present look.
    if (!baseMesh) return;
    if (GameState::character == Character::girl && girlMesh) baseMesh->SetLook(girlMesh->Look());
    if (GameState::character == Character::boy && boyMesh) baseMesh->SetLook(boyMesh->Look());
}

void PlayerHealth::TakeDamage(float damageAmount) {
    // A hit of no number would leave the health at no number for good: the
    // player could never die nor heal.
    if (isDead || std::isnan(damageAmount)) return;
    float effective = damageAmount - GameState::totalArmor;
    // Armor above the damage still costs 2: a hit of 5 against armor 8 gives -3 and becomes 2,
    // while 10 against armor 4 costs 6.
    if (effective < 0.0f) effective = 2.0f;
    currentHealth -= effective;
    SliderUpdate();
    if (currentHealth <= 0.0f) {
        if (playerHealthSlider) playerHealthSlider->Object().SetActive(false);
        Death();
    } else if (!damageTaken) {
        // damageTaken marks a running recovery, so a second hit lowers the health the loop is
        // already raising and does not start another loop.
        StartRoutine(HealthRecovery());
    }
}

// Each pass heals before it waits. With a maximum of 100, health 94 and regen 4, the steps are 98,
// then 100 one second later, and the flag clears after one more second.
engine::Routine PlayerHealth::HealthRecovery() {
    damageTaken = true;
    while (currentHealth < GameState::totalHealth) {
        currentHealth = std::min(currentHealth + GameState::totalRegen, GameState::totalHealth);
        SliderUpdate();
        co_await engine::RealSeconds(1);
    }
    damageTaken = false;
}

void PlayerHealth::SliderUpdate() {
    if (playerHealthSlider) playerHealthSlider->SetValue(currentHealth);
    if (playerHealthText) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(currentHealth));
        playerHealthText->SetText(text);
    }
}

void PlayerHealth::UpgradeHealth() {
    if (playerHealthSlider) playerHealthSlider->SetMaxValue(GameState::totalHealth);
    // Refills the health at once unless a recovery runs; that loop reads totalHealth on each pass
    // and climbs to the new maximum by itself.
    if (!damageTaken) currentHealth = GameState::totalHealth;
    SliderUpdate();
}

void PlayerHealth::Death() {
    isDead = true;
    // Stops the recovery from healing a dead player. It must precede the StartRoutine below, which
    // it would otherwise cancel too.
    StopAllRoutines();
    if (characterController) characterController->SetEnabled(false);
    const float r = GetRuntime().GetRandom().Value();
    if (animator) animator->SetBool(r > 0.5f ? "Dead_1" : "Dead_0", true);
    // Done before this death drops its own backpack, so at most the newest one is left to find.
    for (LostBackpack* earlier : GetRuntime().FindObjectsOfType<LostBackpack>()) GetRuntime().Destroy(&earlier->Object());
    StartRoutine(AdvertFinished());
}

engine::Routine PlayerHealth::AdvertFinished() {
    co_await engine::RealSeconds(0.5);
    co_await engine::RealSeconds(1.5);
    // Reset before the offer so that an advert watched at an earlier death does not count for this
    // one.
    GameState::videoAdvertWatched = false;
    // With a limit of 1 and playerDeaths at 0 the advert is offered; watching it raises the count
    // to 1, and the next death gets no offer.
    if (GameState::playerDeaths < GameState::deathsBeforeAdvert) {
        EventHub::RewardedVideoManager(AdvertReward::ExtraHealth);
        while (GameState::pausedForAdvert) co_await engine::RealSeconds(0.01);
    }
    if (GameState::videoAdvertWatched) {
        GameState::playerDeaths += 1;
        // In the overworld the player revives where he fell. The backpack keeps its contents,
        // since neither of the other two branches runs.
        ReturnTo(GameState::inDungeon ? GameState::dungeonEntrancePosition : Object().Position());
    } else if (GameState::inDungeon) {
        ChooseDungeonReturn();
    } else {
        StartRoutine(ReturnToGame());
    }
}

void PlayerHealth::ChooseDungeonReturn() {
    if (Backpack* b = GameState::backpack.get()) {
        // A death in the dungeon loses the carried resources for good; no lost backpack is created
        // on this path.
        b->wood = b->stone = b->experience = b->gold = b->steel = 0.0f;
    }
    EventHub::BackpackLineUpdate();
    EventHub::InterstitialOn();
    // isDead is still true here and the return is left to the listener, so a scene without one is
    // reported in the log.
    if (EventHub::leaveDungeon.HasListeners()) {
        EventHub::LeaveDungeon();
    } else {
        engine::Log::Error(kTag, "no GameFlow in the scene: the dead player cannot leave the dungeon");
    }
}

engine::Routine PlayerHealth::ReturnToGame() {
    co_await engine::RealSeconds(2);
    // Must come before ReturnTo, because the backpack is dropped at the player's current position,
    // the place of death.
    LostBackpackDrop();
    // The way back is hidden behind the fade: dark while the player is moved.
    EventHub::FadeInOut(true);
    co_await engine::RealSeconds(1.5);
    EventHub::InterstitialOn();
    ReturnTo(GameState::lastSavedPosition);
    EventHub::PlayerDead();
    EventHub::FadeInOut(false);
}

void PlayerHealth::LostBackpackDrop() {
    if (!lostBackpackPrefab) {
        engine::Log::Error(kTag, "PlayerHealth has no lost-backpack template (lostBackpackPrefab): the carried resources stay in the backpack");
        return;
    }
    engine::SceneObject* copy =
        GetRuntime().Instantiate(*lostBackpackPrefab, Object().Position() + engine::Vec3(0, 1, 0), engine::IdentityQuat());
    if (LostBackpack* lost = copy->GetComponent<LostBackpack>()) {
        // Moves the contents into the copy and empties the player's backpack.
        lost->AddLostBackpack();
    } else {
        engine::Log::Error(kTag, "the lost-backpack template has no LostBackpack: nothing is left behind");
    }
}

void PlayerHealth::ReturnTo(engine::Vec3 position) {
    if (animator) {
        animator->SetBool("Dead_1", false);
        animator->SetBool("Dead_0", false);
    }
    // Moved while the controller is still off from Death; it is switched on afterwards.
    if (isDead) Object().SetPosition(position);
    if (characterController) characterController->SetEnabled(true);
    if (playerHealthSlider) playerHealthSlider->Object().SetActive(true);
    // Cleared before UpgradeHealth, which would skip the refill if a recovery stopped by Death had
    // left the flag set.
    damageTaken = false;
    UpgradeHealth();
    // Cleared last, since the move above depends on it.
    isDead = false;
}

void PlayerHealth::MoveToStartPoint(engine::Vec3 position) {
    Object().SetPosition(position);
    // Looks the controller up again in case this is called before OnCreate has stored it.
    if (!characterController) characterController = GetComponent<engine::CharacterController>();
    if (characterController) characterController->SetEnabled(true);
}

void PlayerHealth::AddToPlayer(float healAmount) {
    // Capped: 80 plus 30 with a maximum of 100 gives 100. isDead is left unchanged.
    currentHealth = std::min(currentHealth + healAmount, GameState::totalHealth);
    SliderUpdate();
}

void PlayerHealth::PlaySound(const engine::AudioClip* clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

}  // namespace outpost
