// A widget kept over a world point: where it lands for a camera and a
// canvas scale, and where it goes when the point cannot be shown.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/screen_anchor.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Runs a real scene with a camera, a canvas and a label whose ScreenAnchor follows a target
// object, and reads back where the label was put. SetUp wires these together on a 960 x 540
// screen; a test then moves or changes something and calls Placed, which runs a frame so that the
// anchor acts before its position is read. OnScreen and the kHidden position are checked together,
// as two signs of the same state.
class ScreenAnchorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* cam = rt_.CreateObject("Cam");
        cam->SetTag("MainCamera");
        cam->SetPosition({0.0f, 2.0f, -10.0f});
        camera_ = cam->AddComponent<engine::Camera>();
        engine::SceneObject* canvasObject = rt_.CreateObject("Canvas");
        canvas_ = canvasObject->AddComponent<engine::Canvas>();  // 1920 x 1080 reference
        label_ = canvasObject->CreateChild("Label");
        layout_ = label_->AddComponent<engine::RectLayout>();
        // With both anchors at the canvas's lower left corner, AnchoredPosition is counted from
        // there, which is what the expected values below assume.
        layout_->SetAnchors({0, 0}, {0, 0});
        anchor_ = label_->AddComponent<engine::ScreenAnchor>();
        target_ = rt_.CreateObject("Door");
        anchor_->target = target_;
        rt_.Service<engine::UiSystem>().SetScreenSize({960, 540});
    }
    Vec2 Placed() {
        rt_.RunFrames(1);
        return layout_->AnchoredPosition();
    }
    static constexpr float kHidden = engine::ScreenAnchor::kHiddenAt;

    engine::Runtime rt_;
    engine::Camera* camera_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    engine::SceneObject* label_ = nullptr;
    engine::RectLayout* layout_ = nullptr;
    engine::ScreenAnchor* anchor_ = nullptr;
    engine::SceneObject* target_ = nullptr;
};

TEST_F(ScreenAnchorTest, TheWidgetSitsWhereTheCameraSeesThePointInCanvasUnits) {
    target_->SetPosition({3.0f, 0.0f, 0.0f});
    anchor_->offset = {0.0f, 2.0f, 0.0f};
    const Vec2 placed = Placed();
    ASSERT_TRUE(anchor_->OnScreen());
    // The point followed is the target plus the offset: {3, 0, 0} + {0, 2, 0}.
    const auto pixel = camera_->WorldToScreen({3.0f, 2.0f, 0.0f}, 960, 540);
    ASSERT_TRUE(pixel);
    const float scale = canvas_->ScaleFor({960, 540});  // half the reference: 0.5
    EXPECT_FLOAT_EQ(scale, 0.5f);
    EXPECT_NEAR(placed.x, pixel->x / scale, 0.01f);
    // Window pixels count down from the top, so y is turned over before scaling. For the point
    // straight ahead, pixel (480, 270) becomes 480 / 0.5 = 960 and (540 - 270) / 0.5 = 540.
    EXPECT_NEAR(placed.y, (540 - pixel->y) / scale, 0.01f) << "canvas y grows upwards";
    // The point straight ahead lands in the middle of the canvas.
    target_->SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(Placed().x, 960.0f, 0.01f);
    EXPECT_NEAR(layout_->AnchoredPosition().y, 540.0f, 0.01f);
}

TEST_F(ScreenAnchorTest, APointThatCannotBeShownSendsTheWidgetOffTheScreen) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"behind the camera", [&] { target_->SetPosition({0, 2, -20}); }},
        {"beyond the distance", [&] { anchor_->maxDistance = 5.0f; }},
        {"target inactive", [&] { target_->SetActive(false); }},
        {"no target", [&] { anchor_->target = nullptr; }},
        {"no camera", [&] { camera_->Object().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes whatever the previous case changed, so each case hides the widget by its own
        // cause. A maxDistance of 0 sets no limit: the target is about 10 units away and still
        // shows, while 5 hides it.
        target_->SetPosition({0, 0, 0});
        target_->SetActive(true);
        anchor_->target = target_;
        anchor_->maxDistance = 0.0f;
        camera_->Object().SetActive(true);
        Placed();
        // Without this, a widget still hidden from the case before would pass the checks below.
        ASSERT_TRUE(anchor_->OnScreen());
        c.make();
        EXPECT_EQ(Placed(), Vec2(kHidden, kHidden));
        EXPECT_FALSE(anchor_->OnScreen());
        EXPECT_TRUE(label_->ActiveSelf()) << "the widget stays active";
    }
}

TEST_F(ScreenAnchorTest, ADestroyedTargetIsLetGoNotRead) {
    Placed();
    ASSERT_TRUE(anchor_->OnScreen());
    // The test leaves anchor_->target set, so the anchor itself has to notice that the object is
    // gone. From here on target_ must not be used either.
    rt_.Destroy(target_);  // gone at the end of the frame
    rt_.RunFrames(1);
    EXPECT_EQ(Placed(), Vec2(kHidden, kHidden));
    EXPECT_FALSE(anchor_->OnScreen());
}

}  // namespace
