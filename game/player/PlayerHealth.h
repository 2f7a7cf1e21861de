#pragma once
// The player's health. For now only what the scene flow needs: whether the
// player is dead, and placing a newly created player.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace outpost {

class PlayerHealth : public engine::ComponentOf<PlayerHealth> {
public:
    bool isDead = false;

    // Puts the player at `p` and switches its character controller on (the
    // player template keeps it off, so that nothing moves the player before
    // it is placed).
    void StartpointMove(engine::Vec3 p);

    void DeclareFields(engine::Fields& f) override { f("isDead", isDead); }
};

}  // namespace outpost
