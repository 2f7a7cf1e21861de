#pragma once
// The language of the game's texts and the text lookup.
//
// The language is held here and nowhere else, as its code: "en", "ru", the
// name of any other installed catalogue ("de", "pt_BR"), or "" before the
// first selection. It is not saved: every start follows the system language
// again (the first of engine::SystemLocale::LanguagePreferences() with a
// catalogue: --lang or the settings file's choice, which the programs set as
// they start, then LANGUAGE, LC_ALL, LC_MESSAGES, LANG); the settings file
// keeps the player's choice for that (GameSettings::ChooseLanguage). The
// number form older scripts query as state.languageId (10 English, 7
// Russian, 0 not chosen yet or another language) is derived from the code
// (NumberOf).
//
// The texts are the message catalogues LL.mo of the catalogue folder (the
// content's locale/; see TextBinding.h for their message ids), all read at
// the first lookup after the folder is set. A damaged catalogue is refused
// with one warning naming the file and what is wrong, and its language is
// then not offered; a text missing from a language is the English one.
// English is always offered, with or without its catalogue. Every selection
// announces itself through EventHub::onLanguageChange, which refreshes every
// live TextBinding label.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "game/shell/TextBinding.h"
#include "game/state/Enums.h"

namespace outpost {

// Text ids of content fields are checked against this bound (1 to 129), as
// scenes have always been; the ids that hold a text are those of TextBinding.h.
inline constexpr int kTextTableSize = 130;

class Language : public engine::ComponentOf<Language> {
public:
    // The code of the selected language, or "" before the first selection.
    static const std::string& Current() { return current_; }
    // Current(), or before the first selection the system's (SystemLanguage).
    static std::string Shown();
    // The first of the system's preferred languages that has a catalogue
    // (a preference "pt_BR" takes pt_BR.mo, else pt.mo); "en" when none has.
    static std::string SystemLanguage();
    // 10 for "en", 7 for "ru", 0 for anything else.
    static int NumberOf(std::string_view code);

    // An installed language becomes the language and is announced; "" selects
    // the system's; any other code changes nothing and announces nothing.
    static void Select(std::string_view code);

    // The text of `textId` in the current language's menu or item-name table,
    // else the English one. Null (nullopt) before any language is chosen, for
    // ids outside the table (TextBinding.h) and for a text no catalogue has;
    // id 0 is "".
    static std::optional<std::string> TextOf(TextTableKind kind, int textId);
    // AppText (TextBinding.h).
    static const char* AppTextOf(AppTextId id);

    // Where the catalogues are: the content folder's locale/ (StartGame and
    // the programs set it). Another folder than before drops the catalogues
    // read so far; they are read again at the next lookup.
    static void SetCatalogueFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& CatalogueFolder();
    // The languages offered: "en" first, then every other catalogue read
    // without fault, by code.
    static std::vector<std::string> Installed();
    static bool IsInstalled(std::string_view code);
    // The language's own name from its own catalogue (AppTextId::LanguageName),
    // else its code.
    static std::string NameOf(std::string_view code);

    // Designer-wired control: announces the current language again.
    void Press();

    // No language selected, no catalogue folder and no catalogue read, as the
    // process starts them. Part of outpost::ResetProcess().
    static void ResetProcessState();

    void OnCreate() override;

private:
    static inline std::string current_;
};

}  // namespace outpost
