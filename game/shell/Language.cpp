/*
 * Answers text lookups from message catalogues that are read lazily and shared by the whole
 * process. A lookup goes from a table and id to a message id, then to the selected language's
 * catalogue, then to the English one. The folder has to be set before a lookup can find any text,
 * and setting a different one starts the reading afresh. Selecting a language checks it against
 * the catalogues read, stores its code and then announces it, so listeners already get the new
 * texts.
 */
#include "game/shell/Language.h"

#include <algorithm>
#include <map>

#include "engine/content/message_catalogue.h"
#include "engine/core/log.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/component_registry.h"
#include "game/shell/EventHub.h"

namespace outpost {

OUTPOST_COMPONENT(Language)

namespace {

constexpr std::string_view kEnglish = "en";

struct Catalogues {
    std::filesystem::path folder;
    bool read = false;
    std::vector<std::string> codes;  // "en" first, then the others by code
    // The transparent comparison lets a string_view be looked up without building a std::string
    // for it.
    std::map<std::string, engine::MessageCatalogue, std::less<>> byCode;
};

// A function-local static is constructed on first use, so the state is ready even for a caller
// that runs during static initialisation.
Catalogues& State() {
    static Catalogues state;
    return state;
}

// Every access to the languages or texts passes through here, so whichever comes first pays for
// loading all the catalogues and logs their warnings. Later calls return at once.
Catalogues& Read() {
    Catalogues& c = State();
    if (c.read) return c;
    // Set before any loading, so an empty folder or a failed file also counts as read and is not
    // tried, or warned about, at every lookup. Only replacing the whole state, in
    // SetCatalogueFolder or ResetProcessState, clears it.
    c.read = true;
    // English goes in before anything is loaded, which keeps it first and keeps the list from ever
    // being empty after a read.
    c.codes = {std::string(kEnglish)};
    if (c.folder.empty()) return c;
    for (const std::string& code : engine::MessageCatalogue::LanguagesIn(c.folder)) {
        std::string error;
        auto catalogue = engine::MessageCatalogue::Load(c.folder / (code + ".mo"), &error);
        if (!catalogue) {
            engine::Log::Warning("texts", error + (code == kEnglish ? ": texts show empty"
                                                                    : ": the language is not offered"));
            // A refused language enters neither the map nor the list. English is the exception:
            // its code is already in the list, so it stays on offer with no texts behind it.
            continue;
        }
        c.byCode.emplace(code, std::move(*catalogue));
        // English is skipped here because it is in the list already; adding it again would offer
        // it twice.
        if (code != kEnglish) c.codes.push_back(code);
    }
    // Also true when en.mo exists but was refused above, so a damaged English catalogue logs two
    // warnings and an absent one logs this one alone.
    if (!c.byCode.contains(kEnglish)) {
        engine::Log::Warning("texts", (c.folder / "en.mo").string() +
                                          " is missing or damaged: a text other languages lack shows empty");
    }
    return c;
}

// Null means that neither the asked language nor English has the text. The code need not be an
// installed one: an unknown code goes straight to the English catalogue.
const std::string* Find(std::string_view code, std::string_view id) {
    const Catalogues& c = Read();
    if (auto it = c.byCode.find(code); it != c.byCode.end()) {
        if (const std::string* text = it->second.Find(id)) return text;
    }
    // For English the fallback would only repeat the lookup that has just failed.
    if (code == kEnglish) return nullptr;
    auto english = c.byCode.find(kEnglish);
    return english == c.byCode.end() ? nullptr : english->second.Find(id);
}

}  // namespace

std::string Language::Shown() { return current_.empty() ? SystemLanguage() : current_; }

std::string Language::SystemLanguage() {
    // Each preference is tried whole and then by its language part before the next one is
    // considered, so with only pt.mo and de.mo installed, "pt_BR" followed by "de" gives "pt".
    for (const std::string& preference : engine::SystemLocale::LanguagePreferences()) {
        if (IsInstalled(preference)) return preference;
        // Without an underscore, find returns npos and substr keeps the whole string, so the
        // second check merely repeats the first.
        const std::string language = preference.substr(0, preference.find('_'));
        if (IsInstalled(language)) return language;
    }
    return std::string(kEnglish);
}

int Language::NumberOf(std::string_view code) {
    if (code == kEnglish) return 10;
    if (code == "ru") return 7;
    return 0;
}

void Language::Select(std::string_view code) {
    // A copy, because OnCreate passes a view of current_ itself, the very string assigned below.
    // SystemLanguage falls back to English, which is always installed, so an empty code is never
    // refused by the next check.
    const std::string chosen = code.empty() ? SystemLanguage() : std::string(code);
    if (!IsInstalled(chosen)) return;
    current_ = chosen;
    // Comes after the assignment, because listeners that look texts up during the call must find
    // the new language. It is announced even when the code is the same as before.
    EventHub::LanguageChanged();
}

std::optional<std::string> Language::TextOf(TextTableKind kind, int textId) {
    // Unlike AppTextOf, which falls back to the system's language through Shown, a table text
    // needs a selection first. This check comes before the one for id 0, so even id 0 gives
    // nullopt until then.
    if (current_.empty()) return std::nullopt;
    // Answered before the name lookup, so that id 0 counts as a deliberately empty text and not as
    // a missing one. A kind other than these two goes on to TextIdName.
    if (textId == 0 && (kind == TextTableKind::Menu || kind == TextTableKind::ItemNames)) return std::string();
    const std::string id = TextIdName(kind, textId);
    if (id.empty()) return std::nullopt;
    const std::string* text = Find(current_, id);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Usable before the first selection and never null: a text that no catalogue has comes back as an
// empty string. No copy is made, so the caller should not keep the pointer once the catalogues are
// replaced.
const char* Language::AppTextOf(AppTextId id) {
    const std::string* text = Find(Shown(), AppTextName(id));
    return text ? text->c_str() : "";
}

void Language::SetCatalogueFolder(const std::filesystem::path& folder) {
    Catalogues& c = State();
    // Naming the same folder again keeps what was read, so files changed in that folder are not
    // picked up by this call.
    if (c.folder == folder) return;
    // Replacing the whole state clears the read flag, the codes and the catalogues together, so no
    // language of the old folder stays on offer. The selected language is held elsewhere and is
    // left as it is.
    c = Catalogues{};
    c.folder = folder;
}

const std::filesystem::path& Language::CatalogueFolder() { return State().folder; }

std::vector<std::string> Language::Installed() { return Read().codes; }

// Searches the offered codes and not the catalogue map, since English counts as installed even
// when its catalogue could not be loaded.
bool Language::IsInstalled(std::string_view code) {
    const Catalogues& c = Read();
    return std::find(c.codes.begin(), c.codes.end(), code) != c.codes.end();
}

// Looks in the language's own catalogue directly and not through Find, whose English fallback
// would label a language lacking this text with the name of English.
std::string Language::NameOf(std::string_view code) {
    const Catalogues& c = Read();
    if (auto it = c.byCode.find(code); it != c.byCode.end()) {
        if (const std::string* name = it->second.Find(AppTextName(AppTextId::LanguageName))) return *name;
    }
    return std::string(code);
}

void Language::Press() { EventHub::LanguageChanged(); }

// Nothing is announced here, so labels on screen keep their texts until the next selection.
void Language::ResetProcessState() {
    current_.clear();
    State() = Catalogues{};
}

// A language chosen earlier in the run (the menu scene loaded again) is kept.
void Language::OnCreate() { Select(current_); }

}  // namespace outpost
