#pragma once
// A camera that follows its target at `offset`, easing towards it by
// `smoothing` per second of game time. Without a target it adopts the object
// tagged "Player" as soon as one exists (the player is created after the
// scene loads) and jumps to it once; a target that is destroyed is let go.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace outpost {

class CameraFollow : public engine::ComponentOf<CameraFollow> {
public:
    engine::SceneObject* target = nullptr;
    float smoothing = 5.0f;
    engine::Vec3 offset{0.0f, 10.0f, -8.0f};

    void OnLateUpdate() override;
    void DeclareFields(engine::Fields& f) override { f("target", target)("smoothing", smoothing)("offset", offset); }

private:
    engine::Weak<engine::SceneObject> followed_;
};

}  // namespace outpost
