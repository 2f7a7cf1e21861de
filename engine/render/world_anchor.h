#pragma once
// A widget that stands over a point of the world: a health bar over a head,
// a name over a door. The object has a RectLayout under a canvas; after the
// frame's late callbacks of the objects created before it (the camera moves
// in its late callback, so place anchors on objects created after the
// camera) it puts its rectangle's pivot at the main camera's picture of
// `target`'s position + `offset` (world units), in window pixels as drawn
// whatever the interface scale (engine/ui/fit.h). Without a target it follows
// the object that holds its canvas, as it does once the target is
// destroyed. Behind the camera, or without a camera,
// the widget is moved off the screen.
//
//   {"type": "WorldAnchor", "fields": {"offset": [0, 2.2, 0]}}
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace engine {

class Camera;

class WorldAnchor : public ComponentOf<WorldAnchor> {
public:
    SceneObject* target = nullptr;
    Vec3 offset{0.0f, 2.0f, 0.0f};

    // Places the widget now; OnLateUpdate calls it every frame.
    void Place();

    void OnLateUpdate() override { Place(); }
    void DeclareFields(Fields& f) override { f("target", target)("offset", offset); }

private:
    // The main camera found last: looking it up walks every component, so it
    // is kept while it stays active and enabled.
    Weak<Camera> camera_;
    // The layout, the outermost canvas and the object holding it, looked up
    // again only after the hierarchy changed (SceneObject::HierarchyVersion).
    std::uint64_t lookedUp_ = 0;
    class RectLayout* layout_ = nullptr;
    const class Canvas* canvas_ = nullptr;
    SceneObject* holder_ = nullptr;
    // `target` as last seen, held weakly: a target destroyed under the
    // anchor is never read again (the anchor then follows its holder).
    SceneObject* seenTarget_ = nullptr;
    Weak<SceneObject> target_;
};

}  // namespace engine
