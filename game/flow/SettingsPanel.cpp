/*
 * Shows the player's settings and passes each change to GameSettings, then redraws the whole panel
 * from GameSettings::Current(). The language buttons are built once in OnStart() and kept in two
 * lists, one for the panel and one for the first start's choice, which later lookups and colouring
 * read. Refresh() also keeps a copy of what it drew, and OnUpdate() compares it with the live
 * settings to notice changes made elsewhere. Key binding is a small state machine on waiting_:
 * WaitForKey() fills it, and a bound key, Back(), Close() or ResetKeys() empties it.
 */
#include "game/flow/SettingsPanel.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"
#include "game/shell/EventHub.h"
#include "game/shell/GameSettings.h"
#include "game/shell/Language.h"
#include "game/shell/TextBinding.h"

namespace outpost {

OUTPOST_COMPONENT(SettingsPanel)

namespace {

// Methods with a parameter, such as SetLanguage or ChangeMusic, receive it from the bound call;
// BuildLanguageButtons() passes the language code that way.
[[maybe_unused]] const bool actionsOfSettingsPanel = [] {
    using engine::ui::Actions;
    Actions::Register("SettingsPanel", "Open", &SettingsPanel::Open);
    Actions::Register("SettingsPanel", "Close", &SettingsPanel::Close);
    Actions::Register("SettingsPanel", "SetLanguage", &SettingsPanel::SetLanguage);
    Actions::Register("SettingsPanel", "ChangeMusic", &SettingsPanel::ChangeMusic);
    Actions::Register("SettingsPanel", "ChangeEffects", &SettingsPanel::ChangeEffects);
    Actions::Register("SettingsPanel", "ChangeScale", &SettingsPanel::ChangeScale);
    Actions::Register("SettingsPanel", "ToggleFullscreen", &SettingsPanel::ToggleFullscreen);
    Actions::Register("SettingsPanel", "NextFrameRate", &SettingsPanel::NextFrameRate);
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

// The range goes in before the value. A slider that clamps to its range could otherwise cut an
// interface scale of 150 down to an older maximum of 100.
void ShowValue(engine::Slider* slider, int value, int lo, int hi) {
    if (!slider) return;
    slider->SetMinValue(static_cast<float>(lo));
    slider->SetMaxValue(static_cast<float>(hi));
    slider->SetValue(static_cast<float>(value));
}

// Everything but the four movements ends at the backpack's menu text, so a new entry in
// KeyActions() needs its own branch here or it is labelled as the backpack. When the table has no
// such text, the action's identifier is shown.
std::string ActionName(const std::string& action) {
    if (action == "MoveUp") return AppText(AppTextId::SettingsKeyMoveUp);
    if (action == "MoveDown") return AppText(AppTextId::SettingsKeyMoveDown);
    if (action == "MoveLeft") return AppText(AppTextId::SettingsKeyMoveLeft);
    if (action == "MoveRight") return AppText(AppTextId::SettingsKeyMoveRight);
    // The backpack is the game's own word.
    return Language::TextOf(TextTableKind::Menu, 40).value_or(action);
}

}  // namespace

// The order matters: Refresh() writes entry i into keyNames[i] and keyValues[i], so it must match
// the order of the rows laid out in the scene.
const std::vector<std::string>& SettingsPanel::KeyActions() {
    static const std::vector<std::string> actions{"MoveUp", "MoveDown", "MoveLeft", "MoveRight",
                                                  GameSettings::kBackpackAction};
    return actions;
}

void SettingsPanel::OnCreate() {
    SingleInstance::OnCreate();
    // A copy that did not become the instance neither hides panels nor applies the settings.
    if (instance.Get() != this) return;
    if (settingsPanel) settingsPanel->SetActive(false);
    if (languagePanel) languagePanel->SetActive(false);
    // The settings read at start reach the engine before the first frame.
    GameSettings::Apply(GetRuntime());
}

void SettingsPanel::OnStart() {
    EventHub::onLanguageChange.Subscribe(this, &SettingsPanel::Refresh);
    // Must come before the focus lookup and Refresh() below, since both read the lists it fills.
    BuildLanguageButtons();
    // The choice appears only in the menu scene, so a level loaded directly on a first start is
    // not covered by it.
    if (GameSettings::FirstStart() && languagePanel && GetRuntime().ActiveSceneIndex() <= 0) {
        languagePanel->SetActive(true);
        engine::Button* shown = LanguageButton(Language::Shown(), true);
        // The shown language may have no button in the choice; the template's English one then
        // takes the focus.
        SetFocus(shown ? shown : firstEnglish);
    }
    Refresh();
}

namespace {

// Lays `count` buttons in a row of `span` from `left` (the row's anchored x
// of the first button's pivot), no wider than `widest`, `gap` apart.
void PlaceInRow(engine::Button* button, std::size_t index, std::size_t count, float left, float span, float widest,
                float gap, bool pivotAtCentre) {
    auto* rect = button->GetComponent<engine::RectLayout>();
    if (!rect) return;
    const float n = static_cast<float>(count);
    // The buttons share what the gaps leave, up to the widest size. In the panel's row, five
    // languages would get (1150 - 80) / 5 = 214 and are held to 180, while six get (1150 - 100) /
    // 6 = 175.
    const float width = std::min(widest, (span - gap * (n - 1.0f)) / n);
    // With a centred pivot the anchored x is the button's middle, hence the extra half width.
    // Otherwise it is the left edge: six buttons of 175 with a gap of 20 start at 500, 695, 890
    // and so on.
    const float x = left + static_cast<float>(index) * (width + gap) + (pivotAtCentre ? width / 2.0f : 0.0f);
    const engine::Vec2 size = rect->SizeDelta();
    // Just the width and x change; height and y stay as the template has them.
    rect->SetSizeDelta({width, size.y});
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

}  // namespace

void SettingsPanel::BuildLanguageButtons() {
    const std::vector<std::string> installed = Language::Installed();
    // Used for both rows, so the panel and the first start's choice follow the same rules. The
    // order of the installed list becomes the order of the buttons.
    const auto build = [&](engine::Button* english, engine::Button* russian, std::vector<LanguageButtonOf>& out) {
        out.clear();
        // Copies come from the Russian button, or from the English one if there is no Russian
        // button.
        engine::Button* prototype = russian ? russian : english;
        for (const std::string& code : installed) {
            // Null here means a language beyond the two, or a template button that is not set;
            // either way a copy is made if there is a prototype.
            engine::Button* button = code == "en" ? english : code == "ru" ? russian : nullptr;
            if (!button && prototype) {
                engine::SceneObject* copy = GetRuntime().Instantiate(prototype->Object(), prototype->Object().Parent());
                copy->SetName("Language " + code);
                button = copy->GetComponent<engine::Button>();
            }
            if (!button) continue;
            // A template button or a fresh copy may already carry a click call. Clearing first
            // leaves exactly one call, with this button's own code.
            button->BoundClicks().Clear();
            button->AddBoundCall(&Object(), "SettingsPanel", "SetLanguage", code);
            if (engine::SceneObject* label = button->Object().FindChild("Label")) {
                if (auto* text = label->GetComponent<engine::TextLabel>()) text->SetText(Language::NameOf(code));
            }
            out.push_back({code, button});
        }
        // Hidden after the loop, because until then it may still serve as the prototype for
        // copies.
        if (russian && !Language::IsInstalled("ru")) russian->Object().SetActive(false);
    };
    build(englishButton, russianButton, panelLanguages_);
    build(firstEnglish, firstRussian, choiceLanguages_);
    // The panel's row starts where the template's English button does; the
    // choice's buttons share its middle. Two languages keep the template's places.
    if (panelLanguages_.size() > 2) {
        for (std::size_t i = 0; i < panelLanguages_.size(); ++i) {
            PlaceInRow(panelLanguages_[i].button, i, panelLanguages_.size(), 500.0f, 1150.0f, 180.0f, 20.0f, false);
        }
    }
    if (choiceLanguages_.size() > 2) {
        for (std::size_t i = 0; i < choiceLanguages_.size(); ++i) {
            // Here the pivots are centred and the span of 1260 lies evenly around zero. Three
            // languages get (1260 - 120) / 3 = 380 each, with their middles at -440, 0 and 440.
            PlaceInRow(choiceLanguages_[i].button, i, choiceLanguages_.size(), -630.0f, 1260.0f, 600.0f, 60.0f, true);
        }
    }
}

// The lists are empty until OnStart() has built them, so an earlier call returns null for every
// code.
engine::Button* SettingsPanel::LanguageButton(const std::string& code, bool firstStart) const {
    for (const LanguageButtonOf& entry : firstStart ? choiceLanguages_ : panelLanguages_) {
        if (entry.code == code) return entry.button;
    }
    return nullptr;
}

void SettingsPanel::OnUpdate() {
    // Refresh() updates shown_, so one outside change causes one redraw and not one every frame.
    if (IsOpen() && !(GameSettings::Current() == shown_)) Refresh();
}

void SettingsPanel::OnDestroy() { EventHub::onLanguageChange.Unsubscribe(this, &SettingsPanel::Refresh); }

void SettingsPanel::SetFocus(engine::Selectable* control) {
    GetRuntime().Service<engine::UiSystem>().SetFocus(control);
}

bool SettingsPanel::IsOpen() const { return Shown(settingsPanel); }

bool SettingsPanel::LanguageChoiceShown() const { return Shown(languagePanel); }

void SettingsPanel::Open() {
    // Opening again while open would replace the remembered focus with a control inside this
    // panel, and Close() would then return to a hidden button.
    if (IsOpen() || !settingsPanel) return;
    waiting_.clear();
    // Read before closeButton takes the focus below, or the opener would be lost.
    focusBefore_ = GetRuntime().Service<engine::UiSystem>().Focus();
    settingsPanel->SetActive(true);
    SetFocus(closeButton);
    // A closed panel does not follow changes in OnUpdate(), so its values may be out of date by
    // now.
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
    // A code that is not installed is dropped without touching the settings or closing the choice.
    if (!Language::IsInstalled(code)) return;
    GameSettings::ChooseLanguage(code);
    if (LanguageChoiceShown()) {
        languagePanel->SetActive(false);
        // The focused button was in the panel just hidden, and nothing in particular is due to get
        // the focus next.
        SetFocus(nullptr);
    }
    // ChooseLanguage's announcement refreshed the panel already, unless no
    // Language is there to announce it.
    Refresh();
}

void SettingsPanel::ChangeMusic(int delta) {
    // The sum is passed on as it is: a step of 10 from 100 asks for 110, so keeping the range is
    // left to the setter. The effects volume and the scale work the same way.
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

void SettingsPanel::NextFrameRate() {
    GameSettings::NextFrameRate();
    Refresh();
}

void SettingsPanel::ToggleKeepRecording() {
    GameSettings::SetKeepRecording(!GameSettings::Current().keepRecording);
    Refresh();
}

void SettingsPanel::WaitForKey(std::string action) {
    const auto& actions = KeyActions();
    // An unknown action is ignored, so a wait always belongs to a row that Refresh() can mark.
    // Calling again with another known action moves the wait to that row.
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) return;
    waiting_ = action;
    Refresh();
}

void SettingsPanel::ResetKeys() {
    // Resetting also ends a pending wait, so the next key pressed does not change the restored
    // bindings.
    waiting_.clear();
    GameSettings::ResetKeys(GetRuntime());
    Refresh();
}

bool SettingsPanel::KeyPressed(const std::string& keyName) {
    if (!IsOpen() || waiting_.empty()) return false;
    // When the key is refused, waiting_ stays set and the prompt remains. The result is still
    // true, which tells the caller that the key was used up here and should not act elsewhere.
    if (GameSettings::BindKey(GetRuntime(), waiting_, keyName)) {
        waiting_.clear();
        Refresh();
    }
    return true;
}

void SettingsPanel::Refresh() {
    const engine::UserSettings& s = GameSettings::Current();
    // Taken as a copy, since comparing the live settings with themselves would never show a
    // difference.
    shown_ = s;
    Put(titleText, AppTextId::SettingsTitle);
    Put(languageText, AppTextId::SettingsLanguage);
    Put(musicText, AppTextId::SettingsMusic);
    Put(effectsText, AppTextId::SettingsEffects);
    Put(scaleText, AppTextId::SettingsScale);
    Put(fullscreenText, AppTextId::SettingsFullscreen);
    Put(frameRateText, AppTextId::SettingsFrameRate);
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
    // The two special rates are tested first, because their stored numbers are markers and would
    // otherwise be printed as frame rates.
    Put(frameRateValue, s.frameRate == engine::UserSettings::kVsync       ? AppText(AppTextId::SettingsVsync)
                        : s.frameRate == engine::UserSettings::kUnlimited ? AppText(AppTextId::SettingsUnlimited)
                                                                          : std::to_string(s.frameRate));
    Put(recordingValue, AppText(s.keepRecording ? AppTextId::SettingsOn : AppTextId::SettingsOff));
    ShowValue(musicSlider, s.musicVolume, 0, 100);
    ShowValue(effectsSlider, s.effectsVolume, 0, 100);
    ShowValue(scaleSlider, s.interfaceScale, engine::UserSettings::kMinScale, engine::UserSettings::kMaxScale);

    const std::string shownLanguage = Language::Shown();
    // Colours apply to the panel's row alone; the first start's choice keeps the look of its
    // buttons.
    for (const LanguageButtonOf& entry : panelLanguages_) {
        entry.button->SetColor(entry.code == shownLanguage ? chosenColor : otherColor);
    }
    if (fullscreenButton) fullscreenButton->SetColor(s.fullscreen ? chosenColor : otherColor);
    if (recordingButton) recordingButton->SetColor(s.keepRecording ? chosenColor : otherColor);

    // Key names before the game's own action exists would be empty.
    GameSettings::Apply(GetRuntime());
    const engine::KeyBindings& keys = GetRuntime().Service<engine::Input>().Bindings();
    const auto& actions = KeyActions();
    // Label rows come from the scene and may be fewer than the actions. Each list is checked on
    // its own, so a missing name or value label is skipped.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i < keyNames.size()) Put(keyNames[i], ActionName(actions[i]));
        if (i < keyValues.size()) {
            // The row being rebound shows the prompt in place of its current key, which stays
            // bound until a new one is accepted.
            Put(keyValues[i], actions[i] == waiting_ ? AppText(AppTextId::SettingsPressKey) : keys.KeyOf(actions[i]));
        }
    }
}

void SettingsPanel::DeclareFields(engine::Fields& f) {
    // The button lists, waiting_, shown_ and focusBefore_ are left out on purpose of lifetime:
    // they are filled while the panel runs and do not belong to the scene's data.
    f("settingsPanel", settingsPanel)("languagePanel", languagePanel)("englishButton", englishButton)(
        "russianButton", russianButton)("fullscreenButton", fullscreenButton)("closeButton", closeButton)(
        "firstEnglish", firstEnglish)("firstRussian", firstRussian)("chosenColor", chosenColor)(
        "otherColor", otherColor)("titleText", titleText)("languageText", languageText)(
        "musicText", musicText)("effectsText", effectsText)("scaleText", scaleText)(
        "fullscreenText", fullscreenText)("keysText", keysText)("keyHintText", keyHintText)(
        "resetKeysText", resetKeysText)("closeText", closeText)("musicValue", musicValue)(
        "effectsValue", effectsValue)("scaleValue", scaleValue)("fullscreenValue", fullscreenValue)(
        "frameRateButton", frameRateButton)("frameRateText", frameRateText)("frameRateValue", frameRateValue)(
        "musicSlider", musicSlider)("effectsSlider", effectsSlider)("scaleSlider", scaleSlider)(
        "keyNames", keyNames)("keyValues", keyValues)("languageTitle", languageTitle)(
        "languageHint", languageHint)("openerTexts", openerTexts)("recordingButton", recordingButton)(
        "recordingText", recordingText)("recordingValue", recordingValue);
}

}  // namespace outpost
