// The programs' own texts follow the language of the game's lookup.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/system_locale.h"
#include "game/shell/TextBinding.h"
#include "game/shell/Language.h"
#include "tests/support/content_folder.h"

namespace outpost {
namespace {

// Each row sets a chosen and a system language and reads the texts through AppText, so the chosen
// one is seen to win wherever there is one.
TEST(AppText, FollowsTheChosenLanguageElseTheSystemLanguage) {
    struct Case {
        const char* what;
        const char* chosen;  // "": none yet
        const char* system;
        const char* question;
    };
    const Case cases[] = {
        {"Russian chosen on an English system", "ru", "en", "Выйти из игры?"},
        {"English chosen on a Russian system", "en", "ru", "Quit the game?"},
        {"none chosen: the Russian system's", "", "ru", "Выйти из игры?"},
        {"none chosen: any other system's is English", "", "de", "Quit the game?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A language selected by the row before would otherwise still count, and the rows with
        // none chosen would not reach the system's.
        Language::ResetProcessState();
        Language::SetCatalogueFolder(testing_support::BuildContentFolder() / "locale");
        // For "" Select is not called at all, which leaves the lookup only the system language.
        if (*c.chosen) Language::Select(c.chosen);
        ASSERT_TRUE(engine::SystemLocale::SetLanguage(c.system));
        EXPECT_EQ(std::string(AppText(AppTextId::QuitQuestion)), c.question);
        // Only the key's name is looked for, so one check serves both languages.
        EXPECT_NE(std::string(AppText(AppTextId::QuitKeys)).find("Enter"), std::string::npos);
    }
    Language::ResetProcessState();
    engine::SystemLocale::ClearOverrides();
}

}  // namespace
}  // namespace outpost
