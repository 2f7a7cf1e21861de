#pragma once
// Binds the labels of its own scene object to a text id: the plain label and
// the rich-text label found there on start (either may be absent) show
// Language::TextOf(textTable, textureNumber), or nothing for a null text.
// They are refreshed on start, on every later activation and on every
// language change.
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/text_label.h"
#include "game/state/Enums.h"

namespace outpost {

// The text ids: this file is their one list. Every language's texts are a
// message catalogue, content/locale/LL.po (compiled to LL.mo by the build),
// whose message ids are the names of these ids:
//   "menu.N"  the menu table's text N, 1 <= N < kMenuTextCount
//   "item.N"  the item names' text N, 1 <= N < kItemTextCount
//   "NAME"    the program text AppTextId::NAME
// Id 0 of both tables is the empty text, in no catalogue. A new text is a new
// id here (a new AppTextId, or a larger count) and an entry in en.po, and in
// the other catalogues once translated: the catalogue test names every id
// en.po lacks, and a language without a text shows the English one.
inline constexpr int kMenuTextCount = 65;
inline constexpr int kItemTextCount = 26;

// The texts of the programs around the game (the window's quit question),
// beside the game's two numbered tables.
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
    // The language's own name ("English", "Русский") on its button in the
    // language menus. Taken from the language's own catalogue only.
    LanguageName,
    // The hint line when an item is picked up ("{0}": the item's name), and
    // when one is put on.
    ItemPickedUp,
    ItemPickedUpAndPutOn,
    ItemPutOn,
    // Captions of number rows: the building panel's stored product, amount
    // per cycle (with the next one), level and upgrade cost against the gold;
    // the backpack screen's contents.
    CaptionStored,
    CaptionPerCycle,
    CaptionLevel,
    CaptionUpgradeCost,
    CaptionInBackpack,
    // The first session's objective line: "Goal 1/6: Fell a tree".
    ObjectiveGoal,
    ObjectiveFellTree,
    ObjectiveDeliver,
    ObjectiveReachLevel1,
    ObjectiveBuySawmill,
    ObjectivePutOnItem,
    ObjectiveEnterDungeon,
    // The settings panel's frame rate row.
    SettingsFrameRate,
    SettingsVsync,
    SettingsUnlimited,
    // The window's frame-time line (F3): "{0}" the frames a second, "{1}" the
    // milliseconds a frame. A catalogue is data, never a format string.
    FrameTimeLine,
    // The hint line after F12, followed by the file's name.
    ScreenshotSaved,
    ScreenshotFailed,
    Count
};

// The message id of a text, as above; empty for ids outside the tables and
// for id 0.
std::string TextIdName(TextTableKind table, int textId);
std::string_view AppTextName(AppTextId id);

// The text in the language of the game's lookup (Language::Shown): the
// selected language, or before any selection the system's; the English text
// where that language has none; "" where English has none either. The
// pointer stays valid until the catalogues are read again
// (Language::SetCatalogueFolder with another folder, ResetProcessState).
const char* AppText(AppTextId id);
// `AppText(id)` with "{0}" replaced by `value`.
std::string AppTextWith(AppTextId id, const std::string& value);

// A label that shows one of the programs' own texts, in the language shown,
// and follows a change of language:
//   {"type": "AppTextBinding", "fields": {"text": "CaptionLevel"}}
// (the captions and objectives above are the ids a designer may name).
class AppTextBinding : public engine::ComponentOf<AppTextBinding> {
public:
    AppTextId text = AppTextId::CaptionLevel;

    void Refresh();

    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;
    void DeclareFields(engine::Fields& f) override { f("text", text); }

private:
    engine::Weak<engine::LabelBase> label_;
};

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
