#pragma once
// The language of the game's texts and the text lookup.
//
// The language is held here and nowhere else, as its code: "en", "ru", or ""
// before the first selection. It is not saved: every start follows the
// system language (engine::SystemLocale, which the settings file or --lang
// sets as the program starts) again; the settings file keeps the player's
// choice for that (GameSettings::ChooseLanguage). The number form older
// scripts query as state.languageId (10 English, 7 Russian, 0 not chosen
// yet) is derived from the code (NumberOf).
//
// The lookup picks EnglishTexts's or RussianTexts's own arrays by the code
// at each call, so the tables may be filled before or after the language is
// chosen, as long as it is before the first label refresh. Every selection
// announces itself through EventHub::onLanguageChange, which refreshes every
// live TextBinding label.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "game/state/Enums.h"

namespace outpost {

// A text table: one entry per text id; nullopt where no text was filled in.
inline constexpr int kTextTableSize = 130;
using TextTable = std::array<std::optional<std::string>, kTextTableSize>;

// Fills ids 0..N-1 of `table` with `texts`; the other ids stay null.
template <std::size_t N>
void FillTextTable(TextTable& table, const char* const (&texts)[N]) {
    static_assert(N <= kTextTableSize);
    for (std::size_t i = 0; i < N; ++i) table[i] = texts[i];
}

// The menu scene's language object: on creation it selects the system's
// language unless one is selected already (the menu loaded again in a run).
class Language : public engine::ComponentOf<Language> {
public:
    // "en", "ru", or "" before the first selection.
    static const std::string& Current() { return current_; }
    // Current(), or before the first selection the system's: "ru" on a
    // Russian system, "en" on any other.
    static std::string Shown();
    // 10 for "en", 7 for "ru", 0 for anything else.
    static int NumberOf(std::string_view code);

    // "en" or "ru" becomes the language and is announced; "" selects the
    // system's; any other code changes nothing and announces nothing.
    static void Select(std::string_view code);

    // The text of `textId` in the current language's menu or item-name table.
    // Null (nullopt) before any language is chosen, for an id never filled
    // in, and for ids outside 0..129.
    static std::optional<std::string> TextOf(TextTableKind kind, int textId);

    // Designer-wired control: announces the current language again.
    void Press();

    // No language selected and both languages' text tables empty, as the
    // process starts them. Part of outpost::ResetProcess().
    static void ResetProcessState();

    void OnCreate() override;

private:
    static inline std::string current_;
};

}  // namespace outpost
