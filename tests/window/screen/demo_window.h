#pragma once
// A window on the scene built in code, run in-process on SDL's offscreen driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include "apps/outpost/demo_scene.h"
#include "apps/outpost/window_app.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "tests/support/log_capture.h"
#include "window_test_support.h"

namespace window_test {

// A window of kWidth x kHeight on a scene.
class SceneWindow : public ::testing::Test {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    void Open(engine::SceneEntry scene) {
        app_.reset();
        // F11 keeps the window mode in the settings: never the user's own.
        engine::ConfigFolder::SetOverride(config_.Path());
        runtime_ = std::make_unique<engine::Runtime>(7);
        runtime_->SetSceneList({std::move(scene)});
        runtime_->LoadSceneNow(0);
        outpost_app::WindowAppSettings s;
        s.window.width = kWidth;
        s.window.height = kHeight;
        s.window.vsync = false;
        s.sound = false;
        std::string error;
        app_ = outpost_app::WindowApp::Open(*runtime_, s, error);
        ASSERT_TRUE(app_) << error;
    }

    // Runs `n` frames of 1/60 s; returns the picture of the last one.
    outpost_app::Image Frames(int n) {
        outpost_app::Image img;
        for (int i = 0; i < n; ++i) app_->Frame(1.0f / 60.0f, i == n - 1 ? &img : nullptr);
        return img;
    }

    // With OUTPOST_TEST_PICTURES naming a folder, saves `img` there as
    // <test name>.png, to look at what a test saw.
    void Keep(const outpost_app::Image& img) {
        const char* folder = std::getenv("OUTPOST_TEST_PICTURES");
        if (!folder) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string error;
        const std::string path = std::string(folder) + "/" + info->test_suite_name() + "." + info->name() + ".png";
        EXPECT_TRUE(outpost_app::WritePng(img, path, error)) << error;
    }

    // Where a widget is on the screen (window units, origin top left).
    engine::ui::Rect RectOf(const std::string& name) {
        engine::SceneObject* o = runtime_->Find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        auto r = runtime_->Service<engine::UiSystem>().ScreenRect(*o);
        EXPECT_TRUE(r.has_value()) << name;
        return r.value_or(engine::ui::Rect{});
    }

    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = app_->GetWindow().Id();
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = app_->GetWindow().Id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = app_->GetWindow().Id();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        Push(e);
    }
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = app_->GetWindow().Id();
        e.window.event = event;
        Push(e);
    }

    testing_support::LogCapture log_;
    TempFolder config_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<outpost_app::WindowApp> app_;
};

// The scene built in code, in Russian.
class DemoWindow : public SceneWindow {
protected:
    void SetUp() override { Open(outpost_app::DemoSceneEntry({"ru"})); }
};

}  // namespace window_test
