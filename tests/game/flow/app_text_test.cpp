// The programs' own texts follow the language of the game's lookup.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/system_locale.h"
#include "game/shell/TextBinding.h"
#include "game/state/GameState.h"

namespace outpost {
namespace {

TEST(AppText, FollowsTheChosenLanguageElseTheSystemLanguage) {
    struct Case {
        const char* what;
        int langSel;
        const char* system;
        const char* question;
    };
    const Case cases[] = {
        {"Russian chosen on an English system", 7, "en", "Выйти из игры?"},
        {"English chosen on a Russian system", 10, "ru", "Quit the game?"},
        {"none chosen: the Russian system's", 0, "ru", "Выйти из игры?"},
        {"none chosen: any other system's is English", 0, "de", "Quit the game?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState::languageId = c.langSel;
        ASSERT_TRUE(engine::SystemLocale::SetLanguage(c.system));
        EXPECT_EQ(std::string(AppText(AppTextId::QuitQuestion)), c.question);
        EXPECT_NE(std::string(AppText(AppTextId::QuitKeys)).find("Enter"), std::string::npos);
    }
    GameState::languageId = 0;
    engine::SystemLocale::ClearOverrides();
}

}  // namespace
}  // namespace outpost
