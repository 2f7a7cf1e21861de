/*
 * Checks the file that receives the engine's log while a LogFile object is open. Each test uses
 * its own temporary folder, writes through the engine's global log and reads the file back as
 * text. Opening starts the file afresh, and the end of the object's scope ends the writing.
 */
#include <gtest/gtest.h>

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

TEST(LogFileTest, KeepsEveryLineOfTheLastRunOnly) {
    window_test::TempFolder tmp;
    // Neither of the two folders exists yet, so opening has to create them.
    const auto file = tmp.Path() / "deep" / "er" / "outpost.log";
    {
        // The block ends the object's life before the file is read, so nothing is left in a
        // buffer.
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error)) << error;
        engine::Log::Info("save", "Save Game");
        engine::Log::Warning("content", "odd field");
    }
    const std::string first = ReadAll(file);
    EXPECT_NE(first.find("info    save: Save Game"), std::string::npos) << first;
    EXPECT_NE(first.find("warning content: odd field"), std::string::npos) << first;
    {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error)) << error;
        engine::Log::Info("app", "second run");
    }
    engine::Log::Info("app", "after the file closed");
    const std::string second = ReadAll(file);
    EXPECT_EQ(second.find("Save Game"), std::string::npos);
    EXPECT_NE(second.find("second run"), std::string::npos);
    EXPECT_EQ(second.find("after the file closed"), std::string::npos);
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
