#pragma once
// Binds the labels of its own scene object to a text id: the plain label and
// the rich-text label found there on start (either may be absent) show
// Language::TextOf(textTable, textureNumber), or nothing for a null text.
// They are refreshed on start, on every later activation and on every
// language change.
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/text_label.h"
#include "game/state/Enums.h"

namespace outpost {

// The texts of the programs around the game (the window's quit question).
// They are kept beside the game's tables, in EnglishTexts and RussianTexts, which leave
// them out of the game's own ids, and are constant from process start.
enum class AppTextId {
    QuitQuestion,  // "Quit the game?"
    QuitKeys,      // which keys answer it
    // The house advert's countdown and its tips about the game.
    AdvertClosedIn,      // "Close in" (followed by the seconds)
    AdvertClose,        // "Close"
    AdvertRewardIn,     // "Reward in" (followed by the seconds)
    AdvertRewardEarned, // "Reward earned"
    // The hint line when a rewarded video asked for cannot be shown.
    AdvertNoNetwork,         // the device reports no network
    AdvertVideoUnavailable,  // none loaded (yet), or the show failed
    // The hint line at the start menu when another game holds the data folder.
    DataFolderInUse,
    AdvertTip1,
    AdvertTip2,
    AdvertTip3,
    AdvertTip4,
    // The pause menu.
    PauseTitle,
    PauseResume,
    PauseSaveAndQuitToMenu,
    PauseQuitGame,
    // The settings panel and the first start's language choice.
    PauseSettings,
    SettingsTitle,
    SettingsLanguage,
    SettingsMusic,
    SettingsEffects,
    SettingsScale,
    SettingsFullscreen,
    SettingsKeepRecording,
    SettingsOn,
    SettingsOff,
    SettingsKeys,
    SettingsKeyMoveUp,
    SettingsKeyMoveDown,
    SettingsKeyMoveLeft,
    SettingsKeyMoveRight,
    SettingsPressKey,
    SettingsKeyHint,
    SettingsResetKeys,
    SettingsClose,
    LanguageChoiceTitle,
    LanguageChoiceHint,
    Count
};

// The text in the language of the game's lookup (Language::Shown): Russian
// when Russian is selected, or when none is selected yet and the system
// language is Russian; English otherwise.
const char* AppText(AppTextId id);

class TextBinding : public engine::ComponentOf<TextBinding> {
public:
    TextTableKind textTable = TextTableKind::Menu;
    int textureNumber = 0;

    void Refresh();

    void OnStart() override;
    // The first activation comes before the start: no label is known yet
    // and nothing happens.
    void OnEnable() override;
    void OnDestroy() override;
    void DeclareFields(engine::Fields& f) override;

private:
    // Weak: a label removed from the object later is skipped, not touched.
    engine::Weak<engine::TextLabel> text_;
    engine::Weak<engine::RichLabel> richText_;
};

}  // namespace outpost
