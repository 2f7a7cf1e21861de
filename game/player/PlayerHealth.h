#pragma once
// The player's health. For now only what the scene flow needs: whether the
// player is dead, placing a newly created player, and showing the chosen
// character's model (AllScore::_selPers) when it is created.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace outpost {

class PlayerHealth : public engine::ComponentOf<PlayerHealth> {
public:
    bool isDead = false;
    engine::SceneObject* _boyModel = nullptr;
    engine::SceneObject* _girlModel = nullptr;

    // Puts the player at `p` and switches its character controller on (the
    // player template keeps it off, so that nothing moves the player before
    // it is placed).
    void StartpointMove(engine::Vec3 p);

    void OnCreate() override;
    void DeclareFields(engine::Fields& f) override {
        f("isDead", isDead)("_boyModel", _boyModel)("_girlModel", _girlModel);
    }
};

}  // namespace outpost
