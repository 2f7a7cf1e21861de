// The system language and decimal separator from the locale variables, and
// the overrides that win over them.
#include "engine/platform/system_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Every variable the tests touch must be listed: SetUp clears these and TearDown restores them, so
// another one would leak in from the shell that runs the tests.
constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"};

// The environment and the overrides belong to the whole process, so each test starts with both
// blank and gives the environment back afterwards.
class SystemLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv or unsetenv may invalidate the pointer
            // from getenv. nullopt records a variable that was not set, which differs from one set
            // to an empty string.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        SystemLocale::ClearOverrides();
        // Has to follow the unsetting above, since SystemLocale keeps its reading of the variables
        // until told to reload.
        SystemLocale::ReloadEnvironment();
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            // saved_ has one entry for each name, in the order of kVariables, so the same index
            // serves both.
            if (saved_[i]) {
                setenv(kVariables[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
        SystemLocale::ClearOverrides();
        SystemLocale::ReloadEnvironment();
    }
    // Null unsets the variable, while "" sets it to empty. The reload makes the change visible to
    // the next question.
    static void Set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
        SystemLocale::ReloadEnvironment();
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(SystemLocaleTest, EnvironmentPrecedence) {
    // LANGUAGE has no column: the fixture leaves it unset here, so only these four variables
    // decide.
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lcNumeric;
        const char* lang;
        const char* language;
        const char* separator;
    };
    // Language takes the first non-empty one of LC_ALL, LC_MESSAGES and LANG; the separator takes
    // LC_NUMERIC in place of LC_MESSAGES. With en_GB for messages, de_DE for numbers and ru_RU as
    // LANG, the answers are "en" and ",", and LANG is not used. The country can outweigh the
    // language: de_CH gives "." although de_DE gives ",".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en", "."},
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru", ","},
        {nullptr, nullptr, nullptr, "en_US", "en", "."},
        {nullptr, nullptr, nullptr, "C", "en", "."},
        {nullptr, nullptr, nullptr, "POSIX", "en", "."},
        {nullptr, nullptr, nullptr, "C.UTF-8", "en", "."},
        {"", "", "", "", "en", "."},                             // empty counts as unset
        {"C", nullptr, nullptr, "ru_RU.UTF-8", "en", "."},      // LC_ALL wins, even as C
        {"", "ru_RU.UTF-8", nullptr, "en_US.UTF-8", "ru", "."},  // messages and numbers split
        {nullptr, "en_GB.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8", "en", ","},
        {nullptr, nullptr, "en_US.UTF-8", "ru_RU.UTF-8", "ru", "."},
        {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "en_US", "ru", ","},
        {nullptr, nullptr, nullptr, "RU_ru.utf8@latin", "ru", ","},
        {nullptr, nullptr, nullptr, "de_CH.UTF-8", "de", "."},
        {nullptr, nullptr, nullptr, "fr", "fr", ","},
        {nullptr, nullptr, nullptr, "ja_JP.eucJP", "ja", "."},
        {nullptr, nullptr, nullptr, "../../etc/passwd", "en", "."},  // malformed: as if unset
        {nullptr, nullptr, nullptr, "r", "en", "."},
    };
    for (const Case& c : cases) {
        // All four are set on every turn, nulls included, so nothing carries over from the row
        // before.
        Set("LC_ALL", c.lcAll);
        Set("LC_MESSAGES", c.lcMessages);
        Set("LC_NUMERIC", c.lcNumeric);
        Set("LANG", c.lang);
        // A null is shown as "-", since a string must not be built from a null pointer; an empty
        // value stays visibly empty.
        const std::string where = std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "-") +
                                  " LC_MESSAGES=" + (c.lcMessages ? c.lcMessages : "-") +
                                  " LC_NUMERIC=" + (c.lcNumeric ? c.lcNumeric : "-") +
                                  " LANG=" + (c.lang ? c.lang : "-");
        EXPECT_EQ(SystemLocale::Language(), c.language) << where;
        EXPECT_EQ(SystemLocale::DecimalSeparator(), c.separator) << where;
    }
    // The last row left the other three variables unset, so LANG alone decides here.
    Set("LANG", "ru_RU.UTF-8");
    EXPECT_TRUE(SystemLocale::LanguageIsRussian());
    Set("LANG", "uk_UA.UTF-8");
    EXPECT_FALSE(SystemLocale::LanguageIsRussian());
}

// The texts' languages, most wanted first: the override, LANGUAGE's entries,
// then the one of LC_ALL, LC_MESSAGES, LANG (the first set).
TEST_F(SystemLocaleTest, LanguagePreferencesInOrder) {
    struct Case {
        // Null means that no override is set for this row.
        const char* override_;
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        // Entries keep their country, as in "fr_CA", while Language() answers with the language
        // alone.
        std::vector<std::string> preferences;
    };
    // With nothing set the list is empty, though Language() then says "en". In "pt_BR.UTF-8::!!:C"
    // the first entry loses its codeset, the empty one and "!!" are dropped and C becomes "en".
    // "ru" and "ru_RU" count as different entries, and a repeat keeps its first place.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, nullptr, {}},
        {nullptr, nullptr, nullptr, nullptr, "ru_RU.UTF-8", {"ru_RU"}},
        {nullptr, "ru", nullptr, nullptr, "C", {"ru", "en"}},  // LANGUAGE holds even with LANG=C
        {nullptr, "de:fr_CA:ru", nullptr, nullptr, "en_US.UTF-8", {"de", "fr_CA", "ru", "en_US"}},
        {nullptr, "pt_BR.UTF-8::!!:C", nullptr, nullptr, nullptr, {"pt_BR", "en"}},  // malformed and empty left out
        {nullptr, "ru:ru_RU:ru", nullptr, nullptr, "ru_RU.UTF-8", {"ru", "ru_RU"}},      // repeats once
        {nullptr, "", "de_DE.UTF-8", "ru_RU.UTF-8", "en_US", {"de_DE"}},                // LC_ALL first
        {nullptr, nullptr, "", "ru_RU.UTF-8", "en_US", {"ru_RU"}},                       // then LC_MESSAGES
        {nullptr, nullptr, "C", nullptr, "ru_RU.UTF-8", {"en"}},
        {nullptr, nullptr, nullptr, nullptr, "sr_RS@latin", {"sr_RS"}},
        {nullptr, nullptr, nullptr, nullptr, "es_419.UTF-8", {"es"}},                    // a region, no country
        {"de", "ru", nullptr, nullptr, "fr_FR", {"de", "ru", "fr_FR"}},                 // --lang first
        {"ru_RU.UTF-8", "ru", nullptr, nullptr, nullptr, {"ru_RU", "ru"}},
    };
    for (const Case& c : cases) {
        Set("LANGUAGE", c.language);
        Set("LC_ALL", c.lcAll);
        Set("LC_MESSAGES", c.lcMessages);
        Set("LANG", c.lang);
        // Set changes only the environment, so an override from the row before would otherwise
        // still head the list.
        SystemLocale::ClearOverrides();
        if (c.override_) {
            ASSERT_TRUE(SystemLocale::SetLanguage(c.override_));
        }
        EXPECT_EQ(SystemLocale::LanguagePreferences(), c.preferences)
            << "override " << (c.override_ ? c.override_ : "-") << " LANGUAGE=" << (c.language ? c.language : "-")
            << " LC_ALL=" << (c.lcAll ? c.lcAll : "-") << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "-")
            << " LANG=" << (c.lang ? c.lang : "-");
    }
    // The override still answers the language question by its language alone.
    ASSERT_TRUE(SystemLocale::SetLanguage("pt_BR.UTF-8"));
    // The country is cut off here, whereas the preferences would list "pt_BR".
    EXPECT_EQ(SystemLocale::Language(), "pt");
}

TEST_F(SystemLocaleTest, OverridesWinAndAreIndependent) {
    Set("LANG", "ru_RU.UTF-8");
    ASSERT_TRUE(SystemLocale::SetLanguage("en"));
    EXPECT_EQ(SystemLocale::Language(), "en");
    EXPECT_EQ(SystemLocale::DecimalSeparator(), ",") << "the separator still follows the system";

    ASSERT_TRUE(SystemLocale::SetDecimalSeparator("."));
    EXPECT_EQ(SystemLocale::DecimalSeparator(), ".");

    // Capitals and a hyphen in place of the underscore are accepted.
    ASSERT_TRUE(SystemLocale::SetLanguage("RU-ru"));
    EXPECT_EQ(SystemLocale::Language(), "ru");
    // POSIX is a valid name that stands for English, so it replaces the override instead of being
    // refused.
    ASSERT_TRUE(SystemLocale::SetLanguage("POSIX"));
    EXPECT_EQ(SystemLocale::Language(), "en");

    // An empty string is not an error: it removes that one override, and the answer comes from
    // LANG again.
    ASSERT_TRUE(SystemLocale::SetLanguage(""));
    ASSERT_TRUE(SystemLocale::SetDecimalSeparator(""));
    EXPECT_EQ(SystemLocale::Language(), "ru");
    EXPECT_EQ(SystemLocale::DecimalSeparator(), ",");

    ASSERT_TRUE(SystemLocale::SetLanguage("en"));
    ASSERT_TRUE(SystemLocale::SetDecimalSeparator("."));
    // Drops both overrides at once. No reload is needed, as the reading of LANG did not change.
    SystemLocale::ClearOverrides();
    EXPECT_EQ(SystemLocale::Language(), "ru");
    EXPECT_EQ(SystemLocale::DecimalSeparator(), ",");
}

TEST_F(SystemLocaleTest, BadOverridesAreRefusedWithAReason) {
    // Both values differ from the "en" and "." that the blank environment gives, so the checks at
    // the end can tell a kept override from a lost one.
    ASSERT_TRUE(SystemLocale::SetLanguage("ru"));
    ASSERT_TRUE(SystemLocale::SetDecimalSeparator(","));
    // Each name breaks the shape in its own way: a language too long or too short, a country of
    // three letters or none, a digit, a space, an empty codeset, a path.
    for (const char* name : {"russian", "r", "ru_RUS", "ru_", "1a", "ru RU", "ru..UTF-8", "ru.", "/usr/ru"}) {
        std::string error;
        EXPECT_FALSE(SystemLocale::SetLanguage(name, &error)) << name;
        // The message must quote the refused name.
        EXPECT_NE(error.find(std::string("\"") + name + "\""), std::string::npos) << error;
    }
    // Digits, signs and spaces are refused as separators, and so is a text that is too long.
    for (const char* separator : {"1", "-", " ", "+", "far too long"}) {
        std::string error;
        EXPECT_FALSE(SystemLocale::SetDecimalSeparator(separator, &error)) << separator;
        EXPECT_NE(error.find("decimal separator"), std::string::npos) << error;
    }
    EXPECT_FALSE(SystemLocale::SetLanguage("xx yy"));  // no error text asked for: still refused
    EXPECT_EQ(SystemLocale::Language(), "ru") << "a refused override keeps the previous one";
    EXPECT_EQ(SystemLocale::DecimalSeparator(), ",");
    EXPECT_TRUE(SystemLocale::SetDecimalSeparator("\xD9\xAB")) << "a two-byte mark is accepted";
}

// The variables are read once and kept until the program says they changed.
TEST_F(SystemLocaleTest, EnvironmentKeptUntilReloaded) {
    Set("LANG", "ru_RU.UTF-8");
    // Both questions are asked before the variable changes, so the old reading is in use by then,
    // whenever it is made.
    EXPECT_EQ(SystemLocale::DecimalSeparator(), ",");
    EXPECT_EQ(SystemLocale::Language(), "ru");
    // Calls setenv directly, because the fixture's Set would reload and hide what is tested.
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(SystemLocale::DecimalSeparator(), ",");
    EXPECT_EQ(SystemLocale::Language(), "ru");
    ASSERT_TRUE(SystemLocale::SetDecimalSeparator("."));
    EXPECT_EQ(SystemLocale::DecimalSeparator(), ".") << "an override still wins over the kept reading";
    // The override is "." and so is the new locale's separator. Unless it is cleared first, the
    // check below would pass without the reload.
    SystemLocale::ClearOverrides();
    SystemLocale::ReloadEnvironment();
    EXPECT_EQ(SystemLocale::DecimalSeparator(), ".");
    EXPECT_EQ(SystemLocale::Language(), "en");
}

// The names are passed as arguments, so this test needs no fixture to blank the environment.
TEST(SystemLocaleNames, LanguageAndSeparatorOfOneName) {
    struct Case {
        const char* name;
        // nullopt marks a malformed name; its separator falls back to ".".
        std::optional<std::string> language;
        const char* separator;
    };
    // The country decides where it differs from its language: en_US gives "." but en_DK ",", es_ES
    // "," but es_MX ".". es_419 names no country and follows Spanish with ",". An empty name
    // counts as English, not as malformed.
    const Case cases[] = {
        {"ru_RU.UTF-8", "ru", ","}, {"ru", "ru", ","},          {"en_US", "en", "."},
        {"en_DK.UTF-8", "en", ","}, {"es_MX", "es", "."},       {"es_ES", "es", ","},
        {"es_419", "es", ","},      {"pt_BR.UTF-8", "pt", ","}, {"C.utf8", "en", "."},
        {"", "en", "."},            {"fil_PH", "fil", "."},     {"ru_RU.", std::nullopt, "."},
        {"_RU", std::nullopt, "."}, {"ru@", std::nullopt, "."}, {"ru_R1", std::nullopt, "."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemLocale::LanguageOf(c.name), c.language) << c.name;
        EXPECT_EQ(SystemLocale::DecimalSeparatorOf(c.name), c.separator) << c.name;
    }
}

}  // namespace
}  // namespace engine
