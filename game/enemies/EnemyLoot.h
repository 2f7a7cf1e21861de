#pragma once
// Loot of a mobile enemy. Drop(), called at the end of the enemy's death
// animation, drops with a chance of dropChance + 1 in 100 (a whole number
// a from 0 to 99 is drawn; nothing drops when dropChance < a) dropCollider
// copies of objects chosen at random from prefabAfterDeath, each within half
// a metre of the dropper in x and z, unrotated and active. The copies are
// scene roots: they stay when the enemy regenerates or goes.
//
// The loot choices may be scene objects (made inactive on start, so that
// only the copies are seen) or templates (left as they are: other users copy
// them too).
//
#include <vector>

#include "engine/scene/component.h"

namespace outpost {

class EnemyLoot : public engine::ComponentOf<EnemyLoot> {
public:
    int dropCollider = 1;
    float dropChance = 60.0f;
    std::vector<engine::SceneObject*> prefabAfterDeath;
    int prefabChoice = 0;

    void Drop();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override {
        f("dropCollider", dropCollider)("dropChance", dropChance)("prefabAfterDeath", prefabAfterDeath);
    }
    std::string CheckFields() const override;
};

}  // namespace outpost
