// Save and load of a large game state: the direct codec (what the game
// uses), the general one (state to graph to bytes), the whole crash-safe
// save, and the same file through the BinaryFormatter of a .NET runtime
// (Mono, through the C# peer of the interop tests) for comparison.
//
// Goals: serializing and deserializing at least 100 times faster than
// BinaryFormatter, and the whole crash-safe save, fsync aside, under 1 ms.
// After the Google Benchmark runs, ours and Mono's are timed in alternating
// rounds (OUTPOST_BENCH_ROUNDS, default 5; 0 for none), since the shared machine's load
// swings between runs; min and median of the rounds are printed with the
// ratios. The figures are printed, never asserted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/platform/atomic_file.h"
#include "game/state/GameState.h"
#include "game/state/SavedGame.h"
#include "game/state/SaveGraph.h"
#include "game/state/SaveLoad.h"

namespace {

namespace fs = std::filesystem;
using namespace outpost;

// 600 inventory items with up to four bonuses, nine equipped, 40 scenes of 8
// production buildings and 2 fixed ones, 100 dungeon cooldowns.
void MakeLargeState() {
    // Starts from a fresh game, so that repeated calls replace the state and do not pile more
    // items onto it.
    GameState::NewGame();
    // The fixed seed repeats the same draws on each call, so the separate benchmarks work on the
    // same state.
    std::mt19937 rng(7);
    // Gives 0 to n - 1; n must be positive.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto item = [&](int name, SlotItem slot, int bonuses) {
        auto it = std::make_shared<SavedItem>();
        it->nameId = name;
        it->iconName = "item_icon_" + std::to_string(pick(60));
        it->slot = slot;
        it->category = static_cast<ItemCategory>(pick(3));
        it->rarity = static_cast<ExclusiveCategory>(pick(4));
        it->weaponOrTool = static_cast<WeaponOrTool>(pick(6));
        it->level = pick(10);
        it->maxLevel = 10;
        it->startPrice = 50;
        it->price = 50 * (it->level + 1);
        it->bonuses = std::make_shared<List<ItemBonus>>();
        for (int k = 0; k < bonuses; ++k) {
            auto a = std::make_shared<ItemBonus>();
            a->kind = static_cast<BonusKind>(pick(9));
            // Points are whole eighths from 0.125 to 50, which a float holds exactly.
            a->points = static_cast<float>(1 + pick(400)) / 8.0f;
            a->upgradable = pick(2) == 1;
            it->bonuses->push_back(a);
        }
        return it;
    };
    // pick(5) gives 0 to 4 bonuses an item.
    for (int i = 0; i < 600; ++i) GameState::inventory->push_back(item(1000 + i, static_cast<SlotItem>(pick(9)), pick(5)));
    // The key and the item's slot are the same number, 0 to 8.
    for (int s = 0; s < 9; ++s) GameState::equipped->Add(s, item(900 + s, static_cast<SlotItem>(s), 1));
    for (int scene = 1; scene <= 40; ++scene) {
        auto homes = std::make_shared<List<ProductionSiteRecord>>();
        for (int b = 0; b < 8; ++b) {
            auto h = std::make_shared<ProductionSiteRecord>();
            h->building = static_cast<Building>(b % 3);
            h->level = static_cast<float>(1 + pick(9));
            h->maxLevel = 10.0f;
            h->amountProduced = 3.5f * static_cast<float>(b);
            h->storageVolume = 100.0f * h->level;
            h->amountPerStep = 1.5f;
            h->secondsPerStep = 4.0f;
            h->startUpgradePrice = 200.0f;
            h->upgradePriceGold = 200.0f * h->level;
            h->autoDeliveryPrice = 12.6f;
            h->isActive = b % 2 == 0;
            h->siteNumber = b;
            homes->push_back(h);
        }
        GameState::productionSites->Add(scene, homes);
        auto fixed = std::make_shared<List<FixedSiteRecord>>();
        for (Building kind : {Building::Shop, Building::Bridge}) {
            auto n = std::make_shared<FixedSiteRecord>();
            n->building = kind;
            // The size is read before the push, so the numbers continue after the production
            // buildings' 0 to 7: the shop gets 8 and the bridge 9.
            n->siteNumber = 8 + static_cast<int>(fixed->size());
            n->isActive = scene % 2 == 0;
            fixed->push_back(n);
        }
        GameState::fixedSites->Add(scene, fixed);
    }
    for (int d = 0; d < 100; ++d) GameState::dungeonCooldowns->Add(100 + d, std::make_shared<DungeonEntranceRecord>(pick(3600), pick(20)));
    GameState::lastSavedScene = 3;
    GameState::sceneToLoad = 40;
}

// Created on the first call and kept for the process. The process id in the name keeps two
// benchmarks running at once out of each other's files; main removes the folder at the end.
fs::path Folder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("bench_save_load_" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

// The encoded large state, made on the first call and then reused. That first call also replaces
// the global GameState, while later calls leave it alone. Callers share the one vector and must
// not change it.
std::vector<std::uint8_t>& LargeBytes() {
    static std::vector<std::uint8_t> bytes = [] {
        MakeLargeState();
        std::vector<std::uint8_t> b;
        SaveGraph::Encode(SavedGame::FromState(), b, nullptr);
        return b;
    }();
    return bytes;
}

void Serialize(benchmark::State& state) {
    LargeBytes();
    MakeLargeState();
    const bool direct = state.range(0) != 0;
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        if (direct) {
            // FromState is inside the timed loop, so this figure includes collecting the state.
            // The alternating rounds in main encode a SavedGame made beforehand and leave that
            // part out.
            SaveGraph::Encode(SavedGame::FromState(), bytes, nullptr);
        } else {
            SaveGraph::EncodeGeneral(SavedGame::FromState(), bytes, nullptr);
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Deserialize(benchmark::State& state) {
    const auto& bytes = LargeBytes();
    const bool direct = state.range(0) != 0;
    for (auto _ : state) {
        // Made anew in each iteration, so the time includes freeing the loaded state. The rounds
        // in main time the two parts separately.
        SavedGame data;
        if (direct) {
            SaveGraph::Decode(bytes, data, nullptr);
        } else {
            SaveGraph::DecodeGeneral(bytes, data, nullptr);
        }
        benchmark::DoNotOptimize(data.treasury.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The two halves of each direction: the state's graph and the codec.
void BuildGraph(benchmark::State& state) {
    MakeLargeState();
    // Prepared outside the loop, so only building the graph, and freeing it, is timed.
    const SavedGame data = SavedGame::FromState();
    for (auto _ : state) benchmark::DoNotOptimize(SaveGraph::Build(data).ObjectCount());
}

void EncodeGraph(benchmark::State& state) {
    MakeLargeState();
    // The graph is built once, which leaves the codec alone in the timed loop.
    const engine::nrbf::Graph graph = SaveGraph::Build(SavedGame::FromState());
    for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::Encode(graph).bytes.size());
}

void DecodeBytes(benchmark::State& state) {
    const auto& bytes = LargeBytes();
    for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::Decode(bytes).graph.has_value());
}

void ReadGraph(benchmark::State& state) {
    // Decoded once beforehand. The loop dereferences the graph without a check, so it relies on
    // these bytes decoding successfully.
    const engine::nrbf::DecodeResult decoded = engine::nrbf::Decode(LargeBytes());
    for (auto _ : state) {
        SavedGame data;
        SaveGraph::Read(*decoded.graph, data, nullptr);
        benchmark::DoNotOptimize(data.treasury.get());
    }
}

void CrashSafeSave(benchmark::State& state) {
    MakeLargeState();
    // The iterations write to the same path, so from the second one on the save replaces an
    // existing file.
    const fs::path file = Folder() / SaveLoad::kFileName;
    SaveOptions options;
    options.sync = state.range(0) != 0;
    for (auto _ : state) SaveLoad::SaveParameters(file, options);
}

void Load(benchmark::State& state) {
    MakeLargeState();
    const fs::path file = Folder() / SaveLoad::kFileName;
    // Writes the file itself, so this benchmark can run alone under a filter without CrashSafeSave
    // before it.
    SaveLoad::SaveParameters(file, SaveOptions{false});
    for (auto _ : state) SaveLoad::LoadParameters(file);
}

// Argument 1 selects the direct codec and 0 the general one.
BENCHMARK(Serialize)->Arg(1)->Arg(0)->ArgName("direct")->Unit(benchmark::kMicrosecond);
BENCHMARK(Deserialize)->Arg(1)->Arg(0)->ArgName("direct")->Unit(benchmark::kMicrosecond);
// Main looks results up by run name, such as "BuildGraph" or "CrashSafeSave/fsync:0". After
// renaming a function or its argument here, change the name there too, or the summary prints 0.
// The unit matters as well: the recorder stores times in the unit set here, and the summary prints
// them as microseconds.
BENCHMARK(BuildGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(CrashSafeSave)->Arg(0)->Arg(1)->ArgName("fsync")->Unit(benchmark::kMicrosecond);
BENCHMARK(Load)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's mean time per iteration, in microseconds; with
// --benchmark_repetitions, the median of the repetitions, which the shared
// machine's noise moves least.
class Recorder : public benchmark::ConsoleReporter {
public:
    // Without repetitions the single iteration run is stored. With three repetitions of 10, 14 and
    // 11 us, each is stored in turn and the median of 11 then replaces them; once a median is in,
    // later iteration runs of that name no longer overwrite it. The base class call keeps the
    // usual console table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !medians_.contains(run.run_name.str())) {
                microseconds[run.run_name.str()] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                microseconds[run.run_name.str()] = run.GetAdjustedRealTime();
                medians_.insert(run.run_name.str());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Keyed by the full run name, arguments included; main reads it after the runs.
    std::map<std::string, double> microseconds;

private:
    // Names whose stored figure is already a median.
    std::set<std::string> medians_;
};

// The C# peer: $OUTPOST_SAVE_HARNESS, else where the test build puts it.
fs::path HarnessPath() {
    // A variable that is set but empty counts as unset. Whether the file exists is left for
    // PeerTimes to check.
    if (const char* env = std::getenv("OUTPOST_SAVE_HARNESS"); env && *env) return env;
    std::error_code ec;
    // Going up two levels leads from the program to the build folder: build/bench/program gives
    // build/tests/interop/harness/save_harness.exe. If the link cannot be read, the path is empty
    // and the result is relative to the working directory.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "tests" / "interop" / "harness" / "save_harness.exe";
}

// Runs the peer's timing loop; false with the reason when it cannot.
bool PeerTimes(const fs::path& file, int loops, double& serializeUs, double& deserializeUs, std::string& why) {
    const fs::path harness = HarnessPath();
    if (!fs::exists(harness)) {
        why = "the C# peer is not built (" + harness.string() + "; build with tests, and Mono installed)";
        return false;
    }
    // The quotes keep paths with spaces in one piece. Error output is merged into the pipe so that
    // the reason for a failure can be shown to the user.
    const std::string command = "mono '" + harness.string() + "' bench '" + file.string() + "' " + std::to_string(loops) + " 2>&1";
    // popen starts a shell, so a missing mono does not give a null pipe here. It shows up as a
    // nonzero exit status, with the shell's message in the output.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        why = "cannot start mono";
        return false;
    }
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = ::pclose(pipe);
    // Finds the quoted key with its colon and reads the number behind it; the 3 stands for the two
    // quotes and the colon. The opening quote is needed because serialize_us is also the tail of
    // deserialize_us. A missing key, text that is no number, or a value of zero or less counts as
    // failure.
    auto number = [&](const char* key, double& value) {
        const std::size_t at = out.find(std::string("\"") + key + "\":");
        if (at == std::string::npos) return false;
        value = std::strtod(out.c_str() + at + std::strlen(key) + 3, nullptr);
        return value > 0;
    };
    if (status != 0 || !number("serialize_us", serializeUs) || !number("deserialize_us", deserializeUs)) {
        why = "mono failed: " + out;
        return false;
    }
    return true;
}

// Microseconds per call of `f`, over enough calls to take about 20 ms.
template <class F>
double MicrosecondsPerCall(F&& f) {
    using Clock = std::chrono::steady_clock;
    // Three untimed calls first, so that cold caches and first allocations weigh less on the
    // figure.
    for (int i = 0; i < 3; ++i) f();
    int calls = 0;
    const auto start = Clock::now();
    auto now = start;
    // The clock is read after each call, and the loop runs at least once, so calls is never zero
    // in the division. A function taking 8 ms is called three times, and the 24 ms are divided by
    // 3.
    while (now - start < std::chrono::milliseconds(20)) {
        f();
        ++calls;
        now = Clock::now();
    }
    return std::chrono::duration<double, std::micro>(now - start).count() / calls;
}

// One row's figures, one value per round. With no values both results are 0, which the ratios in
// main treat as not measured when it is ours.
struct Figures {
    std::vector<double> values;
    double Min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double Median() const {
        if (values.empty()) return 0;
        // Sorts a copy, so the values stay in round order. An even count averages the middle two:
        // 4, 1, 3, 2 gives 2.5.
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of the arguments; whatever is left is an error on the next
    // line.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);

    const fs::path file = Folder() / "large.bytes";
    std::string error;
    // This is the file handed to the C# peer, so it has to be written before the rounds begin.
    engine::WriteFileAtomically(file, LargeBytes(), engine::AtomicWriteOptions{{}, false}, &error);

    // A benchmark left out by a filter has no entry and prints as 0.
    auto us = [&](const std::string& name) {
        const auto it = recorder.microseconds.find(name);
        return it == recorder.microseconds.end() ? 0.0 : it->second;
    };
    std::printf("\nstate: %zu bytes (600 items, 40 scenes x 8 buildings, 100 dungeon cooldowns)\n", LargeBytes().size());
    std::printf("general path:    state to graph %6.1f us + codec encode %6.1f us; codec decode %6.1f us + graph to state %6.1f us\n",
                us("BuildGraph"), us("EncodeGraph"), us("DecodeBytes"), us("ReadGraph"));
    std::printf("crash-safe save: %.1f us without fsync (goal: under 1000 us), %.1f us with fsync; load %.1f us\n",
                us("CrashSafeSave/fsync:0"), us("CrashSafeSave/fsync:1"), us("Load"));

    // Alternating rounds: ours, then Mono's, then ours again...
    int rounds = 5;
    // Negative values become 0, and so does text that is no number, since atoi returns 0 for it.
    // An empty variable keeps the default of 5.
    if (const char* env = std::getenv("OUTPOST_BENCH_ROUNDS"); env && *env) rounds = std::max(0, std::atoi(env));
    // Rebuilt because the benchmarks before this share the global state and may have left it
    // different.
    MakeLargeState();
    const SavedGame state = SavedGame::FromState();
    const std::vector<std::uint8_t>& bytes = LargeBytes();
    Figures directSave, generalSave, directLoad, generalLoad, monoSave, monoLoad, directLoadOnly, freeState;
    std::vector<std::uint8_t> out;
    std::string why;
    bool mono = true;
    for (int round = 0; round < rounds; ++round) {
        // The direct and general saves take turns within each round and write to the same buffer,
        // so a swing in load tends to touch both.
        directSave.values.push_back(MicrosecondsPerCall([&] { SaveGraph::Encode(state, out, nullptr); }));
        generalSave.values.push_back(MicrosecondsPerCall([&] { SaveGraph::EncodeGeneral(state, out, nullptr); }));
        directLoad.values.push_back(MicrosecondsPerCall([&] {
            SavedGame data;
            SaveGraph::Decode(bytes, data, nullptr);
        }));
        generalLoad.values.push_back(MicrosecondsPerCall([&] {
            SavedGame data;
            SaveGraph::DecodeGeneral(bytes, data, nullptr);
        }));
        {
            // Loads without freeing: the part of a load that making the
            // state's records takes is then what freeing them takes.
            std::vector<SavedGame> kept(20);
            using Clock = std::chrono::steady_clock;
            // The 20 empty states exist before the clock starts, so only decoding into them is
            // timed. Clearing the vector then frees them all between the second and third clock
            // readings, and dividing by 20 gives the cost of one state.
            const auto start = Clock::now();
            for (SavedGame& data : kept) SaveGraph::Decode(bytes, data, nullptr);
            const auto loaded = Clock::now();
            kept.clear();
            const auto freed = Clock::now();
            directLoadOnly.values.push_back(std::chrono::duration<double, std::micro>(loaded - start).count() / 20);
            freeState.values.push_back(std::chrono::duration<double, std::micro>(freed - loaded).count() / 20);
        }
        double monoSer = 0, monoDe = 0;
        // After the first failure mono stays false and the peer is not started again, so why keeps
        // the reason for that failure. Figures from earlier successful rounds are then not printed
        // either.
        if (mono && PeerTimes(file, 20, monoSer, monoDe, why)) {
            monoSave.values.push_back(monoSer);
            monoLoad.values.push_back(monoDe);
        } else {
            mono = false;
        }
    }
    // With no rounds the loop never tried the peer, so mono would still be true and the table
    // would show empty rows for it.
    if (rounds == 0) mono = false, why = "no rounds asked for (OUTPOST_BENCH_ROUNDS=0)";
    std::printf("\n%d alternating rounds          min us    median us\n", rounds);
    auto row = [](const char* name, const Figures& f) { std::printf("%-26s %9.1f    %9.1f\n", name, f.Min(), f.Median()); };
    row("direct save", directSave);
    row("general save", generalSave);
    row("direct load", directLoad);
    row("general load", generalLoad);
    row("  direct load, not freed", directLoadOnly);
    row("  freeing a loaded state", freeState);
    if (!mono) {
        std::printf("BinaryFormatter: not measured: %s\n", why.c_str());
    } else {
        row("BinaryFormatter save", monoSave);
        row("BinaryFormatter load", monoLoad);
        // Theirs divided by ours, so larger is better for us: 5000 us against 40 us gives 125x. A
        // figure of 0 for ours gives 0 and avoids the division.
        auto ratio = [](const Figures& theirs, const Figures& ours) {
            return ours.Median() > 0 ? theirs.Median() / ours.Median() : 0.0;
        };
        auto best = [](const Figures& theirs, const Figures& ours) { return ours.Min() > 0 ? theirs.Min() / ours.Min() : 0.0; };
        std::printf("ratio to BinaryFormatter (medians; mins):  direct save %.1fx (%.1fx), load %.1fx (%.1fx);"
                    "  general save %.1fx (%.1fx), load %.1fx (%.1fx)   (goal: 100x)\n",
                    ratio(monoSave, directSave), best(monoSave, directSave), ratio(monoLoad, directLoad),
                    best(monoLoad, directLoad), ratio(monoSave, generalSave), best(monoSave, generalSave),
                    ratio(monoLoad, generalLoad), best(monoLoad, generalLoad));
    }
    // Comes after the last use of the folder, since both the benchmarks and the peer read files
    // from it.
    fs::remove_all(Folder());
    benchmark::Shutdown();
    return 0;
}
