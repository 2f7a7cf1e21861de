#pragma once
// A simple follow camera, without the wall handling of FollowCamera. With
// a designer-set target, `offset` is the camera's place relative to it on
// start; without one it takes the object tagged "Player" as soon as one
// exists (the player is created after the scene loads), jumps to the
// player's position + the designer's `offset` and keeps that. Every physics
// step it moves the fraction smoothing * step time of the way to
// target + offset. A destroyed target is let go.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace outpost {

class SimpleFollowCamera : public engine::ComponentOf<SimpleFollowCamera> {
public:
    engine::SceneObject* target = nullptr;
    float smoothing = 5.0f;
    engine::Vec3 offset{0.0f, 10.0f, -8.0f};

    void OnStart() override;
    void OnFixedUpdate() override;
    void DeclareFields(engine::Fields& f) override { f("target", target)("smoothing", smoothing)("offset", offset); }

private:
    engine::Weak<engine::SceneObject> followed_;
};

}  // namespace outpost
