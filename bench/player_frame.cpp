// Cost of one overworld frame with the player walking: the shipped game
// played headless, the player walking round a square on the gamepad stick
// with the follow camera behind. Prints the logic cost of a frame (every
// component, routine and physics step of the frame; nothing is drawn), the
// share of it that physics takes (the frame's physics steps and the
// character controller's moves, timed on their own over the same scene),
// and the frame's cost against the goal of 0.2 ms on one core.
//
//   bench_player_frame [--frames N] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/common/shared_settings.h"
#include "bench/play_bench.h"
#include "apps/play/play_runner.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"

namespace {

constexpr double kGoalMs = 0.2;
constexpr float kFrame = 1.0f / 60.0f;

constexpr const char* kIntoTheOverworld =
    "frames 1\n"
    "press @GameFlow.StartNewGame\n"
    "press @CharacterChoice.ChooseGirl\n"
    "press @CharacterChoice.OkConfirmButton\n"
    "wait 2\n"
    "press @GameFlow.CloseTutorial\n"
    "expect scene.index == 1\n";

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

struct Run {
    double frameMs = 0.0;
    double physicsMs = 0.0;
};

bool Measure(const std::filesystem::path& data, int frames, Run& run) {
    play_bench::EmptyForANewGame(data);
    outpost_play::SessionSettings settings;
    settings.content = outpost_app::ContentFolder({});
    settings.apply = [data] { engine::DataFolder::SetOverride(data); };
    outpost_play::PlaySession session(settings);
    std::string error;
    if (!session.Start(&error)) {
        std::fprintf(stderr, "bench_player_frame: %s\n", error.c_str());
        return false;
    }
    auto script = outpost_play::ParseScript(kIntoTheOverworld, "bench", &error);
    std::ostringstream out;
    outpost_play::PlayRunner runner(*script, session, out);
    if (runner.Run() != 0) {
        std::fprintf(stderr, "bench_player_frame: could not start a game\n%s", out.str().c_str());
        return false;
    }
    engine::Runtime& rt = session.Runtime();
    auto& input = rt.Service<engine::Input>();
    // A square of 1.5 s a side (about 5 m) round the camp's open ground.
    auto steer = [&input](int frame) {
        static const float dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const float* d = dirs[(frame / 90) % 4];
        input.SetGamepadAxis(engine::GamepadAxis::LeftX, d[0]);
        input.SetGamepadAxis(engine::GamepadAxis::LeftY, d[1]);
    };
    for (int i = 0; i < 120; ++i) {  // warm up
        steer(i);
        rt.Frame(kFrame);
    }
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        steer(i);
        rt.Frame(kFrame);
    }
    run.frameMs = Since(start) * 1e3 / frames;

    // Physics alone over the same scene: the frame's share of fixed steps
    // (0.02 s each) and the controller's two moves a frame.
    auto& physics = rt.Service<engine::PhysicsWorld>();
    engine::SceneObject* player = rt.FindWithTag("Player");
    auto* controller = player ? player->GetComponent<engine::CharacterController>() : nullptr;
    const auto p0 = Clock::now();
    for (int i = 0; i < frames; ++i) physics.Step();
    const double stepMs = Since(p0) * 1e3 / frames;
    double moveMs = 0.0;
    if (controller) {
        const auto m0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            const float s = (i % 2 == 0 ? 1.0f : -1.0f) * 3.5f * kFrame;
            controller->Move(engine::Vec3(s, 0.0f, 0.0f));
            controller->Move(engine::Vec3(0.0f));
        }
        moveMs = Since(m0) * 1e3 / frames;
    }
    run.physicsMs = stepMs * (kFrame / 0.02f) + moveMs;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 6000;
    int runs = 5;
    if (!play_bench::ReadFlags(argc, argv, {play_bench::Whole("--frames", frames, 60), play_bench::Whole("--runs", runs, 1)},
                               "bench_player_frame [--frames N] [--runs N]")) {
        return 2;
    }
    const play_bench::DataFolder scratch("bench_player_frame");
    if (scratch.Path().empty()) return 1;
    const std::filesystem::path& data = scratch.Path();
    std::vector<Run> all;
    int code = 0;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!Measure(data, frames, run)) {
            code = 1;
            break;
        }
        all.push_back(run);
        std::printf("run %d: %.4f ms a frame, physics %.4f ms (%.0f %%)\n", i + 1, run.frameMs, run.physicsMs,
                    100.0 * run.physicsMs / run.frameMs);
    }
    if (all.empty()) return code;
    std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.frameMs < b.frameMs; });
    const Run& median = all[all.size() / 2];
    std::printf("overworld frame, player walking, camera following: best %.4f ms, median %.4f ms of logic\n",
                all.front().frameMs, median.frameMs);
    std::printf("physics share: %.0f %% of the median frame (%.4f ms)\n", 100.0 * median.physicsMs / median.frameMs,
                median.physicsMs);
    std::printf("ratio: median %.2fx the goal of %.1f ms\n", median.frameMs / kGoalMs, kGoalMs);
    return code;
}
