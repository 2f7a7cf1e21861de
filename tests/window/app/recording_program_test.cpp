// The outpost program records its window session (--record, and always
// last-session.rec beside the log, kept after a crash, removed after a
// clean end unless the settings keep it), and outpost-sim replays it.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "window_test_support.h"

namespace window_test {
namespace {

const std::string kOutpost = OUTPOST_PROGRAM;
const std::string kSim = OUTPOST_SIM_PROGRAM;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A file that cannot be opened gives an empty string, and the search in it then fails with an
// empty text shown.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts the state, data and config folders below one scratch home. The tests know from this where
// the log and last-session.rec lie, and the settings start out empty, which the check that a clean
// end removes the automatic recording relies on.
std::vector<std::string> WindowEnvironment(const std::string& display, const TempFolder& home) {
    const char* lsan = std::getenv("LSAN_OPTIONS");
    return {"DISPLAY=" + display, "XDG_STATE_HOME=" + (home.Path() / "state").string(),
            "XDG_DATA_HOME=" + (home.Path() / "data").string(), "XDG_CONFIG_HOME=" + (home.Path() / "config").string(),
            std::string("LSAN_OPTIONS=") + (lsan ? std::string(lsan) + ":" : "") + "print_suppressions=0"};
}

TEST(RecordingProgram, ARecordedWindowSessionReplaysHeadlessWithEveryDigestEqual) {
    // The server runs as long as this object lives, so it has to outlast the recorded session.
    const XServer x;
    if (x.Display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    TempFolder home;
    const std::filesystem::path file = home.Path() / "menu.rec";
    const ProgramRun rec = RunProgram(kOutpost, {"--windowed", "--frames", "90", "--lang", "ru", "--record", file.string()},
                                      WindowEnvironment(x.Display(), home), {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_EQ(rec.exitCode, 0) << rec.err;
    // The replay gets neither the display nor the folders of the recorded run: the file has to
    // carry what the session needs to come out the same.
    const ProgramRun replay = RunProgram(kSim, {"--replay", file.string(), "--check"});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_TRUE(Has(replay.out, "\"frames\": 90")) << replay.out;
    EXPECT_TRUE(Has(replay.out, "\"digestsEqual\": 4")) << replay.out;  // frames 30, 60, 90 and the end
    // A clean end removes the automatic recording (the settings do not keep it).
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "state" / "outpost" / "last-session.rec"));
}

TEST(RecordingProgram, ACrashKeepsTheRecordingSoFarAndTheLogLineNamesIt) {
    const XServer x;
    if (x.Display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    TempFolder home;
    std::vector<std::string> env = WindowEnvironment(x.Display(), home);
    // The crash comes after 150 of the 300 frames asked for, so the run cannot reach a clean end
    // first, which would remove the recording.
    env.push_back("OUTPOST_CRASH_TEST=abort");
    env.push_back("OUTPOST_CRASH_AFTER_FRAMES=150");
    // Without --record, so the file looked for below is the automatic one.
    const ProgramRun r = RunProgram(kOutpost, {"--windowed", "--frames", "300", "--lang", "en"}, env,
                                    {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(r.signal, SIGABRT) << r.err;
    const std::filesystem::path kept = home.Path() / "state" / "outpost" / "last-session.rec";
    const std::string log = ReadText(home.Path() / "state" / "outpost" / "outpost.log");
    EXPECT_TRUE(Has(log, "crash: SIGABRT (aborted); the recording of the session so far is kept in " + kept.string()))
        << log;
    ASSERT_TRUE(std::filesystem::exists(kept));
    // Flushed every second of frame time: at least the first 120 of the 150 frames.
    const ProgramRun replay = RunProgram(kSim, {"--replay", kept.string(), "--check"});
    // A recording cut off by a crash still replays with success; the missing end is a remark on
    // stderr, not an error.
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_TRUE(Has(replay.err, "ends without its end record")) << replay.err;
    const auto at = replay.out.find("\"frames\": ");
    ASSERT_NE(at, std::string::npos) << replay.out;
    // 10 is the length of the key with its quotes, colon and space. atoi stops at the first
    // character that is not a digit, so "120," reads as 120.
    const int frames = std::atoi(replay.out.c_str() + at + 10);
    // At 60 frames a second the last flush before frame 150 is at frame 120, so up to 30 frames
    // may be lost.
    EXPECT_GE(frames, 120) << replay.out;
    EXPECT_LE(frames, 150) << replay.out;
}

TEST(RecordingProgram, ARecordingThatCannotBeReplayedGetsOneLine) {
    TempFolder folder;
    const std::filesystem::path bad = folder.Path() / "bad.rec";
    // The stream is a temporary that closes at the end of this statement, so the 11 bytes are on
    // disk before the program reads them.
    std::ofstream(bad) << "OUTPOSTREC\x07";
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--replay", (folder.Path() / "missing.rec").string()}, "missing.rec: no such file"},
        {{"--replay", bad.string()}, "bad.rec: "},
        {{"--check"}, "--check compares a replay"},
    };
    // Here a recording that cannot be read counts as a wrong command line, with code 2.
    for (const auto& [args, message] : cases) {
        const ProgramRun r = RunProgram(kSim, args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_TRUE(Has(r.err, message)) << r.err;
        // The two rows with a file must give exactly one line, while --check without --replay
        // gives two.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1 + (args[0] == "--check" ? 1 : 0)) << r.err;
    }
}

}  // namespace
}  // namespace window_test
