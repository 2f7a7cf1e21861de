#pragma once
// A target that never moves: a tree, a stone, an iron-ore deposit or another
// static target. Its level scales linearly (health AllScore::
// _defaltHelthNonMoveEnemy x level, experience AllScore::_dustNonMoveEnemy x
// level, when `_useLevel`), a hit sets the animation trigger "DamageProps"
// (the hit reaction), and at death the body gives way to the replacement
// (a stump, rubble) and the regeneration countdown starts at once.
#include "game/enemies/Enemys.h"

namespace outpost {

class EnemyNoMuve : public Enemys {
public:
    engine::Animator* _anim = nullptr;  // required

    std::unique_ptr<engine::Component> NewOfSameType() const override { return std::make_unique<EnemyNoMuve>(); }

    void OnStart() override;
    void HelthInfo() override;
    void TakeDamage(float damage) override;
    void Dead() override;

    void DeclareFields(engine::Fields& f) override;
    std::string CheckFields() const override;
};

}  // namespace outpost
