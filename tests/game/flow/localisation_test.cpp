// The text tables, the language choice and labels bound to text ids.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "engine/platform/system_locale.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "game/flow/ProcessReset.h"
#include "game/shell/Language.h"
#include "game/shell/TextBinding.h"
#include "game/shell/RussianTexts.h"
#include "game/shell/EnglishTexts.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// On a device set to Russian.
class LocalisationTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override { ASSERT_TRUE(engine::SystemLocale::SetLanguage("ru_RU.UTF-8")); }

    // The component arrangement of the menu scene: the language is chosen
    // before the tables are filled, which must not matter.
    Language* MakeLanguageObject() {
        engine::SceneObject* o = rt.CreateObject("Language");
        Language* select = o->AddComponent<Language>();
        o->AddComponent<RussianTexts>();
        o->AddComponent<EnglishTexts>();
        return select;
    }
    engine::SceneObject* MakeLabel(const char* name, TextTableKind table, int id, bool plain, bool rich) {
        engine::SceneObject* o = rt.CreateObject(name);
        if (plain) o->AddComponent<engine::TextLabel>()->SetText("placeholder");
        if (rich) o->AddComponent<engine::RichLabel>()->SetText("placeholder");
        TextBinding* t = o->AddComponent<TextBinding>();
        t->textTable = table;
        t->textureNumber = id;
        return o;
    }
    static std::string Shown(const engine::SceneObject* o) {
        if (auto* l = o->GetComponent<engine::TextLabel>()) return l->Text();
        return o->GetComponent<engine::RichLabel>()->Text();
    }

    testing_support::LogCapture log;
    engine::Runtime rt;
};

int FilledCount(const TextTable& table) {
    int n = 0;
    for (const auto& entry : table) n += entry.has_value();
    return n;
}

TEST_F(LocalisationTest, TablesStayEmptyUntilTheirComponentIsCreated) {
    EXPECT_EQ(FilledCount(EnglishTexts::MenuText) + FilledCount(RussianTexts::ItemText), 0);
    engine::SceneObject* o = rt.CreateObject("Tables");
    o->AddComponent<EnglishTexts>();
    o->AddComponent<RussianTexts>();

    for (const TextTable* menu : {&EnglishTexts::MenuText, &RussianTexts::MenuText}) {
        for (int id = 0; id < kTextTableSize; ++id) EXPECT_EQ((*menu)[id].has_value(), id <= 64) << "menu " << id;
    }
    for (const TextTable* items : {&EnglishTexts::ItemText, &RussianTexts::ItemText}) {
        for (int id = 0; id < kTextTableSize; ++id) EXPECT_EQ((*items)[id].has_value(), id <= 25) << "item " << id;
    }

    // Every text is written out: real line breaks, never a backslash.
    for (const TextTable* t : {&EnglishTexts::MenuText, &RussianTexts::MenuText, &EnglishTexts::ItemText, &RussianTexts::ItemText}) {
        for (const auto& text : *t) {
            if (text) {
                EXPECT_EQ(text->find('\\'), std::string::npos) << *text;
            }
        }
    }

    struct Spot {
        const TextTable* table;
        int id;
        const char* text;
    };
    const Spot spots[] = {
        {&EnglishTexts::MenuText, 0, ""},
        {&RussianTexts::MenuText, 0, ""},
        {&EnglishTexts::ItemText, 0, ""},
        {&RussianTexts::ItemText, 0, ""},
        {&EnglishTexts::MenuText, 1, "Lv."},
        {&RussianTexts::MenuText, 1, "ур"},
        {&EnglishTexts::MenuText, 23, "buy \n Automatic picking"},
        {&RussianTexts::MenuText, 23, "Купить\n Авто Сбор"},
        {&EnglishTexts::MenuText, 49, "Ads will start in "},
        {&RussianTexts::MenuText, 49, "Реклама через "},
        {&RussianTexts::MenuText, 57, "Рудник\n  закончил работу"},
        {&EnglishTexts::MenuText, 63, "Build..."},
        {&EnglishTexts::ItemText, 17, "\xD0\xA1leaver Mch"},  // Cyrillic capital Es, then Latin
        {&RussianTexts::ItemText, 17, "Тесак Mch"},
        {&EnglishTexts::ItemText, 25, "Pistol GL"},
        {&RussianTexts::ItemText, 25, "Пистолет GL"},
    };
    for (const Spot& s : spots) EXPECT_EQ(*(*s.table)[s.id], s.text) << "id " << s.id;

    const std::string& hint = *EnglishTexts::MenuText[64];
    EXPECT_EQ(hint.rfind("<size=65><color=yellow>Hint:</color></size>\n\n\n  The level", 0), 0u);
    EXPECT_TRUE(hint.ends_with("click on the icon of the backpack."));
    EXPECT_NE(RussianTexts::MenuText[64]->find("противником.  \n\n Новую"), std::string::npos);
}

TEST_F(LocalisationTest, LookupRefusesWhatIsNotThere) {
    MakeLanguageObject();
    ASSERT_EQ(Language::Current(), "ru");
    ASSERT_EQ(Language::TextOf(TextTableKind::Menu, 22), "Купить");
    for (int id : {-1, 130, INT_MAX, INT_MIN, 65, 129}) {
        EXPECT_EQ(Language::TextOf(TextTableKind::Menu, id), std::nullopt) << id;
    }
    for (int id : {26, 129, 130, -5}) EXPECT_EQ(Language::TextOf(TextTableKind::ItemNames, id), std::nullopt) << id;
    EXPECT_EQ(Language::TextOf(static_cast<TextTableKind>(2), 1), std::nullopt);

}

TEST_F(LocalisationTest, LookupBeforeAnySelectionIsNull) {
    // The tables may be filled before anything is selected.
    const char* const texts[] = {"filled"};
    FillTextTable(EnglishTexts::MenuText, texts);
    FillTextTable(RussianTexts::ItemText, texts);
    EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 0), std::nullopt);
    EXPECT_EQ(Language::TextOf(TextTableKind::ItemNames, 0), std::nullopt);
}

TEST(LanguageNumber, TheOldNumberFormFollowsTheCode) {
    const std::pair<const char*, int> cases[] = {{"en", 10}, {"ru", 7}, {"", 0}, {"de", 0}, {"EN", 0}};
    for (const auto& [code, number] : cases) EXPECT_EQ(Language::NumberOf(code), number) << code;
}

TEST_F(LocalisationTest, SystemLanguageDecidesAtCreation) {
    struct Case {
        const char* system;
        const char* code;
        const char* buy;
    };
    const Case cases[] = {{"ru", "ru", "Купить"}, {"en_US", "en", "Buy"}, {"uk_UA", "en", "Buy"}, {"C", "en", "Buy"}};
    for (const Case& c : cases) {
        ResetProcess();
        ASSERT_TRUE(engine::SystemLocale::SetLanguage(c.system));
        MakeLanguageObject();
        EXPECT_EQ(Language::Current(), c.code) << c.system;
        EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 22), c.buy) << c.system;
    }
}

TEST_F(LocalisationTest, LabelsFollowEveryLanguageChange) {
    Language* select = MakeLanguageObject();
    engine::SceneObject* buy = MakeLabel("Buy", TextTableKind::Menu, 22, true, false);
    engine::SceneObject* cleaver = MakeLabel("Cleaver", TextTableKind::ItemNames, 17, false, true);
    engine::SceneObject* both = MakeLabel("Both", TextTableKind::Menu, 46, true, true);
    engine::SceneObject* empty = MakeLabel("Empty", TextTableKind::Menu, 0, true, false);
    engine::SceneObject* unfilled = MakeLabel("Unfilled", TextTableKind::ItemNames, 40, true, false);
    EXPECT_EQ(Shown(buy), "placeholder") << "no label is known before the start";

    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(Shown(buy), "Купить");
    EXPECT_EQ(Shown(cleaver), "Тесак Mch");
    EXPECT_EQ(both->GetComponent<engine::TextLabel>()->Text(), "Да");
    EXPECT_EQ(both->GetComponent<engine::RichLabel>()->Text(), "Да");
    EXPECT_EQ(Shown(empty), "");
    EXPECT_EQ(Shown(unfilled), "") << "a null text shows as nothing";

    Language::Select("en");  // at once, without a frame
    EXPECT_EQ(Language::Current(), "en");
    EXPECT_EQ(Shown(buy), "Buy");
    EXPECT_EQ(Shown(cleaver), "\xD0\xA1leaver Mch");
    EXPECT_EQ(both->GetComponent<engine::RichLabel>()->Text(), "Yes");
    EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 47), "NO");

    // A destroyed label is skipped; the others still change.
    rt.Destroy(cleaver);
    rt.Frame(1.0f / 60.0f);
    Language::Select("");  // back to the system language
    EXPECT_EQ(Language::Current(), "ru");
    EXPECT_EQ(Shown(buy), "Купить");
    EXPECT_EQ(Shown(both), "Да");

    // A code of no language of the game changes nothing.
    for (const char* other : {"de", "EN", "ru_RU"}) {
        buy->GetComponent<engine::TextLabel>()->SetText("changed");
        Language::Select(other);
        EXPECT_EQ(Language::Current(), "ru") << other;
        EXPECT_EQ(Shown(buy), "changed") << other << ": nothing is announced";
    }

    // Press re-applies: a label changed by hand is put back.
    buy->GetComponent<engine::TextLabel>()->SetText("changed");
    select->Press();
    EXPECT_EQ(Shown(buy), "Купить");
}

TEST_F(LocalisationTest, ActivationRefreshesALabel) {
    MakeLanguageObject();
    engine::SceneObject* label = MakeLabel("Buy", TextTableKind::Menu, 22, true, false);
    rt.Frame(1.0f / 60.0f);
    label->SetActive(false);
    label->GetComponent<engine::TextLabel>()->SetText("changed");
    label->SetActive(true);
    EXPECT_EQ(Shown(label), "Купить");

    // A label that was inactive through a change catches up when shown.
    label->SetActive(false);
    Language::Select("en");
    label->SetActive(true);
    EXPECT_EQ(Shown(label), "Buy");
}

TEST_F(LocalisationTest, TheNextStartFollowsTheSystemAgain) {
    MakeLanguageObject();
    Language::Select("en");
    ASSERT_EQ(Language::Current(), "en");

    ResetProcess();  // a new process on the same device: nothing is saved
    ASSERT_TRUE(engine::SystemLocale::SetLanguage("ru_RU.UTF-8"));
    engine::SceneObject* o = rt.CreateObject("Language");
    o->AddComponent<EnglishTexts>();
    o->AddComponent<RussianTexts>();
    o->AddComponent<Language>();
    EXPECT_EQ(Language::Current(), "ru");
    EXPECT_EQ(Language::TextOf(TextTableKind::ItemNames, 1), "Майка");
}

TEST_F(LocalisationTest, AChosenLanguageSurvivesANewSelector) {
    MakeLanguageObject();
    Language::Select("en");
    // The menu scene loaded again in the same run: the choice is kept.
    rt.CreateObject("Language again")->AddComponent<Language>();
    EXPECT_EQ(Language::Current(), "en");
    EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 22), "Buy");
}

}  // namespace
}  // namespace outpost
