#pragma once
// A mobile enemy that strikes by hand (Dubina) or fires a pistol (Pistolet)
// or an automatic gun (Automat). Every attack lands at once, without a
// projectile and without a miss: the weapon's pose and effect, then
// PlayerHealth.TakeDamage(_damage), then _speedShoot real seconds before the
// next one can start. Needs its animation controller (_anim).
#include "game/enemies/EnemyMove.h"

namespace outpost {

class EnemyMovePistol : public EnemyMove {
public:
    std::unique_ptr<engine::Component> NewOfSameType() const override {
        return std::make_unique<EnemyMovePistol>();
    }

    // The weapon's idle pose on start (none with _handAtaka).
    void WeaponChouse();

    void OffDeadAnim() override;
    void OffAnimation() override;
    void Shooting() override;
    void RegenUp() override;
    void OnStart() override;
    std::string CheckFields() const override;

private:
    engine::Routine FiteOk();
};

}  // namespace outpost
