/*
 * Checks how the data, state and config folders are chosen from overrides, environment variables
 * and the home folder, how they are created, and how a folder is locked against a second game. The
 * tests share a fixture that records the environment, gives each test an empty scratch folder, and
 * afterwards clears the overrides and restores the variables. Path tests only compare the computed
 * names, so their folders, such as `/x/outpost`, need not exist. The tests that create or lock
 * folders stay inside the scratch folder.
 */
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets the variables the folder depends on for one test and puts them back.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVars) {
            const char* v = std::getenv(name);
            // Unset and empty are kept apart, because tests set variables to both and restoring
            // must not turn one into the other.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        root_ = fs::temp_directory_path() / ("data_folder_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        engine::DataFolder::ClearOverride();
        engine::ConfigFolder::ClearOverride();
        // `saved_` was filled in the order of `kVars`, so the same index pairs a name with its old
        // value.
        for (std::size_t i = 0; i < std::size(kVars); ++i) Set(kVars[i], saved_[i]);
        fs::remove_all(root_);
    }
    // No value removes the variable, while an empty string sets it to empty; the tables use both.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    // A test may change only variables listed here, since no others are saved and restored.
    static constexpr const char* kVars[] = {"OUTPOST_DATA_DIR", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                              "XDG_CONFIG_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved_;
    fs::path root_;
};

TEST_F(DataFolderTest, ChoosesByPrecedence) {
    struct Case {
        const char* what;
        std::optional<std::string> override, dataDir, xdg, home;
        std::string expected;
    };
    const std::string cwd = fs::current_path().string();
    // Each row leaves lower choices filled in where it can, so a wrong order shows up as a
    // different path. An override or OUTPOST_DATA_DIR is used as it stands, while the XDG and HOME
    // choices get `outpost` appended. A relative `saves/../s` is joined to the working directory
    // and tidied to end in `/s`.
    const Case cases[] = {
        {"override first", "/o", "/d", "/x", "/h", "/o"},
        {"then OUTPOST_DATA_DIR", std::nullopt, "/d", "/x", "/h", "/d"},
        {"an empty OUTPOST_DATA_DIR counts as unset", std::nullopt, "", "/x", "/h", "/x/outpost"},
        {"then an absolute XDG_DATA_HOME", std::nullopt, std::nullopt, "/x", "/h", "/x/outpost"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "rel", "/h", "/h/.local/share/outpost"},
        {"then HOME", std::nullopt, std::nullopt, std::nullopt, "/h", "/h/.local/share/outpost"},
        {"relative folders become absolute", std::nullopt, "saves/../s", std::nullopt, "/h", cwd + "/s"},
        {"trailing separators do not matter", std::nullopt, std::nullopt, "/x/", "/h", "/x/outpost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty path means no override, so rows without one fall through to the variables and
        // do not keep the previous row's override.
        engine::DataFolder::SetOverride(c.override ? fs::path(*c.override) : fs::path());
        Set("OUTPOST_DATA_DIR", c.dataDir);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(engine::DataFolder::Path().string(), c.expected);
    }
}

TEST_F(DataFolderTest, StateFolderFollowsTheSameRulesWithItsOwnVariable) {
    struct Case {
        const char* what;
        std::optional<std::string> xdgState, xdgData, home;
        std::string expected;
    };
    const Case cases[] = {
        {"an absolute XDG_STATE_HOME", "/s", "/x", "/h", "/s/outpost"},
        {"a relative XDG_STATE_HOME is ignored", "rel", "/x", "/h", "/h/.local/state/outpost"},
        {"an empty XDG_STATE_HOME is ignored", "", "/x", "/h", "/h/.local/state/outpost"},
        {"XDG_DATA_HOME is not its variable", std::nullopt, "/x", "/h", "/h/.local/state/outpost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set("XDG_STATE_HOME", c.xdgState);
        Set("XDG_DATA_HOME", c.xdgData);
        Set("HOME", c.home);
        EXPECT_EQ(engine::StateFolder::Path().string(), c.expected);
    }
    // --data-dir and OUTPOST_DATA_DIR choose the data folder only.
    engine::DataFolder::SetOverride("/o");
    ::setenv("OUTPOST_DATA_DIR", "/d", 1);
    // HOME is still `/h` and XDG_STATE_HOME still unset from the last row, which is where the
    // expected path comes from.
    EXPECT_EQ(engine::StateFolder::Path().string(), "/h/.local/state/outpost");
}

TEST_F(DataFolderTest, ConfigFolderHasItsOwnVariableAndOverride) {
    struct Case {
        const char* what;
        std::optional<std::string> override, xdgConfig, home;
        std::string expected;
    };
    const std::string cwd = fs::current_path().string();
    const Case cases[] = {
        {"override first", "/o", "/c", "/h", "/o"},
        {"a relative override becomes absolute", "cfg/../c", "/c", "/h", cwd + "/c"},
        {"then an absolute XDG_CONFIG_HOME", std::nullopt, "/c", "/h", "/c/outpost"},
        {"a relative XDG_CONFIG_HOME is ignored", std::nullopt, "rel", "/h", "/h/.config/outpost"},
        {"an empty XDG_CONFIG_HOME is ignored", std::nullopt, "", "/h", "/h/.config/outpost"},
    };
    // The data folder's choices never move the config folder.
    engine::DataFolder::SetOverride("/d");
    ::setenv("OUTPOST_DATA_DIR", "/d", 1);
    ::setenv("XDG_DATA_HOME", "/x", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ConfigFolder::SetOverride(c.override ? fs::path(*c.override) : fs::path());
        Set("XDG_CONFIG_HOME", c.xdgConfig);
        Set("HOME", c.home);
        EXPECT_EQ(engine::ConfigFolder::Path().string(), c.expected);
    }
    // Nor does its override move the data folder.
    EXPECT_EQ(engine::DataFolder::Path().string(), "/d");

    // Neither `c` nor `outpost` exists yet, so `Ensure` has to make both levels. The override
    // already ends in the final name, and nothing is appended to it.
    const fs::path wanted = root_ / "c" / "outpost";
    engine::ConfigFolder::SetOverride(wanted);
    std::string error;
    EXPECT_EQ(engine::ConfigFolder::Ensure(&error), wanted) << error;
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(DataFolderTest, WithoutHomeBothFallBackToTheUserDatabase) {
    // HOME goes too, which leaves the user database as the only source of a home folder.
    for (const char* name : kVars) ::unsetenv(name);
    const fs::path data = engine::DataFolder::Path();
    const fs::path state = engine::StateFolder::Path();
    ASSERT_FALSE(data.empty());  // the test user has a database entry
    EXPECT_TRUE(data.is_absolute());
    EXPECT_EQ(data.filename(), "outpost");
    // Going up two levels from `<home>/.local/share/outpost` and `<home>/.local/state/outpost`
    // gives the same `.local`, so this proves one home for both without knowing its name.
    EXPECT_EQ(state.parent_path().parent_path(), data.parent_path().parent_path()) << state << " " << data;
    EXPECT_EQ(state.parent_path().filename(), "state");
}

TEST_F(DataFolderTest, EnsureCreatesTheFolderAndItsParents) {
    const fs::path wanted = root_ / "a" / "b" / "outpost";
    engine::DataFolder::SetOverride(wanted);
    std::string error;
    // `Ensure` answers with the folder on success and an empty path on failure, so comparing the
    // path also checks success.
    EXPECT_EQ(engine::DataFolder::Ensure(&error), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    // Existing already: still fine.
    EXPECT_EQ(engine::DataFolder::Ensure(&error), wanted);
}

TEST_F(DataFolderTest, EnsureReportsAFileInTheWay) {
    std::ofstream(root_ / "file") << "x";
    // The file stands first at the wanted folder itself, then at its parent. In both cases the
    // message must name the folder that was wanted, not just the obstacle.
    for (const fs::path& wanted : {root_ / "file", root_ / "file" / "outpost"}) {
        SCOPED_TRACE(wanted.string());
        engine::DataFolder::SetOverride(wanted);
        std::string error;
        EXPECT_TRUE(engine::DataFolder::Ensure(&error).empty());
        EXPECT_NE(error.find(wanted.string()), std::string::npos) << error;
    }
}

// One holder at a time; the next one gets the lock as soon as the holder
// lets go, or dies (the kernel drops a dead process's flock). Nothing is
// written into the folder for it.
TEST_F(DataFolderTest, AFolderLockHasOneHolderUntilItEndsOrCrashes) {
    using State = engine::FolderLock::State;
    std::string error;
    {
        // Two lock objects in one process still exclude each other, since flock belongs to each
        // separate opening of the folder. The enclosing block destroys both before the fork below,
        // so the child finds the lock free.
        engine::FolderLock first, second;
        ASSERT_EQ(first.Take(root_, &error), State::Held) << error;
        EXPECT_EQ(second.Take(root_, &error), State::InUse);
        EXPECT_EQ(error, "the data folder " + root_.string() + " is in use by another game");
        first.Release();
        EXPECT_EQ(second.Take(root_, &error), State::Held) << error;
    }
    // The pipe carries the child's result back, because a failed check inside the child would not
    // reach this process.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::FolderLock held;
        // The result is sent while the lock is held, and SIGKILL then ends the child without
        // running the destructor of `held`.
        const char state = static_cast<char>(held.Take(root_, nullptr));
        (void)!::write(pipe[1], &state, 1);
        ::raise(SIGKILL);  // a crash: nothing is released by the program
    }
    ::close(pipe[1]);
    char state = 0;
    // This waits for the child's byte. The parent has closed its own writing end, so a child that
    // died early gives end of file here instead of an endless wait.
    ASSERT_EQ(::read(pipe[0], &state, 1), 1);
    ::close(pipe[0]);
    EXPECT_EQ(state, static_cast<char>(State::Held));
    int status = 0;
    // Waiting for the child's end comes before the next `Take`; without it the child might still
    // be holding the lock.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    engine::FolderLock after;
    EXPECT_EQ(after.Take(root_, &error), State::Held) << error;
    // `after` still holds the lock here, so a lock file kept in the folder would be seen.
    EXPECT_TRUE(fs::is_empty(root_));
}

// A missing folder has no lock to take (nothing is made); something else in
// its place is refused without waiting on it.
TEST_F(DataFolderTest, AFolderLockTakesOnlyAFolder) {
    using State = engine::FolderLock::State;
    std::string error;
    engine::FolderLock lock;
    // `Free` sets a missing folder apart from `Failed`, which is for something that exists but is
    // no folder.
    EXPECT_EQ(lock.Take(root_ / "missing", &error), State::Free);
    EXPECT_FALSE(fs::exists(root_ / "missing"));
    // Nobody opens the FIFO's other end, so a plain blocking open for reading would hang the test.
    const fs::path fifo = root_ / "fifo", file = root_ / "file";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(file) << "x";
    for (const fs::path& notAFolder : {fifo, file}) {
        SCOPED_TRACE(notAFolder.string());
        EXPECT_EQ(lock.Take(notAFolder, &error), State::Failed);
        EXPECT_EQ(error, "the data folder " + notAFolder.string() + " is not a folder");
    }
    // The single byte written above is still there, so the refused `Take` neither emptied nor
    // extended the file.
    EXPECT_EQ(fs::file_size(file), 1u);
}

}  // namespace
