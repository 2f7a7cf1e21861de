/*
 * Runs a trap that cycles between phases and hurts what touches it. OnEnable starts the
 * StartDamage routine, which calls Phase at every switch; the trigger callbacks read the isActive
 * flag that Phase sets and send player hits through HitPlayer. The field t is shared by entry and
 * stay, so a hit on entry also postpones the first hit for staying.
 */
#include "game/enemies/SpikeTrap.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/targets/HitTarget.h"
#include "game/player/PlayerHealth.h"

namespace outpost {

OUTPOST_COMPONENT(SpikeTrap)

void SpikeTrap::DeclareFields(engine::Fields& f) {
    f("activeTimer", activeTimer)("inactiveTimer", inactiveTimer)("animator", animator)("damage", damage)(
        "delay", delay)("collider", collider)("damageClip", damageClip)("audioSource", audioSource)(
        "spikes", spikes);
}

std::string SpikeTrap::CheckFields() const {
    if (!animator) return "a trap needs its animation controller (animator)";
    if (activeTimer < 0.0f || inactiveTimer < 0.0f) return "a trap's phase times may not be negative";
    return {};
}

void SpikeTrap::colliderON() {
    if (collider) collider->SetEnabled(true);
}

void SpikeTrap::colliderOFF() {
    if (collider) collider->SetEnabled(false);
}

void SpikeTrap::OnEnable() { StartRoutine(StartDamage()); }

void SpikeTrap::OnStart() { navObstacle = GetComponent<engine::NavObstacle>(); }

// The flag, animation, obstacle and spikes are switched together here. navObstacle stays null
// until OnStart has run, hence its test.
void SpikeTrap::Phase(bool active) {
    if (animator) animator->SetBool("Hit_on", active);
    isActive = active;
    if (navObstacle) navObstacle->SetEnabled(active);
    if (spikes) spikes->SetActive(active);
}

engine::Routine SpikeTrap::StartDamage() {
    co_await engine::RealSeconds(GetRuntime().GetRandom().Range(0, 2));
    for (;;) {
        Phase(true);
        co_await engine::RealSeconds(activeTimer);
        Phase(false);
        co_await engine::RealSeconds(inactiveTimer);
    }
}

void SpikeTrap::HitPlayer(engine::Collider& other) {
    // The weak reference is filled on the first hit and reused, so later hits go to that same
    // PlayerHealth whichever collider touched the trap.
    if (!playerHealth) {
        PlayerHealth* found = other.Object().GetComponentInParent<PlayerHealth>();
        if (!found) found = GetRuntime().FindObjectOfType<PlayerHealth>();
        playerHealth = engine::Weak<PlayerHealth>(found);
    }
    if (PlayerHealth* health = playerHealth.Get()) health->TakeDamage(damage);
    if (damageClip && audioSource) audioSource->PlayOneShot(damageClip);
}

void SpikeTrap::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag("Player") && isActive) {
        t = delay;
        HitPlayer(other);
    }
    if (other.Object().CompareTag("Enemy")) {
        if (auto* enemy = other.Object().GetComponent<HitTarget>()) {
            enemy->TakeDamage(damage);
            if (damageClip && audioSource) audioSource->PlayOneShot(damageClip);
        }
    }
}

void SpikeTrap::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // With delay 2 and steps of 0.5 s, a hit leaves t at 1.5; three more calls bring it to 0 and
    // the fourth hits again, 2 s after the last.
    if (isActive && t <= 0.0f) {
        HitPlayer(other);
        t = delay;
    }
    t -= GetRuntime().GetClock().FixedDeltaTime();
}

void SpikeTrap::OnTriggerExit(engine::Collider&) { isActive = false; }

}  // namespace outpost
