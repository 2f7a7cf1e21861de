// Start-up and arrival of the window app, timed as a player meets them.
//
//   bench_window_start [--runs N] [--size WxH]
//
// Each run is a new process (this program started again), which starts the
// game as outpost does: the content, the menu scene, the window. Printed:
//   start     process start (the moment before it is started) to the end of
//             the first frame in which a click on New game would press it
//   arrival   the click on the character's confirmation to the end of the
//             first frame that draws the overworld (still under the fade)
//   clear     the same click to the first overworld frame with the fade gone
// Frames run on the real clock without vsync, each finished with glFinish.
// Goals: start and arrival under 300 ms. Without a display it draws with
// SDL's offscreen driver; under Xvfb with a real X window.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <unistd.h>

#include "apps/common/shared_settings.h"
#include "apps/outpost/app_setup.h"
#include "apps/outpost/leak_suppressions.h"
#include "apps/outpost/window_app.h"
#include "engine/core/clock.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/shell/ScreenFade.h"
#include "game/flow/GameFlow.h"
#include "game/flow/CharacterChoice.h"

namespace {

using namespace outpost_app;
using Steady = std::chrono::steady_clock;

constexpr double kGoalMs = 300.0;
constexpr int kFrameLimit = 2000;  // a run that gets nowhere stops here

long long Nanoseconds(Steady::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

double MsSince(long long startNs) { return (Nanoseconds(Steady::now()) - startNs) / 1e6; }

// Where a click would press `button` now, if it would.
std::optional<engine::Vec2> PressPoint(engine::Runtime& rt, const engine::Selectable* button) {
    if (!button || !button->IsInteractable()) return std::nullopt;
    auto& ui = rt.Service<engine::UiSystem>();
    const auto rect = ui.ScreenRect(button->Object());
    if (!rect) return std::nullopt;
    if (ui.HitTest(rect->Center()).handler != button) return std::nullopt;
    return rect->Center();
}

// One run, in the started process: prints "figures START ARRIVAL CLEAR" in ms.
int Child(long long startNs, int width, int height, const std::string& data) {
    SharedSettings shared;
    shared.dataDir = data;
    shared.lang = "en";
    ApplySharedSettings(shared);
    AppContent content(ContentFolder(shared));
    engine::Runtime runtime(1);
    Options options;
    options.shared = shared;
    std::string error;
    if (!content.StartScene(runtime, options, error)) {
        std::fprintf(stderr, "bench_window_start: %s\n", error.c_str());
        return 1;
    }
    WindowAppSettings settings;
    settings.window.width = width;
    settings.window.height = height;
    settings.window.vsync = false;
    settings.sound = false;
    auto app = WindowApp::Open(runtime, settings, error);
    if (!app) {
        std::fprintf(stderr, "bench_window_start: %s\n", error.c_str());
        return 1;
    }
    engine::RealClock clock;
    auto frame = [&] {
        app->Frame(clock.Tick());
        glFinish();
    };
    auto frameUntil = [&](auto done) {
        for (int i = 0; i < kFrameLimit; ++i) {
            frame();
            if (done()) return true;
        }
        return false;
    };
    auto* menu = runtime.FindObjectOfType<outpost::GameFlow>();
    if (!menu || !frameUntil([&] { return PressPoint(runtime, menu->newGameButton).has_value(); })) {
        std::fprintf(stderr, "bench_window_start: New game never became pressable\n");
        return 1;
    }
    const double startMs = MsSince(startNs);

    auto& ui = runtime.Service<engine::UiSystem>();
    ui.Click(*PressPoint(runtime, menu->newGameButton));
    auto* select = runtime.FindObjectOfType<outpost::CharacterChoice>();
    auto button = [&](engine::SceneObject* panel, const char* name) -> const engine::Selectable* {
        engine::SceneObject* o = panel ? panel->FindChild(name) : nullptr;
        return o ? o->GetComponent<engine::Selectable>() : nullptr;
    };
    const engine::Selectable* girl = button(select ? select->characterChoicePanel : nullptr, "Girl");
    const engine::Selectable* yes = button(select ? select->confirmPanel : nullptr, "Card/Yes");
    if (!frameUntil([&] { return PressPoint(runtime, girl).has_value(); })) {
        std::fprintf(stderr, "bench_window_start: the girl's portrait never became pressable\n");
        return 1;
    }
    ui.Click(*PressPoint(runtime, girl));
    if (!frameUntil([&] { return PressPoint(runtime, yes).has_value(); })) {
        std::fprintf(stderr, "bench_window_start: the confirmation never became pressable\n");
        return 1;
    }
    const long long confirmNs = Nanoseconds(Steady::now());
    ui.Click(*PressPoint(runtime, yes));
    // The overworld is loaded at the end of a frame and drawn by the next.
    bool loaded = false;
    if (!frameUntil([&] {
            const bool drawn = loaded;
            loaded = runtime.ActiveSceneIndex() == 1;
            return drawn;
        })) {
        std::fprintf(stderr, "bench_window_start: the overworld never loaded\n");
        return 1;
    }
    const double arrivalMs = MsSince(confirmNs);
    const auto* fade = runtime.FindObjectOfType<outpost::ScreenFade>();
    frameUntil([&] { return !fade || !fade->fadeImage || fade->fadeImage->GetColor().a <= 0.0f; });
    const double clearMs = MsSince(confirmNs);
    std::printf("figures %.1f %.1f %.1f %s\n", startMs, arrivalMs, clearMs, app->GetWindow().VideoDriver().c_str());
    return 0;
}

struct Figures {
    double start = 0, arrival = 0, clear = 0;
    std::string driver;
};

bool RunOnce(const std::string& self, int width, int height, const std::string& data, Figures& f) {
    const std::string cmd = "'" + self + "' --child " + std::to_string(Nanoseconds(Steady::now())) + " --size " +
                            std::to_string(width) + "x" + std::to_string(height) + " --data '" + data + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char line[256] = {};
    char driver[64] = {};
    bool ok = false;
    while (std::fgets(line, sizeof line, p)) {
        ok = ok || std::sscanf(line, "figures %lf %lf %lf %63s", &f.start, &f.arrival, &f.clear, driver) == 4;
    }
    f.driver = driver;
    return pclose(p) == 0 && ok;
}

void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-8s min %7.1f ms  median %7.1f ms  (goal %.0f ms: median %.2fx)\n", what, ms.front(), median,
                kGoalMs, median / kGoalMs);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5, width = 1280, height = 720;
    long long child = -1;
    std::string data;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--runs") runs = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--child") child = std::atoll(value.c_str());
        else if (flag == "--data") data = value;
        else if (flag == "--size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2) {}
        else {
            std::fprintf(stderr, "usage: bench_window_start [--runs N] [--size WxH]\n");
            return 2;
        }
    }
    if (!DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (child >= 0) return Child(child, width, height, data);

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<double> start, arrival, clear;
    std::string driver;
    for (int i = 0; i < runs; ++i) {
        // A fresh data folder each run: every run is a first start.
        std::string pattern = (std::filesystem::temp_directory_path() / "outpost-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return 1;
        Figures f;
        const bool ok = RunOnce(self, width, height, pattern, f);
        std::error_code ec;
        std::filesystem::remove_all(pattern, ec);
        if (!ok) {
            std::fprintf(stderr, "bench_window_start: run %d failed\n", i + 1);
            return 1;
        }
        std::printf("run %d: start %6.1f ms  arrival %6.1f ms  clear %6.1f ms\n", i + 1, f.start, f.arrival, f.clear);
        start.push_back(f.start);
        arrival.push_back(f.arrival);
        clear.push_back(f.clear);
        driver = f.driver;
    }
    std::printf("video driver %s, %dx%d, %d runs\n", driver.c_str(), width, height, runs);
    Report("start", start);
    Report("arrival", arrival);
    Report("clear", clear);
    return 0;
}
