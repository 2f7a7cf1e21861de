#pragma once
// The settings panel, opened from the start menu and from the pause menu
// (their Settings buttons), and the first start's language choice.
//
//   language        one button per installed language (Language::Installed:
//                   English, Russian and any catalogue dropped into the
//                   content's locale/), each showing the language's own
//                   name; switched at once through Language (every bound
//                   label refreshes, the number format follows)
//   music, effects  0-100 % in steps of 10 (the engine's audio channels)
//   interface scale 75-200 % in steps of 25 (every canvas that follows it;
//                   this panel's own canvas keeps its size, so the control
//                   that changes the scale back never leaves the screen)
//   fullscreen      on / off (a request the window carries out)
//   frame rate      vsync / 30 / 60 / 120 / unlimited: the most frames a
//                   second the window draws (its frame limiter)
//   recording       on / off: keep the recording of the last session
//                   (last-session.rec beside the log) after a clean end
//   keys            movement and the backpack: press a key's button, then
//                   the new key; Escape cancels; a key that another action
//                   has swaps with it; reserved keys (GameSettings) are
//                   ignored while it waits
// Every change is applied and written at once (GameSettings); the panel
// holds nothing of its own beyond which key it waits for.
//
// The language choice shows when the program found no settings file: it
// covers the start menu until a language is picked, and the focus starts on
// the system language's button, so Enter (or a gamepad's A) takes it. It
// offers the same languages as the panel.
//
// The template's English and Russian buttons (of the panel and of the
// choice) are the first two; a language beyond them gets a copy of the
// Russian button, named "Language CODE", in the same row; a language not
// installed has its button hidden.
//
// Escape (PauseMenu::Back) closes this panel before anything else: first
// the wait for a key, then the panel. The language choice ignores it.
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/platform/settings_file.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/shell/SingleInstance.h"

namespace outpost {

class SettingsPanel : public SingleInstance<SettingsPanel> {
public:
    engine::SceneObject* settingsPanel = nullptr;
    engine::SceneObject* languagePanel = nullptr;

    engine::Button* englishButton = nullptr;
    engine::Button* russianButton = nullptr;
    engine::Button* fullscreenButton = nullptr;
    engine::Button* frameRateButton = nullptr;
    engine::Button* recordingButton = nullptr;
    engine::Button* closeButton = nullptr;  // the focus when the panel opens
    engine::Button* firstEnglish = nullptr;
    engine::Button* firstRussian = nullptr;
    engine::Color chosenColor{0.96f, 0.68f, 0.0f, 1.0f};
    engine::Color otherColor{0.36f, 0.48f, 0.56f, 1.0f};

    engine::TextLabel* titleText = nullptr;
    engine::TextLabel* languageText = nullptr;
    engine::TextLabel* musicText = nullptr;
    engine::TextLabel* effectsText = nullptr;
    engine::TextLabel* scaleText = nullptr;
    engine::TextLabel* fullscreenText = nullptr;
    engine::TextLabel* recordingText = nullptr;
    engine::TextLabel* keysText = nullptr;
    engine::TextLabel* keyHintText = nullptr;
    engine::TextLabel* resetKeysText = nullptr;
    engine::TextLabel* closeText = nullptr;
    engine::TextLabel* musicValue = nullptr;
    engine::TextLabel* effectsValue = nullptr;
    engine::TextLabel* scaleValue = nullptr;
    engine::TextLabel* fullscreenValue = nullptr;
    engine::TextLabel* frameRateText = nullptr;
    engine::TextLabel* frameRateValue = nullptr;
    engine::TextLabel* recordingValue = nullptr;
    engine::Slider* musicSlider = nullptr;
    engine::Slider* effectsSlider = nullptr;
    engine::Slider* scaleSlider = nullptr;
    // One row per key action, in the order of KeyActions().
    std::vector<engine::TextLabel*> keyNames;
    std::vector<engine::TextLabel*> keyValues;
    engine::TextLabel* languageTitle = nullptr;
    engine::TextLabel* languageHint = nullptr;
    // The labels of the buttons that open the panel (start and pause menus).
    std::vector<engine::TextLabel*> openerTexts;

    // The actions the panel lets the player move: the engine's movement and
    // the game's backpack.
    static const std::vector<std::string>& KeyActions();

    void Open();
    void Close();
    bool IsOpen() const;
    bool LanguageChoiceShown() const;
    // Escape: ends the wait for a key, else closes the panel. False when
    // the panel is closed (the key is someone else's).
    bool Back();

    // An installed language; also ends the first start's language choice.
    void SetLanguage(std::string code);
    // The button of `code` in the panel, or in the first start's choice;
    // null for a language not offered.
    engine::Button* LanguageButton(const std::string& code, bool firstStart) const;
    void ChangeMusic(int delta);
    void ChangeEffects(int delta);
    void ChangeScale(int delta);
    void ToggleFullscreen();
    // Vsync, 30, 60, 120, unlimited, and round again.
    void NextFrameRate();
    void ToggleKeepRecording();
    void WaitForKey(std::string action);
    void ResetKeys();
    bool WaitingForKey() const { return !waiting_.empty(); }
    // A key named as the window names it, while the panel waits for one:
    // binds it (true). Reserved keys are ignored (still waiting, true);
    // false when the panel waits for no key.
    bool KeyPressed(const std::string& keyName);

    void OnCreate() override;
    void OnStart() override;
    // While open, follows changes made elsewhere (F11 in the window).
    void OnUpdate() override;
    void OnDestroy() override;
    void DeclareFields(engine::Fields& f) override;

private:
    struct LanguageButtonOf {
        std::string code;
        engine::Button* button;
    };
    void Refresh();
    void BuildLanguageButtons();
    void SetFocus(engine::Selectable* control);

    std::vector<LanguageButtonOf> panelLanguages_;
    std::vector<LanguageButtonOf> choiceLanguages_;
    std::string waiting_;  // the action waiting for its key
    engine::UserSettings shown_;  // what the labels show
    engine::Weak<engine::Selectable> focusBefore_;
};

}  // namespace outpost
