#pragma once
// Keeps a widget on the screen over a point of the world: a label over a
// door, a bar over a head. Every frame, after the camera has moved (late
// update), it places its object's RectLayout so that the layout's pivot sits
// where the main camera sees `target`'s position plus `offset`.
//
// The object must be a direct child of a root canvas and its RectLayout's
// anchors at the canvas's bottom left (anchorMin = anchorMax = 0, 0): the
// anchored position is then the point in canvas units. While the point is
// behind the camera, farther than `maxDistance` from it (0: no limit), the
// target is missing or inactive, or there is no main camera, the widget is
// moved off the screen; it stays active, so its labels keep updating.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace engine {

class ScreenAnchor : public ComponentOf<ScreenAnchor> {
public:
    // May be destroyed at any time (an enemy at its death): the anchor keeps
    // a weak reference to whatever this points to when it next places.
    SceneObject* target = nullptr;
    Vec3 offset{0.0f};
    float maxDistance = 0.0f;

    // Whether the latest placement put the widget on the screen.
    bool OnScreen() const { return onScreen_; }
    // Places the widget now; OnLateUpdate calls it every frame.
    void Place();

    void OnCreate() override { Track(); }
    void OnLateUpdate() override { Place(); }
    void DeclareFields(Fields& f) override {
        f("target", target)("offset", offset)("maxDistance", maxDistance);
    }

    // Where an anchor that is not shown puts its widget, in canvas units.
    static constexpr float kHiddenAt = -100000.0f;

private:
    void Track();

    bool onScreen_ = false;
    const SceneObject* tracked_ = nullptr;  // the pointer weak_ was made from
    Weak<SceneObject> weak_;
};

}  // namespace engine
