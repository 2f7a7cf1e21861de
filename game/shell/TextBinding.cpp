/*
 * Turns text ids into catalogue message ids and keeps labels showing the text of the current
 * language. The numbered tables build their message ids from the number, while the program texts
 * take theirs from a table indexed by the enum and checked at compile time. Both binding
 * components work alike: they look up their labels on start, subscribe to the language change, and
 * put the text on the label again at each refresh. The subscription ends only when the component
 * is destroyed.
 */
#include "game/shell/TextBinding.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "engine/scene/component_registry.h"
#include "engine/scene/enum_names.h"
#include "game/shell/EventHub.h"
#include "game/shell/Language.h"

namespace outpost {

OUTPOST_COMPONENT(TextBinding)
OUTPOST_COMPONENT(AppTextBinding)

// The ids a designer names in content.
OUTPOST_ENUM_NAMES(AppTextId, {{"CaptionStored", AppTextId::CaptionStored},
                               {"CaptionPerCycle", AppTextId::CaptionPerCycle},
                               {"CaptionLevel", AppTextId::CaptionLevel},
                               {"CaptionUpgradeCost", AppTextId::CaptionUpgradeCost},
                               {"CaptionInBackpack", AppTextId::CaptionInBackpack},
                               {"ObjectiveGoal", AppTextId::ObjectiveGoal}})

namespace {

// Each id beside its name, so that a name left out or out of order stops the build.
constexpr std::pair<AppTextId, std::string_view> kAppTextNames[] = {
    {AppTextId::QuitQuestion,           "QuitQuestion"},
    {AppTextId::QuitKeys,               "QuitKeys"},
    {AppTextId::AdvertClosedIn,         "AdvertClosedIn"},
    {AppTextId::AdvertClose,            "AdvertClose"},
    {AppTextId::AdvertRewardIn,         "AdvertRewardIn"},
    {AppTextId::AdvertRewardEarned,     "AdvertRewardEarned"},
    {AppTextId::AdvertNoNetwork,        "AdvertNoNetwork"},
    {AppTextId::AdvertVideoUnavailable, "AdvertVideoUnavailable"},
    {AppTextId::DataFolderInUse,        "DataFolderInUse"},
    {AppTextId::AdvertTip1,             "AdvertTip1"},
    {AppTextId::AdvertTip2,             "AdvertTip2"},
    {AppTextId::AdvertTip3,             "AdvertTip3"},
    {AppTextId::AdvertTip4,             "AdvertTip4"},
    {AppTextId::PauseTitle,             "PauseTitle"},
    {AppTextId::PauseResume,            "PauseResume"},
    {AppTextId::PauseSaveAndQuitToMenu, "PauseSaveAndQuitToMenu"},
    {AppTextId::PauseQuitGame,          "PauseQuitGame"},
    {AppTextId::PauseSettings,          "PauseSettings"},
    {AppTextId::SettingsTitle,          "SettingsTitle"},
    {AppTextId::SettingsLanguage,       "SettingsLanguage"},
    {AppTextId::SettingsMusic,          "SettingsMusic"},
    {AppTextId::SettingsEffects,        "SettingsEffects"},
    {AppTextId::SettingsScale,          "SettingsScale"},
    {AppTextId::SettingsFullscreen,     "SettingsFullscreen"},
    {AppTextId::SettingsKeepRecording,  "SettingsKeepRecording"},
    {AppTextId::SettingsOn,             "SettingsOn"},
    {AppTextId::SettingsOff,            "SettingsOff"},
    {AppTextId::SettingsKeys,           "SettingsKeys"},
    {AppTextId::SettingsKeyMoveUp,      "SettingsKeyMoveUp"},
    {AppTextId::SettingsKeyMoveDown,    "SettingsKeyMoveDown"},
    {AppTextId::SettingsKeyMoveLeft,    "SettingsKeyMoveLeft"},
    {AppTextId::SettingsKeyMoveRight,   "SettingsKeyMoveRight"},
    {AppTextId::SettingsPressKey,       "SettingsPressKey"},
    {AppTextId::SettingsKeyHint,        "SettingsKeyHint"},
    {AppTextId::SettingsResetKeys,      "SettingsResetKeys"},
    {AppTextId::SettingsClose,          "SettingsClose"},
    {AppTextId::LanguageChoiceTitle,    "LanguageChoiceTitle"},
    {AppTextId::LanguageChoiceHint,     "LanguageChoiceHint"},
    {AppTextId::LanguageName,           "LanguageName"},
    {AppTextId::ItemPickedUp,           "ItemPickedUp"},
    {AppTextId::ItemPickedUpAndPutOn,   "ItemPickedUpAndPutOn"},
    {AppTextId::ItemPutOn,              "ItemPutOn"},
    {AppTextId::CaptionStored,          "CaptionStored"},
    {AppTextId::CaptionPerCycle,        "CaptionPerCycle"},
    {AppTextId::CaptionLevel,           "CaptionLevel"},
    {AppTextId::CaptionUpgradeCost,     "CaptionUpgradeCost"},
    {AppTextId::CaptionInBackpack,      "CaptionInBackpack"},
    {AppTextId::ObjectiveGoal,          "ObjectiveGoal"},
    {AppTextId::ObjectiveFellTree,      "ObjectiveFellTree"},
    {AppTextId::ObjectiveDeliver,       "ObjectiveDeliver"},
    {AppTextId::ObjectiveReachLevel1,   "ObjectiveReachLevel1"},
    {AppTextId::ObjectiveBuySawmill,    "ObjectiveBuySawmill"},
    {AppTextId::ObjectivePutOnItem,     "ObjectivePutOnItem"},
    {AppTextId::ObjectiveEnterDungeon,  "ObjectiveEnterDungeon"},
    {AppTextId::SettingsFrameRate,      "SettingsFrameRate"},
    {AppTextId::SettingsVsync,          "SettingsVsync"},
    {AppTextId::SettingsUnlimited,      "SettingsUnlimited"},
    {AppTextId::FrameTimeLine,          "FrameTimeLine"},
    {AppTextId::ScreenshotSaved,        "ScreenshotSaved"},
    {AppTextId::ScreenshotFailed,       "ScreenshotFailed"},
};
// The array takes its size from its rows, so an id added to AppTextId without a row here leaves it
// one short of Count.
static_assert(std::size(kAppTextNames) == static_cast<std::size_t>(AppTextId::Count),
              "every AppTextId needs its name in kAppTextNames");
// Checks that row i holds the id with value i, which AppTextName relies on when it uses an id as
// an index: two swapped rows would hand out each other's message id. Only the ids are compared, so
// the spelling of each string is up to whoever adds the row.
constexpr bool NamesInOrder() {
    for (std::size_t i = 0; i < std::size(kAppTextNames); ++i) {
        if (kAppTextNames[i].first != static_cast<AppTextId>(i)) return false;
    }
    return true;
}
static_assert(NamesInOrder(), "kAppTextNames lists the ids in the order of AppTextId");

}  // namespace

// Builds the message id from the table's prefix and the number: menu text 1 gives "menu.1" and
// item name 25 gives "item.25", while item name 26 is already past the end and gives an empty
// string.
std::string TextIdName(TextTableKind table, int textId) {
    // The choices below treat whatever is not Menu as item names, so another table has to be
    // turned away first.
    if (table != TextTableKind::Menu && table != TextTableKind::ItemNames) return {};
    const int count = table == TextTableKind::Menu ? kMenuTextCount : kItemTextCount;
    // The counts include the empty text 0, so the last valid id is the count less one: 64 for the
    // menu, 25 for the item names.
    if (textId <= 0 || textId >= count) return {};
    return (table == TextTableKind::Menu ? "menu." : "item.") + std::to_string(textId);
}

// Uses the enum value directly as the row index.
std::string_view AppTextName(AppTextId id) {
    const auto i = static_cast<std::size_t>(id);
    // AppTextId::Count equals the table's size and so yields an empty view, as does a negative
    // value, which turns into a huge index in the unsigned cast.
    return i < std::size(kAppTextNames) ? kAppTextNames[i].second : std::string_view();
}

const char* AppText(AppTextId id) { return Language::AppTextOf(id); }

// Works on a copy of the catalogue text, so the shared text keeps its placeholder for the next
// call.
std::string AppTextWith(AppTextId id, const std::string& value) {
    std::string text = AppText(id);
    // Replaces the first "{0}" only, 3 being its length. A text without the placeholder comes back
    // unchanged and `value` is not shown; a "{0}" inside `value` is not expanded again.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

void AppTextBinding::Refresh() {
    if (engine::LabelBase* label = label_.Get()) label->SetText(AppText(text));
}

// The label must be found before Refresh, which does nothing without one. It is looked up by the
// base type, so one binding serves whichever kind of label the object has.
void AppTextBinding::OnStart() {
    label_ = GetComponent<engine::LabelBase>();
    EventHub::onLanguageChange.Subscribe(this, &AppTextBinding::Refresh);
    Refresh();
}

// Has no effect before OnStart has set label_; on later activations it reads the text again.
void AppTextBinding::OnEnable() { Refresh(); }

// Matches the subscription from OnStart, which stays in place while the object is inactive.
void AppTextBinding::OnDestroy() { EventHub::onLanguageChange.Unsubscribe(this, &AppTextBinding::Refresh); }

// Looks the text up once and gives the same string to both kinds of label. Despite its name,
// textureNumber is the text's id within textTable.
void TextBinding::Refresh() {
    // A missing text becomes an empty string, so the label is cleared instead of keeping what it
    // showed before, such as the text of the previous language.
    const std::string shown = Language::TextOf(textTable, textureNumber).value_or("");
    if (engine::TextLabel* label = text_.Get()) label->SetText(shown);
    if (engine::RichLabel* label = richText_.Get()) label->SetText(shown);
}

// Both lookups come before the first Refresh, which fills only the labels found here.
void TextBinding::OnStart() {
    text_ = GetComponent<engine::TextLabel>();
    richText_ = GetComponent<engine::RichLabel>();
    EventHub::onLanguageChange.Subscribe(this, &TextBinding::Refresh);
    Refresh();
}

void TextBinding::OnEnable() { Refresh(); }

// The hub skips listeners whose component is gone, but the entry would stay
// for the rest of the run; labels come and go with every panel.
void TextBinding::OnDestroy() { EventHub::onLanguageChange.Unsubscribe(this, &TextBinding::Refresh); }

void TextBinding::DeclareFields(engine::Fields& f) { f("textTable", textTable)("textureNumber", textureNumber); }

}  // namespace outpost
