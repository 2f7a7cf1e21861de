// The start-up every program shares, seen from outside: numeric flags, the
// language's number format, the data folder and the content folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "game/state/SaveLoad.h"
#include "tests/game/state/save_fixture.h"
#include "tests/support/process_state.h"
#include "tests/interop/process.h"

namespace {

using save_test::ScratchFolder;
namespace fs = std::filesystem;

// Both paths are macros fixed when the test is built. Being named objects at file scope, they can
// be pointed to from the case tables below.
const std::string kSim = OUTPOST_SIM;
const std::string kOutpost = OUTPOST_PROGRAM;

// An empty per-user data and config folder: a run that finds its folders by
// the per-user rules never reads a real save or the user's settings.
const ScratchFolder& NoUserData() {
    // Made on the first call and kept until the test process ends, so the runs of all the tests
    // here share one folder.
    static const ScratchFolder folder("start_up_user_data");
    return folder;
}

// Runs `program` through env(1): `set` are NAME=VALUE, `unset` names. The
// window program never looks for a display and keeps its log in `state`.
test_process::Result RunApp(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& set = {}) {
    // The order matters to env: first the -u options, then NAME=VALUE pairs, then the program. A
    // variable that is unset here can still come back through `set`, as OUTPOST_DATA_DIR=... does
    // in the data folder test, because env removes names before it adds pairs.
    std::vector<std::string> argv = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                                     "-u", "OUTPOST_DATA_DIR", "-u", "OUTPOST_CONTENT_DIR",
                                     "XDG_DATA_HOME=" + NoUserData().Path().string(),
                                     "XDG_CONFIG_HOME=" + NoUserData().Path().string()};
    // These pairs follow the XDG ones, so a repeated name takes the value from `set`. They must
    // stand before the program: env takes the first word without '=' as the command and hands
    // everything after it to that command.
    argv.insert(argv.end(), set.begin(), set.end());
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    return test_process::Run(argv);
}

// Without a newline find() returns npos, and substr(0, npos) is the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The line after "game: " of the headless demo.
std::string DemoGameLine(const std::string& out) {
    // The leading newline makes "game: " match only at the start of a line. The 7 below is the
    // length of the whole pattern, newline and space included. With no such line the result is
    // empty, which the comparisons in the tests refuse.
    const auto at = out.find("\ngame: ");
    if (at == std::string::npos) return {};
    return FirstLine(out.substr(at + 7));
}

// gtest builds a new fixture for each test, so a log left by one test is not seen by the next. A
// test passes StateHome() in RunApp's `set` to send a run's log to state_.
class StartUpTest : public testing_support::ProcessStateTest {
protected:
    // The window program's log goes here, not into the user's state folder.
    std::string StateHome() const { return "XDG_STATE_HOME=" + state_.Path().string(); }

    ScratchFolder state_{"start_up_state"};
};

// --version: the program's name and the project's version on the first
// line, the save format it writes on the second, and nothing run.
TEST_F(StartUpTest, VersionNamesTheProgramTheProjectVersionAndTheSaveFormat) {
    // Each pair is the path to run and the name the program must print about itself, which need
    // not be the file's name.
    std::vector<std::pair<std::string, std::string>> programs = {{kOutpost, "outpost"}, {kSim, "outpost-sim"}};
#ifdef OUTPOST_SAVE_TOOL
    // The save tool joins the loop only in a build that defines its path; otherwise two programs
    // are checked.
    programs.emplace_back(OUTPOST_SAVE_TOOL, "outpost-save");
#endif
    for (const auto& [program, name] : programs) {
        const test_process::Result r = RunApp(program, {"--version"}, {StateHome()});
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        EXPECT_EQ(FirstLine(r.out), name + " " + OUTPOST_PROJECT_VERSION) << r.out;
        // Cuts after the first newline. If there is none, npos + 1 wraps to 0 and this is the
        // first line again, so the checks below look at the wrong text and fail rather than read
        // out of range.
        const std::string second = FirstLine(r.out.substr(r.out.find('\n') + 1));
        // The expected name comes from the constant in SaveLoad, so renaming the save file there
        // needs no change here.
        EXPECT_NE(second.find(std::string("save format: ") + outpost::SaveLoad::kFileName), std::string::npos) << r.out;
        EXPECT_NE(second.find("NRBF"), std::string::npos) << r.out;
        // Two newlines: the second line is ended as well, and one more full line would make three.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
        EXPECT_TRUE(r.err.empty()) << r.err;
        // Listed in --help, and refused with a value.
        EXPECT_NE(RunApp(program, {"--help"}, {StateHome()}).out.find("--version"), std::string::npos) << name;
        // The same exit code as for a refused number in the next test.
        EXPECT_EQ(RunApp(program, {"--version=1"}, {StateHome()}).exitCode, 2) << name;
    }
    // Looked at after the loop, so it covers the --help runs and the refused ones too.
    EXPECT_TRUE(fs::is_empty(state_.Path())) << "--version wrote a log";
}

// A refused flag means exit code 2, nothing on stdout and the message as the first line of stderr.
// Further lines may follow there, as only the first is compared.
TEST_F(StartUpTest, BadNumbersAreRefusedWithTheFlagAndTheValue) {
    struct Case {
        const std::string* program;
        std::vector<std::string> args;
        const char* message;
    };
    // The large values sit just past a type's range. 2147483648 is one more than a signed 32-bit
    // number holds; 4294967296 is 2^32 and would turn into 0 if cut to 32 bits; 4294967297 would
    // turn into 1, a valid width; 18446744073709551616 is 2^64. Both ways of writing a flag
    // appear, "--frames N" and "--frames=N". The lowest frame count differs: 0 for outpost-sim, 1
    // for outpost.
    const Case cases[] = {
        {&kSim, {"--frames", "2147483648"}, "outpost-sim: --frames must be a whole number from 0 to 2147483647, not '2147483648'"},
        {&kSim, {"--frames", "4294967296"}, "outpost-sim: --frames must be a whole number from 0 to 2147483647, not '4294967296'"},
        {&kSim, {"--frames", "-1"}, "outpost-sim: --frames must be a whole number from 0 to 2147483647, not '-1'"},
        {&kSim, {"--frames=1e3"}, "outpost-sim: --frames must be a whole number from 0 to 2147483647, not '1e3'"},
        {&kSim, {"--seed", "18446744073709551616"}, "outpost-sim: --seed must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {&kSim, {"--seed", "-1"}, "outpost-sim: --seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
        {&kSim, {"--seed", "+7"}, "outpost-sim: --seed must be a whole number from 0 to 18446744073709551615, not '+7'"},
        {&kSim, {"--seed="}, "outpost-sim: --seed must be a whole number from 0 to 18446744073709551615, not ''"},
        {&kOutpost, {"--frames", "0"}, "outpost: --frames must be a whole number from 1 to 2147483647, not '0'"},
        {&kOutpost, {"--frames", "2147483648"}, "outpost: --frames must be a whole number from 1 to 2147483647, not '2147483648'"},
        {&kOutpost, {"--seed", "18446744073709551616"}, "outpost: --seed must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {&kOutpost, {"--seed", "0x10"}, "outpost: --seed must be a whole number from 0 to 18446744073709551615, not '0x10'"},
        // A control character in the value stays inside the one line.
        {&kOutpost, {"--seed", "1\n2"}, "outpost: --seed must be a whole number from 0 to 18446744073709551615, not '1\\n2'"},
        {&kOutpost, {"--size", "16385x10"}, "outpost: --size must be WIDTHxHEIGHT (1 to 16384 each), not '16385x10'"},
        {&kOutpost, {"--size", "4294967297x10"}, "outpost: --size must be WIDTHxHEIGHT (1 to 16384 each), not '4294967297x10'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.program + " " + c.args[0]);
        const auto r = RunApp(*c.program, c.args, {StateHome()});
        EXPECT_EQ(r.exitCode, 2);
        // FirstLine also guards the escaping: if the newline in "1\n2" were printed raw, the line
        // would end after '1 and differ from the message, which holds a backslash and an n.
        EXPECT_EQ(FirstLine(r.err), c.message);
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(StartUpTest, TheEndsOfTheRangesAreAccepted) {
    // 18446744073709551615 is 2^64 - 1, the last seed that fits, and 0 is the lowest frame count
    // of this program.
    const auto sim = RunApp(kSim, {"--seed", "18446744073709551615", "--frames", "0"});
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    // Here 1 is the lowest frame count, and 16384x1 tries both ends of the size range in one run.
    const auto outpost = RunApp(kOutpost, {"--headless", "--scene", "demo", "--seed", "18446744073709551615", "--frames",
                                        "1", "--size", "16384x1"},
                             {StateHome()});
    EXPECT_EQ(outpost.exitCode, 0) << outpost.err;
}

TEST_F(StartUpTest, LangDecidesTheNumberFormatInEveryProgram) {
    struct Case {
        const char* lang;
        const char* system;  // the opposite, which the flag overrides
        const char* speed;
    };
    // Each case gives the system the other language, so a program that ignored --lang would print
    // the wrong separator: "ru" under LC_ALL=C must still give 2,5.
    for (const Case& c : {Case{"ru", "LC_ALL=C", "speed 2,5"}, Case{"en", "LC_ALL=ru_RU.UTF-8", "speed 2.5"}}) {
        SCOPED_TRACE(c.lang);
        const auto sim = RunApp(kSim, {"--lang", c.lang}, {c.system});
        ASSERT_EQ(sim.exitCode, 0) << sim.err;
        // outpost-sim prints JSON and the demo plain text, yet the game line must be the same in
        // both, so this one serves as the expected text for the demo.
        const std::string simLine = nlohmann::json::parse(sim.out)["game"];
        const auto demo =
            RunApp(kOutpost, {"--headless", "--scene", "demo", "--frames", "1", "--lang", c.lang}, {c.system, StateHome()});
        ASSERT_EQ(demo.exitCode, 0) << demo.err;
        EXPECT_EQ(DemoGameLine(demo.out), simLine) << demo.out;
        // Equal lines alone would also pass if both programs ignored the flag; the separator
        // settles which format was used.
        EXPECT_NE(simLine.find(c.speed), std::string::npos) << simLine;
    }
}

TEST_F(StartUpTest, TheSettingsFileChoosesTheLanguageUnlessLangIsGiven) {
    const ScratchFolder config("start_up_config");
    const fs::path file = config.Path() / "settings.json";
    // Tells the language from the decimal separator: "ru" for 2,5, "en" for 2.5, "?" for neither.
    // LC_ALL=C asks for English, so "ru" can only come from the settings file.
    auto speedIn = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--config-dir", config.Path().string()};
        all.insert(all.end(), args.begin(), args.end());
        const auto sim = RunApp(kSim, all, {"LC_ALL=C"});
        EXPECT_EQ(sim.exitCode, 0) << sim.err;
        // Output that is an object without "game" gives an empty line here, and so "?".
        const std::string line = nlohmann::json::parse(sim.out, nullptr, false).value("game", std::string());
        return line.find("speed 2,5") != std::string::npos ? "ru" : line.find("speed 2.5") != std::string::npos ? "en" : "?";
    };
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(file) << R"({"language": "ru"})";
    EXPECT_STREQ(speedIn({}), "ru");
    EXPECT_STREQ(speedIn({"--lang", "en"}), "en");
    // The run reads the file and never rewrites it.
    std::ifstream in(file);
    // Compares the whole text, so even a rewrite with the same meaning but other spacing would be
    // noticed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"language": "ru"})");

    // A damaged file: the system's language, one warning, the file kept aside.
    std::ofstream(file) << "{\"language\": ";
    // The text written above stops after the colon, so it does not parse as JSON. The run must
    // still succeed, since damaged settings are a warning and not a reason to stop.
    const auto sim = RunApp(kSim, {"--config-dir", config.Path().string()}, {"LC_ALL=C"});
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_NE(sim.err.find("damaged settings file " + file.string()), std::string::npos) << sim.err;
    EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
    // The old name must be free: the file is moved aside, not copied.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(StartUpTest, DataDirStartsFromTheSaveFoundThereAndWritesNothing) {
    ScratchFolder saved("start_up_saved");
    ScratchFolder empty("start_up_empty");
    save_test::FillState();  // level 2, gold 1250.75, health 57.6
    // The save is written by the game's own code in this process, then read by separate programs.
    // An assert, because the checks below mean nothing without the file.
    ASSERT_TRUE(outpost::SaveLoad::SaveParameters(outpost::SaveLoad::SavePath(saved.Path())));
    const std::string file = outpost::SaveLoad::SavePath(saved.Path()).string();

    const auto sim = RunApp(kSim, {"--data-dir", saved.Path().string(), "--lang", "en"});
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    const auto j = nlohmann::json::parse(sim.out);
    EXPECT_EQ(j["save"], "loaded " + file);
    EXPECT_EQ(j["state"]["kazna"]["_LvPers"], 2);
    // rfind(text, 0) looks at position 0 alone, so a result of 0 means "starts with". The saved
    // gold of 1250.75 is shown as 1.25K.
    EXPECT_EQ(j["game"].get<std::string>().rfind("level 2, experience 0 of 100, gold 1.25K;", 0), 0u) << j["game"];

    // No --lang here, so the number format follows the environment; that is why the demo's line is
    // compared only as far as the level.
    const auto demo = RunApp(kOutpost, {"--headless", "--scene", "demo", "--frames", "1", "--data-dir", saved.Path().string()},
                          {StateHome()});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    // The newlines on both sides make this a match of a whole line.
    EXPECT_NE(demo.out.find("\nsave: loaded " + file + "\n"), std::string::npos) << demo.out;
    EXPECT_EQ(DemoGameLine(demo.out).rfind("level 2,", 0), 0u) << demo.out;

    // An existing but empty folder is no error: the run starts a new game and says so.
    const auto none = RunApp(kSim, {"--data-dir", empty.Path().string()});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(nlohmann::json::parse(none.out)["save"], "no save in " + empty.Path().string() + ": a new game");

    // Without the flag outpost-sim plays in a temporary folder: neither
    // OUTPOST_DATA_DIR nor the per-user folder is read.
    const auto plain = RunApp(kSim, {}, {"OUTPOST_DATA_DIR=" + saved.Path().string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const auto p = nlohmann::json::parse(plain.out);
    EXPECT_EQ(p["save"], "no save in a temporary data folder: a new game (--data-dir names the folder of a save)");
    EXPECT_EQ(p["state"]["kazna"]["_LvPers"], 0);

    // A backup, a log or a temporary file left by one of the runs would show up as a second name.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(saved.Path())) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"ssave.bytes"});
    EXPECT_TRUE(fs::is_empty(empty.Path()));
}

TEST_F(StartUpTest, ContentFolderIsTheFlagElseTheEnvironmentElseTheBuiltInOne) {
    ScratchFolder fromFlag("start_up_flag");
    ScratchFolder fromEnv("start_up_env");
    // Each folder has its own scene under the name of the shipped one.
    for (const auto* folder : {&fromFlag, &fromEnv}) {
        // The loop goes over the addresses of the two folders, so comparing pointers tells which
        // one this is.
        const char* name = folder == &fromFlag ? "FlagScene" : "EnvScene";
        fs::create_directories(folder->Path() / "scenes/test");
        std::ofstream(folder->Path() / "scenes/test/yard.json")
            << R"({"name": ")" << name << R"(", "objects": [{"name": "Only"}]})";
    }
    // Both folders hold the same relative path, so the scene's name in the output shows which
    // folder was read.
    const std::string env = "OUTPOST_CONTENT_DIR=" + fromEnv.Path().string();
    const std::vector<std::string> list = {"--scene", "scenes/test/yard.json", "--list"};
    // Takes its argument by value and adds the common arguments after it, leaving `list` as it is
    // for the other cases.
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), list.begin(), list.end());
        return extra;
    };
    struct Case {
        const char* what;
        std::vector<std::string> args, set;
        const char* shown;
    };
    // From most to least specific: in the first case flag and variable are both given and
    // disagree. In the last neither is, and since RunApp unsets OUTPOST_CONTENT_DIR, a value from
    // the surrounding environment cannot stand in for the built-in folder.
    const Case cases[] = {
        {"the flag wins", with({"--content", fromFlag.Path().string()}), {env}, "FlagScene"},
        {"then the environment", list, {env}, "EnvScene"},
        {"else the built-in folder", list, {}, "Player_Start_Point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = RunApp(kSim, c.args, c.set);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    }
    // The window program takes the same flag.
    const auto demo = RunApp(kOutpost, {"--headless", "--frames", "1", "--content", fromFlag.Path().string(), "--scene",
                                     "scenes/test/yard.json"},
                          {env, StateHome()});
    EXPECT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_NE(demo.out.find("'FlagScene'"), std::string::npos) << demo.out;
}

// A scene list the game cannot start from is refused in one line before
// anything runs, in every program: scene 0 must be the menu, which carries the
// game state, and no file comes twice (a list naming one level thousands of
// times would read it as often).
TEST_F(StartUpTest, ASceneListWithoutTheMenuOrWithARepeatedFileIsRefusedInOneLine) {
    // Null when the test is started without ctest's environment. The assert leaves the test before
    // a path is built from the null pointer.
    const char* source = std::getenv("OUTPOST_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "ctest sets OUTPOST_SOURCE_DIR to the repository";
    const ScratchFolder content("start_up_content");
    // The rest of the content is complete, so the list, rewritten for each case, is the one thing
    // that can be wrong.
    fs::copy(fs::path(source) / "content", content.Path(), fs::copy_options::recursive);
    // The menu first, then 3,000 times the same level, of which the second mention is already the
    // repeat.
    std::string thousands = R"({"scenes": ["scenes/menu.json")";
    for (int i = 0; i < 3000; ++i) thousands += R"(, "scenes/overworld.json")";
    thousands += "]}";
    struct Case {
        const char* what;
        std::string list;
        const char* problem;
    };
    // Problems are given as file:line:column, counted from 1. In {"scenes": ["scenes/menu.json",
    // ... the key starts at column 2 and the first entry at 13. The next entry starts at 33, and a
    // third after overworld.json at 58, where the long list is refused. With dungeon1.json
    // between, the repeat starts at 82.
    const Case cases[] = {
        {"no scene", R"({"scenes": []})", "scenes/scenes.json:1:2: the scene list names no scene: build index 0 is the first scene loaded"},
        {"a dungeon first", R"({"scenes": ["scenes/dungeon1.json", "scenes/menu.json"]})",
         "scenes/scenes.json:1:13: build index 0 is the menu scene, which holds GameState and GameFlow; scenes/dungeon1.json has neither"},
        {"a level twice", R"({"scenes": ["scenes/menu.json", "scenes/overworld.json", "scenes/dungeon1.json", "scenes/overworld.json"]})",
         "scenes/scenes.json:1:82: scenes/overworld.json is already build index 1: a scene list names each file once"},
        {"one level 3,000 times", thousands, "scenes/scenes.json:1:58: scenes/overworld.json is already build index 1: a scene list names each file once"},
    };
    const fs::path list = content.Path() / "scenes/scenes.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closed at the end of the statement, so the programs started below see the full new list.
        std::ofstream(list, std::ios::trunc) << c.list;
        const std::vector<std::string> contentFlag = {"--content", content.Path().string()};
        struct Run {
            const std::string* program;
            std::vector<std::string> args;
            std::string prefix;
        };
        // Three ways into the game: a plain run, the bot and the headless window program. All must
        // give the same problem text; just the program's name in front differs.
        const Run runs[] = {
            {&kSim, {"--frames", "1"}, "outpost-sim: cannot start the game: "},
            {&kSim, {"--bot", "gather", "--seconds", "1"}, "outpost-sim: cannot start the game: "},
            {&kOutpost, {"--headless", "--gather-seconds", "0"}, "outpost: cannot start the game: "},
        };
        for (const Run& run : runs) {
            std::vector<std::string> args = contentFlag;
            args.insert(args.end(), run.args.begin(), run.args.end());
            SCOPED_TRACE(*run.program + " " + run.args[0]);
            const auto r = RunApp(*run.program, args, {StateHome()});
            // 1 and not 2: the flags are fine, it is the content that cannot be used.
            EXPECT_EQ(r.exitCode, 1) << r.err;
            // All of stderr is compared, so a second message, such as one for each further repeat,
            // would fail.
            EXPECT_EQ(r.err, run.prefix + c.problem + "\n");
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
}

// The headless game never plays a new game over the player's save: it
// continues it as Continue does, or, with --new-game, keeps it aside as
// ssave.bytes.replaced first (not as the backup, which the next saves rotate).
TEST_F(StartUpTest, TheHeadlessGameContinuesASaveOrKeepsItAsideForANewGame) {
    const ScratchFolder config("start_up_config");
    // Makes a folder with a level 2 save and its backup, and returns the save's bytes for a later
    // comparison. It uses EXPECT because gtest's ASSERT macros return without a value, which does
    // not compile in a lambda that returns a string.
    auto playersFolder = [](const ScratchFolder& folder) {
        save_test::FillState();  // level 2, gold 1250.75
        const fs::path file = outpost::SaveLoad::SavePath(folder.Path());
        // Saved twice: the backup exists too.
        EXPECT_TRUE(outpost::SaveLoad::SaveParameters(file));
        EXPECT_TRUE(outpost::SaveLoad::SaveParameters(file));
        EXPECT_TRUE(fs::exists(file.string() + ".bak"));
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Reads the level through outpost-sim, which leaves a --data-dir folder as it was, so asking
    // does not disturb the later file checks.
    auto levelIn = [](const ScratchFolder& folder) {
        const auto sim = RunApp(kSim, {"--data-dir", folder.Path().string()});
        EXPECT_EQ(sim.exitCode, 0) << sim.err;
        return nlohmann::json::parse(sim.out, nullptr, false)["state"]["kazna"]["_LvPers"].get<int>();
    };

    const ScratchFolder kept("start_up_kept");
    playersFolder(kept);
    const auto continued = RunApp(kOutpost, {"--headless", "--data-dir", kept.Path().string(), "--config-dir",
                                             config.Path().string(), "--lang", "en"},
                                  {StateHome()});
    ASSERT_EQ(continued.exitCode, 0) << continued.err;
    EXPECT_NE(continued.out.find("the menu loaded the save; New game shown, Continue yellow"), std::string::npos)
        << continued.out;
    EXPECT_NE(continued.out.find("Continue: the saved game goes on"), std::string::npos) << continued.out;
    // The new game's run below prints these words, so their absence shows that this run did not
    // take that way.
    EXPECT_EQ(continued.out.find("restart confirmed"), std::string::npos) << continued.out;
    EXPECT_NE(continued.out.find("Lv. 2:"), std::string::npos) << continued.out;
    // Asked after the headless game has ended, so the folder must still load a level 2 save
    // whatever that run wrote.
    EXPECT_EQ(levelIn(kept), 2);
    EXPECT_FALSE(fs::exists(kept.Path() / "ssave.bytes.replaced"));

    const ScratchFolder replaced("start_up_replaced");
    // Taken before the run, as this is the only record of what the old save held.
    const std::string old = playersFolder(replaced);
    const auto fresh = RunApp(kOutpost, {"--headless", "--new-game", "--data-dir", replaced.Path().string(),
                                         "--config-dir", config.Path().string(), "--gather-seconds", "0"},
                              {StateHome()});
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_NE(fresh.out.find("New game, the restart confirmed"), std::string::npos) << fresh.out;
    EXPECT_NE(fresh.out.find("the old save kept as ssave.bytes.replaced"), std::string::npos) << fresh.out;
    std::ifstream in(replaced.Path() / "ssave.bytes.replaced", std::ios::binary);
    // Byte for byte: the old save is kept as it was, not loaded and written again.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
    // A level of 2 here would mean the old save is still the one the folder loads.
    EXPECT_EQ(levelIn(replaced), 0);

    const auto help = RunApp(kOutpost, {"--help"});
    EXPECT_NE(help.out.find("--new-game"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("ssave.bytes.replaced"), std::string::npos) << help.out;
}

}  // namespace
