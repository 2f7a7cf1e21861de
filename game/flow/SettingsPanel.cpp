#include "game/flow/SettingsPanel.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "engine/ui/ui_system.h"
#include "game/shell/EventHub.h"
#include "game/shell/GameSettings.h"
#include "game/shell/Language.h"
#include "game/shell/TextBinding.h"

namespace outpost {

OUTPOST_COMPONENT(SettingsPanel)

namespace {

[[maybe_unused]] const bool actionsOfSettingsPanel = [] {
    using engine::ui::Actions;
    Actions::Register("SettingsPanel", "Open", &SettingsPanel::Open);
    Actions::Register("SettingsPanel", "Close", &SettingsPanel::Close);
    Actions::Register("SettingsPanel", "SetLanguage", &SettingsPanel::SetLanguage);
    Actions::Register("SettingsPanel", "ChangeMusic", &SettingsPanel::ChangeMusic);
    Actions::Register("SettingsPanel", "ChangeEffects", &SettingsPanel::ChangeEffects);
    Actions::Register("SettingsPanel", "ChangeScale", &SettingsPanel::ChangeScale);
    Actions::Register("SettingsPanel", "ToggleFullscreen", &SettingsPanel::ToggleFullscreen);
    Actions::Register("SettingsPanel", "ToggleKeepRecording", &SettingsPanel::ToggleKeepRecording);
    Actions::Register("SettingsPanel", "WaitForKey", &SettingsPanel::WaitForKey);
    Actions::Register("SettingsPanel", "ResetKeys", &SettingsPanel::ResetKeys);
    return true;
}();

bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }

void Put(engine::TextLabel* label, const std::string& text) {
    if (label) label->SetText(text);
}
void Put(engine::TextLabel* label, AppTextId id) { Put(label, AppText(id)); }

std::string Percent(int value) { return std::to_string(value) + " %"; }

void ShowValue(engine::Slider* slider, int value, int lo, int hi) {
    if (!slider) return;
    slider->SetMinValue(static_cast<float>(lo));
    slider->SetMaxValue(static_cast<float>(hi));
    slider->SetValue(static_cast<float>(value));
}

std::string ActionName(const std::string& action) {
    if (action == "MoveUp") return AppText(AppTextId::SettingsKeyMoveUp);
    if (action == "MoveDown") return AppText(AppTextId::SettingsKeyMoveDown);
    if (action == "MoveLeft") return AppText(AppTextId::SettingsKeyMoveLeft);
    if (action == "MoveRight") return AppText(AppTextId::SettingsKeyMoveRight);
    // The backpack is the game's own word.
    return Language::TextOf(TextTableKind::Menu, 40).value_or(action);
}

}  // namespace

const std::vector<std::string>& SettingsPanel::KeyActions() {
    static const std::vector<std::string> actions{"MoveUp", "MoveDown", "MoveLeft", "MoveRight",
                                                  GameSettings::kBackpackAction};
    return actions;
}

void SettingsPanel::OnCreate() {
    SingleInstance::OnCreate();
    if (instance.Get() != this) return;
    if (settingsPanel) settingsPanel->SetActive(false);
    if (languagePanel) languagePanel->SetActive(false);
    // The settings read at start reach the engine before the first frame.
    GameSettings::Apply(GetRuntime());
}

void SettingsPanel::OnStart() {
    EventHub::onLanguageChange.Subscribe(this, &SettingsPanel::Refresh);
    if (GameSettings::FirstStart() && languagePanel && GetRuntime().ActiveSceneIndex() <= 0) {
        languagePanel->SetActive(true);
        SetFocus(Language::Shown() == "ru" ? firstRussian : firstEnglish);
    }
    Refresh();
}

void SettingsPanel::OnUpdate() {
    if (IsOpen() && !(GameSettings::Current() == shown_)) Refresh();
}

void SettingsPanel::OnDestroy() { EventHub::onLanguageChange.Unsubscribe(this, &SettingsPanel::Refresh); }

void SettingsPanel::SetFocus(engine::Selectable* control) {
    GetRuntime().Service<engine::UiSystem>().SetFocus(control);
}

bool SettingsPanel::IsOpen() const { return Shown(settingsPanel); }

bool SettingsPanel::LanguageChoiceShown() const { return Shown(languagePanel); }

void SettingsPanel::Open() {
    if (IsOpen() || !settingsPanel) return;
    waiting_.clear();
    focusBefore_ = GetRuntime().Service<engine::UiSystem>().Focus();
    settingsPanel->SetActive(true);
    SetFocus(closeButton);
    Refresh();
}

void SettingsPanel::Close() {
    if (!IsOpen()) return;
    waiting_.clear();
    settingsPanel->SetActive(false);
    // Back to the control that opened the panel (the pause menu's button).
    SetFocus(focusBefore_.Get());
}

bool SettingsPanel::Back() {
    if (!IsOpen()) return false;
    if (WaitingForKey()) {
        waiting_.clear();
        Refresh();
    } else {
        Close();
    }
    return true;
}

void SettingsPanel::SetLanguage(std::string code) {
    if (code != "en" && code != "ru") return;
    GameSettings::ChooseLanguage(code);
    if (LanguageChoiceShown()) {
        languagePanel->SetActive(false);
        SetFocus(nullptr);
    }
    // ChooseLanguage's announcement refreshed the panel already, unless no
    // Language is there to announce it.
    Refresh();
}

void SettingsPanel::ChangeMusic(int delta) {
    GameSettings::SetMusicVolume(GetRuntime(), GameSettings::Current().musicVolume + delta);
    Refresh();
}

void SettingsPanel::ChangeEffects(int delta) {
    GameSettings::SetEffectsVolume(GetRuntime(), GameSettings::Current().effectsVolume + delta);
    Refresh();
}

void SettingsPanel::ChangeScale(int delta) {
    GameSettings::SetInterfaceScale(GetRuntime(), GameSettings::Current().interfaceScale + delta);
    Refresh();
}

void SettingsPanel::ToggleFullscreen() {
    GameSettings::SetFullscreen(GetRuntime(), !GameSettings::Current().fullscreen);
    Refresh();
}

void SettingsPanel::ToggleKeepRecording() {
    GameSettings::SetKeepRecording(!GameSettings::Current().keepRecording);
    Refresh();
}

void SettingsPanel::WaitForKey(std::string action) {
    const auto& actions = KeyActions();
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) return;
    waiting_ = action;
    Refresh();
}

void SettingsPanel::ResetKeys() {
    waiting_.clear();
    GameSettings::ResetKeys(GetRuntime());
    Refresh();
}

bool SettingsPanel::KeyPressed(const std::string& keyName) {
    if (!IsOpen() || waiting_.empty()) return false;
    if (GameSettings::BindKey(GetRuntime(), waiting_, keyName)) {
        waiting_.clear();
        Refresh();
    }
    return true;
}

void SettingsPanel::Refresh() {
    const engine::UserSettings& s = GameSettings::Current();
    shown_ = s;
    Put(titleText, AppTextId::SettingsTitle);
    Put(languageText, AppTextId::SettingsLanguage);
    Put(musicText, AppTextId::SettingsMusic);
    Put(effectsText, AppTextId::SettingsEffects);
    Put(scaleText, AppTextId::SettingsScale);
    Put(fullscreenText, AppTextId::SettingsFullscreen);
    Put(recordingText, AppTextId::SettingsKeepRecording);
    Put(keysText, AppTextId::SettingsKeys);
    Put(keyHintText, WaitingForKey() ? AppTextId::SettingsPressKey : AppTextId::SettingsKeyHint);
    Put(resetKeysText, AppTextId::SettingsResetKeys);
    Put(closeText, AppTextId::SettingsClose);
    Put(languageTitle, AppTextId::LanguageChoiceTitle);
    Put(languageHint, AppTextId::LanguageChoiceHint);
    for (engine::TextLabel* opener : openerTexts) Put(opener, AppTextId::PauseSettings);

    Put(musicValue, Percent(s.musicVolume));
    Put(effectsValue, Percent(s.effectsVolume));
    Put(scaleValue, Percent(s.interfaceScale));
    Put(fullscreenValue, AppText(s.fullscreen ? AppTextId::SettingsOn : AppTextId::SettingsOff));
    Put(recordingValue, AppText(s.keepRecording ? AppTextId::SettingsOn : AppTextId::SettingsOff));
    ShowValue(musicSlider, s.musicVolume, 0, 100);
    ShowValue(effectsSlider, s.effectsVolume, 0, 100);
    ShowValue(scaleSlider, s.interfaceScale, engine::UserSettings::kMinScale, engine::UserSettings::kMaxScale);

    const bool russian = Language::Shown() == "ru";
    if (englishButton) englishButton->SetColor(russian ? otherColor : chosenColor);
    if (russianButton) russianButton->SetColor(russian ? chosenColor : otherColor);
    if (fullscreenButton) fullscreenButton->SetColor(s.fullscreen ? chosenColor : otherColor);
    if (recordingButton) recordingButton->SetColor(s.keepRecording ? chosenColor : otherColor);

    // Key names before the game's own action exists would be empty.
    GameSettings::Apply(GetRuntime());
    const engine::KeyBindings& keys = GetRuntime().Service<engine::Input>().Bindings();
    const auto& actions = KeyActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i < keyNames.size()) Put(keyNames[i], ActionName(actions[i]));
        if (i < keyValues.size()) {
            Put(keyValues[i], actions[i] == waiting_ ? AppText(AppTextId::SettingsPressKey) : keys.KeyOf(actions[i]));
        }
    }
}

void SettingsPanel::DeclareFields(engine::Fields& f) {
    f("settingsPanel", settingsPanel)("languagePanel", languagePanel)("englishButton", englishButton)(
        "russianButton", russianButton)("fullscreenButton", fullscreenButton)("closeButton", closeButton)(
        "firstEnglish", firstEnglish)("firstRussian", firstRussian)("chosenColor", chosenColor)(
        "otherColor", otherColor)("titleText", titleText)("languageText", languageText)(
        "musicText", musicText)("effectsText", effectsText)("scaleText", scaleText)(
        "fullscreenText", fullscreenText)("keysText", keysText)("keyHintText", keyHintText)(
        "resetKeysText", resetKeysText)("closeText", closeText)("musicValue", musicValue)(
        "effectsValue", effectsValue)("scaleValue", scaleValue)("fullscreenValue", fullscreenValue)(
        "musicSlider", musicSlider)("effectsSlider", effectsSlider)("scaleSlider", scaleSlider)(
        "keyNames", keyNames)("keyValues", keyValues)("languageTitle", languageTitle)(
        "languageHint", languageHint)("openerTexts", openerTexts)("recordingButton", recordingButton)(
        "recordingText", recordingText)("recordingValue", recordingValue);
}

}  // namespace outpost
