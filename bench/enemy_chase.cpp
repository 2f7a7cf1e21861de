// Cost of fighting enemies: N mobile enemies chasing the player in the
// shipped overworld, their decisions and their navigation.
//
//   bench_enemy_chase [--frames N] [--runs N]
//
// The game is started as a player starts it (menu, New game, a character,
// the tutorial closed); the player, unhurt (health set very high) and not
// fighting back (his attack switched off), walks a
// circle of 8 m at 4 m/s south of the Meadow, out of sight of every placed
// enemy, and N copies of the pistol enemy stand 12-30 m around him with a
// sight distance that reaches him and a fight distance of 0.5 m, so that all
// N chase him on the navigation mesh for the whole measurement (each plans
// toward where he is every frame). A frame with no copies is the baseline;
// the figure is the extra cost per frame, for 10, 50 and 200 enemies, with
// the navigation step's own share (timed alone on the same agents), the
// ratio of 200 to the goal of 0.5 ms of logic per frame, and the growth
// exponent of the extra cost from 50 to 200 (1.0: each enemy costs the same
// however many there are).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/common/shared_settings.h"
#include "bench/play_bench.h"
#include "apps/play/play_runner.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"
#include "game/enemies/InstantHitEnemy.h"
#include "game/player/PlayerAttack.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"

namespace {

constexpr double kGoalMs = 0.5;  // 200 chasing enemies, logic per frame
constexpr float kFrame = 1.0f / 60.0f;

constexpr const char* kIntoTheOverworld =
    "frames 1\n"
    "press @GameFlow.StartNewGame\n"
    "press @CharacterChoice.ChooseGirl\n"
    "press @CharacterChoice.OkConfirmButton\n"
    "wait 2\n"
    "press @GameFlow.CloseTutorial\n"
    "expect scene.index == 1\n"
    "teleport -44 0 -58\n"
    "wait 0.5\n";

bool Play(outpost_play::PlaySession& session, const std::string& text) {
    std::string error;
    auto script = outpost_play::ParseScript(text, "bench", &error);
    if (!script) {
        std::fprintf(stderr, "bench_enemy_chase: %s\n", error.c_str());
        return false;
    }
    std::ostringstream out;
    outpost_play::PlayRunner runner(*script, session, out);
    if (runner.Run() != 0) {
        std::fprintf(stderr, "bench_enemy_chase: %s", out.str().c_str());
        return false;
    }
    return true;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
    double frameMs = 0.0;  // a whole frame
    double navMs = 0.0;    // the navigation step alone, on the same agents after the frames
};

// Median figures of `frames` frames with `count` chasing copies.
bool Measure(const std::filesystem::path& data, int count, int frames, Figures& out) {
    play_bench::EmptyForANewGame(data);
    outpost_play::SessionSettings settings;
    settings.content = outpost_app::ContentFolder({});
    settings.apply = [data] { engine::DataFolder::SetOverride(data); };
    outpost_play::PlaySession session(settings);
    std::string error;
    if (!session.Start(&error)) {
        std::fprintf(stderr, "bench_enemy_chase: %s\n", error.c_str());
        return false;
    }
    if (!Play(session, kIntoTheOverworld)) return false;
    engine::Runtime& rt = session.Runtime();
    auto* player = rt.FindObjectOfType<outpost::PlayerHealth>();
    engine::SceneObject* original = rt.Find("Pistol 3");
    if (!player || !original) {
        std::fprintf(stderr, "bench_enemy_chase: no player or no enemy 'Pistol 3' in the overworld\n");
        return false;
    }
    // The player does not fight back: the enemies live through the measurement.
    if (auto* attack = player->GetComponent<outpost::PlayerAttack>()) attack->SetEnabled(false);
    outpost::GameState::totalHealth = 1e9f;
    player->currentHealth = 1e9f;
    const engine::Vec3 centre = player->Object().Position();
    engine::NavWorld& nav = rt.Service<engine::NavWorld>();
    for (int i = 0, tries = 0; i < count && tries < 100 * count; ++tries) {
        const float a = 2.3999632f * static_cast<float>(tries);  // the golden angle: an even spread
        const float r = 12.0f + 18.0f * static_cast<float>(tries % 11) / 10.0f;
        const auto at = nav.NearestPoint(centre + engine::Vec3(r * std::cos(a), 0.0f, r * std::sin(a)), 0.5f);
        if (!at) continue;
        ++i;
        engine::SceneObject* e = rt.Instantiate(*original);
        e->SetPosition(*at);
        if (auto* m = e->GetComponent<outpost::MobileEnemy>()) {
            m->sightDistance = 60.0f;
            m->fightDistance = 0.5f;
            m->layerMask = 1 << 10;  // nothing blocks the view: all of them chase
        }
    }
    int tick = 0;
    const auto walk = [&] {
        const float a = 0.5f * kFrame * static_cast<float>(tick++);  // 4 m/s on a circle of 8 m: faster than they run
        player->Object().SetPosition(centre + engine::Vec3(8.0f * std::cos(a), 0.0f, 8.0f * std::sin(a)));
    };
    for (int i = 0; i < 2; ++i) {  // starts and first look-ups
        walk();
        rt.Frame(kFrame);
    }
    std::vector<double> frame, step;
    for (int i = 0; i < frames; ++i) {
        walk();
        const auto t0 = std::chrono::steady_clock::now();
        rt.Frame(kFrame);
        frame.push_back(Ms(std::chrono::steady_clock::now() - t0));
        // The navigation step once more on its own, on the same agents.
        const auto t1 = std::chrono::steady_clock::now();
        nav.Step(kFrame);
        step.push_back(Ms(std::chrono::steady_clock::now() - t1));
    }
    std::sort(frame.begin(), frame.end());
    std::sort(step.begin(), step.end());
    out.frameMs = frame[frame.size() / 2];
    out.navMs = step[step.size() / 2];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    int runs = 3;
    if (!play_bench::ReadFlags(argc, argv, {play_bench::Whole("--frames", frames, 10), play_bench::Whole("--runs", runs, 1)},
                               "bench_enemy_chase [--frames N] [--runs N]")) {
        return 2;
    }
    const play_bench::DataFolder scratch("bench_enemy_chase");
    if (scratch.Path().empty()) return 1;
    const std::filesystem::path& data = scratch.Path();
    int code = 0;
    double base = 0.0, fifty = 0.0, twoHundred = 0.0;
    for (const int count : {0, 10, 50, 200}) {
        std::vector<Figures> all;
        for (int r = 0; r < runs && code == 0; ++r) {
            Figures f;
            if (!Measure(data, count, frames, f)) code = 1;
            all.push_back(f);
        }
        if (code) break;
        std::sort(all.begin(), all.end(), [](const Figures& a, const Figures& b) { return a.frameMs < b.frameMs; });
        const Figures& m = all[all.size() / 2];
        if (count == 0) {
            base = m.frameMs;
            std::printf("no copies: %.3f ms a frame (the baseline: player, camera, placed scenery and enemies)\n", base);
            continue;
        }
        const double extra = m.frameMs - base;
        if (count == 50) fifty = extra;
        if (count == 200) twoHundred = extra;
        std::printf("%3d chasing: %.3f ms a frame, %.3f ms over the baseline (%.1f us an enemy), "
                    "navigation step %.3f ms\n",
                    count, m.frameMs, extra, extra * 1000.0 / count, m.navMs);
    }
    if (code == 0) {
        std::printf("ratio: 200 chasing enemies cost %.2fx the goal of %.1f ms a frame\n", twoHundred / kGoalMs, kGoalMs);
        if (fifty > 0.0 && twoHundred > 0.0) {
            std::printf("exponent of the extra cost from 50 to 200 enemies: %.2f\n", std::log(twoHundred / fifty) / std::log(4.0));
        }
    }
    return code;
}
