// The player's settings across runs: the first start, the language choice
// kept in the settings file.
#include "game/flow/GameSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "game/flow/ProcessReset.h"
#include "tests/game/state/save_fixture.h"
#include "tests/support/log_capture.h"

namespace outpost {
namespace {

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ConfigFolder::SetOverride(config_.Path()); }
    void TearDown() override { ResetProcess(); }

    save_test::ScratchFolder config_{"game_settings_config"};
    testing_support::LogCapture log_;
};

TEST_F(GameSettingsTest, TheLanguageChosenAtTheFirstStartIsKeptForTheNextRun) {
    GameSettings::Load();
    EXPECT_TRUE(GameSettings::FirstStart());
    EXPECT_TRUE(GameSettings::Current().language.empty());

    GameSettings::ChooseLanguage("ru", nullptr);
    EXPECT_FALSE(GameSettings::FirstStart());
    EXPECT_EQ(engine::SystemLocale::DecimalSeparator(), ",");  // the number format follows at once

    // The next run: a new process reads what the choice wrote.
    ResetProcess();
    engine::ConfigFolder::SetOverride(config_.Path());
    GameSettings::Load();
    EXPECT_FALSE(GameSettings::FirstStart());
    EXPECT_EQ(GameSettings::Current().language, "ru");

    // Anything but en and ru changes nothing.
    GameSettings::ChooseLanguage("de", nullptr);
    EXPECT_EQ(GameSettings::Current().language, "ru");
}

TEST_F(GameSettingsTest, AFailedWriteIsLoggedAndTheRunKeepsTheChoice) {
    std::ofstream(config_.Path() / "file") << "x";
    engine::ConfigFolder::SetOverride(config_.Path() / "file");
    log_.Expect("settings not kept");
    GameSettings::ChooseLanguage("en", nullptr);
    EXPECT_EQ(GameSettings::Current().language, "en");
    EXPECT_EQ(engine::SystemLocale::DecimalSeparator(), ".");
}

}  // namespace
}  // namespace outpost
