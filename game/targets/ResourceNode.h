#pragma once
// A target that never moves: a tree, a stone, an iron-ore deposit or another
// static target. Its level scales linearly (health GameState::
// resourceNodeHealth x level, experience GameState::resourceNodeExperience x
// level, when `useLevel`), a hit sets the animation trigger "DamageProps"
// (the hit reaction), and at death the body gives way to the replacement
// (a stump, rubble) and the regeneration countdown starts at once.
#include "game/targets/HitTarget.h"

namespace outpost {

class ResourceNode : public HitTarget {
public:
    engine::Animator* animator = nullptr;  // required

    std::unique_ptr<engine::Component> NewOfSameType() const override { return std::make_unique<ResourceNode>(); }

    void OnStart() override;
    void LevelScaling() override;
    void TakeDamage(float damage) override;
    void Dead() override;

    void DeclareFields(engine::Fields& f) override;
    std::string CheckFields() const override;
};

}  // namespace outpost
