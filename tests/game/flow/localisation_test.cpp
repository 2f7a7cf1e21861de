// The texts' catalogues, the language choice and labels bound to text ids.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/message_catalogue.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "game/flow/ProcessReset.h"
#include "game/shell/Language.h"
#include "game/shell/TextBinding.h"
#include "game/state/GameState.h"
#include "tests/support/content_folder.h"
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

    // A new process of the same program: nothing chosen, the same catalogues.
    static void Restart() {
        ResetProcess();
        Language::SetCatalogueFolder(testing_support::BuildContentFolder() / "locale");
    }
    // The menu scene's language object.
    Language* MakeLanguageObject() { return rt.CreateObject("Language")->AddComponent<Language>(); }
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

// Every text id of TextBinding.h by its message id, with the lookup that shows it.
struct IdOfTheGame {
    std::string name;
    std::function<std::string()> shown;
};
std::vector<IdOfTheGame> EveryId() {
    std::vector<IdOfTheGame> out;
    for (const auto& [kind, count] : {std::pair{TextTableKind::Menu, kMenuTextCount},
                                      std::pair{TextTableKind::ItemNames, kItemTextCount}}) {
        for (int id = 1; id < count; ++id) {
            out.push_back({TextIdName(kind, id), [kind, id] { return Language::TextOf(kind, id).value_or("(null)"); }});
        }
    }
    for (int i = 0; i < static_cast<int>(AppTextId::Count); ++i) {
        const auto id = static_cast<AppTextId>(i);
        out.push_back({std::string(AppTextName(id)), [id] { return std::string(AppText(id)); }});
    }
    return out;
}

// The tables as the game had them in C++ before the catalogues, written out
// once from those tables (texts_before_catalogues.json): every text comes
// out of the compiled catalogues byte for byte, in both languages.
TEST_F(LocalisationTest, TheCataloguesHoldTheFormerTablesByteForByte) {
    const auto fixture = testing_support::SourceFile("tests/game/shell/texts_before_catalogues.json");
    std::ifstream in(fixture);
    ASSERT_TRUE(in) << fixture;
    const nlohmann::json before = nlohmann::json::parse(in);
    std::map<std::string, std::function<std::string()>> lookup;
    for (IdOfTheGame& id : EveryId()) lookup[id.name] = id.shown;
    lookup["menu.0"] = [] { return Language::TextOf(TextTableKind::Menu, 0).value_or("(null)"); };
    lookup["item.0"] = [] { return Language::TextOf(TextTableKind::ItemNames, 0).value_or("(null)"); };
    for (const char* code : {"en", "ru"}) {
        ASSERT_TRUE(before.contains(code));
        ASSERT_EQ(before[code].size(), 128u) << "the fixture is the whole of both tables";
        Language::Select(code);
        ASSERT_EQ(Language::Current(), code);
        for (const auto& [id, text] : before[code].items()) {
            ASSERT_TRUE(lookup.contains(id)) << id << " of the former tables is no id of TextBinding.h";
            EXPECT_EQ(lookup[id](), text.get<std::string>()) << code << " " << id;
        }
    }
}

// en.po has a text for every id, and no id the list lacks: a text lost in a
// merge, or one added to a catalogue but not to TextBinding.h, is named.
TEST_F(LocalisationTest, EnglishHasEveryIdAndNoOther) {
    std::string error;
    const auto english =
        engine::MessageCatalogue::Load(testing_support::BuildContentFolder() / "locale" / "en.mo", &error);
    ASSERT_TRUE(english) << error;
    std::set<std::string> known;
    for (const IdOfTheGame& id : EveryId()) {
        known.insert(id.name);
        EXPECT_NE(english->Find(id.name), nullptr) << "content/locale/en.po has no text for " << id.name;
    }
    EXPECT_EQ(english->Size(), known.size()) << "en.po holds ids TextBinding.h does not list";
    const auto russian =
        engine::MessageCatalogue::Load(testing_support::BuildContentFolder() / "locale" / "ru.mo", &error);
    ASSERT_TRUE(russian) << error;
    EXPECT_EQ(*russian->Find("LanguageName"), "Русский");
}

// Scenes written when two components held the tables list them, by these
// names or the old ones: they still load, and hold nothing.
TEST(FormerTextTables, TheirComponentsStillLoad) {
    for (const char* name : {"EnglishTexts", "RussianTexts", "TextUS", "TextRU"}) {
        EXPECT_NE(engine::ComponentRegistry::Global().Create(name), nullptr) << name;
    }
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
    EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 0), std::nullopt);
    EXPECT_EQ(Language::TextOf(TextTableKind::Menu, 22), std::nullopt);
    EXPECT_EQ(Language::TextOf(TextTableKind::ItemNames, 1), std::nullopt);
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
        Restart();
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

    // A code of no installed language changes nothing.
    for (const char* other : {"de", "EN", "ru_RU", "xx"}) {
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

    Restart();  // a new process on the same device: nothing is saved
    ASSERT_TRUE(engine::SystemLocale::SetLanguage("ru_RU.UTF-8"));
    MakeLanguageObject();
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
