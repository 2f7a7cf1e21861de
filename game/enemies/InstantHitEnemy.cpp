/*
 * Carries out the attacks that MobileEnemy only asks for. SearchPlayer calls Shooting on each
 * frame of a fight, Shooting starts a FightReady routine, and shotReady decides whether that
 * routine attacks or ends at once. Despite its name, shotReady is true while the wait after an
 * attack is running.
 */
#include "game/enemies/InstantHitEnemy.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/component_registry.h"
#include "game/player/PlayerHealth.h"
#include "game/player/GunEffect.h"

namespace outpost {

OUTPOST_COMPONENT(InstantHitEnemy)

std::string InstantHitEnemy::CheckFields() const {
    if (std::string base = MobileEnemy::CheckFields(); !base.empty()) return base;
    if (!animator) return "a pistol enemy needs its animation controller (animator)";
    return {};
}

void InstantHitEnemy::OnStart() {
    MobileEnemy::OnStart();
    ChooseWeapon();
}

void InstantHitEnemy::ChooseWeapon() {
    if (handAttack || !animator) return;
    switch (weapon) {
        case WeaponOrTool::Pistol: animator->SetBool("Idel_Pistol", true); break;
        case WeaponOrTool::Rifle: animator->SetBool("Aidel_Autogan", true); break;
        case WeaponOrTool::Club: animator->SetBool("Idel_hand", true); break;
        default: break;
    }
}

void InstantHitEnemy::Shooting() { StartRoutine(FightReady()); }

engine::Routine InstantHitEnemy::FightReady() {
    // At 60 frames a second and a shotInterval of 1, about sixty routines start each second and
    // one gets past this test.
    if (shotReady || dead) co_return;
    shotReady = true;
    switch (weapon) {
        case WeaponOrTool::Pistol:
            if (animator) animator->SetBool("Idel_Pistol", true);
            if (gunEffect) gunEffect->Shoot();
            break;
        case WeaponOrTool::Rifle:
            if (animator) animator->SetBool("Aidel_Autogan", true);
            if (gunEffect) gunEffect->Shoot();
            break;
        case WeaponOrTool::Club:
            if (animator) animator->SetTrigger("HandAtaka");
            break;
        default: break;
    }
    if (PlayerHealth* player = Player()) player->TakeDamage(damage);
    // SearchPlayer may stop this routine during the wait; the line below then never runs, which is
    // why SearchPlayer clears shotReady itself.
    co_await engine::RealSeconds(shotInterval);
    shotReady = false;
}

void InstantHitEnemy::DeathAnimationOff() {
    if (!animator) return;
    animator->SetBool("Dead_1", false);
    animator->SetBool("Dead_0", false);
}

// Dead calls this before it sets a death flag. The other order would wipe the chosen pose, since
// both death flags are in the list.
void InstantHitEnemy::OffAnimation() {
    if (!animator) return;
    for (const char* flag : {"Idel_Pistol", "Aidel_Autogan", "Idel_hand", "Run", "Dead_1", "Dead_0"})
        animator->SetBool(flag, false);
}

void InstantHitEnemy::Respawn() {
    MobileEnemy::Respawn();
    if (agent) agent->SetEnabled(true);
    shotReady = false;
    pursuitLeft = 0.0f;
    OffAnimation();
}

}  // namespace outpost
