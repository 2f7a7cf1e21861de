// What the window draws, read back from its pixels.
#include "screen/demo_window.h"
#include "window_test_support.h"

#include "engine/render/character_figure.h"

namespace window_test {
namespace {

using outpost_app::Image;

TEST_F(DemoWindow, SkyAboveGroundBelowAndTheSceneInBetween) {
    const Image img = Frames(3);
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    // The top rows are open sky: exactly the camera's background colour.
    for (int x : {10, kWidth / 4, kWidth / 2}) {
        EXPECT_LE(ColorDistance(PixelAt(img, x, 3), ToRgb(outpost_app::kDemoSky)), 1) << x;
    }
    // The bottom rows are lit ground: green, and brighter than its colour in shade.
    const Rgb ground = PixelAt(img, kWidth / 2, kHeight - 4);
    const Rgb shaded = ToRgb(outpost_app::kDemoGround);
    EXPECT_GT(ground.g, ground.r + 30);
    EXPECT_GT(ground.g, ground.b + 30);
    EXPECT_GT(ground.g, shaded.g);
    // The walls and figures make the middle more than sky and ground.
    EXPECT_GT(CountDiffering(img, kWidth / 8, kHeight / 4, kWidth / 2, kHeight * 3 / 4, ground, 40), 2000);
}

// Batched, the opaque pieces of one mesh go in one instanced draw; the
// picture is the one that a draw call for every piece makes.
TEST_F(SceneWindow, ABatchedDrawMakesThePictureOfOneDrawForEachPiece) {
    Open({"field", [](engine::Runtime& rt) { outpost_app::BuildShapeField(rt, 300); }});
    const Image batched = Frames(2);
    const int batchedCalls = app_->LastDrawStats().drawCalls;
    app_->Renderer().SetBatching(false);
    const Image separate = Frames(1);
    const auto& stats = app_->LastDrawStats();
    EXPECT_EQ(stats.drawCalls, stats.pieces - stats.culled) << "one draw for each piece drawn";
    EXPECT_LT(batchedCalls * 10, stats.drawCalls);
    ASSERT_EQ(batched.width, separate.width);
    ASSERT_EQ(batched.height, separate.height);
    int differing = 0;
    for (int y = 0; y < batched.height; ++y) {
        for (int x = 0; x < batched.width; ++x) {
            if (ColorDistance(PixelAt(batched, x, y), PixelAt(separate, x, y)) > 8) ++differing;
        }
    }
    // The shapes stand apart: only rounding may differ, at a few edge pixels.
    EXPECT_LT(differing, batched.width * batched.height / 2000);
    EXPECT_GT(CountDiffering(batched, 0, 0, kWidth, kHeight, PixelAt(batched, 2, 2), 30), kWidth * kHeight / 10)
        << "the field is more than sky";
}

TEST_F(DemoWindow, WidgetsShowTheirColoursAndRussianText) {
    const Image img = Frames(2);
    Keep(img);

    // Inside the button, away from its caption: the button's own colour.
    const auto button = RectOf(outpost_app::kDemoButtonName);
    const Rgb inButton = PixelAt(img, static_cast<int>(button.x + 6), static_cast<int>(button.y + button.height / 2));
    EXPECT_LE(ColorDistance(inButton, ToRgb(outpost_app::kDemoButtonColor)), 3);

    // A button that cannot be pressed is drawn grey, not in its colour.
    const auto locked = RectOf(outpost_app::kDemoLockedButtonName);
    const Rgb inLocked = PixelAt(img, static_cast<int>(locked.x + 6), static_cast<int>(locked.y + locked.height / 2));
    EXPECT_GT(ColorDistance(inLocked, ToRgb(outpost_app::kDemoLockedColor)), 40);
    EXPECT_LT(std::max({inLocked.r, inLocked.g, inLocked.b}) - std::min({inLocked.r, inLocked.g, inLocked.b}), 40);

    // The Russian label covers its rectangle with glyphs: many pixels differ
    // from the panel behind it, and they are the label's light colour.
    const auto label = RectOf(outpost_app::kDemoRussianLabelName);
    const Rgb panel = PixelAt(img, static_cast<int>(label.x + label.width - 2), static_cast<int>(label.y + label.height - 2));
    const int inked = CountDiffering(img, static_cast<int>(label.x), static_cast<int>(label.y),
                                     static_cast<int>(label.x + label.width), static_cast<int>(label.y + label.height),
                                     panel, 60);
    EXPECT_GT(inked, 400);
}

TEST_F(DemoWindow, RussianTextNeedsItsFontAndWithoutItFallsBackWithAWarning) {
    // The same label through the built-in font has no Cyrillic glyphs: far
    // fewer inked pixels (ImGui draws '?' boxes), and the window says why.
    const Image withFont = Frames(1);
    const auto label = RectOf(outpost_app::kDemoRussianLabelName);
    auto ink = [&](const Image& img) {
        const Rgb panel =
            PixelAt(img, static_cast<int>(label.x + label.width - 2), static_cast<int>(label.y + label.height - 2));
        return CountDiffering(img, static_cast<int>(label.x), static_cast<int>(label.y),
                              static_cast<int>(label.x + label.width), static_cast<int>(label.y + label.height), panel,
                              60);
    };
    const int good = ink(withFont);

    app_.reset();
    log_.Expect("not found");
    outpost_app::WindowAppSettings s;
    s.window.width = kWidth;
    s.window.height = kHeight;
    s.sound = false;
    s.fontPath = "/nonexistent/font.ttf";
    std::string error;
    app_ = outpost_app::WindowApp::Open(*runtime_, s, error);
    ASSERT_TRUE(app_) << error;
    const Image fallback = Frames(1);
    EXPECT_TRUE(log_.Contains("/nonexistent/font.ttf"));
    EXPECT_LT(ink(fallback), good * 3 / 4);
}

TEST_F(DemoWindow, FiguresPoseFromTheirAnimators) {
    Frames(45);  // 0.75 s: the fallen figure is down, the runner is in stride
    const auto* fallen = runtime_->Find("Fallen")->GetComponent<engine::CharacterFigure>();
    const auto* runner = runtime_->Find(outpost_app::kDemoRunnerName)->GetComponent<engine::CharacterFigure>();
    EXPECT_EQ(fallen->State().deadSide, 1);
    EXPECT_GT(runner->State().runBlend, 0.99f);
    EXPECT_GT(app_->LastDrawStats().pieces, 100);
}

}  // namespace
}  // namespace window_test
