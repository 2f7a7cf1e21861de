#pragma once
// Loot of a mobile enemy. DropInst(), called at the end of the enemy's death
// animation, drops with a chance of _dropPerсent + 1 in 100 (a whole number
// a from 0 to 99 is drawn; nothing drops when _dropPerсent < a) _dropColl
// copies of objects chosen at random from PrefabAfterDead, each within half
// a metre of the dropper in x and z, unrotated and active. The copies are
// scene roots: they stay when the enemy regenerates or goes.
//
// The loot choices may be scene objects (made inactive on start, so that
// only the copies are seen) or templates (left as they are: other users copy
// them too).
//
// The ninth character of _dropPerсent (counting the underscore) is the
// Cyrillic letter с (U+0441), in the member as in content files.
#include <vector>

#include "engine/scene/component.h"

namespace outpost {

class DropAfterEnemyDead : public engine::ComponentOf<DropAfterEnemyDead> {
public:
    int _dropColl = 1;
    float _dropPerсent = 60.0f;
    std::vector<engine::SceneObject*> PrefabAfterDead;
    int pefchouse = 0;

    void DropInst();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override {
        f("_dropColl", _dropColl)("_dropPerсent", _dropPerсent)("PrefabAfterDead", PrefabAfterDead);
    }
    std::string CheckFields() const override;
};

}  // namespace outpost
