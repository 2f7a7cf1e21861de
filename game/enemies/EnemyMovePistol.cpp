/*
 * Turns the base class's per-frame Shooting() calls into timed attacks with immediate damage.
 * FiteOk() raises _shotOk, plays the weapon's part, hurts the player and waits; calls made during
 * the wait end at once. The remaining methods keep the animator flags in step with start, death
 * and regeneration.
 */
#include "game/enemies/EnemyMovePistol.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/component_registry.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ShootEffect.h"

namespace outpost {

OUTPOST_COMPONENT(EnemyMovePistol)

std::string EnemyMovePistol::CheckFields() const {
    if (std::string base = EnemyMove::CheckFields(); !base.empty()) return base;
    if (!_anim) return "a pistol enemy needs its animation controller (_anim)";
    return {};
}

void EnemyMovePistol::OnStart() {
    EnemyMove::OnStart();
    WeaponChouse();
}

void EnemyMovePistol::WeaponChouse() {
    if (_handAtaka || !_anim) return;
    switch (_chousWeapon) {
        case WeaponToolChouse::Pistolet: _anim->SetBool("Idel_Pistol", true); break;
        case WeaponToolChouse::Automat: _anim->SetBool("Aidel_Autogan", true); break;
        case WeaponToolChouse::Dubina: _anim->SetBool("Idel_hand", true); break;
        default: break;
    }
}

void EnemyMovePistol::Shooting() { StartRoutine(FiteOk()); }

engine::Routine EnemyMovePistol::FiteOk() {
    // Tested and raised before the first wait, so the routines started on following frames cannot
    // attack too.
    if (_shotOk || _enemyDead) co_return;
    _shotOk = true;
    switch (_chousWeapon) {
        case WeaponToolChouse::Pistolet:
            if (_anim) _anim->SetBool("Idel_Pistol", true);
            if (_shootEffect) _shootEffect->Shoot();
            break;
        case WeaponToolChouse::Automat:
            if (_anim) _anim->SetBool("Aidel_Autogan", true);
            if (_shootEffect) _shootEffect->Shoot();
            break;
        case WeaponToolChouse::Dubina:
            if (_anim) _anim->SetTrigger("HandAtaka");
            break;
        default: break;
    }
    // Damage comes before the wait, so the first blow lands on entering range; with _speedShoot 2,
    // the next follows two seconds later. If the routine is stopped meanwhile, SerchPlayer() or
    // RegenUp() has to clear _shotOk.
    if (PlayerHealth* player = Player()) player->TakeDamage(_damage);
    co_await engine::RealSeconds(_speedShoot);
    _shotOk = false;
}

void EnemyMovePistol::OffDeadAnim() {
    if (!_anim) return;
    // DeadAnim() calls this once the body is hidden, so it does not come back in a death pose.
    _anim->SetBool("Dead_1", false);
    _anim->SetBool("Dead_0", false);
}

void EnemyMovePistol::OffAnimation() {
    if (!_anim) return;
    // Covers the flags set by this class and by EnemyMove; a new flag has to be added here, or it
    // outlasts death.
    for (const char* flag : {"Idel_Pistol", "Aidel_Autogan", "Idel_hand", "Run", "Dead_1", "Dead_0"})
        _anim->SetBool(flag, false);
}

void EnemyMovePistol::RegenUp() {
    EnemyMove::RegenUp();
    if (_nav) _nav->SetEnabled(true);
    _shotOk = false;
    _timeLostTemp = 0.0f;
    OffAnimation();
}

}  // namespace outpost
