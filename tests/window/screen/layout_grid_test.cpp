// The interface at every interface scale and window size: for each window
// size one game session, the scale changed in it as the settings panel
// changes it. From the widget tree, every pressable button of the start
// menu, the settings, the head-up display, the backpack screen and the pause menu lies
// fully inside the window and is what a press there reaches, the head-up bars
// keep apart, and every health bar on the screen stands just above its
// owner's head. A picture of every cell and screen is kept as
// <build>/test-pictures/layout/layout-SCALE-WxH-SCREEN.png.
#include "screen/shipped_game_window.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/world_anchor.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fit.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/flow/GameFlow.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/SettingsPanel.h"

namespace window_test {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::ui::Rect;

constexpr int kScales[] = {75, 100, 150, 200};
struct Size {
    int width, height;
};
void PrintTo(const Size& s, std::ostream* out) { *out << s.width << "x" << s.height; }
constexpr Size kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {3840, 2160}};

bool Under(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->Parent()) {
        if (o == root) return true;
    }
    return false;
}

// Whether the widget draws something: a graphic that is not see-through, or text.
bool Visible(const SceneObject& o) {
    if (const auto* g = o.GetComponent<engine::Graphic>(); g && g->Enabled() && g->GetColor().a > 0.05f) return true;
    const auto* label = o.GetComponent<engine::LabelBase>();
    return label && label->Enabled() && !label->ShownText().empty() && label->GetColor().a > 0.05f;
}

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > 0.5f;
}

// The top of the capsule an owner stands in.
std::optional<engine::Vec3> Head(const SceneObject& owner) {
    if (const auto* c = owner.GetComponent<engine::CharacterController>()) {
        return owner.Position() + c->Center() + engine::Vec3(0.0f, c->Height() * 0.5f, 0.0f);
    }
    if (const auto* c = owner.GetComponent<engine::CapsuleCollider>()) {
        return owner.Position() + c->Center() + engine::Vec3(0.0f, c->Height() * 0.5f, 0.0f);
    }
    return std::nullopt;
}

class LayoutGrid : public ShippedGameWindow, public ::testing::WithParamInterface<Size> {
protected:
    void SetScale(int percent) {
        outpost::GameSettings::SetInterfaceScale(*runtime_, percent);
        ASSERT_EQ(outpost::GameSettings::Current().interfaceScale, percent);
    }

    // Draws a frame, keeps its picture and checks the buttons under `panel`.
    void CheckScreen(const std::string& cell, const std::string& screen, const std::string& panel) {
        const outpost_app::Image img = Frames(1);
        std::string error;
        EXPECT_TRUE(outpost_app::WritePng(img, (Folder() / ("layout-" + cell + "-" + screen + ".png")).string(), error))
            << error;
        CheckButtons(cell + " " + screen, At(panel));
    }

    // Every pressable button under `panel` is inside the window, has a size,
    // is what a press at its centre and near its corners reaches and has
    // nothing visible drawn over it.
    void CheckButtons(const std::string& where, const SceneObject* panel) {
        ASSERT_NE(panel, nullptr) << where;
        ASSERT_TRUE(panel->ActiveInHierarchy()) << where << ": " << panel->Name() << " is not shown";
        engine::UiSystem& ui = runtime_->Service<engine::UiSystem>();
        const Vec2 window = ui.ScreenSize();
        int buttons = 0;
        const std::vector<engine::WidgetView> views = ui.Layout();
        for (std::size_t at = 0; at < views.size(); ++at) {
            const engine::WidgetView& v = views[at];
            auto* s = v.object->GetComponent<engine::Selectable>();
            if (!s || !s->Enabled() || !s->Interactable() || !Under(v.object, panel)) continue;
            ++buttons;
            const std::string name = where + ": " + v.object->Name();
            const Rect& r = v.rect;
            EXPECT_GT(r.width, 1.0f) << name;
            EXPECT_GT(r.height, 1.0f) << name;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= window.x + 0.5f &&
                        r.y + r.height <= window.y + 0.5f)
                << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height << " leaves the "
                << window.x << "x" << window.y << " window";
            const float inset = std::min(3.0f, std::min(r.width, r.height) * 0.2f);
            const Vec2 points[] = {r.Center(),
                                   {r.x + inset, r.y + inset},
                                   {r.x + r.width - inset, r.y + inset},
                                   {r.x + inset, r.y + r.height - inset},
                                   {r.x + r.width - inset, r.y + r.height - inset}};
            for (const Vec2& p : points) {
                const engine::UiHit hit = ui.HitTest(p);
                EXPECT_EQ(hit.handler, s) << name << " is covered at " << p.x << "," << p.y << " by "
                                          << (hit.object ? hit.object->Name() : std::string("nothing"));
            }
            for (std::size_t later = at + 1; later < views.size(); ++later) {
                const engine::WidgetView& over = views[later];
                if (Under(over.object, v.object) || !Visible(*over.object) || !Overlap(over.rect, r)) continue;
                ADD_FAILURE() << name << " is drawn over by " << engine::ui::ObjectPath(*over.object);
            }
        }
        EXPECT_GT(buttons, 0) << where << ": no button to press";
    }

    // The head-up bars lie inside the window and off each other.
    void CheckHudBars(const std::string& where) {
        engine::UiSystem& ui = runtime_->Service<engine::UiSystem>();
        const Vec2 window = ui.ScreenSize();
        std::vector<std::pair<std::string, Rect>> bars;
        for (const engine::WidgetView& v : ui.Layout()) {
            if (v.object->GetComponent<engine::HudBar>()) bars.emplace_back(v.object->Name(), v.rect);
        }
        EXPECT_GE(bars.size(), 3u) << where;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const Rect& r = bars[i].second;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= window.x + 0.5f && r.y + r.height <= window.y + 0.5f)
                << where << ": " << bars[i].first << " leaves the window";
            for (std::size_t j = i + 1; j < bars.size(); ++j) {
                EXPECT_FALSE(Overlap(r, bars[j].second)) << where << ": " << bars[i].first << " covers " << bars[j].first;
            }
        }
    }

    // Every health bar on the screen stands over its owner's projected head:
    // centred on it, its bottom edge a little above it. Returns how many.
    int CheckHealthBars(const std::string& where) {
        engine::UiSystem& ui = runtime_->Service<engine::UiSystem>();
        const Vec2 window = ui.ScreenSize();
        engine::Camera* camera = engine::Camera::Main(*runtime_);
        EXPECT_NE(camera, nullptr);
        if (!camera) return 0;
        int checked = 0;
        for (engine::WorldAnchor* anchor : runtime_->FindObjectsOfType<engine::WorldAnchor>()) {
            SceneObject& bar = anchor->Object();
            if (!bar.ActiveInHierarchy() || !bar.GetComponent<engine::Slider>()) continue;
            const SceneObject* owner = anchor->target;
            for (const SceneObject* o = &bar; o && !owner; o = o->Parent()) {
                if (o->GetComponent<engine::Canvas>() && o->Parent() && !o->Parent()->GetComponent<engine::Canvas>()) {
                    owner = o->Parent();
                }
            }
            const auto head = owner ? Head(*owner) : std::nullopt;
            if (!head) continue;
            const auto pixel = camera->WorldToScreen(*head, window.x, window.y);
            if (!pixel || pixel->x < 0 || pixel->y < 0 || pixel->x > window.x || pixel->y > window.y) continue;
            const auto rect = ui.ScreenRect(bar);
            EXPECT_TRUE(rect.has_value()) << where;
            if (!rect) continue;
            ++checked;
            const std::string name = where + ": the health bar of " + owner->Name();
            const float few = 4.0f + window.y * 0.04f;  // 0.25 m over the head seen from the follow camera
            EXPECT_NEAR(rect->Center().x, pixel->x, few) << name;
            const float above = pixel->y - (rect->y + rect->height);
            EXPECT_GE(above, 0.0f) << name << " is not above the head at " << pixel->x << "," << pixel->y;
            EXPECT_LE(above, few) << name << " is far above the head at " << pixel->x << "," << pixel->y;
        }
        return checked;
    }

    static std::filesystem::path Folder() {
        const char* pictures = std::getenv("OUTPOST_TEST_PICTURES");
        const std::filesystem::path folder =
            std::filesystem::path(pictures ? pictures : std::filesystem::temp_directory_path().string()) / "layout";
        std::filesystem::create_directories(folder);
        return folder;
    }
};

// One window size a test, so that the sizes run side by side.
TEST_P(LayoutGrid, EveryPanelFitsAndEveryBarStandsOverItsHeadAtEveryScale) {
    std::cout << "layout pictures: " << Folder().string() << std::endl;
    const Size size = GetParam();
    const std::string dims = std::to_string(size.width) + "x" + std::to_string(size.height);
    ASSERT_NO_FATAL_FAILURE(OpenShippedGame("en", false, size.width, size.height));
    Frames(2);
    ASSERT_EQ(runtime_->Service<engine::UiSystem>().ScreenSize(),
              Vec2(static_cast<float>(size.width), static_cast<float>(size.height)));
    for (const int scale : kScales) {
        SetScale(scale);
        CheckScreen(std::to_string(scale) + "-" + dims, "start", "Menu/Canvas/Start Menu");
        outpost::SettingsPanel::instance.Get()->Open();
        CheckScreen(std::to_string(scale) + "-" + dims, "settings", "Settings/Settings Panel");
        outpost::SettingsPanel::instance.Get()->Close();
    }
    SetScale(100);
    NewGameAsTheBoy();
    // The fade and the overworld's load, without drawing every frame.
    for (int i = 0; i < 180; ++i) runtime_->Frame(1.0f / 60.0f);
    runtime_->FindObjectOfType<outpost::GameFlow>()->CloseTutorial();
    Frames(2);
    ASSERT_EQ(runtime_->ActiveSceneIndex(), 1) << dims;
    auto* pause = runtime_->FindObjectOfType<outpost::PauseMenu>();
    ASSERT_NE(pause, nullptr);
    for (const int scale : kScales) {
        const std::string cell = std::to_string(scale) + "-" + dims;
        SetScale(scale);
        CheckScreen(cell, "hud", "Inventory/Backpack Button");
        CheckHudBars(cell);
        EXPECT_GE(CheckHealthBars(cell), 1) << cell << ": the player's bar at least";
        runtime_->FindObjectOfType<outpost::GameFlow>()->OpenBackpack();
        CheckScreen(cell, "backpack", "Inventory/Backpack Screen");
        runtime_->FindObjectOfType<outpost::GameFlow>()->OpenBackpack();
        Frames(1);
        ASSERT_TRUE(pause->Back()) << cell;
        CheckScreen(cell, "pause", "Pause/Pause Menu");
        pause->Resume();
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutGrid, ::testing::ValuesIn(kSizes), [](const ::testing::TestParamInfo<Size>& info) {
    return "Window" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
}  // namespace window_test
