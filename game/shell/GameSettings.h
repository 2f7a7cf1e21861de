#pragma once
// The player's settings for this run (engine::UserSettings): read once from
// the settings file as the program starts (Load), changed by the player,
// every change written to the file at once (crash-safe). A write that fails
// is logged and the run goes on with the new value.
//
// Apply(runtime) hands them to the engine: the volumes to the audio
// channels, the interface scale to the widget tree, the window mode to the
// window's request, the key bindings to the input (with the game's own
// action, the backpack key). The setters apply at once and write.
#include <string>

#include "engine/platform/settings_file.h"

namespace engine {
class Runtime;
}

namespace outpost {

class GameSettings {
public:
    // The game's own key action beside the engine's movement actions.
    static constexpr const char* kBackpackAction = "Backpack";
    static constexpr const char* kBackpackDefaultKey = "B";
    // Steps of the settings panel's buttons.
    static constexpr int kVolumeStep = 10;
    static constexpr int kScaleStep = 25;

    static const engine::UserSettings& Current() { return current_; }
    // No settings file was found at Load: the first start, which asks for
    // the language first.
    static bool FirstStart() { return firstStart_; }

    // Reads the file in the config folder (engine::SettingsFile rules: a
    // damaged one is logged, kept aside and gives the defaults). Once per
    // process: a program that applies its flags twice reads the file once,
    // so a damaged file moved aside is not taken for a first start.
    static void Load();

    // An installed language (Language::IsInstalled; anything else is
    // ignored): the number format follows at
    // once, the texts switch (Language::Select, which refreshes every bound
    // label), and the choice is written for the next start.
    static void ChooseLanguage(const std::string& code);

    // Clamped to their ranges (0-100 %, 75-200 %); applied and written when
    // they change anything.
    static void SetMusicVolume(engine::Runtime& runtime, int percent);
    static void SetEffectsVolume(engine::Runtime& runtime, int percent);
    static void SetInterfaceScale(engine::Runtime& runtime, int percent);
    static void SetFullscreen(engine::Runtime& runtime, bool on);
    // One of UserSettings::kFrameRates (anything else is ignored); the
    // window paces its frames by it.
    static void SetFrameRate(int rate);
    // The next of kFrameRates after the current one, wrapping.
    static void NextFrameRate();
    // Where the window was as the game closed; written when it changed.
    static void SetWindowPlace(const engine::UserSettings::WindowPlace& place);
    // Whether the window app keeps the recording of the last session.
    static void SetKeepRecording(bool on);
    // Binds `key` to `action` (engine::KeyBindings rules: a key taken by
    // another action swaps). False for an unknown action, an empty key or a
    // key kept for the menus (IsReservedKey).
    static bool BindKey(engine::Runtime& runtime, const std::string& action, const std::string& key);
    static void ResetKeys(engine::Runtime& runtime);
    // Escape, Tab, Enter, Space, the arrows, F3, F11 and F12 keep their own use.
    static bool IsReservedKey(const std::string& key);

    static void Apply(engine::Runtime& runtime);

    // Writes Current(); false (logged) when the file could not be written.
    static bool Write();

    // Defaults, no file read yet. Part of outpost::ResetProcess().
    static void ResetProcessState();

private:
    static void KeepKeys(engine::Runtime& runtime);

    static inline engine::UserSettings current_{};
    static inline bool firstStart_ = false;
    static inline bool loaded_ = false;
};

}  // namespace outpost
