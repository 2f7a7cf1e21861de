/*
 * Runs a trap that switches between an active and an idle phase and hurts what touches it.
 * OnEnable starts the endless StartDameg loop, and Phase passes each change on to the animation,
 * the obstacle, the spikes and the _active flag. For the player, the trigger callbacks read that
 * flag and use t to space repeated hits while contact lasts.
 */
#include "game/enemies/DamgeDam.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/enemies/Enemys.h"
#include "game/player/PlayerHealth.h"

namespace outpost {

OUTPOST_COMPONENT(DamgeDam)

void DamgeDam::DeclareFields(engine::Fields& f) {
    f("_activeTimer", _activeTimer)("_noActiveTimer", _noActiveTimer)("_anim", _anim)("_damage", _damage)(
        "_timeDelay", _timeDelay)("_collider", _collider)("_damageClip", _damageClip)("_aSurse", _aSurse)(
        "_spikes", _spikes);
}

std::string DamgeDam::CheckFields() const {
    if (!_anim) return "a trap needs its animation controller (_anim)";
    if (_activeTimer < 0.0f || _noActiveTimer < 0.0f) return "a trap's phase times may not be negative";
    return {};
}

void DamgeDam::colliderON() {
    if (_collider) _collider->SetEnabled(true);
}

void DamgeDam::colliderOFF() {
    if (_collider) _collider->SetEnabled(false);
}

void DamgeDam::OnEnable() { StartRoutine(StartDameg()); }

void DamgeDam::OnStart() { _navMeshObstacle = GetComponent<engine::NavObstacle>(); }

void DamgeDam::Phase(bool active) {
    if (_anim) _anim->SetBool("Hit_on", active);
    _active = active;
    if (_navMeshObstacle) _navMeshObstacle->SetEnabled(active);
    if (_spikes) _spikes->SetActive(active);
}

engine::Routine DamgeDam::StartDameg() {
    // The integer draw leaves out its upper bound, so the wait is 0 or 1 second and traps enabled
    // together may run a second apart.
    co_await engine::RealSeconds(GetRuntime().GetRandom().Range(0, 2));
    for (;;) {
        Phase(true);
        co_await engine::RealSeconds(_activeTimer);
        Phase(false);
        co_await engine::RealSeconds(_noActiveTimer);
    }
}

void DamgeDam::HitPlayer(engine::Collider& other) {
    // The first hit searches the collider's parents, then the whole scene, and keeps the result as
    // a weak reference for later hits.
    if (!_playerHealth) {
        PlayerHealth* found = other.Object().GetComponentInParent<PlayerHealth>();
        if (!found) found = GetRuntime().FindObjectOfType<PlayerHealth>();
        _playerHealth = engine::Weak<PlayerHealth>(found);
    }
    if (PlayerHealth* health = _playerHealth.Get()) health->TakeDamage(_damage);
    if (_damageClip && _aSurse) _aSurse->PlayOneShot(_damageClip);
}

void DamgeDam::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag("Player") && _active) {
        // Set before the hit so that OnTriggerStay does not hurt the player again until the delay
        // has run down.
        t = _timeDelay;
        HitPlayer(other);
    }
    if (other.Object().CompareTag("Enemy")) {
        if (auto* enemy = other.Object().GetComponent<Enemys>()) {
            enemy->TakeDamage(_damage);
            if (_damageClip && _aSurse) _aSurse->PlayOneShot(_damageClip);
        }
    }
}

void DamgeDam::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (_active && t <= 0.0f) {
        HitPlayer(other);
        t = _timeDelay;
    }
    // Counts down in the idle phase too, so a player who stays inside can be hit on the first step
    // of the next active phase. With _timeDelay = 1 and a step of 0.02 s, hits come about 50 steps
    // apart.
    t -= GetRuntime().GetClock().FixedDeltaTime();
}

void DamgeDam::OnTriggerExit(engine::Collider&) { _active = false; }

}  // namespace outpost
