#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("atomic_file_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    testing_support::LogCapture log_;
};

TEST_F(AtomicFileTest, ReplacesWholeAndKeepsThePreviousAsBackup) {
    const fs::path file = dir_ / "save";
    const engine::AtomicWriteOptions options{"save.bak"};
    std::string error;

    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("first, longer content"), options, &error)) << error;
    EXPECT_EQ(Slurp(file), "first, longer content");
    EXPECT_EQ(Names(), (std::vector<std::string>{"save"}));  // nothing to back up yet, no temp left

    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("second"), options, &error)) << error;
    EXPECT_EQ(Slurp(file), "second");
    EXPECT_EQ(Slurp(dir_ / "save.bak"), "first, longer content");

    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes(""), options, &error)) << error;
    EXPECT_EQ(Slurp(file), "");
    EXPECT_EQ(Slurp(dir_ / "save.bak"), "second");
    EXPECT_EQ(Names(), (std::vector<std::string>{"save", "save.bak"}));

    // Without a backup name the old content is simply gone.
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("third"), {}, &error)) << error;
    EXPECT_EQ(Slurp(dir_ / "save.bak"), "second");
}

TEST_F(AtomicFileTest, AStaleTemporaryFileIsOverwritten) {
    std::ofstream(dir_ / "save.tmp") << "left over by a crash, and long";
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(dir_ / "save", Bytes("new"), {}, &error)) << error;
    EXPECT_EQ(Slurp(dir_ / "save"), "new");
    EXPECT_FALSE(fs::exists(dir_ / "save.tmp"));
}

TEST_F(AtomicFileTest, FailuresNameTheFileAndLeaveTheTargetAlone) {
    std::ofstream(dir_ / "plain") << "x";
    fs::create_directories(dir_ / "folder" / "inside");

    struct Case {
        const char* what;
        fs::path target;
        const char* fragment;
    };
    const Case cases[] = {
        {"missing folder", dir_ / "missing" / "save", "cannot create"},
        {"a file where the folder should be", dir_ / "plain" / "save", "cannot create"},
        {"a folder where the file should be", dir_ / "folder", "cannot replace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomically(c.target, Bytes("data"), {}, &error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        EXPECT_NE(error.find(c.target.parent_path().string()), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inside"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "plain"}));  // no temporary left behind
}

TEST_F(AtomicFileTest, AFailedBackupIsLoggedAndTheWriteStillHappens) {
    const fs::path file = dir_ / "save";
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("old"), {}, &error));
    fs::create_directories(dir_ / "save.bak" / "occupied");

    log_.Expect("no backup of");
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("new"), {"save.bak"}, &error)) << error;
    EXPECT_EQ(Slurp(file), "new");
    EXPECT_TRUE(log_.Contains("no backup of " + file.string()));
    EXPECT_FALSE(fs::exists(dir_ / "save.bak.tmp"));
}

TEST_F(AtomicFileTest, ReadWholeFileTellsMissingFromFailed) {
    std::ofstream(dir_ / "ten", std::ios::binary) << "0123456789";
    std::vector<std::uint8_t> bytes{1, 2, 3};
    std::string error;

    EXPECT_EQ(engine::ReadWholeFile(dir_ / "absent", bytes, &error), engine::ReadStatus::Missing);
    EXPECT_TRUE(bytes.empty());

    EXPECT_EQ(engine::ReadWholeFile(dir_ / "ten", bytes, &error, 10), engine::ReadStatus::Read);
    EXPECT_EQ(bytes, Bytes("0123456789"));

    EXPECT_EQ(engine::ReadWholeFile(dir_ / "ten", bytes, &error, 9), engine::ReadStatus::Failed);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;

    EXPECT_EQ(engine::ReadWholeFile(dir_, bytes, &error), engine::ReadStatus::Failed);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

    EXPECT_EQ(engine::ReadWholeFile(dir_ / "ten" / "below", bytes, &error), engine::ReadStatus::Failed);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(AtomicFileTest, MoveAsidePicksAFreshNameEveryTime) {
    std::string error;
    for (const char* expected : {"save.damaged", "save.damaged.1", "save.damaged.2"}) {
        std::ofstream(dir_ / "save") << expected;
        const fs::path moved = engine::MoveAside(dir_ / "save", ".damaged", &error);
        ASSERT_EQ(moved, dir_ / expected) << error;
    }
    // Each kept file still holds what it held when it was moved.
    EXPECT_EQ(Slurp(dir_ / "save.damaged"), "save.damaged");
    EXPECT_EQ(Slurp(dir_ / "save.damaged.2"), "save.damaged.2");
    EXPECT_FALSE(fs::exists(dir_ / "save"));

    EXPECT_TRUE(engine::MoveAside(dir_ / "save", ".damaged", &error).empty());
    EXPECT_NE(error.find("cannot move aside"), std::string::npos) << error;
}

}  // namespace

namespace {

// The retiring backup is reused as the temporary file only when it is a
// plain file of its own; every other shape of the folder takes the plain
// route and nothing outside the save and its backup is touched.
TEST_F(AtomicFileTest, TheBackupIsReusedOnlyWhenItIsAPlainFileOfItsOwn) {
    const fs::path file = dir_ / "save";
    const fs::path bak = dir_ / "save.bak";
    const engine::AtomicWriteOptions options{"save.bak"};
    std::string error;

    // A lone backup without a save survives the first save.
    std::ofstream(bak) << "lone backup";
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("one"), options, &error)) << error;
    EXPECT_EQ(Slurp(file), "one");
    EXPECT_EQ(Slurp(bak), "lone backup");

    // A backup with a second link: the other name keeps its bytes.
    const fs::path other = dir_ / "elsewhere";
    fs::create_hard_link(bak, other);
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("two"), options, &error)) << error;
    EXPECT_EQ(Slurp(file), "two");
    EXPECT_EQ(Slurp(bak), "one");
    EXPECT_EQ(Slurp(other), "lone backup");

    // A backup that is a link to another file: that file is left alone.
    fs::remove(bak);
    const fs::path target = dir_ / "target";
    std::ofstream(target) << "not a save";
    fs::create_symlink(target, bak);
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("three"), options, &error)) << error;
    EXPECT_EQ(Slurp(file), "three");
    EXPECT_EQ(Slurp(bak), "two");
    EXPECT_EQ(Slurp(target), "not a save");

    // The reused backup is cut to the new length, and no temporary file stays.
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("a much longer fourth save"), options, &error)) << error;
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("5"), options, &error)) << error;
    EXPECT_EQ(Slurp(file), "5");
    EXPECT_EQ(Slurp(bak), "a much longer fourth save");
    EXPECT_EQ(Names(), (std::vector<std::string>{"elsewhere", "save", "save.bak", "target"}));
}

}  // namespace
