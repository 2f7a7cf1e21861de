#include "engine/render/world_anchor.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::SceneObject;
using engine::Vec2;

// A camera at the origin looking along +z, a label's canvas held by "Holder"
// and an anchor that follows "Target".
class WorldAnchorTest : public ::testing::Test {
protected:
    WorldAnchorTest() {
        runtime.Service<engine::UiSystem>().SetScreenSize({800, 600});
        SceneObject* eye = runtime.CreateObject("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();
        holder->SetPosition({-3.0f, 0.0f, 10.0f});
        SceneObject* canvas = runtime.CreateObject("Canvas", holder);
        canvas->AddComponent<engine::Canvas>()->SetReferenceResolution({800, 600});
        SceneObject* label = runtime.CreateObject("Label", canvas);
        layout = label->AddComponent<engine::RectLayout>();
        anchor = label->AddComponent<engine::WorldAnchor>();
        anchor->offset = {0.0f, 0.0f, 0.0f};
        target->SetPosition({3.0f, 0.0f, 10.0f});
        anchor->target = target;
    }

    engine::Runtime runtime;
    SceneObject* holder = runtime.CreateObject("Holder");
    SceneObject* target = runtime.CreateObject("Target");
    engine::RectLayout* layout = nullptr;
    engine::WorldAnchor* anchor = nullptr;
};

TEST_F(WorldAnchorTest, FollowsItsTargetAndItsHolderOnceTheTargetIsDestroyed) {
    anchor->Place();
    const Vec2 onTarget = layout->AnchoredPosition();
    EXPECT_GT(onTarget.x, 400.0f) << "the target stands right of the view's centre";

    // The target goes at the end of a frame; the anchor keeps its pointer
    // field but must not read the freed object again.
    runtime.Destroy(target);
    runtime.Frame(1.0f / 60.0f);
    anchor->Place();
    const Vec2 onHolder = layout->AnchoredPosition();
    EXPECT_LT(onHolder.x, 400.0f) << "back over the holder, left of the centre";
    EXPECT_GT(onHolder.x, 0.0f);
}

// The camera keeps its view-projection between calls: every change of the
// camera, its pose, a parent's pose, its fields or the screen must show,
// exactly as the camera's matrices, formed afresh, project the point.
TEST_F(WorldAnchorTest, PlacesExactlyWhereTheCameraProjectsThroughEveryChange) {
    auto* camera = runtime.FindObjectOfType<engine::Camera>();
    auto* canvas = runtime.FindObjectOfType<engine::Canvas>();
    auto expectOnTarget = [&](const char* after) {
        anchor->Place();
        const Vec2 screen = runtime.Service<engine::UiSystem>().ScreenSize();
        const engine::Vec4 clip = camera->ProjectionMatrix(screen.x / screen.y) * camera->ViewMatrix() *
                                  engine::Vec4(target->Position(), 1.0f);
        ASSERT_GT(clip.w, 0.0f) << after;
        const Vec2 pixel((clip.x / clip.w * 0.5f + 0.5f) * screen.x, (0.5f - clip.y / clip.w * 0.5f) * screen.y);
        const float scale = canvas->ScaleFor(screen);
        EXPECT_EQ(layout->AnchoredPosition(), Vec2(pixel.x / scale, (screen.y - pixel.y) / scale)) << after;
    };
    expectOnTarget("start");
    const Vec2 first = layout->AnchoredPosition();
    camera->Object().SetPosition({1.0f, 0.5f, -2.0f});
    expectOnTarget("a move");
    camera->Object().SetRotation(engine::EulerDegrees(engine::Vec3(0, 10, 0)));
    expectOnTarget("a turn");
    SceneObject* rig = runtime.CreateObject("Camera rig");
    camera->Object().SetParent(rig);
    expectOnTarget("a parent");
    rig->SetPosition({0.5f, 0.0f, 0.5f});
    expectOnTarget("the parent's move");
    camera->SetFieldOfView(40.0f);
    expectOnTarget("another field of view");
    camera->SetClipPlanes(camera->NearClip(), 200.0f);
    expectOnTarget("another far plane");
    camera->SetClipPlanes(0.5f, 200.0f);
    expectOnTarget("another near plane");
    runtime.Service<engine::UiSystem>().SetScreenSize({1000, 500});
    expectOnTarget("another screen");
    EXPECT_NE(layout->AnchoredPosition(), first);

    // Another camera takes over once this one is switched off.
    SceneObject* other = runtime.CreateObject("Other camera");
    other->SetTag("MainCamera");
    other->SetPosition({0.0f, 2.0f, 0.0f});
    auto* second = other->AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    camera = second;
    expectOnTarget("the other camera");
}

// The widget's pivot is drawn on the target's projected pixel whatever the
// player's interface scale, also under a parent that does not fill the canvas.
TEST_F(WorldAnchorTest, ThePivotIsDrawnOnTheProjectedPixelAtEveryInterfaceScale) {
    auto& ui = runtime.Service<engine::UiSystem>();
    auto* camera = runtime.FindObjectOfType<engine::Camera>();
    SceneObject* canvas = layout->Object().Parent();
    SceneObject* inset = runtime.CreateObject("Inset", canvas);
    auto* insetLayout = inset->AddComponent<engine::RectLayout>();
    insetLayout->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    insetLayout->SetSizeDelta(Vec2(-120.0f, -80.0f));
    insetLayout->SetAnchoredPosition(Vec2(25.0f, -10.0f));
    for (SceneObject* parent : {canvas, inset}) {
        layout->Object().SetParent(parent);
        for (float scale : {0.75f, 1.0f, 1.5f, 2.0f}) {
            ui.SetInterfaceScale(scale);
            anchor->Place();
            const auto pixel = camera->WorldToScreen(target->Position(), 800.0f, 600.0f);
            ASSERT_TRUE(pixel.has_value());
            const auto rect = ui.ScreenRect(layout->Object());
            ASSERT_TRUE(rect.has_value());
            EXPECT_NEAR(rect->Center().x, pixel->x, 0.01f) << parent->Name() << " at " << scale;
            EXPECT_NEAR(rect->Center().y, pixel->y, 0.01f) << parent->Name() << " at " << scale;
        }
    }
}

}  // namespace
