// The languages the game offers are the catalogues installed: one dropped in
// adds a language, one damaged is refused, a text a language lacks is the
// English one; the system's language is the first preference with texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/system_locale.h"
#include "game/shell/Language.h"
#include "game/shell/TextBinding.h"
#include "tests/support/catalogue_folder.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

constexpr const char* kGerman =
    "msgid \"LanguageName\"\nmsgstr \"Deutsch\"\n\nmsgid \"menu.22\"\nmsgstr \"Kaufen\"\n";

class LanguageCataloguesTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override {
        folder.CopyShipped("en");
        folder.CopyShipped("ru");
        folder.Compile("de", kGerman);
        Language::SetCatalogueFolder(folder.Path());
    }
    testing_support::LogCapture log;
    testing_support::CatalogueFolder folder{"catalogues"};
};

TEST_F(LanguageCataloguesTest, ADroppedInCatalogueIsALanguageAndEnglishFillsItsGaps) {
    EXPECT_EQ(Language::Installed(), (std::vector<std::string>{"en", "de", "ru"}));
    EXPECT_EQ(Language::NameOf("de"), "Deutsch");
    EXPECT_EQ(Language::NameOf("ru"), "Русский");
    EXPECT_EQ(Language::NameOf("en"), "English");

    Language::Select("de");
    ASSERT_EQ(Language::Current(), "de");
    EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 22), "Kaufen");
    EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 46), "Yes") << "not in de.po: the English text";
    EXPECT_EQ(Language::TextOf(TextTableKind::ItemNames, 1), "T-shirt");
    EXPECT_EQ(std::string(AppText(AppTextId::QuitQuestion)), "Quit the game?");
    EXPECT_EQ(Language::NumberOf("de"), 0);
    EXPECT_TRUE(log.Lines().empty());
}

// A damaged catalogue is refused in one warning naming it; its language is not
// offered and cannot be chosen; the others go on. Without English, a text
// the language lacks shows empty.
TEST_F(LanguageCataloguesTest, DamagedCataloguesAreRefusedInOneLineEach) {
    std::string cut;
    {
        std::ifstream in(folder.Path() / "de.mo", std::ios::binary);
        cut.assign(std::istreambuf_iterator<char>(in), {});
    }
    folder.Write("fr.mo", cut.substr(0, cut.size() - 3));
    folder.Write("uk.mo", "not a catalogue at all, but long enough for a header");
    Language::SetCatalogueFolder({});
    Language::SetCatalogueFolder(folder.Path());
    log.Expect("fr.mo");
    log.Expect("uk.mo");
    EXPECT_EQ(Language::Installed(), (std::vector<std::string>{"en", "de", "ru"}));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].text.find((folder.Path() / "fr.mo").string() + ": "), std::string::npos);
    EXPECT_NE(log.Lines()[1].text.find("wrong magic number"), std::string::npos);
    Language::Select("fr");
    EXPECT_EQ(Language::Current(), "");

    // No English: Russian still shows; the German gaps are empty, not a crash.
    folder.Write("en.mo", "");
    Language::SetCatalogueFolder({});
    Language::SetCatalogueFolder(folder.Path());
    log.Clear();
    log.Expect("en.mo");
    Language::Select("ru");
    EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 22), "Купить");
    Language::Select("de");
    EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 22), "Kaufen");
    EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 46), std::nullopt);
    EXPECT_EQ(std::string(AppText(AppTextId::QuitQuestion)), "");
    Language::Select("en");
    EXPECT_EQ(Language::Current(), "en") << "English is always offered";
}

// The first preference with a catalogue wins; a country form takes the
// language's catalogue; none at all is English.
TEST_F(LanguageCataloguesTest, TheSystemLanguageIsTheFirstPreferenceWithTexts) {
    struct Case {
        const char* override_;  // --lang or the settings file
        const char* language;   // LANGUAGE
        const char* lang;       // LANG
        const char* shown;
    };
    const Case cases[] = {
        {nullptr, "ru", "C", "ru"},
        {nullptr, "fr:de:ru", "ru_RU.UTF-8", "de"},
        {nullptr, "fr", "ru_RU.UTF-8", "ru"},
        {nullptr, "de_AT", nullptr, "de"},
        {nullptr, nullptr, "de_CH.UTF-8", "de"},
        {nullptr, "pt_BR:it", "ja_JP.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {"ru", "de", "de_DE.UTF-8", "ru"},
        {"fr", "de", nullptr, "de"},  // an override without texts is passed over too
    };
    const char* saved[] = {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                           std::getenv("LANG")};
    const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : "",
                                saved[3] ? saved[3] : ""};
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    for (const Case& c : cases) {
        c.language ? setenv("LANGUAGE", c.language, 1) : unsetenv("LANGUAGE");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        engine::SystemLocale::ReloadEnvironment();
        engine::SystemLocale::ClearOverrides();
        if (c.override_) {
            ASSERT_TRUE(engine::SystemLocale::SetLanguage(c.override_));
        }
        EXPECT_EQ(Language::SystemLanguage(), c.shown)
            << (c.override_ ? c.override_ : "-") << " LANGUAGE=" << (c.language ? c.language : "-")
            << " LANG=" << (c.lang ? c.lang : "-");
    }
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 4; ++i) saved[i] ? setenv(names[i], keep[i].c_str(), 1) : unsetenv(names[i]);
    engine::SystemLocale::ReloadEnvironment();
}

}  // namespace
}  // namespace outpost
