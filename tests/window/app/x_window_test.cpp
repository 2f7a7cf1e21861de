// The window on a real X server (Xvfb): it belongs to its desktop entry
// (WM_CLASS, the icon) and reopens where it was when the game closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "apps/outpost/demo_scene.h"
#include "apps/outpost/desktop_folders.h"
#include "apps/outpost/window_app.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"
#include "game/flow/ProcessReset.h"
#include "game/shell/GameSettings.h"
#include "window_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace window_test {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class XWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (x_.Display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
        display_ = std::make_unique<ScopedEnv>("DISPLAY", x_.Display());
        driver_ = std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", "x11");
        outpost::ResetProcess();
        engine::ConfigFolder::SetOverride(config_.Path());
        outpost::GameSettings::Load();
    }
    void TearDown() override {
        app_.reset();
        runtime_.reset();
        outpost::ResetProcess();
#if defined(__SANITIZE_ADDRESS__)
        // The leak check now, while the X server still runs and the OpenGL
        // driver's threads are idle: at exit it would meet them being torn
        // down and the server gone, and the checker itself crashed there
        // now and then. Once done, the check at exit is skipped.
        __lsan_do_leak_check();
#endif
    }

    void Open(bool rememberPlace, const std::string& icon = "") {
        app_.reset();
        runtime_ = std::make_unique<engine::Runtime>(3);
        runtime_->SetSceneList({outpost_app::DemoSceneEntry({"en"})});
        runtime_->LoadSceneNow(0);
        outpost_app::WindowAppSettings s;
        s.window.width = 400;
        s.window.height = 300;
        s.window.vsync = false;
        s.window.iconPath = icon;
        s.sound = false;
        s.rememberPlace = rememberPlace;
        std::string error;
        app_ = outpost_app::WindowApp::Open(*runtime_, s, error);
        ASSERT_TRUE(app_) << error;
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->Frame(1.0f / 60.0f);
    }

    // xprop's answer for the game's window (the only one on this server).
    std::string Property(const std::string& name) const {
        const std::string command = "xprop -display " + x_.Display() + " -name Outpost " + name + " 2>&1";
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
            pclose(p);
        }
        return out;
    }

    // -noreset: the server would otherwise reset as the last window closes,
    // and refuse the next window's connection for a moment.
    XServer x_{{"-noreset"}};
    std::unique_ptr<ScopedEnv> display_, driver_;
    TempFolder config_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<outpost_app::WindowApp> app_;
};

// The desktop entry's id (packaging/) is the window's class, and the
// window shows the application's icon, found from the content folder.
TEST_F(XWindow, ItsClassIsTheDesktopEntrysIdAndItShowsTheIcon) {
    if (std::system("command -v xprop >/dev/null 2>&1") != 0) GTEST_SKIP() << "xprop is not installed";
    const char* src = std::getenv("OUTPOST_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    const fs::path entry = fs::path(src) / "packaging" / (std::string(outpost_app::kAppId) + ".desktop");
    ASSERT_TRUE(fs::exists(entry)) << entry;
    const std::string desktop = Slurp(entry);
    const std::string id = entry.stem().string();
    EXPECT_NE(desktop.find("StartupWMClass=" + id + "\n"), std::string::npos) << desktop;

    const std::string icon = outpost_app::WindowIconPath(fs::path(src) / "content");
    ASSERT_FALSE(icon.empty());
    ASSERT_NO_FATAL_FAILURE(Open(false, icon));
    EXPECT_EQ(Property("WM_CLASS"), "WM_CLASS(STRING) = \"" + id + "\", \"" + id + "\"\n");
    const std::string shown = Property("_NET_WM_ICON");
    EXPECT_NE(shown.find("Icon (128 x 128)"), std::string::npos) << shown.substr(0, 200);

    // Without an icon file: no icon, and the window opens all the same.
    ASSERT_NO_FATAL_FAILURE(Open(false, "/nonexistent/icon.png"));
    EXPECT_NE(Property("_NET_WM_ICON").find("not found"), std::string::npos);
}

// Moved and resized, the window is kept in the settings as the game closes
// and reopens there; a kept place off the screen is brought back onto it.
TEST_F(XWindow, ItReopensWhereItWasFittedOntoTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Open(true));
    SDL_SetWindowPosition(app_->GetWindow().Handle(), 60, 40);
    SDL_SetWindowSize(app_->GetWindow().Handle(), 360, 240);
    Frames(3);
    app_.reset();
    const auto kept = outpost::GameSettings::Current().window;
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, (engine::UserSettings::WindowPlace{60, 40, 360, 240, false}));
    const std::string file = Slurp(config_.Path() / "settings.json");
    EXPECT_NE(file.find("\"window\""), std::string::npos) << file;

    // The next start reads the file and opens there.
    outpost::ResetProcess();
    engine::ConfigFolder::SetOverride(config_.Path());
    outpost::GameSettings::Load();
    ASSERT_NO_FATAL_FAILURE(Open(true));
    EXPECT_EQ(app_->GetWindow().Place(), (outpost_app::WindowPlace{60, 40, 360, 240, false}));
    app_.reset();

    // Kept on a larger screen than this one (640 x 480): fitted onto it.
    outpost::GameSettings::SetWindowPlace({2000, 1500, 900, 300, false});
    ASSERT_NO_FATAL_FAILURE(Open(true));
    EXPECT_EQ(app_->GetWindow().Place(), (outpost_app::WindowPlace{0, 180, 640, 300, false}));

    // A window that does not remember leaves the kept place alone.
    app_.reset();
    outpost::GameSettings::SetWindowPlace({10, 20, 330, 210, false});
    ASSERT_NO_FATAL_FAILURE(Open(false));
    app_.reset();
    EXPECT_EQ(*outpost::GameSettings::Current().window, (engine::UserSettings::WindowPlace{10, 20, 330, 210, false}));
}

}  // namespace
}  // namespace window_test
