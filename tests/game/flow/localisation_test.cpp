// The text tables, the language choice and labels bound to text ids.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/platform/system_locale.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "game/flow/ProcessReset.h"
#include "game/flow/Leng_select.h"
#include "game/flow/TextId.h"
#include "game/flow/TextRU.h"
#include "game/flow/TextUS.h"
#include "game/state/AllScore.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// On a device set to Russian.
class LocalisationTest : public testing_support::ProcessStateTest {
protected:
    // The language has to be set before any selector exists, because a Leng_select reads it as it
    // is created. A refused locale ends the test here instead of letting later text checks fail
    // for an unrelated reason.
    void SetUp() override { ASSERT_TRUE(engine::SystemLocale::SetLanguage("ru_RU.UTF-8")); }

    // The component arrangement of the menu scene: the language is chosen
    // before the tables are filled, which must not matter.
    Leng_select* MakeLanguageObject() {
        engine::SceneObject* o = rt.CreateObject("Language");
        Leng_select* select = o->AddComponent<Leng_select>();
        o->AddComponent<TextRU>();
        o->AddComponent<TextUS>();
        return select;
    }
    // The table and id are set only after TextId has been added, so the label cannot know its text
    // at creation. It keeps the placeholder until a frame has started it, which lets a test tell
    // "not yet applied" from "applied as empty".
    engine::SceneObject* MakeLabel(const char* name, ChouseText table, int id, bool plain, bool rich) {
        engine::SceneObject* o = rt.CreateObject(name);
        if (plain) o->AddComponent<engine::TextLabel>()->SetText("placeholder");
        if (rich) o->AddComponent<engine::RichLabel>()->SetText("placeholder");
        TextId* t = o->AddComponent<TextId>();
        t->chouseText = table;
        t->texNamber = id;
        return o;
    }
    // The plain label wins when an object carries both kinds, so tests that care about the rich
    // one read it directly. The object must have at least one of the two.
    static std::string Shown(const engine::SceneObject* o) {
        if (auto* l = o->GetComponent<engine::TextLabel>()) return l->Text();
        return o->GetComponent<engine::RichLabel>()->Text();
    }

    testing_support::LogCapture log;
    engine::Runtime rt;
};

// Counts entries that hold a value, and an empty string is a value: id 0, whose text is "", counts
// as filled.
int FilledCount(const TextTable& table) {
    int n = 0;
    for (const auto& entry : table) n += entry.has_value();
    return n;
}

TEST_F(LocalisationTest, TablesStayEmptyUntilTheirComponentIsCreated) {
    // The tables are static and shared by the whole process, so this sum is 0 only while no table
    // component has been created since the last reset.
    EXPECT_EQ(FilledCount(TextUS::MenuText) + FilledCount(TextRU::Item_Text), 0);
    engine::SceneObject* o = rt.CreateObject("Tables");
    o->AddComponent<TextUS>();
    o->AddComponent<TextRU>();

    for (const TextTable* menu : {&TextUS::MenuText, &TextRU::MenuText}) {
        // The comparison checks both sides of the boundary in one pass: ids 0 to 64 must hold a
        // text and everything from 65 up must not. A text added at 65 fails here until the bound
        // is moved.
        for (int id = 0; id < kTextTableSize; ++id) EXPECT_EQ((*menu)[id].has_value(), id <= 64) << "menu " << id;
    }
    for (const TextTable* items : {&TextUS::Item_Text, &TextRU::Item_Text}) {
        for (int id = 0; id < kTextTableSize; ++id) EXPECT_EQ((*items)[id].has_value(), id <= 25) << "item " << id;
    }

    // Every text is written out: real line breaks, never a backslash.
    for (const TextTable* t : {&TextUS::MenuText, &TextRU::MenuText, &TextUS::Item_Text, &TextRU::Item_Text}) {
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
    // The samples take the first and last ids, texts with line breaks and one with mixed
    // alphabets. Every id lies within the filled range (up to 64 for menus, 25 for items), which
    // matters because the loop below dereferences the entries without checking them.
    const Spot spots[] = {
        {&TextUS::MenuText, 0, ""},
        {&TextRU::MenuText, 0, ""},
        {&TextUS::Item_Text, 0, ""},
        {&TextRU::Item_Text, 0, ""},
        {&TextUS::MenuText, 1, "Lv."},
        {&TextRU::MenuText, 1, "ур"},
        {&TextUS::MenuText, 23, "buy \n Automatic picking"},
        {&TextRU::MenuText, 23, "Купить\n Авто Сбор"},
        {&TextUS::MenuText, 49, "Ads will start in "},
        {&TextRU::MenuText, 49, "Реклама через "},
        {&TextRU::MenuText, 57, "Рудник\n  закончил работу"},
        {&TextUS::MenuText, 63, "Build..."},
        {&TextUS::Item_Text, 17, "\xD0\xA1leaver Mch"},  // Cyrillic capital Es, then Latin
        {&TextRU::Item_Text, 17, "Тесак Mch"},
        {&TextUS::Item_Text, 25, "Pistol GL"},
        {&TextRU::Item_Text, 25, "Пистолет GL"},
    };
    for (const Spot& s : spots) EXPECT_EQ(*(*s.table)[s.id], s.text) << "id " << s.id;

    const std::string& hint = *TextUS::MenuText[64];
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with".
    EXPECT_EQ(hint.rfind("<size=65><color=yellow>Hint:</color></size>\n\n\n  The level", 0), 0u);
    EXPECT_TRUE(hint.ends_with("click on the icon of the backpack."));
    EXPECT_NE(TextRU::MenuText[64]->find("противником.  \n\n Новую"), std::string::npos);
}

TEST_F(LocalisationTest, LookupRefusesWhatIsNotThere) {
    MakeLanguageObject();
    // These two assertions prove that a language is selected and that a good id finds its text.
    // Each empty result below is then down to the id or table asked for, not to a missing setup.
    ASSERT_EQ(AllScore::LangSel, 7);
    ASSERT_EQ(Leng_select::TextRetern(ChouseText::_menuText, 22), "Купить");
    // Negative and huge ids must be turned away before they index the table, while 65 is the first
    // id after the last filled menu text. Both kinds give the same empty result.
    for (int id : {-1, 130, INT_MAX, INT_MIN, 65, 129}) {
        EXPECT_EQ(Leng_select::TextRetern(ChouseText::_menuText, id), std::nullopt) << id;
    }
    for (int id : {26, 129, 130, -5}) EXPECT_EQ(Leng_select::TextRetern(ChouseText::_itemName, id), std::nullopt) << id;
    // Id 1 is filled in the menu and the item tables alike, so only the unknown table value can
    // cause the refusal.
    EXPECT_EQ(Leng_select::TextRetern(static_cast<ChouseText>(2), 1), std::nullopt);

    AllScore::LangSel = 0;  // "not chosen yet" wins over tables already selected
    EXPECT_EQ(Leng_select::TextRetern(ChouseText::_menuText, 22), std::nullopt);
}

TEST_F(LocalisationTest, LookupBeforeAnyTablesIsNull) {
    AllScore::LangSel = 5;  // an id without tables, and nothing selected before
    EXPECT_EQ(Leng_select::TextRetern(ChouseText::_menuText, 1), std::nullopt);
    EXPECT_EQ(Leng_select::TextRetern(ChouseText::_itemName, 1), std::nullopt);
}

TEST_F(LocalisationTest, SystemLanguageDecidesAtCreation) {
    struct Case {
        const char* system;
        int id;
        const char* buy;
    };
    // Only Russian leads to id 7. English, Ukrainian and the plain "C" locale all end at 10, so
    // English also serves as the fallback.
    const Case cases[] = {{"ru", 7, "Купить"}, {"en_US", 10, "Buy"}, {"uk_UA", 10, "Buy"}, {"C", 10, "Buy"}};
    for (const Case& c : cases) {
        // A new selector keeps a language id that is already set, so without this reset the 7 from
        // the first case would carry over into the other three. The system language is set after
        // the reset, as a new process would find it.
        ResetProcess();
        ASSERT_TRUE(engine::SystemLocale::SetLanguage(c.system));
        Leng_select* select = MakeLanguageObject();
        EXPECT_EQ(select->_langSelekt, c.id) << c.system;
        EXPECT_EQ(AllScore::LangSel, c.id) << c.system;
        EXPECT_EQ(Leng_select::TextRetern(ChouseText::_menuText, 22), c.buy) << c.system;
    }
}

TEST_F(LocalisationTest, LabelsFollowEveryLanguageChange) {
    Leng_select* select = MakeLanguageObject();
    engine::SceneObject* buy = MakeLabel("Buy", ChouseText::_menuText, 22, true, false);
    engine::SceneObject* cleaver = MakeLabel("Cleaver", ChouseText::_itemName, 17, false, true);
    engine::SceneObject* both = MakeLabel("Both", ChouseText::_menuText, 46, true, true);
    engine::SceneObject* empty = MakeLabel("Empty", ChouseText::_menuText, 0, true, false);
    // Item texts end at id 25, so the lookup for 40 yields no value at all, unlike the label
    // before it, whose text exists but is empty. Both must display as nothing.
    engine::SceneObject* unfilled = MakeLabel("Unfilled", ChouseText::_itemName, 40, true, false);
    EXPECT_EQ(Shown(buy), "placeholder") << "no label is known before the start";

    // Labels pick up their text when they start, which takes one frame. Later language changes
    // reach them without one.
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(Shown(buy), "Купить");
    EXPECT_EQ(Shown(cleaver), "Тесак Mch");
    EXPECT_EQ(both->GetComponent<engine::TextLabel>()->Text(), "Да");
    EXPECT_EQ(both->GetComponent<engine::RichLabel>()->Text(), "Да");
    EXPECT_EQ(Shown(empty), "");
    EXPECT_EQ(Shown(unfilled), "") << "a null text shows as nothing";
    EXPECT_EQ(select->ty, 7);

    select->LangID(10);  // at once, without a frame
    EXPECT_EQ(AllScore::LangSel, 10);
    EXPECT_EQ(Shown(buy), "Buy");
    EXPECT_EQ(Shown(cleaver), "\xD0\xA1leaver Mch");
    EXPECT_EQ(both->GetComponent<engine::RichLabel>()->Text(), "Yes");
    EXPECT_EQ(Leng_select::TextRetern(ChouseText::_menuText, 47), "NO");

    // A destroyed label is skipped; the others still change.
    rt.Destroy(cleaver);
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(select->ty, 10);
    select->LangID(0);  // back to the system language
    // The selector stores the id that 0 resolves to, not the 0 itself. The device is still
    // Russian, so that is 7.
    EXPECT_EQ(select->_langSelekt, 7);
    EXPECT_EQ(Shown(buy), "Купить");
    EXPECT_EQ(Shown(both), "Да");

    // An id without tables of its own keeps the current ones.
    select->LangID(5);
    // The unknown id is recorded, yet the Russian tables selected before it stay in use. Had
    // nothing been selected earlier, the same id would make lookups return no value.
    EXPECT_EQ(AllScore::LangSel, 5);
    EXPECT_EQ(Shown(buy), "Купить");

    // PResss re-applies: a label changed by hand is put back.
    buy->GetComponent<engine::TextLabel>()->SetText("changed");
    select->PResss();
    EXPECT_EQ(Shown(buy), "Купить");
}

TEST_F(LocalisationTest, ActivationRefreshesALabel) {
    Leng_select* select = MakeLanguageObject();
    engine::SceneObject* label = MakeLabel("Buy", ChouseText::_menuText, 22, true, false);
    rt.Frame(1.0f / 60.0f);
    label->SetActive(false);
    // The text is altered while the label is inactive, so only the activation that follows can
    // restore it.
    label->GetComponent<engine::TextLabel>()->SetText("changed");
    label->SetActive(true);
    EXPECT_EQ(Shown(label), "Купить");

    // A label that was inactive through a change catches up when shown.
    label->SetActive(false);
    select->LangID(10);
    label->SetActive(true);
    EXPECT_EQ(Shown(label), "Buy");
}

TEST_F(LocalisationTest, TheNextStartFollowsTheSystemAgain) {
    MakeLanguageObject()->LangID(10);
    ASSERT_EQ(AllScore::LangSel, 10);

    ResetProcess();  // a new process on the same device: nothing is saved
    ASSERT_TRUE(engine::SystemLocale::SetLanguage("ru_RU.UTF-8"));
    // The tables come first and the selector last, the reverse of MakeLanguageObject, so the two
    // arrangements together show that the order of creation is free.
    engine::SceneObject* o = rt.CreateObject("Language");
    o->AddComponent<TextUS>();
    o->AddComponent<TextRU>();
    o->AddComponent<Leng_select>();
    EXPECT_EQ(AllScore::LangSel, 7);
    EXPECT_EQ(Leng_select::TextRetern(ChouseText::_itemName, 1), "Майка");
}

TEST_F(LocalisationTest, AChosenLanguageSurvivesANewSelector) {
    // English is chosen on a Russian device on purpose: if the second selector asked the system
    // again, it would report 7 instead of 10. It has no table components beside it and relies on
    // the static tables filled by the first object.
    MakeLanguageObject()->LangID(10);
    // The menu scene loaded again in the same run: the id is kept.
    Leng_select* again = rt.CreateObject("Language again")->AddComponent<Leng_select>();
    EXPECT_EQ(again->_langSelekt, 10);
    EXPECT_EQ(Leng_select::TextRetern(ChouseText::_menuText, 22), "Buy");
}

}  // namespace
}  // namespace outpost
