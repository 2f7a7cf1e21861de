// Speed of scripted play: the shipped game played headless on the manual
// clock, the player standing in the overworld. The figure is game seconds
// per real second (frames of 1/60 s at the game-speed factor 1).
//
//   bench_play_speed [--minutes N] [--runs N]
//
// Each run starts the game afresh (menu, New game, a character, the
// confirmation, the tutorial closed), then times `wait` for N minutes of
// game time (default 10). Prints every run, the best and the median, and the
// median against the goal of 2,000 game seconds per real second.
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
#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"

namespace {

constexpr double kGoal = 2000.0;  // game seconds per real second

constexpr const char* kIntoTheOverworld =
    "frames 1\n"
    "press @GameFlow.StartNewGame\n"
    "press @CharacterChoice.ChooseGirl\n"
    "press @CharacterChoice.OkConfirmButton\n"
    "wait 2\n"
    "press @GameFlow.CloseTutorial\n"
    "expect scene.index == 1\n";

struct Run {
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    double Rate() const { return gameSeconds / realSeconds; }
};

bool Play(outpost_play::PlaySession& session, const std::string& text) {
    std::string error;
    auto script = outpost_play::ParseScript(text, "bench", &error);
    if (!script) {
        std::fprintf(stderr, "bench_play_speed: %s\n", error.c_str());
        return false;
    }
    std::ostringstream out;
    outpost_play::PlayRunner runner(*script, session, out);
    return runner.Run() == 0;
}

bool Measure(const std::filesystem::path& data, double minutes, Run& run) {
    play_bench::EmptyForANewGame(data);
    outpost_play::SessionSettings settings;
    settings.content = outpost_app::ContentFolder({});
    settings.apply = [data] { engine::DataFolder::SetOverride(data); };
    outpost_play::PlaySession session(settings);
    std::string error;
    if (!session.Start(&error)) {
        std::fprintf(stderr, "bench_play_speed: %s\n", error.c_str());
        return false;
    }
    if (!Play(session, kIntoTheOverworld)) return false;
    const double before = session.Runtime().GetClock().GameTime();
    const auto start = std::chrono::steady_clock::now();
    if (!Play(session, "wait " + std::to_string(minutes * 60.0) + "\n")) return false;
    run.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.gameSeconds = session.Runtime().GetClock().GameTime() - before;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10.0;
    int runs = 5;
    if (!play_bench::ReadFlags(argc, argv, {play_bench::Number("--minutes", minutes, 0.1), play_bench::Whole("--runs", runs, 1)},
                               "bench_play_speed [--minutes N] [--runs N]")) {
        return 2;
    }
    const play_bench::DataFolder scratch("bench_play_speed");
    if (scratch.Path().empty()) return 1;
    const std::filesystem::path& data = scratch.Path();

    std::vector<double> rates;
    int code = 0;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!Measure(data, minutes, run)) {
            code = 1;
            break;
        }
        rates.push_back(run.Rate());
        std::printf("run %d: %.0f game s in %.3f real s: %8.0f game s per real s (%.2f us a frame)\n", i + 1,
                    run.gameSeconds, run.realSeconds, run.Rate(), run.realSeconds / (run.gameSeconds * 60.0) * 1e6);
    }
    if (rates.empty()) return code;
    std::sort(rates.begin(), rates.end());
    const double median = rates[rates.size() / 2];
    std::printf("standing in the overworld: best %.0f, median %.0f game s per real s\n", rates.back(), median);
    std::printf("ratio: median %.2fx the goal of %.0f\n", median / kGoal, kGoal);
    return code;
}
