#pragma once
// A mobile enemy that strikes by hand (Club) or fires a pistol (Pistol)
// or an automatic gun (Rifle). Every attack lands at once, without a
// projectile and without a miss: the weapon's pose and effect, then
// PlayerHealth.TakeDamage(damage), then shotInterval real seconds before the
// next one can start. Needs its animation controller (animator).
#include "game/enemies/MobileEnemy.h"

namespace outpost {

class InstantHitEnemy : public MobileEnemy {
public:
    std::unique_ptr<engine::Component> NewOfSameType() const override {
        return std::make_unique<InstantHitEnemy>();
    }

    // The weapon's idle pose on start (none with handAttack).
    void ChooseWeapon();

    void DeathAnimationOff() override;
    void OffAnimation() override;
    void Shooting() override;
    void Respawn() override;
    void OnStart() override;
    std::string CheckFields() const override;

private:
    engine::Routine FightReady();
};

}  // namespace outpost
