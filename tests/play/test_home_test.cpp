// The isolation of the tests (cmake/Outpost.cmake), from inside a discovered
// test: HOME is an empty folder of the build tree named after the test, and
// no XDG folder variable or OUTPOST_DATA_DIR leads elsewhere, so a test that
// names no folders of its own finds a fresh account's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(TestIsolation, EveryTestHasAnEmptyHomeOfItsOwn) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(std::filesystem::path(home), std::filesystem::path(OUTPOST_TEST_HOMES) / name);
    EXPECT_TRUE(std::filesystem::is_directory(home));
    EXPECT_TRUE(std::filesystem::is_empty(home));
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "OUTPOST_DATA_DIR"}) {
        EXPECT_EQ(std::getenv(variable), nullptr) << variable;
    }
}

}  // namespace
