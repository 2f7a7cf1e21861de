#include "engine/render/world_anchor.h"

#include "engine/render/camera.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fit.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

void WorldAnchor::Place() {
    if (lookedUp_ != SceneObject::HierarchyVersion()) {
        layout_ = GetComponent<RectLayout>();
        // The outermost canvas sets the scale; the widget's point of the
        // world is by default the object that holds it.
        canvas_ = nullptr;
        holder_ = nullptr;
        for (SceneObject* o = &Object(); o; o = o->Parent()) {
            if (const Canvas* c = o->GetComponent<Canvas>()) {
                canvas_ = c;
                holder_ = o->Parent();
            }
        }
        lookedUp_ = SceneObject::HierarchyVersion();
    }
    RectLayout* layout = layout_;
    if (!layout) return;
    const Canvas* canvas = canvas_;
    SceneObject* holder = holder_;
    if (target != seenTarget_) {
        seenTarget_ = target;
        target_ = Weak<SceneObject>(target);
    }
    const SceneObject* alive = target_.Get();
    const SceneObject* followed = alive ? alive : holder;
    Runtime& rt = GetRuntime();
    const Vec2 screen = rt.Service<UiSystem>().ScreenSize();
    layout->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    Camera* camera = camera_.Get();
    if (!camera || !camera->IsActiveAndEnabled()) {
        camera = Camera::Main(rt);
        camera_ = camera;
    }
    std::optional<Vec2> pixel;
    if (camera && followed) pixel = camera->WorldToScreen(followed->Position() + offset, screen.x, screen.y);
    if (!pixel) {
        layout->SetAnchoredPosition(Vec2(-1e5f));
        return;
    }
    // The pixel in the units the parent lays the widget out in, as drawn: the
    // interface scale and any scaled-down container included.
    // Directly under its canvas (the usual case) that is the canvas's scale.
    UiSystem& ui = rt.Service<UiSystem>();
    const SceneObject* parent = Object().Parent();
    const bool underCanvas = !canvas || (parent == &canvas->Object() && !parent->GetComponent<FitContent>());
    const std::optional<WidgetView> frame = parent && !underCanvas ? ui.Locate(*parent) : std::nullopt;
    if (!frame) {
        const float scale = canvas ? ui.ScaleOf(*canvas) : 1.0f;
        layout->SetAnchoredPosition(Vec2(pixel->x / scale, (screen.y - pixel->y) / scale));
        return;
    }
    layout->SetAnchoredPosition(ui.ScreenToCanvas(*frame, *pixel) - frame->canvasRect.Min());
}

}  // namespace engine
