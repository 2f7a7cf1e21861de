/*
 * Keeps the settings in one static record, current_, and moves them between the settings file, the
 * player's changes and the engine. Most setters check or clamp the value, return if nothing
 * changed, store it, apply it where the engine needs it and write the file. Apply sets the engine
 * from the whole record, so it can be called again at any time. Key changes go the other way:
 * BindKey alters the engine's bindings first, and KeepKeys copies the result back.
 */
#include "game/shell/GameSettings.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/input/input.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "game/shell/Language.h"

namespace outpost {

void GameSettings::Load() {
    if (loaded_) return;
    loaded_ = true;
    const engine::SettingsFile::Result read = engine::SettingsFile::Read(engine::SettingsFile::DefaultPath());
    current_ = read.settings;
    firstStart_ = read.status == engine::SettingsFile::Status::Missing;
}

// Unlike the other setters this one does not return early on an unchanged value: on a first start
// the player may confirm the language already set, and that choice must still reach the file.
void GameSettings::ChooseLanguage(const std::string& code) {
    if (!Language::IsInstalled(code)) return;
    // Set before Select, so that numbers formatted while the labels refresh already use the new
    // separator.
    engine::SystemLocale::SetDecimalSeparator(engine::SystemLocale::DecimalSeparatorOf(code));
    Language::Select(code);
    current_.language = code;
    firstStart_ = false;
    Write();
}

void GameSettings::SetMusicVolume(engine::Runtime& runtime, int percent) {
    percent = std::clamp(percent, 0, 100);
    // Compared after clamping: a step from 100 to 110 becomes 100 again and causes no write.
    if (percent == current_.musicVolume) return;
    current_.musicVolume = percent;
    Apply(runtime);
    Write();
}

void GameSettings::SetEffectsVolume(engine::Runtime& runtime, int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == current_.effectsVolume) return;
    current_.effectsVolume = percent;
    Apply(runtime);
    Write();
}

void GameSettings::SetInterfaceScale(engine::Runtime& runtime, int percent) {
    percent = std::clamp(percent, engine::UserSettings::kMinScale, engine::UserSettings::kMaxScale);
    if (percent == current_.interfaceScale) return;
    current_.interfaceScale = percent;
    Apply(runtime);
    Write();
}

void GameSettings::SetFullscreen(engine::Runtime& runtime, bool on) {
    if (on == current_.fullscreen) return;
    current_.fullscreen = on;
    Apply(runtime);
    Write();
}

void GameSettings::SetFrameRate(int rate) {
    const auto& rates = engine::UserSettings::kFrameRates;
    if (std::find(std::begin(rates), std::end(rates), rate) == std::end(rates)) return;
    if (rate == current_.frameRate) return;
    current_.frameRate = rate;
    Write();
}

void GameSettings::NextFrameRate() {
    const auto& rates = engine::UserSettings::kFrameRates;
    const auto at = std::find(std::begin(rates), std::end(rates), current_.frameRate);
    // The end is tested first because at + 1 is not valid there. A current rate missing from the
    // list starts over at the first one.
    const auto next = (at == std::end(rates) || at + 1 == std::end(rates)) ? std::begin(rates) : at + 1;
    SetFrameRate(*next);
}

void GameSettings::SetWindowPlace(const engine::UserSettings::WindowPlace& place) {
    if (current_.window == place) return;
    current_.window = place;
    Write();
}

void GameSettings::SetKeepRecording(bool on) {
    if (on == current_.keepRecording) return;
    current_.keepRecording = on;
    Write();
}

bool GameSettings::IsReservedKey(const std::string& key) {
    static const char* const kReserved[] = {"Escape", "Tab",  "Return", "Keypad Enter", "Space",
                                            "Left",   "Right", "Up",    "Down",         "F11",
                                            "F3",     "F12"};
    return std::any_of(std::begin(kReserved), std::end(kReserved),
                       [&](const char* r) { return engine::KeyBindings::SameKey(key, r); });
}

bool GameSettings::BindKey(engine::Runtime& runtime, const std::string& action, const std::string& key) {
    if (key.empty() || IsReservedKey(key)) return false;
    // This also brings the bindings back to the stored keys, so what KeepKeys saves below is those
    // keys plus this one change.
    Apply(runtime);  // the game's own action exists before it is bound
    engine::Input& input = runtime.Service<engine::Input>();
    if (!input.Bindings().Bind(action, key)) return false;
    // A key held under its old meaning would stay held.
    input.ReleaseAll();
    // Read back as a whole, because a swap moves the key of a second action too.
    KeepKeys(runtime);
    Write();
    return true;
}

void GameSettings::ResetKeys(engine::Runtime& runtime) {
    // An empty map means that every key is at its default, as KeepKeys stores only the moved ones.
    if (current_.keys.empty()) return;
    current_.keys.clear();
    Apply(runtime);
    runtime.Service<engine::Input>().ReleaseAll();
    Write();
}

void GameSettings::KeepKeys(engine::Runtime& runtime) {
    // Only the keys that differ from their defaults are kept, so a later
    // game's new defaults reach players who never moved those keys.
    current_.keys.clear();
    for (const auto& b : runtime.Service<engine::Input>().Bindings().All()) {
        // Backpack on B leaves no entry; moved to N it is stored as "Backpack" with "N".
        if (!engine::KeyBindings::SameKey(b.key, b.defaultKey)) current_.keys[b.action] = b.key;
    }
}

void GameSettings::Apply(engine::Runtime& runtime) {
    auto& audio = runtime.Service<engine::AudioSystem>();
    audio.SetChannelVolume(engine::AudioChannel::Music, static_cast<float>(current_.musicVolume) / 100.0f);
    audio.SetChannelVolume(engine::AudioChannel::Effects, static_cast<float>(current_.effectsVolume) / 100.0f);
    auto& ui = runtime.Service<engine::UiSystem>();
    ui.SetInterfaceScale(static_cast<float>(current_.interfaceScale) / 100.0f);
    ui.RequestFullscreen(current_.fullscreen);
    engine::KeyBindings& keys = runtime.Service<engine::Input>().Bindings();
    // The action is added before the reset so that the reset covers it. The reset is needed
    // because the map lists moved keys only: an action no longer in it must return to its default,
    // which ResetKeys relies on.
    keys.AddAction(kBackpackAction, kBackpackDefaultKey);
    keys.ResetToDefaults();
    // Keys of actions this game does not have (a newer game's file) and
    // reserved keys (a hand-edited file) are left out.
    for (const auto& [action, key] : current_.keys) {
        if (!IsReservedKey(key)) keys.Bind(action, key);
    }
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
    // Lets the next Load read the file again.
    loaded_ = false;
}

}  // namespace outpost
