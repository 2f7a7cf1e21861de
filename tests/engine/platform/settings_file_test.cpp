#include "engine/platform/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("settings_file_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        file_ = dir_ / "cfg" / "settings.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Put(const std::string& text) {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << text;
    }

    fs::path dir_;
    fs::path file_;
    testing_support::LogCapture log_;
};

TEST_F(SettingsFileTest, WrittenThenReadBackWhole) {
    EXPECT_EQ(engine::SettingsFile::Read(file_).status, engine::SettingsFile::Status::Missing);

    const engine::UserSettings chosen{"ru", 0, 55, 200, true, {{"MoveUp", "I"}, {"Backpack", "Keypad 5"}}};
    std::string error;
    ASSERT_TRUE(engine::SettingsFile::Write(file_, chosen, &error)) << error;  // creates the folder
    const auto back = engine::SettingsFile::Read(file_);
    EXPECT_EQ(back.status, engine::SettingsFile::Status::Read);
    EXPECT_EQ(back.settings, chosen);

    // A rewrite replaces the whole file and leaves no temporary beside it.
    ASSERT_TRUE(engine::SettingsFile::Write(file_, engine::UserSettings{}, &error)) << error;
    EXPECT_EQ(engine::SettingsFile::Read(file_).settings, engine::UserSettings{});
    EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, MissingAndUnknownKeysAreNotDamage) {
    Put(R"({"musicVolume": 30, "keyBindings": {"jump": "space"}})");
    const auto read = engine::SettingsFile::Read(file_);
    EXPECT_EQ(read.status, engine::SettingsFile::Status::Read);
    engine::UserSettings expected;
    expected.musicVolume = 30;
    EXPECT_EQ(read.settings, expected);
    EXPECT_TRUE(read.settings.language.empty());  // not chosen yet: the first start asks
}

TEST_F(SettingsFileTest, DamagedFileGivesDefaultsOneLineAndIsKeptAside) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"{\"musicVolume\": 30", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"language": "de"})", "language"},
        {R"({"language": 1})", "language"},
        {R"({"musicVolume": 101})", "musicVolume"},
        {R"({"effectsVolume": -1})", "effectsVolume"},
        {R"({"effectsVolume": 50.5})", "effectsVolume"},
        {R"({"interfaceScale": 74})", "interfaceScale"},
        {R"({"interfaceScale": 201})", "interfaceScale"},
        {R"({"keys": ["A"]})", "keys must be an object"},
        {R"({"keys": {"MoveUp": 7}})", "MoveUp"},
        {R"({"keys": {"MoveUp": ""}})", "MoveUp"},
        {R"({"fullscreen": "yes"})", "fullscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::remove_all(dir_);
        Put(c.text);
        log_.Clear();
        log_.Expect(c.reason);
        const auto read = engine::SettingsFile::Read(file_);
        EXPECT_EQ(read.status, engine::SettingsFile::Status::Damaged);
        EXPECT_EQ(read.settings, engine::UserSettings{});
        EXPECT_EQ(log_.Lines().size(), 1u);
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(Slurp(file_.string() + ".damaged"), c.text);
    }

    // A second damaged file does not replace the first one kept aside.
    Put("second");
    log_.Expect("not valid JSON");
    engine::SettingsFile::Read(file_);
    EXPECT_EQ(Slurp(file_.string() + ".damaged"), "{\"fullscreen\": \"yes\"}");
    EXPECT_EQ(Slurp(file_.string() + ".damaged.1"), "second");
}

TEST_F(SettingsFileTest, AFolderInTheWayIsReportedAndLeftAlone) {
    fs::create_directories(file_);
    log_.Expect(file_.string());
    const auto read = engine::SettingsFile::Read(file_);
    EXPECT_EQ(read.settings, engine::UserSettings{});
    EXPECT_TRUE(fs::is_directory(file_));

    // A file where the config folder should be: the write fails and says where.
    std::ofstream(dir_ / "plain") << "x";
    std::string error;
    EXPECT_FALSE(engine::SettingsFile::Write(dir_ / "plain" / "settings.json", {}, &error));
    EXPECT_NE(error.find((dir_ / "plain").string()), std::string::npos) << error;
    EXPECT_EQ(Slurp(dir_ / "plain"), "x");
}

}  // namespace
