// outpost-sim run as a user runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct SimRun {
    int exitCode;
    std::string out;
};

// An empty data folder, removed at exit: the menu's load finds no save,
// whatever the user has.
const std::string& DataFolder() {
    struct Folder {
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "outpost_sim_test_XXXXXX").string();
            if (mkdtemp(pattern.data())) path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
        std::string path;
    };
    static const Folder folder;
    return folder.path;
}

SimRun Sim(const std::string& args) {
    const std::string cmd = "OUTPOST_DATA_DIR='" + DataFolder() + "' " + std::string(OUTPOST_SIM) + " " + args + " 2>&1";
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
    EXPECT_EQ(j["save"], "no save in " + DataFolder() + ": a new game");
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
        {"--lang fr", "--lang must be en or ru, not 'fr'", 2},
        {"--scene scenes/none.json", "scenes/none.json", 1},
    };
    for (const auto& c : cases) {
        const SimRun r = Sim(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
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

}  // namespace
