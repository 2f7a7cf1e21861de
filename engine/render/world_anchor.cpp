#include "engine/render/world_anchor.h"

#include "engine/render/camera.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// The camera's projection times its view for one viewport shape, shared by
// the anchors of a frame: kept while the camera, its world pose and its
// fields stay the same.
struct ViewProjection {
    Weak<const Camera> camera;
    std::uint64_t pose = 0;
    float fieldOfView = 0.0f, nearClip = 0.0f, farClip = 0.0f, aspect = 0.0f;
    Mat4 matrix{1.0f};
};

// Camera::WorldToScreen, with the matrix product kept between calls (the
// same operations in the same order, so the same answer).
std::optional<Vec2> ToScreen(const Camera& camera, const Vec3& world, float width, float height) {
    thread_local ViewProjection kept;
    const float aspect = width / height;
    const std::uint64_t pose = camera.Object().PoseStamp();
    if (kept.camera.Get() != &camera || kept.pose != pose || kept.fieldOfView != camera.FieldOfView() ||
        kept.nearClip != camera.NearClip() || kept.farClip != camera.FarClip() || !(kept.aspect == aspect)) {
        kept.camera = Weak<const Camera>(&camera);
        kept.pose = pose;
        kept.fieldOfView = camera.FieldOfView();
        kept.nearClip = camera.NearClip();
        kept.farClip = camera.FarClip();
        kept.aspect = aspect;
        kept.matrix = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    }
    const Vec4 clip = kept.matrix * Vec4(world, 1.0f);
    if (clip.w <= 0.0f) return std::nullopt;
    const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return Vec2((ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height);
}

}  // namespace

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
    const float scale = canvas ? canvas->ScaleFor(screen) : 1.0f;
    layout->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    Camera* camera = camera_.Get();
    if (!camera || !camera->IsActiveAndEnabled()) {
        camera = Camera::Main(rt);
        camera_ = camera;
    }
    std::optional<Vec2> pixel;
    if (camera && followed) pixel = ToScreen(*camera, followed->Position() + offset, screen.x, screen.y);
    if (!pixel) {
        layout->SetAnchoredPosition(Vec2(-1e5f));
        return;
    }
    layout->SetAnchoredPosition(Vec2(pixel->x / scale, (screen.y - pixel->y) / scale));
}

}  // namespace engine
