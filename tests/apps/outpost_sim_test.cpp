// outpost-sim run as a user runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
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
#include "tests/support/catalogue_folder.h"

namespace {

namespace fs = std::filesystem;

// exitCode is -1 when the program could not be started or did not end by a normal exit.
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

namespace {

// outpost-sim with only the locale variables of `env` set.
test_process::Result SimWithLocale(const std::vector<std::string>& env, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"env", "-u", "LANGUAGE", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "LANG"};
    argv.insert(argv.end(), env.begin(), env.end());
    argv.push_back(OUTPOST_SIM);
    argv.insert(argv.end(), args.begin(), args.end());
    return test_process::Run(argv);
}

fs::path WriteScript(const fs::path& folder, const std::string& name, const std::string& text) {
    fs::create_directories(folder);
    const fs::path path = folder / name;
    std::ofstream(path) << text;
    return path;
}

}  // namespace

// The texts' language: --lang, else the settings file's, else LANGUAGE (its
// first entry with texts), LC_ALL, LC_MESSAGES, LANG. The first start's
// language choice and the start menu print in it.
TEST(OutpostSim, TheTextsFollowLangTheSettingsFileAndTheLocaleVariables) {
    testing_support::CatalogueFolder scratch("sim-locale");
    const fs::path script = WriteScript(scratch.Path(), "print.play",
                                        "wait 0.1\nprint label:Settings/Language Choice/Title.text\n"
                                        "print label:Menu/Canvas/Start Menu/New Game/Label.text\n");
    const fs::path config = scratch.Path() / "config";
    fs::create_directories(config);
    const std::string russian = "Выберите язык\nlabel:Menu/Canvas/Start Menu/New Game/Label.text = Новая Игра\n";
    const std::string english = "Choose a language\nlabel:Menu/Canvas/Start Menu/New Game/Label.text = New game\n";
    struct Case {
        std::vector<std::string> env;
        std::string lang;     // --lang
        std::string stored;   // the settings file's language; empty: no settings file
        const std::string& shown;
        const char* warning;  // on stderr
    };
    const Case cases[] = {
        {{"LANGUAGE=ru", "LANG=C"}, "", "", russian, ""},
        {{"LANGUAGE=fr:ru:en", "LANG=en_US.UTF-8"}, "", "", russian, ""},
        {{"LANG=ru_RU.UTF-8"}, "", "", russian, ""},
        {{"LC_MESSAGES=ru_RU.UTF-8", "LANG=en_US.UTF-8"}, "", "", russian, ""},
        {{"LC_ALL=C", "LANG=ru_RU.UTF-8"}, "", "", english, ""},
        {{"LANG=C"}, "", "", english, ""},
        {{"LANGUAGE=ru", "LANG=C"}, "en", "", english, ""},
        {{"LANG=C"}, "ru_RU.UTF-8", "", russian, ""},
        {{"LANGUAGE=ru", "LANG=C"}, "", "en", english, ""},
        {{"LANG=C"}, "ru", "en", russian, ""},
        {{"LANGUAGE=ru", "LANG=C"}, "", "de", russian,
         "the settings file's language de: no texts in that language in "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--play", script.string()};
        if (!c.lang.empty()) args.insert(args.end(), {"--lang", c.lang});
        fs::remove_all(config);
        fs::create_directories(config);
        if (!c.stored.empty()) {
            std::ofstream(config / "settings.json") << R"({"language": ")" << c.stored << "\"}";
            args.insert(args.end(), {"--config-dir", config.string()});
        }
        std::string what;
        for (const std::string& e : c.env) what += e + " ";
        SCOPED_TRACE(what + "--lang " + c.lang + ", stored " + c.stored);
        const auto r = SimWithLocale(c.env, args);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "label:Settings/Language Choice/Title.text = " + c.shown);
        if (*c.warning) {
            EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}

// A two-line catalogue dropped into the content's locale/ adds German to the
// first start's choice and to the settings panel, with no change to the
// program: chosen, it is kept in the settings file; its missing texts are
// English. Once its catalogue is gone the stored choice falls back to the
// system's language, and a damaged one is refused in one line.
TEST(OutpostSim, ACatalogueDroppedIntoTheContentIsALanguageOfTheMenus) {
    testing_support::CatalogueFolder content("sim-german", testing_support::CatalogueFolder::AsContent);
    content.CopyShipped("en");
    content.CopyShipped("ru");
    content.Compile("de", "msgid \"LanguageName\"\nmsgstr \"Deutsch\"\n\nmsgid \"menu.53\"\nmsgstr \"Neues Spiel\"\n");
    const fs::path scripts = content.Root() / "scripts";
    const fs::path config = content.Root() / "config-folder";
    const std::vector<std::string> folders = {"--content", content.Root().string(), "--config-dir", config.string()};
    const auto play = [&](const std::vector<std::string>& env, const std::string& name, const std::string& text) {
        std::vector<std::string> args = folders;
        args.insert(args.end(), {"--play", WriteScript(scripts, name, text).string()});
        return SimWithLocale(env, args);
    };

    const auto first = play({"LANG=C"}, "choose.play",
                            "wait 0.1\n"
                            "expect object:Settings/Language Choice.active == true\n"
                            "expect label:Settings/Language Choice/English/Label.text == \"English\"\n"
                            "expect label:Settings/Language Choice/Russian/Label.text == \"Русский\"\n"
                            "expect label:Settings/Language Choice/Language de/Label.text == \"Deutsch\"\n"
                            "press Settings/Language Choice/Language de\n"
                            "expect object:Settings/Language Choice.active == false\n"
                            "expect settings.language == \"de\"\n"
                            "expect state.languageId == 0\n"
                            "expect label:Menu/Canvas/Start Menu/New Game/Label.text == \"Neues Spiel\"\n"
                            "expect label:Menu/Canvas/Start Menu/Settings/Label.text == \"Settings\"\n"
                            "press Menu/Canvas/Start Menu/Settings\n"
                            "expect label:Settings/Settings Panel/Card/Language de/Label.text == \"Deutsch\"\n"
                            "press Settings/Settings Panel/Card/Russian\n"
                            "expect label:Menu/Canvas/Start Menu/New Game/Label.text == \"Новая Игра\"\n"
                            "press Settings/Settings Panel/Card/Language de\n"
                            "expect label:Menu/Canvas/Start Menu/New Game/Label.text == \"Neues Spiel\"\n"
                            "relaunch\nwait 0.1\n"
                            "expect label:Menu/Canvas/Start Menu/New Game/Label.text == \"Neues Spiel\"\n");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_EQ(first.err, "");

    // The next start keeps German; a first start on a German system frames it.
    const auto kept = play({"LANG=C"}, "kept.play",
                           "wait 0.1\nexpect label:Menu/Canvas/Start Menu/New Game/Label.text == \"Neues Spiel\"\n");
    EXPECT_EQ(kept.exitCode, 0) << kept.out << kept.err;
    fs::remove_all(config);
    const auto german = play({"LANGUAGE=de_AT:ru", "LANG=C"}, "framed.play",
                             "wait 0.1\nexpect ui.focus == \"Settings/Language Choice/Language de\"\n");
    EXPECT_EQ(german.exitCode, 0) << german.out << german.err;

    // German chosen, then its catalogue gone: the system's language.
    fs::create_directories(config);
    std::ofstream(config / "settings.json") << R"({"language": "de"})";
    fs::remove(content.Path() / "de.mo");
    const auto gone = play({"LANGUAGE=ru", "LANG=C"}, "gone.play",
                           "wait 0.1\nexpect state.languageId == 7\n"
                           "expect object:Settings/Language Choice.active == false\n");
    EXPECT_EQ(gone.exitCode, 0) << gone.out << gone.err;
    EXPECT_NE(gone.err.find("the settings file's language de: no texts in that language in "), std::string::npos)
        << gone.err;

    // A damaged catalogue: one line naming it, and the game plays in English.
    content.Write("de.mo", "\x95\x04\x12\xde but not much more");
    const auto damaged = play({"LANGUAGE=de", "LANG=C"}, "damaged.play", "wait 0.1\nexpect state.languageId == 10\n");
    EXPECT_EQ(damaged.exitCode, 0) << damaged.out << damaged.err;
    EXPECT_NE(damaged.err.find((content.Path() / "de.mo").string() + ": "), std::string::npos) << damaged.err;
    EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 2) << damaged.err;
}
