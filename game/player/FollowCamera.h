#pragma once
// The game camera: follows its target from a fixed offset, easing by
// `smoothing` (the fraction smoothing * frame time of the way each frame,
// at most all of it), and stops following along world x while a wall is
// within 4 m on the target's right or left, along world z while one is
// within 4 m behind or 7 m ahead. Walls are the layers of `layerMask`; the four
// rays leave from 0.5 m above the target's feet. Height always follows.
//
// A side's flag turns false after the first frame its ray sees no wall and
// never turns back, so a wall already in reach when the camera first takes
// its place does not stop it until the target has once been clear of walls
// on that side.
//
// The player is created after the scene loads, so without a designer-set
// target the camera takes the object tagged "Player" as soon as there is one
// and takes its start place then: the target's position plus
// `cameraPosition` with z negated. A destroyed target is let go. A target
// that moved more than kJumpDistance since the last frame (the return to a
// save point after a death, a teleport) is not eased after across the map:
// the camera takes its start place behind it again, flags and all.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace outpost {

class FollowCamera : public engine::ComponentOf<FollowCamera> {
public:
    engine::SceneObject* target = nullptr;
    float smoothing = 5.0f;
    engine::Vec3 cameraPosition{0.0f, 12.0f, 9.0f};
    engine::Vec3 offset{0.0f};
    engine::Vec3 targetCamPos{0.0f};
    int layerMask = -1;  // layer mask of the walls; -1 is every layer
    engine::Vec3 startPosition{0.0f};
    float XrayRight = 0.0f;  // world x from the camera to the last wall seen on the right
    bool rightFree = true, leftFree = true, forwardFree = true, backFree = true;

    static constexpr float kSideReach = 4.0f;
    static constexpr float kFrontReach = 7.0f;
    static constexpr float kJumpDistance = 20.0f;

    void OnStart() override;
    void OnLateUpdate() override;
    void DeclareFields(engine::Fields& f) override {
        f("target", target)("smoothing", smoothing)("cameraPosition", cameraPosition)("layerMask", layerMask);
    }

private:
    // The target to follow this frame (adopting the player when there is
    // none); false when there is nothing to follow.
    bool Follow();
    void Place();
    engine::Weak<engine::SceneObject> followed_;
    engine::Vec3 lastTarget_{0.0f};  // the target's position in the last frame
};

}  // namespace outpost
