#include "game/shell/Language.h"

#include "engine/platform/system_locale.h"
#include "engine/scene/component_registry.h"
#include "game/shell/EventHub.h"
#include "game/shell/RussianTexts.h"
#include "game/shell/EnglishTexts.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(Language)

namespace {
constexpr int kEnglish = 10;
constexpr int kRussian = 7;
}  // namespace

std::optional<std::string> Language::TextOf(TextTableKind kind, int textId) {
    if (GameState::languageId == 0) return std::nullopt;
    const TextTable* table = nullptr;
    switch (kind) {
        case TextTableKind::ItemNames: table = itemNameText; break;
        case TextTableKind::Menu: table = menuText; break;
    }
    // A language id without tables of its own (LanguageId(5) as the first
    // choice) has nothing to point at.
    if (!table || textId < 0 || textId >= kTextTableSize) return std::nullopt;
    return (*table)[static_cast<std::size_t>(textId)];
}

void Language::SetLanguageId(int id) {
    language = id;
    GameState::languageId = id;
}

void Language::DefaultLanguage() {
    SetLanguageId(engine::SystemLocale::LanguageIsRussian() ? kRussian : kEnglish);
    ChangeLanguage();
}

void Language::ChangeLanguage() {
    if (language == kEnglish) {
        menuText = &EnglishTexts::MenuText;
        itemNameText = &EnglishTexts::ItemText;
    } else if (language == kRussian) {
        menuText = &RussianTexts::MenuText;
        itemNameText = &RussianTexts::ItemText;
    }
    LanguageEventStart();
}

void Language::LanguageId(int languageCode) {
    if (languageCode == 0) {
        DefaultLanguage();
        return;
    }
    SetLanguageId(languageCode);
    ChangeLanguage();
}

void Language::LanguageEventStart() { EventHub::LanguageChanged(); }

void Language::Press() { ChangeLanguage(); }

void Language::ResetProcessState() {
    menuText = nullptr;
    itemNameText = nullptr;
    EnglishTexts::MenuText = {};
    EnglishTexts::ItemText = {};
    RussianTexts::MenuText = {};
    RussianTexts::ItemText = {};
}

// A first choice on creation announces the change twice (once from
// DefaultLanguage, once here); labels just refresh twice.
void Language::OnCreate() {
    language = GameState::languageId;
    if (language == 0) DefaultLanguage();
    ChangeLanguage();
}

void Language::OnUpdate() { ty = language; }

void Language::DeclareFields(engine::Fields& f) { f("language", language)("ty", ty); }

}  // namespace outpost
