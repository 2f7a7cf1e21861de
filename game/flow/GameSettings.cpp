/*
 * Holds the settings in memory and passes a language choice on to the platform locale, the text
 * lookup and the settings file. Load belongs before any choice, because it replaces both current_
 * and the first-start flag.
 */
#include "game/flow/GameSettings.h"

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/system_locale.h"
#include "game/flow/Leng_select.h"

namespace outpost {

void GameSettings::Load() {
    const engine::SettingsFile::Result read = engine::SettingsFile::Read(engine::SettingsFile::DefaultPath());
    current_ = read.settings;
    // Only the Missing status counts as a first start, not a read that gave defaults for another
    // reason.
    firstStart_ = read.status == engine::SettingsFile::Status::Missing;
}

void GameSettings::ChooseLanguage(const std::string& code, Leng_select* lang) {
    if (code != "en" && code != "ru") return;
    engine::SystemLocale::SetLanguage(code);
    engine::SystemLocale::SetDecimalSeparator(code == "ru" ? "," : ".");
    if (lang) lang->LangID(code == "ru" ? 7 : 10);
    current_.language = code;
    // Cleared whether or not the write succeeds, so a failed write does not bring the language
    // question back in this run.
    firstStart_ = false;
    Write();
}

bool GameSettings::Write() {
    std::string error;
    if (engine::SettingsFile::Write(engine::SettingsFile::DefaultPath(), current_, &error)) return true;
    engine::Log::Warning("settings", "settings not kept: " + engine::Printable(error));
    return false;
}

void GameSettings::ResetProcessState() {
    current_ = {};
    firstStart_ = false;
}

}  // namespace outpost
