#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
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

// A temporary file or link left where the new file is written (by a killed
// run, or planted) is removed, never written through: the bytes go into a
// new file of the writer's own, whatever the name pointed at.
TEST_F(AtomicFileTest, ALeftOverTemporaryIsRemovedAndNeverWrittenThrough) {
    const fs::path file = dir_ / "save";
    const fs::path outside = dir_ / "outside";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a stale file", [&] { std::ofstream(dir_ / "save.tmp") << "left over by a crash, and long"; }},
        {"a link to another file", [&] { fs::create_symlink(outside, dir_ / "save.tmp"); }},
        {"a dangling link", [&] { fs::create_symlink(dir_ / "nowhere", dir_ / "save.tmp"); }},
    };
    for (const Case& c : cases) {
        for (const std::string backupName : {"", "save.bak"}) {
            SCOPED_TRACE(std::string(c.what) + (backupName.empty() ? ", no backup" : ", with a backup name"));
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            std::ofstream(outside) << "not a save";
            c.plant();
            std::string error;
            ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("new"), {backupName}, &error)) << error;
            EXPECT_EQ(Slurp(file), "new");
            EXPECT_FALSE(fs::is_symlink(file));
            EXPECT_EQ(Slurp(outside), "not a save");
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "save.tmp")));
            EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
        }
    }
}

// A link standing at the file's own name is not a file of the writer's: it is
// replaced, the file it points at is left alone, and it never becomes the
// backup, so a sound backup stays.
TEST_F(AtomicFileTest, ALinkAtTheFileIsReplacedAndNeverBecomesTheBackup) {
    const fs::path file = dir_ / "save";
    const fs::path bak = dir_ / "save.bak";
    const fs::path outside = dir_ / "outside";
    const engine::AtomicWriteOptions options{"save.bak"};
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to another file");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(bak) << "sound backup";
        if (!dangling) std::ofstream(outside) << "not a save";
        fs::create_symlink(outside, file);

        std::string error;
        ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("new"), options, &error)) << error;
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_EQ(Slurp(file), "new");
        EXPECT_FALSE(fs::is_symlink(bak));
        EXPECT_EQ(Slurp(bak), "sound backup");
        EXPECT_EQ(fs::exists(outside), !dangling);
        if (!dangling) {
            EXPECT_EQ(Slurp(outside), "not a save");
        }

        // The next write keeps the file the link gave way to, as usual.
        ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("newer"), options, &error)) << error;
        EXPECT_EQ(Slurp(bak), "new");
    }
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
        {"a folder where the file should be", dir_ / "folder", "is a directory, not a regular file"},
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


    EXPECT_EQ(engine::ReadWholeFile(dir_ / "ten" / "below", bytes, &error), engine::ReadStatus::Failed);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// What is not a regular file is neither read nor replaced: one message names
// it and its kind, and it stays as it was. The test holds the FIFO's other
// end open, so that a reader that opened it anyway fails here instead of
// waiting for a writer.
TEST_F(AtomicFileTest, SpecialFilesAreNeitherReadNorReplaced) {
    struct Case {
        const char* what;
        std::function<fs::path()> make;
        const char* kind;
    };
    int other = -1;
    const Case cases[] = {
        {"a FIFO",
         [&] {
             const fs::path f = dir_ / "fifo";
             EXPECT_EQ(::mkfifo(f.c_str(), 0644), 0);
             other = ::open(f.c_str(), O_RDWR | O_NONBLOCK);
             return f;
         },
         "a FIFO"},
        {"a folder",
         [&] {
             fs::create_directories(dir_ / "folder" / "inside");
             return dir_ / "folder";
         },
         "a directory"},
        // Made as root only: elsewhere no write could replace /dev/null anyway.
        {"a device",
         [&] {
             const fs::path f = dir_ / "device";
             return ::mknod(f.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? f : fs::path("/dev/null");
         },
         "a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = c.make();
        struct stat before {};
        ASSERT_EQ(::lstat(file.c_str(), &before), 0);
        const std::string line = file.string() + " is " + c.kind + ", not a regular file";

        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_EQ(engine::ReadWholeFile(file, bytes, &error), engine::ReadStatus::Failed);
        EXPECT_EQ(error, line);

        error.clear();
        if (file.parent_path() == dir_) {
            EXPECT_FALSE(engine::WriteFileAtomically(file, Bytes("new"), {"kept"}, &error));
            EXPECT_EQ(error, line + "; it is left as it was");
            struct stat after {};
            ASSERT_EQ(::lstat(file.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_FALSE(fs::exists(dir_ / "kept"));
            EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
        }
        if (other >= 0) ::close(other);
        other = -1;
    }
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

// A write that fails midway (here a file-size limit, as a full disk would)
// changes neither the file nor its backup, leaves no temporary behind, and
// says what it left as it was.
TEST_F(AtomicFileTest, AWriteFailingMidwayLeavesTheFileAndItsBackupAsTheyWere) {
    const fs::path file = dir_ / "save";
    const fs::path bak = dir_ / "save.bak";
    const engine::AtomicWriteOptions options{"save.bak"};
    struct Case {
        const char* what;
        std::vector<const char*> before;  // contents written first, oldest first
        std::string kept;
    };
    const Case cases[] = {
        {"a file and its backup", {"old backup", "old file"}, file.string() + " and its backup " + bak.string() + " are unchanged"},
        {"a file alone", {"old file"}, file.string() + " is unchanged"},
        {"nothing yet", {}, "nothing was there before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::string error;
        for (const char* text : c.before) ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes(text), options, &error));
        const std::vector<std::string> names = Names();

        // Writes past 16 bytes fail with EFBIG instead of raising SIGXFSZ.
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 16;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = engine::WriteFileAtomically(file, Bytes(std::string(4096, 'n')), options, &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(written);
        EXPECT_NE(error.find("cannot write " + (dir_ / "save.tmp").string() + ": " + std::strerror(EFBIG)),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(c.kept), std::string::npos) << error;
        EXPECT_EQ(Names(), names);
        if (!c.before.empty()) {
            EXPECT_EQ(Slurp(file), "old file");
        }
        if (c.before.size() > 1) {
            EXPECT_EQ(Slurp(bak), "old backup");
        }
    }
}

// The writer never writes into a file that is already there: whatever shares
// the backup's bytes, or its name points at, keeps them.
TEST_F(AtomicFileTest, NothingOutsideTheFileAndItsBackupIsTouched) {
    const fs::path file = dir_ / "save";
    const fs::path bak = dir_ / "save.bak";
    const engine::AtomicWriteOptions options{"save.bak"};
    std::string error;

    // A lone backup without a file survives the first write.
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
    EXPECT_FALSE(fs::is_symlink(bak));
    EXPECT_EQ(Slurp(bak), "two");
    EXPECT_EQ(Slurp(target), "not a save");

    // A longer then a shorter file, and no temporary file stays.
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("a much longer fourth save"), options, &error)) << error;
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("5"), options, &error)) << error;
    EXPECT_EQ(Slurp(file), "5");
    EXPECT_EQ(Slurp(bak), "a much longer fourth save");
    EXPECT_EQ(Names(), (std::vector<std::string>{"elsewhere", "save", "save.bak", "target"}));
}

}  // namespace
