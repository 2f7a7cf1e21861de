// Speed of the gathering loop: the gather bot (outpost-sim --bot gather)
// plays a new game in the populated overworld headless, at 60 frames a game
// second. Prints, per run: game seconds played per real
// second, the logic cost of a frame, and the best and median runs against
// the goal of 1,000 game seconds per real second. A run's real time includes
// the start of the new game (loading the overworld and building its
// navigation mesh).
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
#include "apps/play/gather_bot.h"
#include "engine/platform/data_folder.h"

namespace {

constexpr double kGoalGameSecondsPerSecond = 1000.0;

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
    double seconds = 1800;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--seconds") seconds = std::max(10.0, std::atof(argv[i + 1]));
        if (flag == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "bench_gather_bot";
    std::vector<std::pair<double, double>> all;  // speed, us a frame
    for (int r = 0; r < runs; ++r) {
        std::filesystem::remove_all(data);
        outpost_play::SessionSettings settings;
        settings.content = outpost_app::ContentFolder({});
        settings.apply = [data] { engine::DataFolder::SetOverride(data); };
        outpost_play::PlaySession session(settings);
        std::string error;
        if (!session.Start(&error)) {
            std::fprintf(stderr, "bench_gather_bot: %s\n", error.c_str());
            return 1;
        }
        outpost_play::GatherBotSummary summary;
        const auto start = Clock::now();
        if (!outpost_play::RunGatherBot(session, seconds, summary, &error)) {
            std::fprintf(stderr, "bench_gather_bot: %s\n", error.c_str());
            return 1;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double speed = summary.gameSeconds / wall;
        const double frameUs = wall * 1e6 / static_cast<double>(summary.frames);
        std::printf("run %d: %.0f game s in %.2f s: %.0f game s per second, %.1f us a frame (%lld frames, "
                    "%d trips, %d levels)\n",
                    r + 1, summary.gameSeconds, wall, speed, frameUs, summary.frames, summary.trips,
                    summary.levelsGained);
        all.push_back({speed, frameUs});
    }
    std::filesystem::remove_all(data);
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const auto& best = all.front();
    const auto& median = all[all.size() / 2];
    std::printf("best: %.0f game s per second, %.1f us of logic a frame; goal %.0f game s per second: %.2fx of it\n",
                best.first, best.second, kGoalGameSecondsPerSecond, best.first / kGoalGameSecondsPerSecond);
    std::printf("median: %.0f game s per second, %.1f us of logic a frame: %.2fx of the goal\n", median.first,
                median.second, median.first / kGoalGameSecondsPerSecond);
    return 0;
}
