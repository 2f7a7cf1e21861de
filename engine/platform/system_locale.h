#pragma once
// The system's language and number format, read from the POSIX locale
// variables the way the C library reads them:
//   language:          LC_ALL, then LC_MESSAGES, then LANG
//   decimal separator: LC_ALL, then LC_NUMERIC, then LANG
// The first variable that is set and not empty decides; C, POSIX, their
// ".UTF-8" forms and no variable at all mean English with '.'.
// The languages of the texts are a list of preferences, as message
// catalogues are looked up: LANGUAGE (a colon list, "de:fr_CA:en") comes
// before the language above, even when that is C.
//
// The variables are read on first use and kept: a program that changes them
// while it runs calls ReloadEnvironment() afterwards.
//
// An override (the apps' --lang flag, tests) wins over the environment. The
// two overrides are independent: choosing a language leaves the separator to
// the environment unless it is set too.
//
// The separator of a locale comes from the C library's locale data when that
// locale is installed, otherwise from a built-in table of the languages that
// write a decimal comma, so "ru_RU.UTF-8" gives ',' on any machine.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SystemLocale {
public:
    // Lower-case ISO 639 code of the language: "en", "ru", "de", ...
    static std::string Language();
    static bool LanguageIsRussian() { return Language() == "ru"; }
    // The languages the texts should be in, most wanted first: the override,
    // then each entry of LANGUAGE, then the language above from LC_ALL,
    // LC_MESSAGES or LANG (when one is set). Each is "ll" or "ll_CC"
    // ("pt_BR.UTF-8" gives "pt_BR"), C and POSIX give "en"; malformed
    // entries are left out, and so are repeats. The caller takes the first
    // it has texts for.
    static std::vector<std::string> LanguagePreferences();
    // The decimal separator of the number format: "." or "," (a few locales
    // use a longer UTF-8 sequence).
    static std::string DecimalSeparator();

    // Accepts a language code ("ru"), a locale name ("ru_RU.UTF-8", "de-CH")
    // or C/POSIX (English). An empty name clears the override. On a name that
    // is none of these, returns false, leaves the override as it was and
    // says why in `error`.
    static bool SetLanguage(std::string_view name, std::string* error = nullptr);
    // An empty separator clears the override. A separator that holds a digit,
    // a sign or white space, or is longer than 4 bytes, is refused like a bad
    // language name.
    static bool SetDecimalSeparator(std::string_view separator, std::string* error = nullptr);
    static void ClearOverrides();
    // Reads the locale variables again at the next question.
    static void ReloadEnvironment();

    // Helpers for the rules above, on one locale name.
    // The language code of a locale name; English for C and POSIX; nullopt
    // for a malformed name.
    static std::optional<std::string> LanguageOf(std::string_view localeName);
    // The same with the country, when the name has a two-letter one: "pt_BR".
    static std::optional<std::string> LanguageAndCountryOf(std::string_view localeName);
    // The decimal separator of a locale name; "." for malformed names.
    static std::string DecimalSeparatorOf(std::string_view localeName);
};

}  // namespace engine
