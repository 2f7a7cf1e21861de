#pragma once
// Pins its object's world rotation to `rotation` every frame, whatever its
// parents do (a label or bar over a turning model stays upright and square).
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace outpost {

class FixedRotation : public engine::ComponentOf<FixedRotation> {
public:
    engine::Quat rotation = engine::IdentityQuat();

    void OnUpdate() override { Object().SetRotation(rotation); }
    void DeclareFields(engine::Fields& f) override { f("rotation", rotation); }
};

}  // namespace outpost
