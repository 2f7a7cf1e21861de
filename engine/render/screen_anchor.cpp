/*
 * Projects a world point through the main camera and moves a widget's layout there, or parks it at
 * kHiddenAt when any condition fails. Place refreshes the weak reference through Track before it
 * reads the target.
 */
#include "engine/render/screen_anchor.h"

#include "engine/render/camera.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

void ScreenAnchor::Track() {
    // Compares addresses only, so an unchanged `target` is not dereferenced here even after its
    // object is gone.
    if (tracked_ == target) return;
    tracked_ = target;
    weak_ = Weak<SceneObject>(target);
}

void ScreenAnchor::Place() {
    RectLayout* layout = Object().GetComponent<RectLayout>();
    if (!layout) return;
    onScreen_ = false;
    Runtime& rt = GetRuntime();
    const SceneObject* parent = Object().Parent();
    const Canvas* canvas = parent ? parent->GetComponent<Canvas>() : nullptr;
    const Camera* camera = Camera::Main(rt);
    Track();
    const SceneObject* shown = weak_.Get();
    if (canvas && camera && shown && !shown->Destroyed() && shown->ActiveInHierarchy()) {
        const Vec3 world = shown->Position() + offset;
        const Vec3 eye = camera->Object().Position();
        const bool near = maxDistance <= 0.0f || glm::length(world - eye) <= maxDistance;
        const Vec2 screen = rt.Service<UiSystem>().ScreenSize();
        const auto pixel = near ? camera->WorldToScreen(world, screen.x, screen.y) : std::nullopt;
        if (pixel) {
            const float scale = canvas->ScaleFor(screen);
            // The pixel's y is flipped, then scaled to canvas units: on a 1080-high screen at
            // scale 2, pixel (400, 280) becomes (200, 400).
            layout->SetAnchoredPosition({pixel->x / scale, (screen.y - pixel->y) / scale});
            onScreen_ = true;
            return;
        }
    }
    layout->SetAnchoredPosition({kHiddenAt, kHiddenAt});
}

}  // namespace engine
