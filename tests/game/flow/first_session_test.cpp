// The first session's goal line and its progress file beside the save: a
// continued game shows its goals only with a sound file, a new game starts
// them afresh, and the file reads back what it wrote.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "game/flow/FirstSession.h"
#include "game/state/GameState.h"
#include "tests/game/flow/flow_fixture.h"

namespace flow_test {
namespace {

using outpost::FirstSession;
using outpost::GameState;

constexpr const char* kLine = "Menu/Canvas/Treasury/Objective";
constexpr const char* kHeader = "# Outpost first-session goals, one line per goal done\n";

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class FirstSessionTest : public FlowTest {
protected:
    std::filesystem::path GoalFile() const { return dataDir / FirstSession::kFileName; }
    std::string LineText() const { return LabelText(std::string(kLine) + "/Text"); }
    void Continue() {
        Frames(2);
        Press("Menu/Canvas/Start Menu/Continue");
        Seconds(1);
        ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    }
};

TEST_F(FirstSessionTest, AContinuedGameShowsItsGoalsOnlyWithASoundProgressFile) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nothing: no file; "/": a folder
        const char* shown;                // nullptr: no line
        const char* warning;              // the one line a bad file gets
    };
    const std::string three = std::string(kHeader) + "done FellTree\ndone Deliver\ndone ReachLevel1\n";
    const Case cases[] = {
        {"three goals done", three, "Goal 4/6: Buy the Sawmill", nullptr},
        {"written on another system", "# Outpost first-session goals, one line per goal done\r\ndone FellTree\r\n",
         "Goal 2/6: Deliver it to the stock pile in the camp", nullptr},
        {"every goal done", std::string(kHeader) + "done FellTree\ndone Deliver\ndone ReachLevel1\ndone BuySawmill\n"
                            "done PutOnItem\ndone EnterDungeon\n", nullptr, nullptr},
        {"a save from before the goals", std::nullopt, nullptr, nullptr},
        {"a goal of no name", std::string(kHeader) + "done FellTree\ndone Everything\n", nullptr,
         "line 3 is not \"done GOAL\""},
        {"not a goal file", std::string("\x89PNG\r\n\x1a\n", 8), nullptr, "does not begin with the line"},
        {"empty", std::string(), nullptr, "does not begin with the line"},
        {"a folder", "/", nullptr, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dataDir);
        GameState::lastSavedScene = 1;
        GameState::lastSavedPosition = {6, 0, -4};
        GameState::tutorialShown = true;
        WriteSave();
        const std::string save = Read(SaveFile());
        if (c.file == "/") {
            std::filesystem::create_directory(GoalFile());
        } else if (c.file) {
            Write(GoalFile(), *c.file);
        }
        if (c.warning) log.Expect(c.warning);
        Relaunch();
        EXPECT_FALSE(Shown(kLine)) << "never in the start menu";
        ASSERT_NO_FATAL_FAILURE(Continue());
        EXPECT_EQ(Shown(kLine), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(LineText(), c.shown);
        }
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
            if (c.file != "/") {
                // Kept aside whole, out of the way of the next write.
                EXPECT_FALSE(std::filesystem::exists(GoalFile()));
                EXPECT_EQ(Read(GoalFile().string() + FirstSession::kDamagedSuffix), *c.file);
            }
        }
        EXPECT_EQ(Read(SaveFile()), save) << "the save is not touched";
    }
}

// A new game, on a fresh folder or over a save, begins at the first goal and
// writes so at once, whatever an earlier file held.
TEST_F(FirstSessionTest, ANewGameStartsTheGoalsAfresh) {
    for (bool overASave : {false, true}) {
        SCOPED_TRACE(overASave ? "over a save" : "no save");
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        if (overASave) {
            GameState::lastSavedScene = 1;
            WriteSave();
            Write(GoalFile(), std::string(kHeader) + "done FellTree\ndone Deliver\n");
        } else {
            Write(GoalFile(), "damaged");
        }
        Relaunch();
        Frames(2);
        Press("Menu/Canvas/Start Menu/New Game");
        if (overASave) Press("Menu/Canvas/Restart Confirmation/Card/Yes");
        Press("Menu/Canvas/Character Choice/Boy");
        Press("Menu/Canvas/Character Confirmation/Card/Yes");
        Seconds(1);
        ASSERT_EQ(rt->ActiveSceneIndex(), 1);
        EXPECT_TRUE(Shown(kLine));
        EXPECT_EQ(LineText(), "Goal 1/6: Fell a tree");
        EXPECT_EQ(Read(GoalFile()), kHeader);

        // Ticked off by the state it names, and written at once.
        GameState::backpack->wood = 4;
        Frames(1);
        EXPECT_EQ(LineText(), "Goal 2/6: Deliver it to the stock pile in the camp");
        EXPECT_EQ(Read(GoalFile()), std::string(kHeader) + "done FellTree\n");
    }
}

TEST(FirstSessionFile, WhatIsWrittenReadsBack) {
    std::array<bool, FirstSession::kGoalCount> done{};
    done[1] = done[4] = true;
    const std::string text = FirstSession::Encode(done);
    EXPECT_EQ(text, std::string(kHeader) + "done Deliver\ndone PutOnItem\n");
    std::array<bool, FirstSession::kGoalCount> read{};
    std::string problem;
    ASSERT_TRUE(FirstSession::Decode(text, read, &problem)) << problem;
    EXPECT_EQ(read, done);
    // A line of no goal leaves what the caller had.
    read = {};
    EXPECT_FALSE(FirstSession::Decode(text + "done\n", read, &problem));
    EXPECT_EQ(problem, "line 4 is not \"done GOAL\": \"done\"");
    EXPECT_EQ(read, (std::array<bool, FirstSession::kGoalCount>{}));
}

}  // namespace
}  // namespace flow_test
