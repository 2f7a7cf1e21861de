// The player's settings across runs: the first start, the language choice
// kept in the settings file.
#include "game/shell/GameSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "engine/platform/system_locale.h"
#include "game/flow/ProcessReset.h"
#include "game/shell/Language.h"
#include "tests/game/state/save_fixture.h"
#include "tests/support/content_folder.h"
#include "tests/support/log_capture.h"

namespace outpost {
namespace {

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ConfigFolder::SetOverride(config_.Path());
        Language::SetCatalogueFolder(testing_support::BuildContentFolder() / "locale");
    }
    void TearDown() override { ResetProcess(); }

    save_test::ScratchFolder config_{"game_settings_config"};
    testing_support::LogCapture log_;
};

TEST_F(GameSettingsTest, TheLanguageChosenAtTheFirstStartIsKeptForTheNextRun) {
    GameSettings::Load();
    EXPECT_TRUE(GameSettings::FirstStart());
    EXPECT_TRUE(GameSettings::Current().language.empty());

    GameSettings::ChooseLanguage("ru");
    EXPECT_FALSE(GameSettings::FirstStart());
    EXPECT_EQ(engine::SystemLocale::DecimalSeparator(), ",");  // the number format follows at once

    // The next run: a new process reads what the choice wrote.
    ResetProcess();
    engine::ConfigFolder::SetOverride(config_.Path());
    Language::SetCatalogueFolder(testing_support::BuildContentFolder() / "locale");
    GameSettings::Load();
    EXPECT_FALSE(GameSettings::FirstStart());
    EXPECT_EQ(GameSettings::Current().language, "ru");

    // A language without a catalogue changes nothing.
    GameSettings::ChooseLanguage("de");
    EXPECT_EQ(GameSettings::Current().language, "ru");
}

TEST_F(GameSettingsTest, AFailedWriteIsLoggedAndTheRunKeepsTheChoice) {
    std::ofstream(config_.Path() / "file") << "x";
    engine::ConfigFolder::SetOverride(config_.Path() / "file");
    log_.Expect("settings not kept");
    GameSettings::ChooseLanguage("en");
    EXPECT_EQ(GameSettings::Current().language, "en");
    EXPECT_EQ(engine::SystemLocale::DecimalSeparator(), ".");
}

// The file read at start reaches the engine; a change is applied at once and
// written with the rest; reserved keys never leave their own use.
TEST_F(GameSettingsTest, TheSettingsReachTheEngineAndEveryChangeIsWritten) {
    std::ofstream(config_.Path() / "settings.json")
        << R"({"musicVolume": 40, "effectsVolume": 70, "interfaceScale": 150, "fullscreen": true,
             "keys": {"Backpack": "K", "MoveUp": "Escape", "Fly": "F"}})";
    GameSettings::Load();
    engine::Runtime rt;
    GameSettings::Apply(rt);
    auto& audio = rt.Service<engine::AudioSystem>();
    auto& ui = rt.Service<engine::UiSystem>();
    auto& keys = rt.Service<engine::Input>().Bindings();
    EXPECT_FLOAT_EQ(audio.ChannelVolume(engine::AudioChannel::Music), 0.4f);
    EXPECT_FLOAT_EQ(audio.ChannelVolume(engine::AudioChannel::Effects), 0.7f);
    EXPECT_FLOAT_EQ(ui.InterfaceScale(), 1.5f);
    EXPECT_TRUE(ui.FullscreenRequested());
    EXPECT_EQ(keys.KeyOf(GameSettings::kBackpackAction), "K");
    EXPECT_EQ(keys.KeyOf("MoveUp"), "W") << "a reserved key in the file is left out";

    for (const char* reserved : {"Escape", "Tab", "Return", "space", "Left", "F11"}) {
        EXPECT_FALSE(GameSettings::BindKey(rt, "MoveDown", reserved)) << reserved;
    }
    EXPECT_TRUE(GameSettings::BindKey(rt, "MoveDown", "K"));  // the backpack's: they swap
    EXPECT_EQ(keys.KeyOf(GameSettings::kBackpackAction), "S");
    GameSettings::SetMusicVolume(rt, 250);
    GameSettings::SetInterfaceScale(rt, 10);
    EXPECT_FLOAT_EQ(audio.ChannelVolume(engine::AudioChannel::Music), 1.0f);
    EXPECT_FLOAT_EQ(ui.InterfaceScale(), 0.75f);

    // The next run finds all of it; only moved keys are kept.
    ResetProcess();
    engine::ConfigFolder::SetOverride(config_.Path());
    GameSettings::Load();
    const engine::UserSettings& back = GameSettings::Current();
    EXPECT_EQ(back.musicVolume, 100);
    EXPECT_EQ(back.effectsVolume, 70);
    EXPECT_EQ(back.interfaceScale, 75);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_EQ(back.keys, (std::map<std::string, std::string>{{"MoveDown", "K"}, {"Backpack", "S"}}));

    engine::Runtime next;
    GameSettings::ResetKeys(next);
    EXPECT_TRUE(GameSettings::Current().keys.empty());
    EXPECT_EQ(next.Service<engine::Input>().Bindings().KeyOf("MoveDown"), "S");
}

}  // namespace
}  // namespace outpost

