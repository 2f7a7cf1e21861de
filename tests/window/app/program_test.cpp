// The outpost program as a user runs it.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "window_test_support.h"

namespace window_test {
namespace {

// The path of the program is fixed when the test is compiled. The crash test also looks for this
// string in the backtrace, so it has to be spelled as the frames print it.
const std::string kProgram = OUTPOST_PROGRAM;

// Gives the path of a scene file under tests/window/fixtures. Without OUTPOST_SOURCE_DIR it
// records a failure and returns the bare name: gtest's ASSERT macros cannot be used in a function
// that returns a value, so the caller runs on and the test fails at its end.
std::string Fixture(const char* name) {
    const char* root = std::getenv("OUTPOST_SOURCE_DIR");
    if (!root) {
        ADD_FAILURE() << "OUTPOST_SOURCE_DIR is not set (ctest sets it to the repository)";
        return name;
    }
    return (std::filesystem::path(root) / "tests/window/fixtures" / name).string();
}

// A plain, case-sensitive search. An empty part is found in any text, so an empty expectation
// would check nothing.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(OutpostProgram, AWrongCommandLineGetsOneMessageAndExitCode2) {
    // Each row pairs a command line with a fragment of the message it must get. No row may have an
    // empty command line, since args[0] labels the failures. The fragment for --lang stops at "in
    // ", so what the program prints after that is not compared.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--size", "wide"}, "--size must be WIDTHxHEIGHT"},
        {{"--lang", "fr"}, "--lang fr: no texts in that language in "},
        {{"--frames"}, "--frames needs a value"},
        {{"--new-game", "--scene", "demo"}, "--new-game is for the headless game and cannot be combined with --scene"},
        {{"--record", "s.rec", "--scene", "demo"}, "--record is for the game and cannot be combined with --scene"},
        {{"--replay", "s.rec", "--headless"}, "--replay is for the window (outpost-sim --replay plays a recording headless)"},
        {{"--speed", "0"}, "--speed must be a whole number from 1 to 1000"},
    };
    for (const auto& [args, message] : cases) {
        const ProgramRun r = RunProgram(kProgram, args);
        // Code 2 is for a wrong command line; a window that cannot open or a scene that cannot
        // load ends with 1 in the tests below.
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_TRUE(Contains(r.err, message)) << r.err;
        EXPECT_TRUE(Contains(r.err, "--help")) << r.err;
        // Complaints go to stderr alone, so a script reading stdout gets nothing it could take for
        // a result.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // Help that was asked for is a result, not an error: it goes to stdout with exit code 0.
    const ProgramRun help = RunProgram(kProgram, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(Contains(help.out, "--screenshot FILE"));
}

TEST(OutpostProgram, WithoutADisplayItRunsTheHeadlessDemoAndKeepsItsLog) {
    TempFolder state;
    // The third argument sets variables for the program and the fourth takes variables away.
    // SDL_VIDEODRIVER has to go too, as an inherited value would choose SDL's video driver
    // whatever the display variables say.
    const ProgramRun r = RunProgram(kProgram, {"--scene", "demo", "--seed", "5"},
                                    {"XDG_STATE_HOME=" + state.Path().string()},
                                    {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "no display")) << r.out;
    EXPECT_TRUE(Contains(r.out, "t= 5.00s")) << r.out;
    EXPECT_TRUE(Contains(r.out, "moved: Runner")) << r.out;
    EXPECT_TRUE(Contains(r.out, "Fallen lies on its back")) << r.out;
    EXPECT_TRUE(Contains(r.out, "animation: Worker HandAtaka triggered")) << r.out;

    // The program keeps its log in outpost/outpost.log below XDG_STATE_HOME, which is why a
    // scratch folder there lets the test read the log of its own run.
    std::ifstream log(state.Path() / "outpost" / "outpost.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_TRUE(Contains(text.str(), "app: seed 5")) << text.str();
    EXPECT_TRUE(Contains(text.str(), "headless")) << text.str();

    // A display that cannot be used also ends in the demo, saying why.
    const ProgramRun broken = RunProgram(kProgram, {"--scene", "demo", "--frames", "10"},
                                         {"SDL_VIDEODRIVER=no-such-driver", "XDG_STATE_HOME=" + state.Path().string()});
    // The reason goes to stdout and the exit code stays 0, because falling back to the headless
    // demo counts as a normal run.
    EXPECT_EQ(broken.exitCode, 0) << broken.err;
    EXPECT_TRUE(Contains(broken.out, "cannot start video")) << broken.out;
    // So does a DISPLAY where no server answers, though SDL would open a
    // window there that shows nowhere.
    const ProgramRun nobody = RunProgram(kProgram, {"--scene", "demo", "--frames", "10"},
                                         {"DISPLAY=:65000", "XDG_STATE_HOME=" + state.Path().string()},
                                         {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(nobody.exitCode, 0) << nobody.err;
    EXPECT_TRUE(Contains(nobody.out, "no display answers at DISPLAY=:65000")) << nobody.out;
}

// A display without a usable OpenGL 3.3 core is no reason to play headless,
// nor to die on an X error without a word in the log: the program stops
// with one line naming what is missing, on stderr and in the log.
TEST(OutpostProgram, ADisplayWithoutAUsableOpenGlStopsWithOneLineNamingWhatIsMissing) {
    // Two servers are needed, one with its usual extensions and one started without GLX. Both are
    // declared outside the loop so that they stay up for every case.
    const XServer x;
    const XServer noGlx({"-extension", "GLX"});
    if (x.Display().empty() || noGlx.Display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    // Each row holds the display, the extra environment and the fragment that must be named. In
    // the first, Mesa's overrides make the software driver report OpenGL 3.0 with its matching
    // GLSL 1.30, which is below the 3.3 the program needs.
    const std::tuple<std::string, std::vector<std::string>, const char*> cases[] = {
        {x.Display(), {"LIBGL_ALWAYS_SOFTWARE=1", "MESA_GL_VERSION_OVERRIDE=3.0", "MESA_GLSL_VERSION_OVERRIDE=130"},
         "OpenGL 3.3 core is not available: the driver offers OpenGL 3.0"},
        // Without its driver the OpenGL library falls back to indirect
        // rendering, which the server refuses with an X error, on which
        // Xlib's own handler would end the process.
        {x.Display(), {"LIBGL_DRIVERS_PATH=/nonexistent"},
         "no usable OpenGL driver: the X server refused its requests (X error: BadValue"},
        {noGlx.Display(), {}, "no OpenGL driver: GLX is not supported"},
    };
    for (const auto& [display, env, missing] : cases) {
        // A fresh folder for each case, so the line found in the log below cannot come from the
        // case before.
        TempFolder state;
        std::vector<std::string> set = env;
        set.push_back("DISPLAY=" + display);
        // Sanitizer builds: no table of the leak suppressions used, which
        // would follow the one line.
        const char* lsan = std::getenv("LSAN_OPTIONS");
        // The option is added after those the test itself was given, joined by a colon: "a=1"
        // becomes "a=1:print_suppressions=0". Setting it alone would drop the others, such as the
        // path of a suppressions file.
        set.push_back(std::string("LSAN_OPTIONS=") + (lsan ? std::string(lsan) + ":" : "") + "print_suppressions=0");
        set.push_back("XDG_STATE_HOME=" + state.Path().string());
        const ProgramRun r = RunProgram(kProgram, {"--windowed", "--frames", "3", "--gather-seconds", "0"}, set,
                                        {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
        // This is what tells a stop from a fallback: a run that turned to the headless game would
        // end with 0 and write its report to stdout.
        EXPECT_EQ(r.exitCode, 1) << missing << "\n" << r.err << r.out;
        EXPECT_TRUE(r.out.empty()) << missing << "\n" << r.out;
        const std::string prefix = "cannot open the window: ";
        const auto at = r.err.find(prefix);
        // Has to end the test here, as substr() with npos as its start would throw.
        ASSERT_NE(at, std::string::npos) << missing << "\n" << r.err;
        // One newline in the whole of stderr means that no other line came before or after the
        // message.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Cuts from the prefix up to the newline, leaving out whatever precedes it on the line. If
        // stderr were "outpost: cannot open the window: X", at would be 9 and the line would start
        // at "cannot". The log can then be searched for the same words, whatever it puts in front
        // of them.
        const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
        EXPECT_TRUE(Contains(line, missing)) << missing << " in\n" << line;
        std::ifstream log(state.Path() / "outpost" / "outpost.log");
        std::stringstream text;
        text << log.rdbuf();
        EXPECT_TRUE(Contains(text.str(), line + "\n")) << text.str();
    }
}

TEST(OutpostProgram, WithoutADisplayTheGameIsPlayedHeadlessAndNeverTouchesTheUsersSave) {
    TempFolder user;  // the per-user data folder: must stay empty
    // The program would put a user's save below XDG_DATA_HOME. Pointing it at a scratch folder
    // makes a stray save visible and keeps the real one out of reach.
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + user.Path().string()};
    const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    const ProgramRun first = RunProgram(kProgram, {"--lang", "en"}, env, noDisplay);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Each step is searched for on its own, so this proves that it was reported, not in which
    // order. With no --gather-seconds given, the gathering loop runs its 240 s.
    for (const char* step : {"no display", "data folder: a temporary one", "scene 0 'Menu': no save yet",
                             "the character choice is open", "the girl picked", "faded to black, scene 1 'Overworld'",
                             "the tutorial shown", "walked 3.5 s", "the game saved ssave.bytes",
                             "a new game's gathering loop, 240 s with the stick: 3 deliveries",
                             "1 level gained, the first at delivery 3", "Lv. 1:"}) {
        EXPECT_TRUE(Contains(first.out, step)) << step << " in\n" << first.out;
    }
    // The run has just reported saving ssave.bytes, so an empty folder here means that the save
    // went to the temporary data folder.
    EXPECT_TRUE(std::filesystem::is_empty(user.Path()));
    // The same report at every run: the manual clock and a fixed seed (a
    // short gathering loop, which is the dearest part under the sanitizers).
    const std::vector<std::string> brief = {"--lang", "en", "--gather-seconds", "20"};
    const ProgramRun once = RunProgram(kProgram, brief, env, noDisplay);
    EXPECT_TRUE(Contains(once.out, "a new game's gathering loop, 20 s with the stick")) << once.out;
    // The whole output is compared, byte for byte. A temporary path or a wall-clock time added to
    // the report would make this fail.
    EXPECT_EQ(RunProgram(kProgram, brief, env, noDisplay).out, once.out);

    // With --data-dir the game saves there, and the next run's menu loads it
    // and continues it (no gathering loop: its new game would replace the
    // walk's save).
    TempFolder data;
    // Both runs below share these arguments and one data folder. The first must finish and save
    // before the second starts, since the second is to find that save.
    const std::vector<std::string> args = {"--headless", "--data-dir", data.Path().string(), "--gather-seconds", "0"};
    const ProgramRun saving = RunProgram(kProgram, args);
    ASSERT_EQ(saving.exitCode, 0) << saving.err;
    EXPECT_TRUE(Contains(saving.out, "data folder: " + data.Path().string() + "\n")) << saving.out;
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "ssave.bytes"));
    const ProgramRun again = RunProgram(kProgram, args);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(Contains(again.out, "the menu loaded the save; New game shown, Continue yellow")) << again.out;
    EXPECT_TRUE(Contains(again.out, "Continue: the saved game goes on")) << again.out;
    // The second run has to take the Continue way; confirming a restart would mean that the saved
    // game was given up for a new one.
    EXPECT_FALSE(Contains(again.out, "the restart confirmed")) << again.out;
}

TEST(OutpostProgram, AScreenshotShowsTheSceneFileAndItsWidgetsEvenWithoutADisplay) {
    TempFolder tmp;
    const std::string png = (tmp.Path() / "night.png").string();
    // No display variable is left, yet the picture must have the size asked for and the scene's
    // colours, so drawing may not depend on a display.
    const ProgramRun r =
        RunProgram(kProgram, {"--scene", Fixture("night_yard.json"), "--size", "640x360", "--screenshot", png,
                              "--frames", "3"},
                   {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const outpost_app::Image img = LoadPng(png);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    // The colour at the top middle of the picture may be off by 1, which leaves room for rounding.
    EXPECT_LE(ColorDistance(PixelAt(img, 320, 2), Rgb{0x20, 0x40, 0x80}), 1);
    // The button (200 x 60 at 20, 20 from the lower left): its colour at its
    // edge, its caption's white glyphs in its middle.
    EXPECT_LE(ColorDistance(PixelAt(img, 26, 360 - 50), Rgb{0xE0, 0x30, 0x20}), 3);
    // Image rows count from the top and the button is placed from the bottom, hence 360 - y: the
    // button covers rows 280 to 340 and columns 20 to 220. Of the roughly 7200 pixels in columns
    // 60 to 180, more than 150 must be far from the button's red, which a button without its
    // caption would not give.
    EXPECT_GT(CountDiffering(img, 60, 360 - 80, 180, 360 - 20, Rgb{0xE0, 0x30, 0x20}, 80), 150);
}

TEST(OutpostProgram, AScreenshotUnderXvfbComesFromARealXWindow) {
    // The shell's "command -v" fails when the tool is not found, and the test is then skipped
    // rather than failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder tmp;
    const std::string png = (tmp.Path() / "x11.png").string();
    // The program started is xvfb-run, and kProgram with its options is passed on as the command
    // to run inside. -a picks a free display number, so tests can run side by side, and the screen
    // is larger than the 800x450 window. DISPLAY is taken away because xvfb-run sets its own.
    const ProgramRun r = RunProgram("xvfb-run", {"-a", "-s", "-screen 0 1280x720x24", kProgram, "--scene", "demo",
                                                 "--windowed", "--size", "800x450", "--screenshot", png, "--frames",
                                                 "5", "--lang", "ru"},
                                    {}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const outpost_app::Image img = LoadPng(png);
    ASSERT_EQ(img.width, 800);
    ASSERT_EQ(img.height, 450);
    EXPECT_LE(ColorDistance(PixelAt(img, 10, 2), Rgb{135, 189, 237}), 2);
}

TEST(OutpostProgram, WithoutASceneFlagItStartsAtSceneZeroOfTheContent) {
    TempFolder tmp;
    const std::string png = (tmp.Path() / "first.png").string();
    // The display variables stay as they are, so this holds with or without a display.
    const ProgramRun r = RunProgram(kProgram, {"--size", "320x180", "--screenshot", png, "--frames", "2"},
                                    {"XDG_STATE_HOME=" + tmp.Path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const outpost_app::Image img = LoadPng(png);
    EXPECT_EQ(img.width, 320);
    std::ifstream log(tmp.Path() / "outpost" / "outpost.log");
    std::stringstream text;
    text << log.rdbuf();
    // The fragment ends at the opening quote, so the content may rename its first scene without
    // breaking the test.
    EXPECT_TRUE(Contains(text.str(), "app: scene 0 '")) << text.str();
    // Starting on the shipped content must log no warning at all; a new one from anywhere in the
    // start fails here.
    EXPECT_FALSE(Contains(text.str(), "warning")) << text.str();
}

// A crash writes its signal and a backtrace into the log before the
// process ends as it would have; the next run keeps that log as
// outpost.log.1.
TEST(OutpostProgram, ACrashLeavesItsSignalAndABacktraceInTheLogWhichTheNextRunKeeps) {
    // One folder for all three crashes, unlike the OpenGL test above, because each run has to find
    // the log of the run before it.
    TempFolder state;
    const auto log = state.Path() / "outpost" / "outpost.log";
    // A missing file reads as an empty string, so the checks below fail with a message instead of
    // an exception.
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Each row holds the value of OUTPOST_CRASH_TEST, the signal that must end the process, and
    // the log line up to its newline. An uncaught exception ends in std::terminate, which aborts,
    // hence SIGABRT for "throw" as well.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"segv", SIGSEGV, "error   crash: SIGSEGV (invalid memory access) at address 0x10; backtrace:\n"},
        {"abort", SIGABRT, "error   crash: SIGABRT (aborted); backtrace:\n"},
        {"throw", SIGABRT, "error   crash: SIGABRT (aborted) after an uncaught exception: crash test; backtrace:\n"},
    };
    std::string before;
    for (const auto& [how, signal, line] : cases) {
        const ProgramRun r =
            RunProgram(kProgram, {"--headless"},
                       {std::string("OUTPOST_CRASH_TEST=") + how, "XDG_STATE_HOME=" + state.Path().string()});
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer's handler runs after the report and ends a fault
        // with its own exit status, or with abort (abort_on_error).
        if (signal == SIGSEGV) {
            EXPECT_TRUE(r.exitCode == 1 || r.signal == SIGABRT) << r.exitCode << " " << r.signal << "\n" << r.err;
            EXPECT_TRUE(Contains(r.err, "AddressSanitizer: SEGV")) << r.err;
        } else {
            EXPECT_EQ(r.signal, signal) << how << "\n" << r.err;
        }
#else
        // The process must still die of its signal after writing the report, so that a shell or a
        // core dump sees the crash as it was.
        EXPECT_EQ(r.signal, signal) << how << "\n" << r.err;
#endif
        EXPECT_TRUE(Contains(r.err, "the backtrace is in " + log.string())) << r.err;
        const std::string text = read(log);
        const auto at = text.find(line);
        ASSERT_NE(at, std::string::npos) << line << " in\n" << text;
        // The frames below it, as "program(function+offset)[address]".
        const std::size_t next = at + std::strlen(line);
        // The expected line includes its newline, so next is the first character of the backtrace
        // and frame is its first line.
        const std::string frame = text.substr(next, text.find('\n', next) - next);
        EXPECT_TRUE(Contains(frame, "[0x")) << text;
        // Searched in everything after the heading, not in the first frame alone, as the top
        // frames of an abort can lie in the C library.
        EXPECT_TRUE(Contains(text.substr(next), kProgram + "(")) << text;
        // Empty in the first round, when there is no earlier crash to compare with. In the second
        // round outpost.log.1 must equal the log of "segv", and in the third that of "abort".
        if (!before.empty()) {
            EXPECT_EQ(read(state.Path() / "outpost" / "outpost.log.1"), before);
        }
        before = text;
    }
}

TEST(OutpostProgram, ABadSceneStopsWithAMessageNamingIt) {
    // Three ways to fail: a file with a shape that is not known, a file that does not exist, and a
    // number that no scene has. Every row starts with --scene, so args[1] is the scene and labels
    // the failure.
    const std::pair<std::vector<std::string>, std::vector<const char*>> cases[] = {
        {{"--scene", Fixture("broken_shape.json"), "--headless"}, {"broken_shape.json", "shape", "Pyramid"}},
        {{"--scene", "scenes/none.json", "--headless"}, {"none.json"}},
        {{"--scene", "99", "--headless"}, {"there is no scene 99"}},
    };
    for (const auto& [args, fragments] : cases) {
        const ProgramRun r = RunProgram(kProgram, args);
        // The command line itself is well formed, so the code is 1 and not the 2 of a wrong
        // option.
        EXPECT_EQ(r.exitCode, 1) << args[1];
        for (const char* f : fragments) EXPECT_TRUE(Contains(r.err, f)) << f << " in " << r.err;
    }
}

}  // namespace
}  // namespace window_test
