// How each kind of widget looks on the screen.
#include "screen/demo_window.h"
#include "window_test_support.h"

#include "apps/outpost/picture_art.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"

namespace window_test {
namespace {

using outpost_app::Image;

constexpr engine::Color kBackdrop{0.1f, 0.1f, 0.1f, 1.0f};

// Pictures shared by the scene and the checks; they outlive the runtime.
engine::Picture WhitePixels() {
    engine::Picture p;
    p.name = "White";
    p.width = 2;
    p.height = 2;
    p.rgba.assign(16, 255);
    return p;
}
const engine::Picture kWhite = WhitePixels();
const engine::Picture kWood = [] {
    engine::Picture p;
    p.name = "Wood";
    return p;
}();

template <class T>
T* Widget(engine::Runtime& rt, engine::SceneObject* canvas, const char* name, float x, float y) {
    engine::SceneObject* o = rt.CreateObject(name, canvas);
    auto* r = o->AddComponent<engine::RectLayout>();
    r->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});  // pinned to the top left
    r->SetPivot({0.0f, 1.0f});
    r->SetAnchoredPosition({x, -y});
    r->SetSizeDelta({100.0f, 100.0f});
    return o->AddComponent<T>();
}

void BuildWidgets(engine::Runtime& rt) {
    rt.CreateObject("Camera")->AddComponent<engine::Camera>()->SetBackgroundColor(kBackdrop);
    engine::SceneObject* canvas = rt.CreateObject("Canvas");
    auto* c = canvas->AddComponent<engine::Canvas>();
    c->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);

    Widget<engine::Image>(rt, canvas, "Tinted", 20, 20)->SetSprite(&kWhite);
    canvas->FindChild("Tinted")->GetComponent<engine::Image>()->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    Widget<engine::Image>(rt, canvas, "Named", 140, 20)->SetSprite(&kWood);
    auto* radial = Widget<engine::Image>(rt, canvas, "Radial", 260, 20);
    radial->SetColor({1.0f, 1.0f, 0.0f, 1.0f});
    radial->SetFill(engine::ImageFill::Radial);
    radial->SetFillAmount(0.25f);
    auto* bar = Widget<engine::Image>(rt, canvas, "Bar", 380, 20);
    bar->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    bar->SetFill(engine::ImageFill::Horizontal);
    bar->SetFillAmount(0.5f);
    auto* slider = Widget<engine::Slider>(rt, canvas, "Slider", 20, 140);
    slider->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    slider->SetFillColor({1.0f, 0.0f, 0.0f, 1.0f});
    slider->SetValue(0.25f);
    auto* on = Widget<engine::Toggle>(rt, canvas, "On", 140, 140);
    on->SetColor({0.0f, 0.0f, 0.5f, 1.0f});
    on->SetIsOnWithoutNotify(true);
    Widget<engine::Toggle>(rt, canvas, "Off", 260, 140)->SetColor({0.0f, 0.0f, 0.5f, 1.0f});
    Widget<engine::Panel>(rt, canvas, "Hidden", 380, 140)->SetEnabled(false);
}

class WidgetDrawing : public SceneWindow {
protected:
    void SetUp() override { Open(engine::SceneEntry{"Widgets", BuildWidgets}); }
    // A point of a widget's rectangle, given as fractions of its size.
    Rgb At(const Image& img, const char* name, float fx, float fy) {
        const auto r = RectOf(name);
        return PixelAt(img, static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
    }
};

TEST_F(WidgetDrawing, EachWidgetShowsItsPictureColourFillOrState) {
    const Image img = Frames(1);
    Keep(img);
    const Rgb backdrop = ToRgb(kBackdrop);
    // A picture with pixels, tinted by its colour.
    EXPECT_LE(ColorDistance(At(img, "Tinted", 0.5f, 0.5f), Rgb{0, 255, 0}), 2);
    // A picture with only a name: its badge colour beside the initials.
    EXPECT_LE(ColorDistance(At(img, "Named", 0.12f, 0.5f), ToRgb(outpost_app::ArtForName("Wood").fill)), 3);
    // A quarter of a radial fill: the top right quadrant only.
    EXPECT_LE(ColorDistance(At(img, "Radial", 0.75f, 0.25f), Rgb{255, 255, 0}), 2);
    EXPECT_LE(ColorDistance(At(img, "Radial", 0.25f, 0.75f), backdrop), 2);
    EXPECT_LE(ColorDistance(At(img, "Radial", 0.25f, 0.25f), backdrop), 2);
    // Half a horizontal fill: the left half.
    EXPECT_LE(ColorDistance(At(img, "Bar", 0.25f, 0.5f), Rgb{0, 0, 255}), 2);
    EXPECT_LE(ColorDistance(At(img, "Bar", 0.75f, 0.5f), backdrop), 2);
    // A slider at a quarter: filled up to there.
    EXPECT_LE(ColorDistance(At(img, "Slider", 0.1f, 0.5f), Rgb{255, 0, 0}), 2);
    EXPECT_LE(ColorDistance(At(img, "Slider", 0.75f, 0.5f), Rgb{128, 128, 128}), 2);
    // A toggle that is on carries a light check mark; one that is off does not.
    auto light = [&](const char* name) {
        const auto r = RectOf(name);
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                const Rgb p = PixelAt(img, x, y);
                n += p.r > 200 && p.g > 200 && p.b > 200;
            }
        }
        return n;
    };
    EXPECT_GT(light("On"), 100);
    EXPECT_EQ(light("Off"), 0);
    // A disabled widget is not drawn.
    EXPECT_LE(ColorDistance(At(img, "Hidden", 0.5f, 0.5f), backdrop), 2);
}

}  // namespace
}  // namespace window_test
