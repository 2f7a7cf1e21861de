// outpost: the game in a window, or its headless demo where there is no display.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "apps/common/command_line.h"
#include "apps/common/shared_settings.h"
#include "apps/common/version.h"
#include "apps/outpost/app_setup.h"
#include "apps/outpost/crash_log.h"
#include "apps/outpost/desktop_folders.h"
#include "apps/outpost/headless_demo.h"
#include "apps/outpost/leak_suppressions.h"
#include "apps/outpost/log_file.h"
#include "apps/outpost/options.h"
#include "apps/outpost/window_app.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"
#include "game/shell/GameSettings.h"
#include "game/flow/ProcessReset.h"

namespace {

using namespace outpost_app;

int RunWindowFrames(WindowApp& app, const Options& o) {
    if (o.frames == 0) {
        app.Run();
        return 0;
    }
    // A fixed frame time, so a screenshot shows the same moment every run.
    for (int i = 1; i <= o.frames; ++i) {
        const bool last = i == o.frames;
        Image picture;
        const bool capture = last && !o.screenshot.empty();
        if (!app.Frame(1.0f / 60.0f, capture ? &picture : nullptr)) return 0;
        if (capture) {
            std::string error;
            if (!WritePng(picture, o.screenshot, error)) {
                std::fprintf(stderr, "outpost: %s\n", error.c_str());
                return 1;
            }
            engine::Log::Info("app", "screenshot saved to " + o.screenshot);
        }
    }
    return 0;
}

int Run(const Options& o) {
    ApplySharedSettings(o.shared);
    LogFile log;
    std::string error;
    if (const auto folder = engine::StateFolder::Path(); !folder.empty()) {
        if (!log.Open(folder / "outpost.log", error)) std::fprintf(stderr, "outpost: %s\n", error.c_str());
    } else {
        std::fprintf(stderr, "outpost: no XDG_STATE_HOME and no home folder: the log is not kept\n");
    }
    const CrashLog crashes(log);
    // Only for the tests of the crash report (tests/window/app): segv,
    // abort or throw crash on purpose, right here.
    if (const char* how = std::getenv("OUTPOST_CRASH_TEST"); how && how[0] != '\0') {
        engine::Log::Info("app", std::string("crashing on purpose: ") + how);
        CrashOnPurpose(how);
        std::fprintf(stderr, "outpost: OUTPOST_CRASH_TEST must be segv, abort or throw, not '%s'\n", how);
        return 2;
    }

    std::string noWindow;
    if (o.headless) {
        noWindow = "--headless";
    } else if (!DisplayAvailable()) {
        if (o.screenshot.empty()) {
            noWindow = "no display: DISPLAY and WAYLAND_DISPLAY are not set";
        } else {
            // A screenshot needs no screen: draw off-screen.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
    }
    // The game without a window is the headless game, played in a session of its own.
    const bool game = o.scene.empty();
    auto headlessGame = [&](const std::string& reason) {
        engine::Log::Info("app", "headless: " + reason);
        HeadlessGameSettings settings;
        settings.content = ContentFolder(o.shared);
        settings.shared = o.shared;
        settings.reason = reason;
        settings.gatherSeconds = o.gatherSeconds;
        settings.newGame = o.newGame;
        return RunHeadlessGame(settings, std::cout);
    };
    if (game && !noWindow.empty()) return headlessGame(noWindow);
    // One game per data folder: a second one plays without saving. (The
    // headless game chooses its folder itself; its first save takes the lock.)
    LockDataFolder("outpost");

    const std::uint64_t seed = o.shared.seed ? *o.shared.seed : std::random_device{}();
    engine::Log::Info("app", "seed " + std::to_string(seed));
    AppContent content(ContentFolder(o.shared));  // outlives the runtime: its scenes use what was loaded
    auto runtime = std::make_unique<engine::Runtime>(seed);
    if (!content.StartScene(*runtime, o, error)) {
        std::fprintf(stderr, "outpost: %s\n", error.c_str());
        return 1;
    }

    if (noWindow.empty()) {
        WindowAppSettings settings;
        settings.window.width = o.width;
        settings.window.height = o.height;
        // The player's choice (the settings file, F11), unless --windowed or a
        // run of counted frames asks for a window.
        settings.window.fullscreen =
            outpost::GameSettings::Current().fullscreen && !o.windowed && o.screenshot.empty() && o.frames == 0;
        settings.window.needsScreen = o.screenshot.empty();
        settings.fontPath = o.fontPath;
        settings.window.iconPath = WindowIconPath(ContentFolder(o.shared));
        // Where the player left the window, unless this run names a size or
        // counts its frames (screenshots and checks look the same every run).
        settings.rememberPlace = !o.sizeGiven && o.frames == 0 && o.screenshot.empty();
        // A run of counted frames (screenshots, checks) is silent unless a
        // sound driver is named: it should not wait on or complain about a sound card.
        settings.sound = o.frames == 0 || std::getenv("SDL_AUDIODRIVER") != nullptr;
        bool noDisplay = false;
        if (auto app = WindowApp::Open(*runtime, settings, error, &noDisplay)) {
            int rc = RunWindowFrames(*app, o);
            // Save and quit to the menu: the game starts again from its menu,
            // as after a relaunch (the pause menu saved already).
            while (app && app->MenuRequested()) {
                app.reset();
                runtime.reset();
                outpost::ResetProcess();
                ApplySharedSettings(o.shared);
                runtime = std::make_unique<engine::Runtime>(seed);
                if (!content.StartScene(*runtime, o, error)) {
                    std::fprintf(stderr, "outpost: %s\n", error.c_str());
                    return 1;
                }
                app = WindowApp::Open(*runtime, settings, error);
                if (!app) {
                    engine::Log::Error("app", "cannot open the window again: " + error);
                    return 1;
                }
                rc = RunWindowFrames(*app, o);
            }
            return rc;
        }
        if (!o.screenshot.empty()) {
            engine::Log::Error("app", "cannot draw the screenshot: " + error);
            return 1;
        }
        // Only a missing display means the headless game: a display without
        // a usable OpenGL is a fault of the machine, said in one line (on
        // stderr and in the log), not played around.
        if (!noDisplay) {
            engine::Log::Error("app", "cannot open the window: " + error);
            return 1;
        }
        noWindow = error;
    }
    if (game) {
        // The game played so far ends here, as closing it would; the headless one starts afresh.
        runtime.reset();
        outpost::ResetProcess();
        return headlessGame(noWindow);
    }
    engine::Log::Info("app", "headless: " + noWindow);
    return RunHeadlessDemo(*runtime, noWindow, content.SaveReport(), o.frames, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    outpost_app::IgnoreFileSizeSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.ok()) return UsageError("outpost", parsed.error);
    if (parsed.options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(VersionText("outpost").c_str(), stdout);
        return 0;
    }
    try {
        return Run(parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "outpost: stopped by an unexpected error: %s\n", e.what());
        return 1;
    }
}
