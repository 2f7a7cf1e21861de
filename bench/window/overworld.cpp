// Frame times of the window app in the shipped overworld, beside the shape
// field of bench_window_fps drawn in the same run and window size.
//
//   bench_window_overworld [--size WxH]... [--laps N] [--reference-frames N]
//
// Each size (default 1280x720 and 1920x1080) starts the game as a player
// does: the start menu's New game, the girl, the confirmation (clicks on the
// buttons where they are drawn), then closes the tutorial and walks the
// player along a fixed route through the busiest views: the camp from its
// save point to the plaza and out of the south gate, the Pinewood grove,
// back through the camp to the Meadow's trees, then the enemies' camps of
// the Meadow and of the East Rocks (found where the content puts them). The
// player is kept alive on the way. Every frame runs 1/60 s of game time and
// is finished with glFinish; its wall time is the figure. Printed per size: fps (frames over their total time), p50,
// p90 and p99 frame times, and the same for the 500-shape field, with the
// ratio overworld fps / field fps.
//
// Pin the cores, or the figures wander with whatever else runs:
//   taskset -c 2,3 env LP_NUM_THREADS=2 bench_window_overworld
// taskset -c names the cores the process (and llvmpipe's rasteriser
// threads) may run on; LP_NUM_THREADS sets how many rasteriser threads
// llvmpipe starts (by default one per core of the machine, not of the
// taskset). Under Xvfb (xvfb-run -a -s "-screen 0 1920x1080x24") the frames
// go to a real X window; without a display SDL's offscreen driver is used.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <unistd.h>

#include "apps/common/shared_settings.h"
#include "apps/outpost/app_setup.h"
#include "apps/outpost/demo_scene.h"
#include "apps/outpost/leak_suppressions.h"
#include "apps/outpost/window_app.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/flow/CharacterChoice.h"
#include "game/flow/GameFlow.h"
#include "game/flow/ProcessReset.h"
#include "game/player/PlayerHealth.h"

namespace {

using namespace outpost_app;
using Steady = std::chrono::steady_clock;

constexpr int kFrameLimit = 2000;  // a menu step that gets nowhere stops here
constexpr float kStep = 1.0f / 60.0f;
constexpr float kWalkSpeed = 9.0f;  // metres a second along the route

// The route on the ground (x, z). A leg with `jump` starts with the player
// put at its first point (no walk from the last leg's end). A leg with a
// `group` walks around that group of enemies ("Enemies/<group>"), wherever
// the content puts it: its points are offsets from the group's centre.
struct Leg {
    bool jump;
    const char* group;
    std::vector<engine::Vec2> points;
};
const std::vector<Leg> kRoute = {
    // The camp: save point, plaza, the huts' sites, out of the south gate.
    {true, nullptr, {{0.0f, -17.0f}, {0.0f, -27.0f}, {-10.0f, -33.0f}, {0.0f, -44.0f}, {0.0f, -50.0f}}},
    // The Pinewood grove, among its trees and around them.
    {false, nullptr, {{-2.0f, -60.0f}, {-2.0f, -66.0f}, {-6.0f, -70.0f}, {2.0f, -72.0f}, {6.0f, -64.0f}}},
    // Back through the camp to the west gate and the Meadow's trees.
    {true, nullptr, {{-20.0f, -27.0f}, {-30.0f, -27.0f}, {-48.0f, -22.0f}, {-58.0f, -18.0f}, {-62.0f, -24.0f}}},
    // The enemies' camps of the Meadow and of the East Rocks.
    {true, "Meadow", {{12.0f, 8.0f}, {4.0f, 3.0f}, {0.0f, 0.0f}, {-3.0f, -5.0f}}},
    {true, "East Rocks", {{-18.0f, 4.0f}, {-8.0f, 2.0f}, {0.0f, 0.0f}, {-2.0f, -8.0f}}},
};

// The middle of a group of enemies (of its members where they stand), or
// nothing when the scene has no such group.
std::optional<engine::Vec2> GroupCentre(engine::Runtime& runtime, const char* group) {
    engine::SceneObject* enemies = runtime.Find("Enemies");
    engine::SceneObject* o = enemies ? enemies->FindChild(group) : nullptr;
    if (!o || o->ChildCount() == 0) return std::nullopt;
    engine::Vec2 sum(0.0f);
    for (std::size_t i = 0; i < o->ChildCount(); ++i) {
        const engine::Vec3 p = o->Child(i)->Position();
        sum += engine::Vec2(p.x, p.z);
    }
    return sum / static_cast<float>(o->ChildCount());
}

// Where a click would press `button` now, if it would.
std::optional<engine::Vec2> PressPoint(engine::Runtime& rt, const engine::Selectable* button) {
    if (!button || !button->IsInteractable()) return std::nullopt;
    auto& ui = rt.Service<engine::UiSystem>();
    const auto rect = ui.ScreenRect(button->Object());
    if (!rect) return std::nullopt;
    if (ui.HitTest(rect->Center()).handler != button) return std::nullopt;
    return rect->Center();
}

struct Times {
    std::vector<double> ms;
    int pieces = 0;
    int drawCalls = 0;
    double drawn = 0.0;      // pieces drawn (not culled), summed over the frames
    double triangles = 0.0;  // the same for triangles

    void Count(const SceneDrawStats& s) {
        pieces = std::max(pieces, s.pieces);
        drawCalls = std::max(drawCalls, s.drawCalls);
        drawn += s.pieces - s.culled;
        triangles += static_cast<double>(s.triangles);
    }
    double Fps() const {
        double total = 0.0;
        for (double t : ms) total += t;
        return total > 0.0 ? 1000.0 * static_cast<double>(ms.size()) / total : 0.0;
    }
    double Percentile(double p) const {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        if (s.empty()) return 0.0;
        const auto i = static_cast<std::size_t>(std::min<double>(p * static_cast<double>(s.size()), s.size() - 1));
        return s[i];
    }
};

double TimedFrame(WindowApp& app) {
    const auto start = Steady::now();
    app.Frame(kStep);
    glFinish();
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

std::unique_ptr<WindowApp> OpenWindow(engine::Runtime& runtime, int width, int height) {
    WindowAppSettings settings;
    settings.window.width = width;
    settings.window.height = height;
    settings.window.vsync = false;
    settings.sound = false;
    std::string error;
    auto app = WindowApp::Open(runtime, settings, error);
    if (!app) std::fprintf(stderr, "bench_window_overworld: %s\n", error.c_str());
    return app;
}

// The 500-shape field of bench_window_fps.
bool Reference(int width, int height, int frames, Times& out) {
    engine::Runtime runtime(1);
    runtime.SetSceneList({engine::SceneEntry{"500 shapes", [](engine::Runtime& rt) { BuildShapeField(rt, 500); }}});
    runtime.LoadSceneNow(0);
    auto app = OpenWindow(runtime, width, height);
    if (!app) return false;
    for (int i = 0; i < 30; ++i) TimedFrame(*app);
    for (int i = 0; i < frames; ++i) {
        out.ms.push_back(TimedFrame(*app));
        out.Count(app->LastDrawStats());
    }
    return true;
}

bool Overworld(int width, int height, int laps, const std::string& data, Times& out) {
    // The game keeps state beyond its runtime: each size starts a new game.
    outpost::ResetProcess();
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
        std::fprintf(stderr, "bench_window_overworld: %s\n", error.c_str());
        return false;
    }
    auto app = OpenWindow(runtime, width, height);
    if (!app) return false;
    auto frameUntil = [&](auto done) {
        for (int i = 0; i < kFrameLimit; ++i) {
            TimedFrame(*app);
            if (done()) return true;
        }
        return false;
    };
    auto click = [&](const engine::Selectable* button, const char* what) {
        if (!frameUntil([&] { return PressPoint(runtime, button).has_value(); })) {
            std::fprintf(stderr, "bench_window_overworld: %s never became pressable\n", what);
            return false;
        }
        runtime.Service<engine::UiSystem>().Click(*PressPoint(runtime, button));
        return true;
    };
    auto* menu = runtime.FindObjectOfType<outpost::GameFlow>();
    if (!menu || !click(menu->newGameButton, "New game")) return false;
    auto* select = runtime.FindObjectOfType<outpost::CharacterChoice>();
    auto button = [&](engine::SceneObject* panel, const char* name) -> const engine::Selectable* {
        engine::SceneObject* o = panel ? panel->FindChild(name) : nullptr;
        return o ? o->GetComponent<engine::Selectable>() : nullptr;
    };
    if (!click(button(select ? select->characterChoicePanel : nullptr, "Girl"), "the girl's portrait")) return false;
    if (!click(button(select ? select->confirmPanel : nullptr, "Card/Yes"), "the confirmation")) return false;
    if (!frameUntil([&] { return runtime.ActiveSceneIndex() == 1; })) {
        std::fprintf(stderr, "bench_window_overworld: the overworld never loaded\n");
        return false;
    }
    for (int i = 0; i < 90; ++i) TimedFrame(*app);  // the fade
    if (auto* flow = runtime.FindObjectOfType<outpost::GameFlow>()) flow->CloseTutorial();
    engine::SceneObject* player = runtime.FindWithTag("Player");
    if (!player) {
        std::fprintf(stderr, "bench_window_overworld: the overworld has no Player\n");
        return false;
    }
    auto* health = player->GetComponent<outpost::PlayerHealth>();
    const float y = player->Position().y;
    auto place = [&](engine::Vec2 at, engine::Vec2 facing) {
        player->SetPosition({at.x, y, at.y});
        if (glm::length(facing) > 1e-4f) player->SetRotation(engine::LookRotation({facing.x, 0.0f, facing.y}));
        if (health && !health->isDead) health->currentHealth = std::max(health->currentHealth, 100.0f);
    };
    // The route's points in the world, found once the scene stands.
    std::vector<Leg> route = kRoute;
    for (Leg& leg : route) {
        if (!leg.group) continue;
        const auto centre = GroupCentre(runtime, leg.group);
        if (!centre) {
            std::fprintf(stderr, "bench_window_overworld: the overworld has no enemies' group %s\n", leg.group);
            return false;
        }
        for (engine::Vec2& p : leg.points) p += *centre;
    }
    for (int lap = 0; lap < laps; ++lap) {
        engine::Vec2 here = route.front().points.front();
        for (const Leg& leg : route) {
            std::size_t next = 0;
            if (leg.jump) {
                here = leg.points.front();
                place(here, leg.points.size() > 1 ? leg.points[1] - here : engine::Vec2(0.0f));
                for (int i = 0; i < 20; ++i) TimedFrame(*app);  // the camera catches up, not timed
                next = 1;
            }
            for (; next < leg.points.size(); ++next) {
                const engine::Vec2 target = leg.points[next];
                const engine::Vec2 way = target - here;
                const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(way) / (kWalkSpeed * kStep))));
                for (int s = 1; s <= steps; ++s) {
                    place(here + way * (static_cast<float>(s) / static_cast<float>(steps)), way);
                    out.ms.push_back(TimedFrame(*app));
                    out.Count(app->LastDrawStats());
                }
                here = target;
            }
        }
    }
    if (health && health->isDead) std::fprintf(stderr, "bench_window_overworld: the player died on the way\n");
    return true;
}

void Print(const char* what, const Times& t) {
    const double frames = static_cast<double>(std::max<std::size_t>(t.ms.size(), 1));
    std::printf("  %-10s %6.1f fps  p50 %6.2f ms  p90 %6.2f ms  p99 %6.2f ms\n", what, t.Fps(), t.Percentile(0.5),
                t.Percentile(0.9), t.Percentile(0.99));
    std::printf("  %-10s %zu frames; up to %d pieces, %.0f drawn and %.0fk triangles a frame on average, up to %d draws\n",
                "", t.ms.size(), t.pieces, t.drawn / frames, t.triangles / frames / 1000.0, t.drawCalls);
}

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: bench_window_overworld [--size WxH]... [--laps N] [--reference-frames N]\n"
                 "  --size WxH            a window size to measure (repeatable; default 1280x720 and 1920x1080)\n"
                 "  --laps N              times the route is walked (default 1)\n"
                 "  --reference-frames N  frames of the 500-shape field (default 600)\n"
                 "  --cores               how to pin the bench to cores (prints this help)\n"
                 "Pin it to named cores, and tell llvmpipe how many rasteriser threads to start:\n"
                 "  taskset -c 2,3 env LP_NUM_THREADS=2 bench_window_overworld\n"
                 "taskset -c limits the process and all its threads to the cores named;\n"
                 "LP_NUM_THREADS (llvmpipe) otherwise starts one rasteriser thread per core of the\n"
                 "machine, whatever the taskset. Under Xvfb (xvfb-run -a -s \"-screen 0 1920x1080x24\")\n"
                 "it draws into an X window; without a display into SDL's offscreen driver.\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<int, int>> sizes;
    int laps = 1, referenceFrames = 600;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--cores" || flag == "--help" || flag == "-h") {
            Usage(stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            Usage(stderr);
            return 2;
        }
        const std::string value = argv[++i];
        int w = 0, h = 0;
        if (flag == "--laps") laps = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--reference-frames") referenceFrames = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--size" && std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            sizes.emplace_back(w, h);
        } else {
            std::fprintf(stderr, "bench_window_overworld: bad flag %s %s\n", flag.c_str(), value.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (sizes.empty()) sizes = {{1280, 720}, {1920, 1080}};
    if (!DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("LP_NUM_THREADS=%s, %ld cores online\n", threads ? threads : "(unset)", sysconf(_SC_NPROCESSORS_ONLN));

    for (const auto& [width, height] : sizes) {
        // A fresh data folder: a first start, nothing of the user's touched.
        std::string pattern = (std::filesystem::temp_directory_path() / "outpost-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return 1;
        Times world, field;
        const bool ok = Overworld(width, height, laps, pattern, world) && Reference(width, height, referenceFrames, field);
        std::error_code ec;
        std::filesystem::remove_all(pattern, ec);
        if (!ok) return 1;
        std::printf("%dx%d\n", width, height);
        Print("overworld", world);
        Print("500 shapes", field);
        std::printf("  ratio: overworld at %.2fx the fps of the 500-shape field\n", world.Fps() / field.Fps());
        std::fflush(stdout);
    }
    return 0;
}
