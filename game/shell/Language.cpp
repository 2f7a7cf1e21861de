#include "game/shell/Language.h"

#include "engine/platform/system_locale.h"
#include "engine/scene/component_registry.h"
#include "game/shell/EventHub.h"
#include "game/shell/RussianTexts.h"
#include "game/shell/EnglishTexts.h"

namespace outpost {

OUTPOST_COMPONENT(Language)

namespace {
constexpr std::string_view kEnglish = "en";
constexpr std::string_view kRussian = "ru";

std::string_view SystemLanguage() { return engine::SystemLocale::LanguageIsRussian() ? kRussian : kEnglish; }
}  // namespace

std::string Language::Shown() { return current_.empty() ? std::string(SystemLanguage()) : current_; }

int Language::NumberOf(std::string_view code) {
    if (code == kEnglish) return 10;
    if (code == kRussian) return 7;
    return 0;
}

void Language::Select(std::string_view code) {
    if (code.empty()) code = SystemLanguage();
    if (code != kEnglish && code != kRussian) return;
    current_ = std::string(code);
    EventHub::LanguageChanged();
}

std::optional<std::string> Language::TextOf(TextTableKind kind, int textId) {
    if (current_.empty() || textId < 0 || textId >= kTextTableSize) return std::nullopt;
    const bool russian = current_ == kRussian;
    const TextTable* table = nullptr;
    switch (kind) {
        case TextTableKind::ItemNames: table = russian ? &RussianTexts::ItemText : &EnglishTexts::ItemText; break;
        case TextTableKind::Menu: table = russian ? &RussianTexts::MenuText : &EnglishTexts::MenuText; break;
    }
    if (!table) return std::nullopt;
    return (*table)[static_cast<std::size_t>(textId)];
}

void Language::Press() { EventHub::LanguageChanged(); }

void Language::ResetProcessState() {
    current_.clear();
    EnglishTexts::MenuText = {};
    EnglishTexts::ItemText = {};
    RussianTexts::MenuText = {};
    RussianTexts::ItemText = {};
}

// A language chosen earlier in the run (the menu scene loaded again) is kept.
void Language::OnCreate() { Select(current_); }

}  // namespace outpost
