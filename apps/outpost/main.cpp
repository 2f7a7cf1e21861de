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
#include "apps/common/game_line.h"
#include "apps/common/shared_settings.h"
#include "apps/common/version.h"
#include "apps/outpost/app_setup.h"
#include "apps/outpost/crash_log.h"
#include "apps/outpost/desktop_folders.h"
#include "apps/outpost/headless_demo.h"
#include "apps/outpost/leak_suppressions.h"
#include "apps/outpost/log_file.h"
#include "apps/outpost/options.h"
#include "apps/outpost/recording.h"
#include "apps/outpost/replay.h"
#include "apps/outpost/state_digest.h"
#include "apps/outpost/window_app.h"
#include "apps/common/temporary_folder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"
#include "game/shell/GameSettings.h"
#include "game/flow/ProcessReset.h"

namespace {

using namespace outpost_app;

// Only for the tests of the crash report: OUTPOST_CRASH_TEST crashes after
// OUTPOST_CRASH_AFTER_FRAMES frames of the window (with the session recorded so far).
int CrashAfterFrames() {
    const char* n = std::getenv("OUTPOST_CRASH_AFTER_FRAMES");
    const auto frames = n ? ParseWholeNumber<int>(n) : std::nullopt;
    return frames ? *frames : 0;
}

int RunWindowFrames(WindowApp& app, const Options& o) {
    const int crashAfter = CrashAfterFrames();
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
        if (i == crashAfter) CrashOnPurpose(std::getenv("OUTPOST_CRASH_TEST"));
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

// The session's recording: --record FILE, else last-session.rec beside the
// log (the one before kept as last-session.rec.1), removed at a clean end
// unless the settings keep it; a crash leaves it for a replay.
struct SessionRecording {
    RecordingWriter writer;
    bool automatic = false;

    void Start(const Options& o, RecordingHeader header, const std::filesystem::path& logFolder) {
        std::filesystem::path file = o.record;
        automatic = file.empty();
        if (automatic) {
            if (logFolder.empty()) return;
            file = logFolder / "last-session.rec";
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) std::filesystem::rename(file, file.string() + ".1", ec);
        }
        EmbedStartFiles(header);
        std::string error;
        if (!writer.Open(file, header, &error)) {
            if (!automatic) std::fprintf(stderr, "outpost: %s\n", error.c_str());
            engine::Log::Warning("app", error);
            return;
        }
        engine::Log::Info("app", "recording the session to " + file.string());
        SetCrashRecording(file.string());
    }
    void Finish(const engine::Runtime& runtime) {
        if (!writer.IsOpen()) return;
        writer.Finish(DigestState(runtime));
        SetCrashRecording("");
        if (automatic && !outpost::GameSettings::Current().keepRecording) {
            std::error_code ec;
            std::filesystem::remove(writer.Path(), ec);
        }
    }
};

// --replay: the recording in the window, at --speed times its own pace.
int ReplayInWindow(const Options& o) {
    std::string error;
    const std::optional<Recording> recording = ReadRecording(o.replay, &error);
    if (!recording) {
        std::fprintf(stderr, "outpost: cannot replay: %s\n", error.c_str());
        return 1;
    }
    TemporaryFolder data("outpost-replay-data"), config("outpost-replay-config");
    if (data.Path().empty() || config.Path().empty()) {
        std::fprintf(stderr, "outpost: cannot make a temporary folder: %s\n", (data.Error() + config.Error()).c_str());
        return 1;
    }
    if (!PrepareReplayFolders(recording->header, data.Path(), config.Path(), &error)) {
        std::fprintf(stderr, "outpost: %s\n", error.c_str());
        return 1;
    }
    const RecordingHeader& h = recording->header;
    AppContent content(ContentFolder(o.shared));
    Options game;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<WindowApp> app;
    auto start = [&]() -> bool {
        app.reset();
        runtime.reset();
        outpost::ResetProcess();
        ApplyReplaySettings(h, ContentFolder(o.shared), data.Path(), config.Path());
        runtime = std::make_unique<engine::Runtime>(h.seed);
        if (!content.StartScene(*runtime, game, error)) return false;
        WindowAppSettings settings;
        settings.window.width = o.width;
        settings.window.height = o.height;
        settings.fontPath = o.fontPath;
        settings.sound = std::getenv("SDL_AUDIODRIVER") != nullptr || o.frames == 0;
        app = WindowApp::Open(*runtime, settings, error);
        return app != nullptr;
    };
    if (!start()) {
        std::fprintf(stderr, "outpost: cannot replay: %s\n", error.c_str());
        return 1;
    }
    engine::Log::Info("app", "replaying " + o.replay + " at " + std::to_string(o.speed) + "x");
    engine::RealClock clock;
    double shown = 0.0, passed = 0.0;  // recorded seconds shown (over the speed), real seconds passed
    std::string difference;
    for (std::size_t i = 0; i < recording->frames.size(); ++i) {
        const RecordedFrame& f = recording->frames[i];
        if (!app->ReplayFrame(f.dt, f.events)) {
            if (app->MenuRequested()) {
                if (!start()) {
                    std::fprintf(stderr, "outpost: cannot replay: %s\n", error.c_str());
                    return 1;
                }
                continue;
            }
            break;
        }
        // Said once, at the first frame whose state is not the recorded one.
        if (f.digest && difference.empty()) {
            const std::vector<std::string> diff = DigestDifferences(*f.digest, DigestState(*runtime));
            if (!diff.empty()) {
                difference = "frame " + std::to_string(i + 1) + " differs: " + diff.front();
                engine::Log::Warning("app", "the replay of " + o.replay + " went another way: " + difference);
            }
        }
        shown += f.dt / static_cast<double>(o.speed);
        passed += clock.Tick();
        if (shown - passed > 0.002) {
            SDL_Delay(static_cast<Uint32>((shown - passed) * 1000.0));
            passed += clock.Tick();
        }
    }
    std::cout << GameLine() << "\n";
    if (!difference.empty()) std::cout << "the replay went another way: " << difference << "\n";
    return 0;
}

int Run(const Options& o) {
    // The system's language as the session starts, for a recording.
    const RecordingHeader sessionStart = SessionHeader(0, o.shared.lang);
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
    if (const char* how = std::getenv("OUTPOST_CRASH_TEST"); how && how[0] != '\0' && CrashAfterFrames() == 0) {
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
    if (!o.replay.empty()) return ReplayInWindow(o);
    if (game && !noWindow.empty()) {
        if (!o.record.empty()) {
            std::fprintf(stderr, "outpost: --record needs the window: %s\n", noWindow.c_str());
            return 1;
        }
        return headlessGame(noWindow);
    }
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
        SessionRecording recording;
        if (game) {
            RecordingHeader header = sessionStart;
            header.seed = seed;
            recording.Start(o, header, log.Path().empty() ? std::filesystem::path() : log.Path().parent_path());
            if (recording.writer.IsOpen()) settings.recording = &recording.writer;
        }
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
            app.reset();
            recording.Finish(*runtime);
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
