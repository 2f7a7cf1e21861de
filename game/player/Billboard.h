#pragma once
// Turns its object every frame toward the main camera (a billboard) or
// toward the player's chest (the player's position + 1 m up). The player,
// the object tagged "Player", is looked for once, on start: without one the
// object never turns, in either mode.
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace outpost {

// Stored in content files by value: keep the order.
enum class BillboardTarget { Camera = 0, Player = 1 };

class Billboard : public engine::ComponentOf<Billboard> {
public:
    BillboardTarget faceToward = BillboardTarget::Camera;

    void OnStart() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override { f("faceToward", faceToward); }

private:
    engine::Weak<engine::SceneObject> playerRef;
};

}  // namespace outpost
