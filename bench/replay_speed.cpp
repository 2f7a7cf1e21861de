// Speed of a replay: a session recorded headless through the window's own
// routing (game_frame.h: New game by mouse clicks, then minutes on the stick
// at 60 frames a second), played again by outpost-sim's replay with every
// digest checked. The figure is recorded real seconds per second of replay,
// against the goal of 1,000.
//
//   bench_replay_speed [--minutes N] [--runs N] [--stand 1] [--keep FILE]
//
// --stand 1 records a player who stands after the first steps (the frame's
// least cost) instead of walking circles through the Meadow; --keep copies
// the recording to FILE (for outpost-sim --replay).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "apps/common/shared_settings.h"
#include "apps/outpost/game_frame.h"
#include "apps/outpost/recording.h"
#include "apps/outpost/replay.h"
#include "apps/outpost/state_digest.h"
#include "apps/play/play_session.h"
#include "bench/play_bench.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace outpost_app;

constexpr double kGoal = 1000.0;
// Each frame of the recording advances by this fixed step, so the number of frames, not the wall
// clock, sets how much time is recorded.
constexpr float kFrame = 1.0f / 60.0f;

// GameFrame requires a WindowControl. This one reports a windowed state and ignores toggles, so
// the session runs without a real window.
struct NoWindow : WindowControl {
    bool Fullscreen() const override { return false; }
    void ToggleFullscreen() override {}
};

// The text before the first slash picks the root by name, and the rest goes to FindChild:
// "Menu/Canvas/Tutorial/Card/Close" looks for "Canvas/Tutorial/Card/Close" under "Menu". The path
// therefore needs a slash. Destroyed roots are skipped, and when a matching root lacks the child,
// the search goes on to the next root of that name. The result is null when none has it.
engine::SceneObject* At(engine::Runtime& rt, const std::string& path) {
    const auto slash = path.find('/');
    for (std::size_t i = 0; i < rt.RootCount(); ++i) {
        engine::SceneObject* root = rt.Root(i);
        if (root->Destroyed() || root->Name() != path.substr(0, slash)) continue;
        if (engine::SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Sends a left click to the middle of the object's screen rectangle. A missing object or rectangle
// is only printed and no event is sent; RecordSession goes on and later checks whether it reached
// the overworld.
void Click(GameFrame& frame, engine::Runtime& rt, const std::string& path) {
    engine::SceneObject* o = At(rt, path);
    const auto r = o ? rt.Service<engine::UiSystem>().ScreenRect(*o) : std::nullopt;
    if (!r) {
        std::fprintf(stderr, "bench_replay_speed: no button %s\n", path.c_str());
        return;
    }
    // Press and release carry the same position, rounded down to whole pixels: x 100 and width 81
    // give 140.5, sent as 140.
    for (auto kind : {InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp}) {
        InputEvent e;
        e.kind = kind;
        e.code = 1;
        e.x = std::floor(r->x + r->width / 2);
        e.y = std::floor(r->y + r->height / 2);
        frame.Apply(e);
    }
}

// Expects v from -1 to 1 and scales it to the integer range of a pad axis: 1 gives 32767, -1 gives
// -32767, and 0.5 gives 16384 after rounding.
void Axis(GameFrame& frame, int axis, float v) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadAxis;
    e.code = axis;
    e.value = static_cast<std::int32_t>(std::lround(v * 32767.0f));
    frame.Apply(e);
}

// Records a session of `minutes` of game time into `file`.
bool RecordSession(const std::filesystem::path& content, const std::filesystem::path& folder, double minutes,
                   bool stand, const std::filesystem::path& file) {
    const std::filesystem::path data = folder / "data", config = folder / "config";
    play_bench::EmptyForANewGame(data);
    play_bench::EmptyForANewGame(config);
    SharedSettings shared;
    shared.lang = "en";
    shared.dataDir = data.string();
    shared.configDir = config.string();
    shared.readsSettingsFile = true;
    RecordingHeader header = SessionHeader(1, "en");
    outpost_play::SessionSettings settings;
    settings.content = content;
    // The callback holds a reference to shared, which is declared before the session and so
    // outlives it.
    settings.apply = [&shared] { ApplySharedSettings(shared); };
    outpost_play::PlaySession session(settings);
    std::string error;
    if (!session.Start(&error)) {
        std::fprintf(stderr, "bench_replay_speed: %s\n", error.c_str());
        return false;
    }
    // The header has to be complete before Open below, which receives it.
    EmbedStartFiles(header);
    RecordingWriter writer;
    if (!writer.Open(file, header, &error)) {
        std::fprintf(stderr, "bench_replay_speed: %s\n", error.c_str());
        return false;
    }
    engine::Runtime& rt = session.Runtime();
    NoWindow window;
    GameFrame frame(rt, window);
    // Attached before the first step, so the menu clicks belong to the recording as well. The
    // writer is declared before the frame and outlives the pointer handed over here.
    frame.Record(&writer);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frame.SetScreenSize({1280, 720});
            frame.Step(kFrame);
        }
    };
    frames(2);
    // A first start: the language choice covers the menu.
    Click(frame, rt, "Settings/Language Choice/English");
    frames(2);
    Click(frame, rt, "Menu/Canvas/Start Menu/New Game");
    frames(1);
    Click(frame, rt, "Menu/Canvas/Character Choice/Girl");
    frames(1);
    Click(frame, rt, "Menu/Canvas/Character Confirmation/Card/Yes");
    // 150 frames are 2.5 s at 60 frames a second, the wait between confirming the character and
    // closing the tutorial.
    frames(150);
    Click(frame, rt, "Menu/Canvas/Tutorial/Card/Close");
    frames(1);
    // Click does not report failure to its caller, so this check decides whether the clicks
    // worked. Without it a session stuck in the menu would be measured as if it were play.
    if (rt.ActiveSceneIndex() != 1 || !rt.FindWithTag("Player")) {
        std::fprintf(stderr, "bench_replay_speed: New game did not lead into the overworld (scene %d)\n", rt.ActiveSceneIndex());
        return false;
    }
    // A few steps on the keys first, then the stick.
    InputEvent key;
    key.kind = InputEvent::Kind::KeyDown;
    key.code = SDLK_d;
    // The key is held for 60 frames, one second, and released before the stick takes over, so the
    // two inputs do not overlap.
    frame.Apply(key);
    frames(60);
    key.kind = InputEvent::Kind::KeyUp;
    frame.Apply(key);
    const double start = rt.GetClock().GameTime();
    // Game time ends the loop normally; the frame count is a second limit for when game time
    // stands still. Ten minutes ask for 600 s, about 36,000 frames, and the limit is 72,000, twice
    // that.
    for (int i = 0; rt.GetClock().GameTime() - start < minutes * 60.0 && i < minutes * 7200; ++i) {
        // Something holds the game (an offer after a death, a full
        // backpack's): Escape answers it, once in a while as a player would.
        if (rt.GetClock().TimeScale() == 0.0f && i % 60 == 0) {
            InputEvent escape;
            escape.kind = InputEvent::Kind::KeyDown;
            escape.code = SDLK_ESCAPE;
            frame.Apply(escape);
            escape.kind = InputEvent::Kind::KeyUp;
            frame.Apply(escape);
        } else if (!stand && i % 20 == 0) {
            // The two axes trace a circle at full deflection. A full turn takes 2 pi / 0.002,
            // about 3,142 frames or 52 s, and an update every 20 frames turns the stick by 0.04
            // radians.
            Axis(frame, SDL_CONTROLLER_AXIS_LEFTX, std::cos(i * 0.002f));
            Axis(frame, SDL_CONTROLLER_AXIS_LEFTY, std::sin(i * 0.002f));
        }
        frames(1);
    }
    // Taken after the last step, so the digest that finishes the recording describes the state the
    // last frame left.
    const StateDigest end = DigestState(rt);
    writer.Finish(end);
    // The message takes the player's position from parts[1], so it depends on the order in which
    // DigestState lists its parts.
    std::printf("recorded: %.0f s of game time in the overworld (%.0f s of real time), the player at %s\n",
                rt.GetClock().GameTime() - start, rt.GetClock().RealTimeSinceStart(), end.parts[1].text.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10;
    int runs = 3;
    int stand = 0;
    std::string keep;
    // A copy of the argument pointers, so that --keep and its file name can be taken out before
    // ReadFlags sees the rest. A --keep with no value after it stays in the list.
    std::vector<char*> args(argv, argv + argc);
    if (auto it = std::find(args.begin(), args.end(), std::string_view("--keep")); it != args.end() && it + 1 != args.end()) {
        keep = *(it + 1);
        args.erase(it, it + 2);
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    if (!play_bench::ReadFlags(argc, argv, {play_bench::Number("--minutes", minutes, 0.5), play_bench::Whole("--runs", runs, 1),
                                play_bench::Whole("--stand", stand, 0)},
                               "bench_replay_speed [--minutes N] [--runs N] [--stand 1] [--keep FILE]")) {
        return 2;
    }
    play_bench::DataFolder folder("bench_replay_speed");
    if (folder.Path().empty()) return 1;
    const std::filesystem::path content = ContentFolder({});
    const std::filesystem::path file = folder.Path() / "session.rec";
    if (!RecordSession(content, folder.Path(), minutes, stand != 0, file)) return 1;
    if (!keep.empty()) {
        // A failed copy is only reported, since the measurement reads the original file and not
        // the copy.
        std::error_code ec;
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) std::fprintf(stderr, "bench_replay_speed: cannot keep the recording as %s: %s\n", keep.c_str(), ec.message().c_str());
    }
    std::string error;
    // Read once, outside the timed part; the runs all replay this same recording.
    const auto recording = ReadRecording(file, &error);
    if (!recording) {
        std::fprintf(stderr, "bench_replay_speed: %s\n", error.c_str());
        return 1;
    }
    std::vector<double> ratios;
    for (int run = 1; run <= runs; ++run) {
        // Each run has its own folders, so nothing written by one replay can change the start of
        // the next.
        const std::filesystem::path data = folder.Path() / ("replay-data-" + std::to_string(run));
        const std::filesystem::path config = folder.Path() / ("replay-config-" + std::to_string(run));
        play_bench::EmptyForANewGame(data);
        play_bench::EmptyForANewGame(config);
        const auto t0 = std::chrono::steady_clock::now();
        HeadlessReplay replay(*recording, content, data, config);
        if (!replay.Start(&error)) {
            std::fprintf(stderr, "bench_replay_speed: %s\n", error.c_str());
            return 1;
        }
        const auto t1 = std::chrono::steady_clock::now();
        // The frames that load a scene (the menu's fade into the overworld,
        // with its navigation mesh) are timed apart: a cost of the start.
        double loading = 0.0;
        // The scene is noted before the replay begins, so the first change seen by the callback is
        // a real switch.
        int scene = replay.Runtime().ActiveSceneIndex(), settle = 0;
        auto before = std::chrono::steady_clock::now();
        const ReplayReport report = replay.Run(true, [&](engine::Runtime& rt) {
            const auto now = std::chrono::steady_clock::now();
            // The interval that ends with the scene change and the two after it count as loading:
            // settle becomes 3 and is used up one call at a time.
            if (rt.ActiveSceneIndex() != scene) {
                scene = rt.ActiveSceneIndex();
                settle = 3;
            }
            if (settle > 0) {
                --settle;
                loading += std::chrono::duration<double>(now - before).count();
            }
            // Updated on each call, also outside loading, so that an interval covers only the time
            // since the previous call.
            before = now;
        });
        const auto t2 = std::chrono::steady_clock::now();
        if (report.exitCode != 0) {
            std::fprintf(stderr, "bench_replay_speed: the replay differs: %s\n", report.difference.c_str());
            return 1;
        }
        // What the digests take of it: as many again, on the final state.
        for (int i = 0; i < report.digests; ++i) (void)DigestState(replay.Runtime());
        const double digests = std::chrono::duration<double>(std::chrono::steady_clock::now() - t2).count();
        const double play = std::chrono::duration<double>(t2 - t1).count();
        const double all = std::chrono::duration<double>(t2 - t0).count();
        // Loading is taken out of the playing time: 700 recorded seconds replayed in 0.8 s, 0.1 s
        // of it loading, give 1000x.
        const double ratio = report.recordedSeconds / (play - loading);
        ratios.push_back(ratio);
        std::printf("run %d: %.0f recorded s (%llu frames, %d digests equal) replayed in %.3f s, %.3f s of it loading "
                    "scenes: %.0fx real time playing (%.0fx with the loads, %.0fx with the start of %.3f s; the digests "
                    "%.3f s of it)\n",
                    run, report.recordedSeconds, static_cast<unsigned long long>(report.frames), report.digests, play,
                    loading, ratio, report.recordedSeconds / play, report.recordedSeconds / all, all - play, digests);
    }
    std::sort(ratios.begin(), ratios.end());
    // With an even number of runs this is the upper of the two middle values: of four, the third
    // smallest.
    const double median = ratios[ratios.size() / 2];
    std::printf("replay: median %.0fx real time playing (scene loads apart); ratio: %.2fx the goal of %.0fx\n", median,
                median / kGoal, kGoal);
    return 0;
}
