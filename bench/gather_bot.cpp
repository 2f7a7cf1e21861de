// Speed of the gathering loop: the gather bot (outpost-sim --bot gather)
// plays a new game in the populated overworld headless, at 60 frames a game
// second. Prints, per run: game seconds played per real
// second, the logic cost of a frame, and the best and median runs against
// the goal of 5,000 game seconds per real second. The start of a new game
// (loading the overworld and building its navigation mesh) is a one-off: each
// run also times a start alone, and the loop's figures leave that time out.
// Both are printed.
//
//   bench_gather_bot [--seconds N] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/common/shared_settings.h"
#include "bench/play_bench.h"
#include "apps/play/gather_bot.h"
#include "engine/platform/data_folder.h"

namespace {

constexpr double kGoalGameSecondsPerSecond = 5000.0;

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
    double seconds = 1800;
    int runs = 3;
    if (!play_bench::ReadFlags(argc, argv, {play_bench::Number("--seconds", seconds, 10.0), play_bench::Whole("--runs", runs, 1)},
                               "bench_gather_bot [--seconds N] [--runs N]")) {
        return 2;
    }
    const play_bench::DataFolder scratch("bench_gather_bot");
    if (scratch.Path().empty()) return 1;
    const std::filesystem::path& data = scratch.Path();
    std::vector<std::pair<double, double>> all;  // the loop's speed, us a frame
    std::vector<double> loads;                    // seconds to start a new game
    // Plays `gameSeconds` (0: only starts the new game); the wall time taken.
    auto play = [&](double gameSeconds, outpost_play::GatherBotSummary& summary) -> double {
        play_bench::EmptyForANewGame(data);
        outpost_play::SessionSettings settings;
        settings.content = outpost_app::ContentFolder({});
        settings.apply = [data] { engine::DataFolder::SetOverride(data); };
        outpost_play::PlaySession session(settings);
        std::string error;
        if (!session.Start(&error)) {
            std::fprintf(stderr, "bench_gather_bot: %s\n", error.c_str());
            std::exit(1);
        }
        const auto start = Clock::now();
        if (!outpost_play::RunGatherBot(session, gameSeconds, summary, &error)) {
            std::fprintf(stderr, "bench_gather_bot: %s\n", error.c_str());
            std::exit(1);
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (int r = 0; r < runs; ++r) {
        outpost_play::GatherBotSummary startOnly;
        const double load = play(0.0, startOnly);
        outpost_play::GatherBotSummary summary;
        const double wall = play(seconds, summary);
        const double loop = std::max(1e-9, wall - load);
        const long long loopFrames = std::max(1LL, summary.frames - startOnly.frames);
        const double speed = summary.gameSeconds / loop;
        const double frameUs = loop * 1e6 / static_cast<double>(loopFrames);
        std::printf("run %d: %.0f game s in %.2f s (%.2f s of it the new game's start): loop %.0f game s per "
                    "second, %.1f us a frame (%lld frames, %d trips, %d levels); with the start %.0f game s per "
                    "second\n",
                    r + 1, summary.gameSeconds, wall, load, speed, frameUs, loopFrames, summary.trips,
                    summary.levelsGained, summary.gameSeconds / wall);
        all.push_back({speed, frameUs});
        loads.push_back(load);
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const auto& best = all.front();
    const auto& median = all[all.size() / 2];
    std::sort(loads.begin(), loads.end());
    std::printf("new game's start (overworld load, navigation mesh): median %.2f s, best %.2f s\n",
                loads[loads.size() / 2], loads.front());
    std::printf("loop best: %.0f game s per second, %.1f us of logic a frame; goal %.0f game s per second: %.2fx of it\n",
                best.first, best.second, kGoalGameSecondsPerSecond, best.first / kGoalGameSecondsPerSecond);
    std::printf("loop median: %.0f game s per second, %.1f us of logic a frame: %.2fx of the goal\n", median.first,
                median.second, median.first / kGoalGameSecondsPerSecond);
    return 0;
}
