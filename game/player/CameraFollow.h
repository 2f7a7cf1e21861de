#pragma once
// The simple follow camera's designer fields, so scenes can already carry
// it: `target` (the object followed; null until a player adopts it),
// `smoothing` and `offset` (camera position minus target position). It does
// not move the camera yet.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace outpost {

class CameraFollow : public engine::ComponentOf<CameraFollow> {
public:
    engine::SceneObject* target = nullptr;
    float smoothing = 5.0f;
    engine::Vec3 offset{0.0f};

    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
