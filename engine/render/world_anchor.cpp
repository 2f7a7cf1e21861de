#include "engine/render/world_anchor.h"

#include "engine/render/camera.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

void WorldAnchor::Place() {
    auto* layout = GetComponent<RectLayout>();
    if (!layout) return;
    // The outermost canvas sets the scale; the widget's point of the world
    // is by default the object that holds it.
    const Canvas* canvas = nullptr;
    SceneObject* holder = nullptr;
    for (SceneObject* o = &Object(); o; o = o->Parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            canvas = c;
            holder = o->Parent();
        }
    }
    const SceneObject* followed = target ? target : holder;
    Runtime& rt = GetRuntime();
    const Vec2 screen = rt.Service<UiSystem>().ScreenSize();
    const float scale = canvas ? canvas->ScaleFor(screen) : 1.0f;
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
    layout->SetAnchoredPosition(Vec2(pixel->x / scale, (screen.y - pixel->y) / scale));
}

}  // namespace engine
