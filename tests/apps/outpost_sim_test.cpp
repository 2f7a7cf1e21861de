// outpost-sim run as a user runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/interop/process.h"

namespace {

namespace fs = std::filesystem;

struct SimRun {
    int exitCode;
    std::string out;
};

// Runs outpost-sim with `args` (a shell command line), stderr with stdout.
// The test's own HOME is an empty folder of the build tree (the test
// isolation); without --data-dir the program plays in a temporary folder.
SimRun Sim(const std::string& args) {
    const std::string cmd = std::string(OUTPOST_SIM) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    SimRun r{-1, {}};
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(OutpostSim, PrintsTheNewGameState) {
    const SimRun r = Sim("--frames 3");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["scene"], 0);
    EXPECT_EQ(j["save"], "no save in a temporary data folder: a new game (--data-dir names the folder of a save)");
    const auto& s = j["state"];
    EXPECT_EQ(s["kazna"]["_LvPers"], 0);
    EXPECT_EQ(s["kazna"]["_lvPresNeedDust"], 100.0);
    EXPECT_EQ(s["bacPac"]["_levelBacPac"], 1);
    EXPECT_EQ(s["bacPac"]["_maxBackAPcTemp"], 75.0);
    EXPECT_EQ(s["bacPac"]["_costUpgrade"], 100.0);
    EXPECT_EQ(s["characteristic"]["_chSpeedMove"], 2.5);
    EXPECT_EQ(s["characteristic"]["_chHelth"], 40.0);
}

TEST(OutpostSim, ListsTheObjectsOfTheTestScene) {
    const SimRun r = Sim("--scene scenes/test/yard.json --frames 30 --list");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* name : {"Ground", "Gate Trigger", "Agent", "Close Button", "Player_Start_Point"}) {
        EXPECT_NE(r.out.find(name), std::string::npos) << name;
    }
}

TEST(OutpostSim, BadArgumentsGetOneMessageAndExitCode2) {
    struct Case {
        const char* args;
        const char* message;
        int code;
    } cases[] = {
        {"--bogus", "unknown option '--bogus'", 2},
        {"--frames", "--frames needs a value", 2},
        {"--frames ten", "--frames must be a whole number from 0 to 2147483647, not 'ten'", 2},
        {"--lang fr", "--lang fr: no texts in that language in ", 2},
        {"--scene scenes/none.json", "scenes/none.json", 1},
    };
    for (const auto& c : cases) {
        const SimRun r = Sim(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
}

// A script that cannot be read, or a line that fails, gets one line that
// quotes at most an excerpt of the input: a folder named as the script, a
// folder in place of the settings a query reads (which aborted), a line of a
// megabyte that does not parse or does not run (echoed whole before).
TEST(OutpostSim, UnreadableScriptsAndLongLinesFailInOneShortLine) {
    const fs::path dir = fs::temp_directory_path() / ("outpost_sim_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.play");
    fs::create_directories(dir / "config" / "settings.json");
    const std::string huge(1 << 20, 'y');
    std::ofstream(dir / "settings.play") << "print settings.musicVolume\n";
    std::ofstream(dir / "parse.play") << "frames 1\n" << huge << "\n";
    std::ofstream(dir / "run.play") << "print state." << huge << "\n";
    const struct {
        std::string args;
        int code;
        const char* message;
    } cases[] = {
        {"--play " + (dir / "folder.play").string(), 2, "is a directory, not a regular file"},
        {"--config-dir " + (dir / "config").string() + " --play " + (dir / "settings.play").string(), 1,
         "settings.play:1: the settings file cannot be read"},
        {"--play " + (dir / "parse.play").string(), 2, "parse.play:2: unknown command 'yyy"},
        {"--play " + (dir / "run.play").string(), 1, "run.play:1: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const SimRun r = Sim(c.args);
        EXPECT_EQ(r.exitCode, c.code) << r.out.substr(0, 2000);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out.substr(0, 2000);
        EXPECT_LT(r.out.size(), 1000u) << r.out.substr(0, 2000);
    }
    fs::remove_all(dir);
}

TEST(OutpostSim, TheGatherBotLevelsUpWithinAFewTripsAndPlaysTheSameEachRun) {
    const SimRun first = Sim("--bot gather --seconds 420 --seed 3");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const auto j = nlohmann::json::parse(first.out);
    EXPECT_GE(j["levels_gained"], 1);
    EXPECT_GE(j["trips"], 3);
    EXPECT_GE(j["first_level_trip"], 2);
    EXPECT_LE(j["first_level_trip"], 3);
    EXPECT_GT(j["delivered"]["wood"].get<double>() + j["delivered"]["stone"].get<double>(), 0.0);
    EXPECT_EQ(j["deaths"], 0);
    EXPECT_NEAR(j["game_seconds"].get<double>(), 420.0, 0.1);
    EXPECT_EQ(Sim("--bot gather --seconds 420 --seed 3").out, first.out);

    const SimRun bad = Sim("--bot fish");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find("--bot: unknown bot 'fish'"), std::string::npos) << bad.out;
}

TEST(OutpostSim, ABotOnAListWithoutTheMenuSaysWhyBeforeItPlays) {
    // The test yard alone has no start menu to start a new game from.
    const std::string line = "outpost-sim: cannot start the game: scenes/test/scenes.json:3:14: build index 0 is the "
                             "menu scene, which holds GameState and GameFlow; scenes/test/yard.json has neither\n";
    for (const char* bot : {"gather", "fight"}) {
        const SimRun r = Sim(std::string("--bot ") + bot + " --seconds 5 --scenes scenes/test/scenes.json");
        EXPECT_EQ(r.exitCode, 1) << bot;
        EXPECT_EQ(r.out, line) << bot;
    }
}

// A player's account: HOME with a level-1 save, its backup and a settings
// file in the per-user folders (no XDG variables), and a folder for the
// temporary folders of the programs run on it.
class PlayersAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "outpost_sim_account_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(Home());
        fs::create_directories(Temporary());
        // The save is the game's own: a new game at level 1, saved twice (so
        // that the backup exists), by outpost-sim told where to save.
        const fs::path script = root_ / "make_save.play";
        std::ofstream(script) << "new-game girl\nset state.treasury._LvPers 1\nfocus lost\nfocus gained\nfocus lost\n";
        const auto made = Run(OUTPOST_SIM, {"--data-dir", DataFolder().string(), "--config-dir", ConfigFolder().string(),
                                            "--play", script.string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        ASSERT_TRUE(fs::exists(DataFolder() / "ssave.bytes"));
        ASSERT_TRUE(fs::exists(DataFolder() / "ssave.bytes.bak"));
        std::ofstream(ConfigFolder() / "settings.json", std::ios::trunc) << R"({"language": "ru"})" << "\n";
        before_ = Files(Home());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path Home() const { return root_ / "home"; }
    fs::path Temporary() const { return root_ / "tmp"; }
    fs::path DataFolder() const { return Home() / ".local/share/outpost"; }
    fs::path ConfigFolder() const { return Home() / ".config/outpost"; }

    // Runs `program` on the account: its HOME, no XDG folder variables, no
    // OUTPOST_DATA_DIR unless `set` gives one, its temporary folders in
    // Temporary().
    test_process::Result Run(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& set = {}) const {
        std::vector<std::string> argv = {"env", "-u", "XDG_CONFIG_HOME", "-u", "XDG_DATA_HOME", "-u", "XDG_STATE_HOME",
                                         "-u", "OUTPOST_DATA_DIR", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                         "HOME=" + Home().string(), "TMPDIR=" + Temporary().string()};
        argv.insert(argv.end(), set.begin(), set.end());
        argv.push_back(program);
        argv.insert(argv.end(), args.begin(), args.end());
        return test_process::Run(argv);
    }

    // Every file under `folder` with its size and a hash of its bytes.
    static std::map<std::string, std::string> Files(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            files[fs::relative(entry.path(), folder).string()] =
                std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
        }
        return files;
    }

    fs::path root_;
    std::map<std::string, std::string> before_;
};

TEST_F(PlayersAccountTest, NoModeOfOutpostSimTouchesTheSaveOrTheSettingsUnlessTold) {
    // A script that saves, relaunches and finds its own save again: its data
    // folder lives for the whole run.
    const fs::path script = root_ / "saves.play";
    std::ofstream(script) << "new-game\nfocus lost\nexpect file:ssave.bytes == exists\nrelaunch\nwait 0.1\n"
                             "expect state.saveExists == true\nexpect settings.language == \"en\"\n";
    struct Case {
        const char* what;
        std::vector<std::string> args, set;
        const char* printed;  // in the output
    };
    const Case cases[] = {
        {"the gather bot", {"--bot", "gather", "--seconds", "60"}, {}, "\"bot\": \"gather\""},
        {"the gather bot, OUTPOST_DATA_DIR set", {"--bot", "gather", "--seconds", "60"},
         {"OUTPOST_DATA_DIR=" + DataFolder().string()}, "\"bot\": \"gather\""},
        {"the fight bot", {"--bot", "fight", "--seconds", "5"}, {}, "\"bot\": \"fight\""},
        {"a play script", {"--lang", "en", "--play", script.string()}, {}, ""},
        {"the state print", {"--frames", "3"}, {}, "\"_LvPers\": 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Run(OUTPOST_SIM, c.args, c.set);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
        EXPECT_EQ(Files(Home()), before_);
        // The temporary folders are gone at the end.
        EXPECT_TRUE(fs::is_empty(Temporary()));
    }
    // Told where, it plays on the player's save.
    const auto told = Run(OUTPOST_SIM, {"--frames", "3", "--data-dir", DataFolder().string()});
    ASSERT_EQ(told.exitCode, 0) << told.err;
    EXPECT_EQ(nlohmann::json::parse(told.out)["state"]["kazna"]["_LvPers"], 1);
    EXPECT_EQ(Files(Home()), before_);
}

// A second game on the player's data folder (the first one's lock taken here
// with a plain flock on the folder): it says so in one line, plays, and each
// of its saves is skipped with a line; once the first one ends, a game saves
// there again.
TEST_F(PlayersAccountTest, ASecondGameOnTheDataFolderPlaysWithoutSaving) {
    const fs::path script = root_ / "saves.play";
    std::ofstream(script) << "new-game\nfocus lost\nfocus gained\nfocus lost\n";
    const std::vector<std::string> args = {"--data-dir", DataFolder().string(), "--config-dir", ConfigFolder().string(),
                                           "--play", script.string()};
    const auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const int first = ::open(DataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(first, 0);
    ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
    const auto second = Run(OUTPOST_SIM, args);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    const std::string inUse = "the data folder " + DataFolder().string() + " is in use by another game";
    EXPECT_EQ(count(second.err, "outpost-sim: " + inUse + ": this one plays without saving\n"), 1u) << second.err;
    EXPECT_GE(count(second.err, "game not saved: " + inUse), 2u) << second.err;  // the new game's, the focus losses
    EXPECT_EQ(Files(Home()), before_);
    ::close(first);  // the first game ends

    const auto after = Run(OUTPOST_SIM, args);
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.err.find("in use"), std::string::npos) << after.err;
    EXPECT_NE(Files(DataFolder())["ssave.bytes"], before_[".local/share/outpost/ssave.bytes"]);
}

#ifdef OUTPOST_PROGRAM
// The window program's headless game plays a new game and lets the gathering
// bot play another in its temporary data folder; a first start's language
// choice is left for the window, so no settings file appears.
TEST_F(PlayersAccountTest, TheHeadlessGameLeavesTheSaveAndAFirstStartAsTheyWere) {
    fs::remove(ConfigFolder() / "settings.json");
    const auto data = Files(DataFolder());
    const auto r = Run(OUTPOST_PROGRAM, {"--headless", "--gather-seconds", "5"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("gathering loop"), std::string::npos) << r.out;
    EXPECT_EQ(Files(DataFolder()), data);
    EXPECT_TRUE(fs::is_empty(ConfigFolder()));
    EXPECT_TRUE(fs::is_empty(Temporary()));
}
#endif

}  // namespace
