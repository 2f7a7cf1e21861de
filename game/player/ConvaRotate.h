#pragma once
// Pins its object's world rotation to `_qatern` every frame, whatever its
// parents do (a label or bar over a turning model stays upright and square).
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace outpost {

class ConvaRotate : public engine::ComponentOf<ConvaRotate> {
public:
    engine::Quat _qatern = engine::IdentityQuat();

    void OnUpdate() override { Object().SetRotation(_qatern); }
    void DeclareFields(engine::Fields& f) override { f("_qatern", _qatern); }
};

}  // namespace outpost
