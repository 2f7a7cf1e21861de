#pragma once
// The player's settings for this run (engine::UserSettings): read once from
// the settings file as the program starts (Load), changed by the player,
// every change written to the file at once (crash-safe). A write that fails
// is logged and the run goes on with the new value.
#include <string>

#include "engine/platform/settings_file.h"

namespace outpost {

class Leng_select;

class GameSettings {
public:
    static const engine::UserSettings& Current() { return current_; }
    // No settings file was found at Load: the first start, which asks for
    // the language first.
    static bool FirstStart() { return firstStart_; }

    // Reads the file in the config folder (engine::SettingsFile rules: a
    // damaged one is logged, kept aside and gives the defaults).
    static void Load();

    // "en" or "ru" (anything else is ignored): the number format follows at
    // once, `lang` (when given) switches the texts, which refreshes every
    // bound label, and the choice is written.
    static void ChooseLanguage(const std::string& code, Leng_select* lang);

    // Writes Current(); false (logged) when the file could not be written.
    static bool Write();

    // Defaults, no file read yet. Part of outpost::ResetProcess().
    static void ResetProcessState();

private:
    static inline engine::UserSettings current_{};
    static inline bool firstStart_ = false;
};

}  // namespace outpost
