/*
 * Answers which language the user wants, in which order others follow, and which mark separates
 * decimals, taking explicit overrides first and the environment second. Parse checks and splits
 * locale names; CodeOf and SeparatorOfLocked turn the parts into a language code or a separator.
 * Overrides and remembered answers sit in one object behind State(), and the public methods that
 * use it lock its mutex themselves, so code already holding the lock must call helpers that do
 * not. Environment answers are read once and stay until ReloadEnvironment, while a changed
 * override shows at the next call.
 */
#include "engine/platform/system_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {
namespace {

// The mutex guards all the other fields. In the environment fields an empty optional means "not
// read yet", which differs from a result that happens to be the fallback.
struct Overrides {
    std::mutex mutex;
    std::optional<std::string> language;  // "ll" or "ll_CC"
    std::optional<std::string> separator;
    // Keyed by the name as given, not its parsed form. std::less<> allows a lookup by string_view
    // without building a string.
    std::map<std::string, std::string, std::less<>> separatorCache;  // locale name -> separator
    // What the environment gave, read on first use (number formatting asks
    // for the separator many times a frame; reading the environment walks it).
    std::optional<std::string> environmentLanguage;
    std::optional<std::string> environmentSeparator;
    std::optional<std::vector<std::string>> environmentPreferences;
};

// Built on the first call, which C++ makes safe between threads, so it also works from the
// initialisers of other static objects.
Overrides& State() {
    static Overrides state;
    return state;
}

// The argument order is the precedence. A variable set to nothing counts as unset, and the result
// is "" rather than null, so callers can make a string_view of it directly.
const char* FirstSetVariable(const char* a, const char* b, const char* c) {
    for (const char* name : {a, b, c}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

// Plain ASCII tests, unlike std::isalpha and its kin, do not change with the C locale and accept
// negative char values.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// language[_territory][.codeset][@modifier]; '-' may stand for '_'.
struct LocaleName {
    bool valid = false;
    bool posix = false;     // C or POSIX: English, '.'
    std::string language;   // lower case
    std::string territory;  // upper case, may be empty
};

// Each early return hands back `out` with `valid` still false. "PT-br.UTF-8" gives language "pt"
// and territory "BR"; "sr_RS@latin" gives "sr" and "RS".
LocaleName Parse(std::string_view name) {
    LocaleName out;
    std::string_view base = name.substr(0, name.find_first_of(".@"));
    std::string_view rest = name.substr(base.size());
    // Codeset and modifier: any run of letters, digits, '-' and '_' after '.' or '@'.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        const bool mark = c == '.' || c == '@';
        // A mark needs at least one character after it, so "ru." and "ru.@euro" are both refused.
        if (mark && (i + 1 == rest.size() || rest[i + 1] == '.' || rest[i + 1] == '@')) return out;
        if (!mark && !IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '-' && c != '_') return out;
    }
    if (base == "C" || base == "POSIX") {
        out.valid = out.posix = true;
        out.language = "en";
        return out;
    }
    // The cut is at the first '_' or '-', and the rest must be a territory as a whole.
    // "zh-Hans-CN" leaves "Hans-CN", which is neither two letters nor three digits, so the name is
    // invalid; so is "en_", with nothing after the cut.
    const std::size_t cut = base.find_first_of("_-");
    std::string_view language = base.substr(0, cut);
    std::string_view territory = cut == std::string_view::npos ? std::string_view() : base.substr(cut + 1);
    if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), IsAsciiLetter)) {
        return out;
    }
    if (cut != std::string_view::npos) {
        const bool letters = territory.size() == 2 && std::all_of(territory.begin(), territory.end(), IsAsciiLetter);
        const bool digits = territory.size() == 3 && std::all_of(territory.begin(), territory.end(), IsAsciiDigit);
        if (!letters && !digits) return out;
    }
    out.valid = true;
    // Lower and upper case here are what the separator tables and the comparisons of language
    // codes rely on.
    for (char c : language) out.language += Lower(c);
    for (char c : territory) out.territory += Upper(c);
    return out;
}

// Languages whose usual number format writes a decimal comma.
constexpr std::string_view kCommaLanguages[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "cv", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr", "fy",
    "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lb", "lt", "lv", "mk", "nb", "nl", "nn", "no",
    "oc", "os", "pl", "pt", "rm", "ro", "ru", "se", "sk", "sl", "sq", "sr", "sv", "tr", "tt", "uk", "vi",
};
// Countries where such a language writes a point (and the reverse for English).
struct TerritoryException {
    std::string_view language, territory, separator;
};
constexpr TerritoryException kTerritoryExceptions[] = {
    {"de", "CH", "."}, {"de", "LI", "."}, {"it", "CH", "."}, {"es", "MX", "."}, {"es", "US", "."},
    {"es", "PR", "."}, {"es", "DO", "."}, {"es", "GT", "."}, {"es", "HN", "."}, {"es", "NI", "."},
    {"es", "PA", "."}, {"es", "SV", "."}, {"en", "DK", ","}, {"en", "ZA", ","},
};

// Exceptions are searched before the language list, since they overrule it: "de" with "CH" gives a
// point, while "de" with "AT" matches no exception and gets the comma of "de". A language in
// neither table gets a point.
std::string TableSeparator(const LocaleName& locale) {
    for (const auto& e : kTerritoryExceptions) {
        if (e.language == locale.language && e.territory == locale.territory) return std::string(e.separator);
    }
    const bool comma =
        std::find(std::begin(kCommaLanguages), std::end(kCommaLanguages), locale.language) != std::end(kCommaLanguages);
    return comma ? "," : ".";
}

// The installed locale's own radix character, when the C library has it.
std::optional<std::string> InstalledSeparator(const std::string& name) {
    // newlocale builds a separate object and leaves the program's current locale alone; it returns
    // null when the C library does not have the name.
    locale_t loc = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!loc) return std::nullopt;
    std::optional<std::string> out;
    // The radix text belongs to `loc`, so it must be copied into `out` before freelocale.
    if (const char* radix = nl_langinfo_l(RADIXCHAR, loc); radix && *radix) out = radix;
    freelocale(loc);
    return out;
}

// The caller must hold the mutex, because the cache is read and written here. Malformed, empty, C
// and POSIX names return a point before the cache is touched. For other names the C library's
// answer wins and the table fills in: "ru_RU.UTF-8" still gives a comma where that locale is not
// installed.
std::string SeparatorOfLocked(Overrides& state, std::string_view localeName) {
    const LocaleName locale = Parse(localeName);
    if (!locale.valid || locale.posix) return ".";
    auto it = state.separatorCache.find(localeName);
    if (it != state.separatorCache.end()) return it->second;
    std::string name(localeName);
    std::string separator = InstalledSeparator(name).value_or(TableSeparator(locale));
    state.separatorCache.emplace(std::move(name), separator);
    return separator;
}

// An empty name counts as the C locale, hence "en"; a malformed one gives nothing. A three-digit
// territory is dropped, so "es_419" becomes "es".
std::optional<std::string> CodeOf(std::string_view localeName) {
    if (localeName.empty()) return std::string("en");
    const LocaleName locale = Parse(localeName);
    if (!locale.valid) return std::nullopt;
    if (locale.territory.size() == 2) return locale.language + "_" + locale.territory;
    return locale.language;
}

std::string LanguagePart(const std::string& code) { return code.substr(0, code.find('_')); }

}  // namespace

std::optional<std::string> SystemLocale::LanguageAndCountryOf(std::string_view localeName) { return CodeOf(localeName); }

std::optional<std::string> SystemLocale::LanguageOf(std::string_view localeName) {
    if (localeName.empty()) return std::string("en");
    LocaleName locale = Parse(localeName);
    if (!locale.valid) return std::nullopt;
    return locale.language;
}

std::string SystemLocale::DecimalSeparatorOf(std::string_view localeName) {
    Overrides& state = State();
    std::lock_guard lock(state.mutex);
    return SeparatorOfLocked(state, localeName);
}

// Gives the language without its country: an override of "pt_BR" is answered as "pt". LanguageOf
// can be called under the lock because it does not touch the shared state.
std::string SystemLocale::Language() {
    Overrides& state = State();
    std::lock_guard lock(state.mutex);
    if (state.language) return LanguagePart(*state.language);
    // A malformed variable is treated like an unset one: the C library falls
    // back to the C locale for it too.
    if (!state.environmentLanguage) {
        state.environmentLanguage = LanguageOf(FirstSetVariable("LC_ALL", "LC_MESSAGES", "LANG")).value_or("en");
    }
    return *state.environmentLanguage;
}

std::string SystemLocale::DecimalSeparator() {
    Overrides& state = State();
    std::lock_guard lock(state.mutex);
    if (state.separator) return *state.separator;
    if (!state.environmentSeparator) {
        // Numbers follow LC_NUMERIC where Language follows LC_MESSAGES, so the two may come from
        // different locales. SeparatorOfLocked is called rather than DecimalSeparatorOf, which
        // would lock the same non-recursive mutex again.
        state.environmentSeparator = SeparatorOfLocked(state, FirstSetVariable("LC_ALL", "LC_NUMERIC", "LANG"));
    }
    return *state.environmentSeparator;
}

// With LANGUAGE "pt_BR:pt:en" and LANG "pt_BR.UTF-8" the result is pt_BR, pt, en; an override of
// "ru" goes in front of them. The list is empty when there is no override and no variable gives a
// usable name.
std::vector<std::string> SystemLocale::LanguagePreferences() {
    Overrides& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.environmentPreferences) {
        std::vector<std::string> found;
        const auto add = [&found](std::string_view name) {
            // Empty entries, as in "ru::en", must be skipped here, since CodeOf would turn them
            // into "en".
            if (name.empty()) return;
            std::optional<std::string> code = CodeOf(name);
            if (code && std::find(found.begin(), found.end(), *code) == found.end()) found.push_back(*code);
        };
        if (const char* list = std::getenv("LANGUAGE")) {
            std::string_view rest = list;
            while (!rest.empty()) {
                const std::size_t colon = rest.find(':');
                add(rest.substr(0, colon));
                // The test for npos ends the loop: npos + 1 wraps to 0, so substr would return the
                // same text for ever.
                rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            }
        }
        add(FirstSetVariable("LC_ALL", "LC_MESSAGES", "LANG"));
        state.environmentPreferences = std::move(found);
    }
    std::vector<std::string> out;
    // The override is added on each call and kept out of the stored list, so changing it needs no
    // reload.
    if (state.language) out.push_back(*state.language);
    for (const std::string& code : *state.environmentPreferences) {
        if (std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
    }
    return out;
}

// Needed after the environment variables change, as the first answers are otherwise kept.
// Overrides stay, and so does the separator cache, which is keyed by locale name and not by
// variable.
void SystemLocale::ReloadEnvironment() {
    Overrides& state = State();
    std::lock_guard lock(state.mutex);
    state.environmentPreferences.reset();
    state.environmentLanguage.reset();
    state.environmentSeparator.reset();
}

// An empty name clears the override. The name is checked before the lock is taken, and a bad one
// leaves the current override in place. What is stored is the normalised code: "ru_RU.UTF-8" is
// kept as "ru_RU".
bool SystemLocale::SetLanguage(std::string_view name, std::string* error) {
    std::optional<std::string> language;
    if (!name.empty()) {
        language = CodeOf(name);
        if (!language) {
            if (error) {
                *error = "language \"" + std::string(name) +
                         "\" is not a language code or locale name (such as en, ru or ru_RU.UTF-8)";
            }
            return false;
        }
    }
    Overrides& state = State();
    std::lock_guard lock(state.mutex);
    state.language = std::move(language);
    return true;
}

bool SystemLocale::SetDecimalSeparator(std::string_view separator, std::string* error) {
    // The limit is 4 bytes, not characters, so a single mark of several UTF-8 bytes fits. Digits
    // and signs are refused because they would read as part of the number. An empty separator
    // passes this test and clears the override below.
    const bool bad = separator.size() > 4 || std::any_of(separator.begin(), separator.end(), [](char c) {
                         return IsAsciiDigit(c) || c == '-' || c == '+' || c == ' ' || c == '\t' || c == '\n' ||
                                c == '\r' || c == '\0';
                     });
    if (bad) {
        if (error) {
            *error = "decimal separator \"" + std::string(separator) +
                     "\" must be a short mark such as . or , without digits, signs or spaces";
        }
        return false;
    }
    Overrides& state = State();
    std::lock_guard lock(state.mutex);
    if (separator.empty()) {
        state.separator.reset();
    } else {
        state.separator = std::string(separator);
    }
    return true;
}

// The stored environment answers are left alone, so the next calls fall back to them without
// reading the variables again.
void SystemLocale::ClearOverrides() {
    Overrides& state = State();
    std::lock_guard lock(state.mutex);
    state.language.reset();
    state.separator.reset();
}

}  // namespace engine
