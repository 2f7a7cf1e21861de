#pragma once
// A mobile enemy that throws or fires projectiles: each attack copies
// _prefabBullet (a BuletColliderDamag) at the position and rotation of
// _pointSpaunPrefab, then waits _speedShoot real seconds.
//
// Each copy gets this enemy's level-scaled damage, _speedBullet and
// _timedestroyBullet before it starts, so throwers of different levels can
// share one projectile template; the template itself is never changed.
#include "game/enemies/EnemyMove.h"

namespace outpost {

class EnemyMoveShootBool : public EnemyMove {
public:
    std::unique_ptr<engine::Component> NewOfSameType() const override {
        return std::make_unique<EnemyMoveShootBool>();
    }

    engine::SceneObject* _prefabBullet = nullptr;
    engine::SceneObject* _pointSpaunPrefab = nullptr;
    float _speedBullet = 20.0f;
    float _timedestroyBullet = 4.0f;

    void Shooting() override;
    engine::Routine DeadAnim() override;
    void RegenUp() override;
    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
    std::string CheckFields() const override;

private:
    engine::Routine FiteOk();
};

}  // namespace outpost
