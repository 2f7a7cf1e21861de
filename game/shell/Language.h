#pragma once
// The language choice and the text lookup. Language ids: 10 English,
// 7 Russian, 0 not chosen yet; the id is kept in language and in
// GameState::languageId, always set together, and is not saved: every start
// follows the system language again.
//
// The lookup reads the current language's tables through two pointers to
// EnglishTexts's or RussianTexts's own arrays, so the tables may be filled before or
// after the language is chosen, as long as it is before the first label
// refresh. Every selection announces itself through EventHub::onLanguageChange,
// which refreshes every live TextBinding label.
#include <array>
#include <optional>
#include <string>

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

class Language : public engine::ComponentOf<Language> {
public:
    int language = 0;
    int ty = 0;  // a copy of language, refreshed every frame, for watching

    // Null until a language is selected.
    static inline const TextTable* menuText = nullptr;
    static inline const TextTable* itemNameText = nullptr;

    // The text of `textId` in the current language's menu or item-name table.
    // Null (nullopt) before any language is chosen, for an id never filled
    // in, and for ids outside 0..129.
    static std::optional<std::string> TextOf(TextTableKind kind, int textId);

    // Russian (7) when the system language is Russian, English (10) for any
    // other; then ChangeLanguage().
    void DefaultLanguage();
    // Points the lookup at the tables of the current id (any id other than
    // 7 and 10 leaves them as they are), then announces the change.
    void ChangeLanguage();
    // 0 goes back to the system language.
    void LanguageId(int languageCode);
    void LanguageEventStart();
    // Designer-wired control: re-applies the current language.
    void Press();

    // The lookup and both languages' text tables as the process starts them:
    // nothing selected, every entry null. Part of outpost::ResetProcess().
    static void ResetProcessState();

    void OnCreate() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override;

private:
    void SetLanguageId(int id);
};

}  // namespace outpost
