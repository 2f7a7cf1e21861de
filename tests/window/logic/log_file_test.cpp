#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "apps/outpost/log_file.h"
#include "engine/core/log.h"
#include "window_test_support.h"

namespace {

using outpost_app::LogFile;

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogFileTest, KeepsEveryLineOfTheLastRunAndTheRunBefore) {
    window_test::TempFolder tmp;
    const auto file = tmp.Path() / "deep" / "er" / "outpost.log";
    const auto previous = tmp.Path() / "deep" / "er" / "outpost.log.1";
    auto run = [&file](const char* text) {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error)) << error;
        engine::Log::Info("save", text);
        engine::Log::Warning("content", "odd field");
    };
    run("first run");
    const std::string first = ReadAll(file);
    EXPECT_NE(first.find("info    save: first run"), std::string::npos) << first;
    EXPECT_NE(first.find("warning content: odd field"), std::string::npos) << first;
    EXPECT_FALSE(std::filesystem::exists(previous));
    run("second run");
    engine::Log::Info("app", "after the file closed");
    EXPECT_EQ(ReadAll(previous), first);
    const std::string second = ReadAll(file);
    EXPECT_EQ(second.find("first run"), std::string::npos) << second;
    EXPECT_NE(second.find("second run"), std::string::npos) << second;
    EXPECT_EQ(second.find("after the file closed"), std::string::npos) << second;
    run("third run");
    EXPECT_EQ(ReadAll(previous), second);
}

// A log name that is a link (to a file of the user's, say) is moved aside
// as a link: what it points to is neither written nor emptied.
TEST(LogFileTest, NeverWritesThroughALink) {
    window_test::TempFolder tmp;
    const auto file = tmp.Path() / "outpost.log";
    std::ofstream(tmp.Path() / "notes.txt") << "the user's notes\n";
    std::filesystem::create_symlink(tmp.Path() / "notes.txt", file);
    {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error)) << error;
        engine::Log::Info("app", "a line");
    }
    EXPECT_EQ(ReadAll(tmp.Path() / "notes.txt"), "the user's notes\n");
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_NE(ReadAll(file).find("a line"), std::string::npos);
}

// A FIFO at the log's name that cannot be moved aside (a folder holds the
// previous log's name) is refused in one line, never written into. The test
// holds the FIFO's reading end, so that a log opening it anyway fails here
// instead of waiting for a reader.
TEST(LogFileTest, AFifoAtTheNameIsRefusedNotWrittenInto) {
    window_test::TempFolder tmp;
    const auto file = tmp.Path() / "outpost.log";
    std::filesystem::create_directories(tmp.Path() / "outpost.log.1" / "inside");
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        LogFile log;
        std::string error;
        EXPECT_FALSE(log.Open(file, error));
        EXPECT_EQ(error, "cannot write the log file " + file.string() + ": it is a FIFO, not a regular file");
        engine::Log::Info("app", "a line");
    }
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing was written into it
    ::close(reader);
}

TEST(LogFileTest, AnUnusableFolderIsReportedByName) {
    window_test::TempFolder tmp;
    // A plain file stands where a folder is needed, so the folder cannot be made.
    std::ofstream(tmp.Path() / "plain-file") << "x";
    LogFile log;
    std::string error;
    EXPECT_FALSE(log.Open(tmp.Path() / "plain-file" / "outpost.log", error));
    EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
}

}  // namespace
