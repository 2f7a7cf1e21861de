/*
 * Checks reading and writing the settings file against real files in a temporary folder that
 * belongs to this process. A test puts something at the settings path, calls Read or Write, then
 * compares the status, the settings, the bytes on disk and the captured log. Text expected in the
 * log is registered before the call that logs it. A damaged file must cost the player the settings
 * but not the file, which is found again beside the original under a ".damaged" name.
 */
#include "engine/platform/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("settings_file_test_" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same id may have left; a folder that does not
        // exist is no error here.
        fs::remove_all(dir_);
        // Only the path is set. Neither dir_ nor "cfg" exists until a test or Write creates it,
        // which the first test relies on.
        file_ = dir_ / "cfg" / "settings.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Put(const std::string& text) {
        fs::create_directories(file_.parent_path());
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before a test reads it. Text from an earlier Put is truncated away.
        std::ofstream(file_, std::ios::binary) << text;
    }

    fs::path dir_;
    fs::path file_;
    testing_support::LogCapture log_;
};

TEST_F(SettingsFileTest, WrittenThenReadBackWhole) {
    // Even the parent folder is absent here, and that still counts as Missing, not Damaged.
    EXPECT_EQ(engine::SettingsFile::Read(file_).status, engine::SettingsFile::Status::Missing);

    // The values are positional, so a field added in the middle of UserSettings would shift them.
    // The scale of 200 is the highest accepted one: the damage cases refuse 201.
    engine::UserSettings chosen{"ru", 0, 55, 200, true, {{"MoveUp", "I"}, {"Backpack", "Keypad 5"}}};
    chosen.keepRecording = true;
    std::string error;
    ASSERT_TRUE(engine::SettingsFile::Write(file_, chosen, &error)) << error;  // creates the folder
    const auto back = engine::SettingsFile::Read(file_);
    EXPECT_EQ(back.status, engine::SettingsFile::Status::Read);
    EXPECT_EQ(back.settings, chosen);

    // Every frame rate and a window place, as the panel and the window keep them.
    for (const int rate : engine::UserSettings::kFrameRates) {
        engine::UserSettings paced;
        paced.frameRate = rate;
        // The negative x is a valid place, for a window partly off the left of the screen. The
        // last value, maximized, is true only for the rate of 60.
        paced.window = engine::UserSettings::WindowPlace{-40, 25, 1024, 600, rate == 60};
        ASSERT_TRUE(engine::SettingsFile::Write(file_, paced, &error)) << error;
        EXPECT_EQ(engine::SettingsFile::Read(file_).settings, paced) << rate;
    }
    // Looks at what the last turn of the loop wrote, so it needs the unlimited rate to stay last
    // in kFrameRates. That rate is stored as a word, not as a number.
    EXPECT_NE(Slurp(file_).find("\"frameRate\": \"unlimited\""), std::string::npos) << Slurp(file_);

    // A rewrite replaces the whole file and leaves no temporary beside it.
    ASSERT_TRUE(engine::SettingsFile::Write(file_, engine::UserSettings{}, &error)) << error;
    EXPECT_EQ(engine::SettingsFile::Read(file_).settings, engine::UserSettings{});
    // Exactly one entry means settings.json alone: a leftover temporary or a ".damaged" copy would
    // raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, MissingAndUnknownKeysAreNotDamage) {
    // The known key for bindings is "keys"; "keyBindings" is an unknown one and must be passed
    // over.
    Put(R"({"musicVolume": 30, "keyBindings": {"jump": "space"}})");
    const auto read = engine::SettingsFile::Read(file_);
    EXPECT_EQ(read.status, engine::SettingsFile::Status::Read);
    // Starting from the defaults holds every field the file does not name to its default.
    engine::UserSettings expected;
    expected.musicVolume = 30;
    EXPECT_EQ(read.settings, expected);
    EXPECT_TRUE(read.settings.language.empty());  // not chosen yet: the first start asks
}

// Any language code is kept as the player chose it; whether the game has its
// texts is the game's question (it passes over one it lacks).
TEST_F(SettingsFileTest, AnyLanguageCodeIsKept) {
    for (const char* code : {"en", "ru", "de", "pt_BR", "fil"}) {
        // The raw string stops after the opening quote of the value, so "ru" makes {"language":
        // "ru"}.
        Put(std::string(R"({"language": ")") + code + "\"}");
        const auto read = engine::SettingsFile::Read(file_);
        EXPECT_EQ(read.status, engine::SettingsFile::Status::Read) << code;
        EXPECT_EQ(read.settings.language, code);
    }
}

TEST_F(SettingsFileTest, DamagedFileGivesDefaultsOneLineAndIsKeptAside) {
    struct Case {
        const char* text;
        // A piece of the log line that must name what was wrong.
        const char* reason;
    };
    // Several rows sit just outside a range: 101 and -1 for volumes, 74 and 201 for the scale.
    // 60.0 is refused although 60 as an integer may be fine. The checks after the loop depend on
    // which row is last.
    const Case cases[] = {
        {"{\"musicVolume\": 30", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"language": "DE"})", "language"},
        {R"({"language": "ru_RU.UTF-8"})", "language"},
        {R"({"language": "C"})", "language"},
        {R"({"language": ""})", "language"},
        {R"({"language": 1})", "language"},
        {R"({"musicVolume": 101})", "musicVolume"},
        {R"({"effectsVolume": -1})", "effectsVolume"},
        {R"({"effectsVolume": 50.5})", "effectsVolume"},
        {R"({"interfaceScale": 74})", "interfaceScale"},
        {R"({"interfaceScale": 201})", "interfaceScale"},
        {R"({"keys": ["A"]})", "keys must be an object"},
        {R"({"keys": {"MoveUp": 7}})", "MoveUp"},
        {R"({"keys": {"MoveUp": ""}})", "MoveUp"},
        {R"({"frameRate": 45})", "frameRate must be"},
        {R"({"frameRate": "fast"})", "frameRate must be"},
        {R"({"frameRate": 60.0})", "frameRate must be"},
        {R"({"window": [1, 2]})", "window must be an object"},
        {R"({"window": {"x": 0, "y": 0, "width": 800}})", "window lacks height"},
        {R"({"window": {"x": 0, "y": 0, "width": 0, "height": 600}})", "window.width"},
        {R"({"window": {"x": 200000, "y": 0, "width": 800, "height": 600}})", "window.x"},
        {R"({"window": {"x": 0, "y": 0, "width": 800, "height": 600, "maximized": 1}})", "window.maximized"},
        {R"({"keepRecording": 1})", "keepRecording"},
        {R"({"fullscreen": "yes"})", "fullscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this the previous row's ".damaged" file would still hold the name, and this
        // row's file would go to ".damaged.1".
        fs::remove_all(dir_);
        Put(c.text);
        log_.Clear();
        log_.Expect(c.reason);
        const auto read = engine::SettingsFile::Read(file_);
        EXPECT_EQ(read.status, engine::SettingsFile::Status::Damaged);
        EXPECT_EQ(read.settings, engine::UserSettings{});
        EXPECT_EQ(log_.Lines().size(), 1u);
        // The read moves the damaged file away instead of copying it, so the settings path is free
        // again.
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(Slurp(file_.string() + ".damaged"), c.text);
    }

    // A second damaged file does not replace the first one kept aside.
    Put("second");
    log_.Expect("not valid JSON");
    engine::SettingsFile::Read(file_);
    // These are the bytes of the table's last row, still there because nothing clears the folder
    // after the loop. Change both together.
    EXPECT_EQ(Slurp(file_.string() + ".damaged"), "{\"fullscreen\": \"yes\"}");
    EXPECT_EQ(Slurp(file_.string() + ".damaged.1"), "second");
}

TEST_F(SettingsFileTest, AFolderInTheWayIsReportedAndLeftAlone) {
    // Makes a folder at the path of the settings file itself.
    fs::create_directories(file_);
    log_.Expect(file_.string());
    const auto read = engine::SettingsFile::Read(file_);
    EXPECT_EQ(read.settings, engine::UserSettings{});
    EXPECT_TRUE(fs::is_directory(file_));

    // A file where the config folder should be: the write fails and says where.
    std::ofstream(dir_ / "plain") << "x";
    std::string error;
    // "plain" is a regular file, so no folder can be made there to hold settings.json.
    EXPECT_FALSE(engine::SettingsFile::Write(dir_ / "plain" / "settings.json", {}, &error));
    EXPECT_NE(error.find((dir_ / "plain").string()), std::string::npos) << error;
    EXPECT_EQ(Slurp(dir_ / "plain"), "x");
}

// A file the read cannot take at all is left in place, and the next write
// keeps it aside under the damaged name (the next free one) before writing.
// Tests run as root, where no permission bits stop a read: the cases are the
// ones every account meets.
TEST_F(SettingsFileTest, AnUnreadableFileIsKeptAsideBeforeAWrite) {
    struct Case {
        const char* what;
        // Puts the obstacle at the settings path; kept then looks at the path it was moved to and
        // tells whether the same thing arrived.
        void (*make)(const fs::path& file);
        bool (*kept)(const fs::path& aside);
    };
    // The large file is well-formed JSON, but its 1,048,576 letters plus the text around them pass
    // 1 MiB, so size alone is the obstacle. The link's target is its own file name, resolved in
    // its own folder, so it points at itself.
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); },
         [](const fs::path& a) { return fs::is_directory(a / "inside"); }},
        {"over 1 MiB",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "{\"musicVolume\": 5, \"x\": \"" << std::string(1 << 20, 'a') << "\"}"; },
         [](const fs::path& a) { return fs::file_size(a) > (1u << 20); }},
        {"a link loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         [](const fs::path& a) { return fs::is_symlink(a); }},
    };
    const engine::UserSettings chosen{"en", 40, 60, 100, false, {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(file_.parent_path());
        // Takes the first name, so that the file set aside by Write must get ".damaged.1".
        std::ofstream(file_.string() + ".damaged") << "kept earlier";
        c.make(file_);

        log_.Clear();
        log_.Expect(file_.string());
        const auto read = engine::SettingsFile::Read(file_);
        EXPECT_EQ(read.status, engine::SettingsFile::Status::Damaged);
        EXPECT_EQ(read.settings, engine::UserSettings{});
        // symlink_status looks at the link itself. Following the looping link would fail instead
        // of answering.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file_))) << "left in place by the read";
        // Unlike a file with bad JSON, which Read moves itself, this one waits for the write.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file_.string() + ".damaged.1")));

        std::string error;
        ASSERT_TRUE(engine::SettingsFile::Write(file_, chosen, &error)) << error;
        EXPECT_TRUE(c.kept(file_.string() + ".damaged.1"));
        EXPECT_EQ(Slurp(file_.string() + ".damaged"), "kept earlier");
        EXPECT_EQ(engine::SettingsFile::Read(file_).settings, chosen);
    }
}

TEST_F(SettingsFileTest, ARewriteKeepsTheKeysItDoesNotKnow) {
    Put(R"({"musicVolume": 30, "keyBindings": {"jump": "space"}, "zoom": [1, 2], "keys": {"MoveUp": "I"}})");
    ASSERT_EQ(engine::SettingsFile::Read(file_).status, engine::SettingsFile::Status::Read);
    std::string error;
    ASSERT_TRUE(engine::SettingsFile::Write(file_, {"ru", 70, 100, 100, true, {{"Backpack", "Tab"}}}, &error)) << error;
    auto written = nlohmann::json::parse(Slurp(file_));  // not const: a missing key reads as null
    EXPECT_EQ(written["keyBindings"], nlohmann::json({{"jump", "space"}}));
    EXPECT_EQ(written["zoom"], nlohmann::json({1, 2}));
    EXPECT_EQ(written["musicVolume"], 70);
    EXPECT_EQ(written["language"], "ru");
    // The stored "MoveUp" is gone: the bindings are replaced as a whole, not merged with those in
    // the file.
    EXPECT_EQ(written["keys"], nlohmann::json({{"Backpack", "Tab"}})) << "the known keys are the settings'";
    EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
