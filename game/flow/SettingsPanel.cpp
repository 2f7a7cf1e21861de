#include "game/flow/SettingsPanel.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "engine/ui/ui_system.h"
#include "game/flow/EventMenu.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Leng_select.h"
#include "game/flow/TextId.h"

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
    return Leng_select::TextRetern(ChouseText::_menuText, 40).value_or(action);
}

}  // namespace

const std::vector<std::string>& SettingsPanel::KeyActions() {
    static const std::vector<std::string> actions{"MoveUp", "MoveDown", "MoveLeft", "MoveRight",
                                                  GameSettings::kBackpackAction};
    return actions;
}

void SettingsPanel::OnCreate() {
    SingleInstance::OnCreate();
    if (_instance.Get() != this) return;
    if (_settingsPanel) _settingsPanel->SetActive(false);
    if (_languagePanel) _languagePanel->SetActive(false);
    // The settings read at start reach the engine before the first frame.
    GameSettings::Apply(GetRuntime());
}

void SettingsPanel::OnStart() {
    EventMenu::_onLangChange.Subscribe(this, &SettingsPanel::Refresh);
    if (GameSettings::FirstStart() && _languagePanel && GetRuntime().ActiveSceneIndex() <= 0) {
        _languagePanel->SetActive(true);
        SetFocus(engine::SystemLocale::LanguageIsRussian() ? _firstRussian : _firstEnglish);
    }
    Refresh();
}

void SettingsPanel::OnUpdate() {
    if (IsOpen() && !(GameSettings::Current() == shown_)) Refresh();
}

void SettingsPanel::OnDestroy() { EventMenu::_onLangChange.Unsubscribe(this, &SettingsPanel::Refresh); }

void SettingsPanel::SetFocus(engine::Selectable* control) {
    GetRuntime().Service<engine::UiSystem>().SetFocus(control);
}

bool SettingsPanel::IsOpen() const { return Shown(_settingsPanel); }

bool SettingsPanel::LanguageChoiceShown() const { return Shown(_languagePanel); }

void SettingsPanel::Open() {
    if (IsOpen() || !_settingsPanel) return;
    waiting_.clear();
    focusBefore_ = GetRuntime().Service<engine::UiSystem>().Focus();
    _settingsPanel->SetActive(true);
    SetFocus(_closeButton);
    Refresh();
}

void SettingsPanel::Close() {
    if (!IsOpen()) return;
    waiting_.clear();
    _settingsPanel->SetActive(false);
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
    GameSettings::ChooseLanguage(code, GetRuntime().FindObjectOfType<Leng_select>());
    if (LanguageChoiceShown()) {
        _languagePanel->SetActive(false);
        SetFocus(nullptr);
    }
    // ChooseLanguage's announcement refreshed the panel already, unless no
    // Leng_select is there to announce it.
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
    Put(_titleText, AppTextId::SettingsTitle);
    Put(_languageText, AppTextId::SettingsLanguage);
    Put(_musicText, AppTextId::SettingsMusic);
    Put(_effectsText, AppTextId::SettingsEffects);
    Put(_scaleText, AppTextId::SettingsScale);
    Put(_fullscreenText, AppTextId::SettingsFullscreen);
    Put(_keysText, AppTextId::SettingsKeys);
    Put(_keyHintText, WaitingForKey() ? AppTextId::SettingsPressKey : AppTextId::SettingsKeyHint);
    Put(_resetKeysText, AppTextId::SettingsResetKeys);
    Put(_closeText, AppTextId::SettingsClose);
    Put(_languageTitle, AppTextId::LanguageChoiceTitle);
    Put(_languageHint, AppTextId::LanguageChoiceHint);
    for (engine::TextLabel* opener : _openerTexts) Put(opener, AppTextId::PauseSettings);

    Put(_musicValue, Percent(s.musicVolume));
    Put(_effectsValue, Percent(s.effectsVolume));
    Put(_scaleValue, Percent(s.interfaceScale));
    Put(_fullscreenValue, AppText(s.fullscreen ? AppTextId::SettingsOn : AppTextId::SettingsOff));
    ShowValue(_musicSlider, s.musicVolume, 0, 100);
    ShowValue(_effectsSlider, s.effectsVolume, 0, 100);
    ShowValue(_scaleSlider, s.interfaceScale, engine::UserSettings::kMinScale, engine::UserSettings::kMaxScale);

    const bool russian = engine::SystemLocale::LanguageIsRussian();
    if (_englishButton) _englishButton->SetColor(russian ? _otherColor : _chosenColor);
    if (_russianButton) _russianButton->SetColor(russian ? _chosenColor : _otherColor);
    if (_fullscreenButton) _fullscreenButton->SetColor(s.fullscreen ? _chosenColor : _otherColor);

    // Key names before the game's own action exists would be empty.
    GameSettings::Apply(GetRuntime());
    const engine::KeyBindings& keys = GetRuntime().Service<engine::Input>().Bindings();
    const auto& actions = KeyActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i < _keyNames.size()) Put(_keyNames[i], ActionName(actions[i]));
        if (i < _keyValues.size()) {
            Put(_keyValues[i], actions[i] == waiting_ ? AppText(AppTextId::SettingsPressKey) : keys.KeyOf(actions[i]));
        }
    }
}

void SettingsPanel::DeclareFields(engine::Fields& f) {
    f("_settingsPanel", _settingsPanel)("_languagePanel", _languagePanel)("_englishButton", _englishButton)(
        "_russianButton", _russianButton)("_fullscreenButton", _fullscreenButton)("_closeButton", _closeButton)(
        "_firstEnglish", _firstEnglish)("_firstRussian", _firstRussian)("_chosenColor", _chosenColor)(
        "_otherColor", _otherColor)("_titleText", _titleText)("_languageText", _languageText)(
        "_musicText", _musicText)("_effectsText", _effectsText)("_scaleText", _scaleText)(
        "_fullscreenText", _fullscreenText)("_keysText", _keysText)("_keyHintText", _keyHintText)(
        "_resetKeysText", _resetKeysText)("_closeText", _closeText)("_musicValue", _musicValue)(
        "_effectsValue", _effectsValue)("_scaleValue", _scaleValue)("_fullscreenValue", _fullscreenValue)(
        "_musicSlider", _musicSlider)("_effectsSlider", _effectsSlider)("_scaleSlider", _scaleSlider)(
        "_keyNames", _keyNames)("_keyValues", _keyValues)("_languageTitle", _languageTitle)(
        "_languageHint", _languageHint)("_openerTexts", _openerTexts);
}

}  // namespace outpost
