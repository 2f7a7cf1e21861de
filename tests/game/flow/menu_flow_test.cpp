// The menu and scene flow played on the shipped menu scene: the first start,
// a new game over a save, Continue, dungeons, saving on focus loss and on
// closing the backpack, the test switch and the single-instance keepers.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "game/shell/InterfaceColors.h"
#include "game/flow/InventoryKeeper.h"
#include "game/flow/MenuKeeper.h"
#include "game/shell/EventHub.h"
#include "game/shell/HintLine.h"
#include "game/shell/TextBinding.h"
#include "engine/platform/data_folder.h"
#include "game/shell/Language.h"
#include "game/flow/CharacterChoice.h"
#include "game/flow/StartGame.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"
#include "game/state/NumberText.h"
#include "engine/platform/system_locale.h"
#include "tests/game/flow/flow_fixture.h"

namespace flow_test {
namespace {

using outpost::GameState;
using outpost::ButtonLook;
using outpost::InterfaceColors;
using outpost::EventHub;

// These are paths through the scene's object tree, written with the objects' own names. Renaming
// or moving an object in the menu or inventory scene data means changing its path here and in the
// longer literals below.
constexpr const char* kNewGame = "Menu/Canvas/Start Menu/New Game";
constexpr const char* kContinue = "Menu/Canvas/Start Menu/Continue";
constexpr const char* kRestart = "Menu/Canvas/Restart Confirmation";
constexpr const char* kChoice = "Menu/Canvas/Character Choice";
constexpr const char* kConfirm = "Menu/Canvas/Character Confirmation";
constexpr const char* kTutorial = "Menu/Canvas/Tutorial";
constexpr const char* kBackpackScreen = "Inventory/Backpack Screen";

// Reads a file whole and unformatted, so that two states of the save can be compared byte for
// byte. A file that cannot be opened gives an empty vector, not an error.
std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts raises of the events the flow sends to other subsystems.
struct EventCounts {
    // Static, because the handlers are plain functions with no object behind them. The counts
    // therefore outlive a test, and Listen() has to zero them.
    static inline int fadeIn = 0, fadeOut = 0, checkBuilding = 0, backPacOpen = 0;
    // A raise with true counts as fadeIn, which the dungeon test reads as the fade to black. A
    // raise with false counts as fadeOut, the picture coming back.
    static void Fade(bool on) { ++(on ? fadeIn : fadeOut); }
    static void Check() { ++checkBuilding; }
    static void Open() { ++backPacOpen; }
    // Call it at the point where counting should begin. The dungeon test calls it only after
    // arriving in the dungeon, so that the fades of the way in are not mixed with those of the
    // exit.
    static void Listen() {
        fadeIn = fadeOut = checkBuilding = backPacOpen = 0;
        EventHub::fadeInOut.Subscribe(&Fade);
        EventHub::checkSite.Subscribe(&Check);
        EventHub::backpackOpen.Subscribe(&Open);
    }
};

class MenuFlow : public FlowTest {
protected:
    // A saved game to continue in scene 1 at `position`, with the tutorial seen.
    void PrepareSave(engine::Vec3 position, float gold) {
        // The values go into the process-wide state first, because WriteSave() comes last and
        // stores what is there. They also stay in memory afterwards, so a test that wants them
        // read from the file calls Relaunch() next.
        GameState::lastSavedScene = 1;
        GameState::lastSavedPosition = position;
        GameState::tutorialShown = true;
        GameState::treasury->goldTotal = gold;
        WriteSave();
    }
};

TEST_F(MenuFlow, FirstStartOffersOnlyANewGameAndTheChoiceLeadsIntoScene1) {
    // No frame has run yet, so both buttons are still hidden. They are checked again after two
    // frames, and a test that presses one on the start menu has to run those frames first.
    EXPECT_FALSE(Shown(kContinue)) << "the buttons wait for the save file";
    EXPECT_FALSE(Shown(kNewGame));
    Frames(2);
    ASSERT_TRUE(Shown(kContinue));
    ASSERT_TRUE(Shown(kNewGame));
    EXPECT_EQ(ButtonAt(kContinue)->GetColor(), InterfaceColors::ColorOf(ButtonLook::NotActive));
    // Without a save, Continue is visible but refuses the press. Colour and interactability are
    // checked separately because a button could look disabled and still react.
    EXPECT_EQ(TryPress(kContinue), engine::PressResult::NotInteractable);
    // This goes past the button, so the method itself has to refuse when no save exists. The scene
    // index and the start menu must both be unchanged two frames later.
    Menu().LoadSaveGame();  // even from code: nothing without a save
    Frames(2);
    EXPECT_EQ(rt->ActiveSceneIndex(), 0);
    EXPECT_TRUE(Shown("Menu/Canvas/Start Menu"));

    Press(kNewGame);
    EXPECT_FALSE(Shown(kRestart)) << "no save: straight to the choice";
    EXPECT_FALSE(Shown("Menu/Canvas/Start Menu"));
    EXPECT_TRUE(Shown(kChoice));
    // The advert's pause flag also serves as the mark of an unfinished character choice. It is set
    // when the choice opens, survives a No, and is cleared by the time scene 1 runs.
    EXPECT_TRUE(GameState::pausedForAdvert) << "the choice is pending";

    Press("Menu/Canvas/Character Choice/Girl");
    ASSERT_TRUE(Shown(kConfirm));
    const auto* portrait = Obj("Menu/Canvas/Character Confirmation/Card/Portrait")->GetComponent<engine::Image>();
    EXPECT_EQ(portrait->Sprite()->name, "girl");
    Press("Menu/Canvas/Character Confirmation/Card/No");
    EXPECT_FALSE(Shown(kConfirm));
    EXPECT_TRUE(Shown(kChoice)) << "another character can be picked";
    // The same one-second wait is enough to reach scene 1 after Yes further down, so staying in
    // scene 0 here is not just a matter of too little time.
    Seconds(1);
    EXPECT_EQ(rt->ActiveSceneIndex(), 0) << "nothing starts while the choice is pending";

    Press("Menu/Canvas/Character Choice/Girl");
    Press("Menu/Canvas/Character Confirmation/Card/Yes");
    EXPECT_FALSE(Shown(kChoice));
    EXPECT_FALSE(Shown(kConfirm));
    Seconds(1);
    ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    EXPECT_EQ(GameState::sceneToLoad, 1);
    EXPECT_EQ(GameState::character, outpost::Character::girl);
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(rt->GetClock().TimeScale(), 1.0f);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(NearXZ(Player()->Position(), kWorldStart));
    {
        const auto* health = Player()->GetComponent<outpost::PlayerHealth>();
        ASSERT_TRUE(health && health->baseMesh && health->girlMesh);
        // The player keeps one base mesh, and the chosen character shows in the body that mesh
        // carries. The check therefore compares bodies and not which object is active.
        EXPECT_EQ(health->baseMesh->Look().body, health->girlMesh->Look().body) << "the girl's figure";
    }
    EXPECT_TRUE(Shown(kTutorial));
    // The flag is already true while the tutorial is still open: it is set by showing the
    // tutorial, not by closing it.
    EXPECT_TRUE(GameState::tutorialShown);
    EXPECT_EQ(FadeOpacity(), 0.0f) << "faded back in";
    EXPECT_FALSE(SaveExists()) << "nothing saved the game yet";
    // Only the state in memory names scene 1 here, as the line above has shown that there is no
    // file. A first save made from this point would hold the overworld and its start point.
    EXPECT_EQ(GameState::lastSavedScene, 1) << "a save from now on continues in the world";
    EXPECT_EQ(GameState::lastSavedPosition, kWorldStart);

    Press("Menu/Canvas/Tutorial/Card/Close");
    EXPECT_FALSE(Shown(kTutorial));
}

TEST_F(MenuFlow, ANewGameOverASaveAsksFirstAndConfirmingResetsTheStateButNotTheFile) {
    PrepareSave({6, 0, -4}, 500);
    // Taken before the relaunch and compared twice below: after the reset and after the new game
    // has started.
    const std::vector<char> saved = Bytes(SaveFile());
    Relaunch();
    Frames(1);
    // The treasury label is right after one frame, while the buttons are checked only after the
    // second. Do not merge the two waits, or a label that shows 0 for a frame would go unnoticed.
    EXPECT_EQ(LabelText("Menu/Canvas/Treasury/Gold"), "500") << "the loaded treasury from the first frame";
    Frames(1);
    EXPECT_EQ(ButtonAt(kContinue)->GetColor(), InterfaceColors::ColorOf(ButtonLook::YellowActive));
    EXPECT_TRUE(ButtonAt(kContinue)->IsInteractable());

    Press(kNewGame);
    EXPECT_TRUE(Shown(kRestart));
    EXPECT_FALSE(Shown(kChoice));
    Press("Menu/Canvas/Restart Confirmation/Card/No");
    EXPECT_FALSE(Shown(kRestart));
    EXPECT_TRUE(Shown("Menu/Canvas/Start Menu"));
    EXPECT_EQ(GameState::treasury->goldTotal, 500.0f);

    Press(kNewGame);
    Press("Menu/Canvas/Restart Confirmation/Card/Yes");
    EXPECT_FALSE(Shown(kRestart));
    EXPECT_TRUE(Shown(kChoice));
    EXPECT_EQ(GameState::treasury->goldTotal, 0.0f) << "reset before the choice";
    // saveExists describes the game in memory, not the disk: it is false here although the old
    // file is still there, as the byte comparison shows.
    EXPECT_FALSE(GameState::saveExists);
    EXPECT_FALSE(GameState::tutorialShown);
    EXPECT_EQ(Bytes(SaveFile()), saved) << "the old file stays until the next save";

    Press("Menu/Canvas/Character Choice/Boy");
    Press("Menu/Canvas/Character Confirmation/Card/Yes");
    Seconds(1);
    ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    EXPECT_TRUE(NearXZ(Player()->Position(), kWorldStart)) << "a new game starts at the start point";
    EXPECT_TRUE(Shown(kTutorial)) << "a new game shows the tutorial again";
    EXPECT_EQ(Bytes(SaveFile()), saved);
}

TEST_F(MenuFlow, ContinuePlacesThePlayerAtTheSavedPosition) {
    PrepareSave({6, 0, -4}, 20);
    Relaunch();
    // After Relaunch() and before the press, so that the single checkSite raise expected below
    // belongs to continuing the game.
    EventCounts::Listen();
    Frames(2);
    Press(kContinue);
    EXPECT_FALSE(Shown("Menu/Canvas/Start Menu"));
    Seconds(1);
    ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(NearXZ(Player()->Position(), {6, 0, -4}));
    EXPECT_FALSE(Shown(kTutorial));
    EXPECT_EQ(EventCounts::checkBuilding, 1);
    EXPECT_EQ(FadeOpacity(), 0.0f);
}

// A save whose scene is not a level (the camp zone of an old version saved
// before any save point had run, or a hostile file) continues where a new
// game starts, and that becomes the way back after a death.
TEST_F(MenuFlow, ASaveThatNamesNoLevelContinuesAtTheOverworldsStartPoint) {
    struct Case {
        int scene;
        const char* sceneList;
        const char* warning;
    };
    // The test list has scenes 0 to 2, so 3 is the first index past its end and -1 the last before
    // its start. 2147483647 is the largest int, where adding one would overflow. Scene 2 does
    // exist in the game's own list, but it is a dungeon, so being in range is not enough.
    const Case cases[] = {
        {0, kTestSceneList,
         "the save continues in scene 0, the menu: the game continues at the overworld's start point"},
        {3, kTestSceneList, "scene 3, not in the scene list (0 to 2)"},
        {-1, kTestSceneList, "scene -1, not in the scene list"},
        {2147483647, kTestSceneList, "scene 2147483647, not in the scene list"},
        {2, outpost::kGameSceneList, "scene 2, a dungeon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // Two launches for each case: the first gives a running game in which the bad save can be
        // written, the second starts from that file. Both use the case's own scene list.
        Relaunch(c.sceneList);
        Frames(2);
        GameState::lastSavedScene = c.scene;
        GameState::lastSavedPosition = {6, 0, -4};
        GameState::tutorialShown = true;
        WriteSave();
        Relaunch(c.sceneList);
        Frames(2);
        log.Expect(c.warning);
        Press(kContinue);
        Seconds(1);
        ASSERT_EQ(rt->ActiveSceneIndex(), 1);
        const engine::SceneObject* start = rt->Find("Player_Start_Point");
        ASSERT_NE(start, nullptr);
        ASSERT_NE(Player(), nullptr);
        // The start point is read from the loaded scene because the cases use different scene
        // lists. The saved {6, 0, -4} must not be used, since it belongs to a scene that cannot be
        // continued.
        EXPECT_TRUE(NearXZ(Player()->Position(), start->Position()));
        EXPECT_FALSE(Shown("Menu/Canvas/Start Menu"));
        EXPECT_FALSE(Shown(kTutorial));
        EXPECT_EQ(FadeOpacity(), 0.0f);
        EXPECT_EQ(GameState::lastSavedScene, 1);
        EXPECT_EQ(GameState::lastSavedPosition, start->Position());
        EXPECT_TRUE(log.Contains(c.warning));
    }
}

TEST_F(MenuFlow, ADungeonStartsAtItsStartPointAndTheExitReturnsToTheRecordedPosition) {
    PrepareSave({6, 0, -4}, 0);
    Relaunch();
    Frames(2);
    Press(kContinue);
    Seconds(1);
    ASSERT_EQ(rt->ActiveSceneIndex(), 1);

    // What an entrance does before it asks for the dungeon.
    GameState::lastSavedScene = 1;
    // Differs on purpose from the {6, 0, -4} of the save, so the position after the exit shows
    // which of the two was used.
    GameState::lastSavedPosition = {-3, 0, 5};
    GameState::inDungeon = true;
    rt->GetClock().SetTimeScale(0.0f);  // the entrance's question paused the game
    Menu().StartDungeon(2);
    Seconds(1);
    ASSERT_EQ(rt->ActiveSceneIndex(), 2);
    EXPECT_EQ(rt->GetClock().TimeScale(), 1.0f);
    EXPECT_EQ(GameState::sceneToLoad, 2);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(NearXZ(Player()->Position(), kDungeonStart)) << "not the save position, though a save was loaded";

    // A death in the dungeon: the exit waits for the advert to end.
    EventCounts::Listen();
    // The flag has to be set before DungeonExit(). The exit clears inDungeon at once, but the load
    // waits: a second later scene 2 is still active, and scene 1 follows only after the flag is
    // cleared.
    GameState::pausedForAdvert = true;
    Menu().DungeonExit();
    EXPECT_FALSE(GameState::inDungeon);
    Seconds(1);
    EXPECT_EQ(rt->ActiveSceneIndex(), 2);
    GameState::pausedForAdvert = false;
    Seconds(1);
    ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    EXPECT_EQ(GameState::sceneToLoad, 1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(NearXZ(Player()->Position(), {-3, 0, 5}));
    EXPECT_EQ(EventCounts::fadeIn, 0) << "no fade to black before the exit's load";
    EXPECT_EQ(EventCounts::fadeOut, 1);
    EXPECT_EQ(EventCounts::checkBuilding, 0);
}

// The counters are formatted only when what they show changes: a new value,
// another language, another decimal separator, or a label rewritten by
// something else.
TEST_F(MenuFlow, TheCountersFollowTheirValuesTheLanguageAndTheSeparator) {
    Frames(2);
    outpost::GameFlow& menu = Menu();
    ASSERT_NE(menu.goldText, nullptr);
    ASSERT_NE(menu.levelValueText, nullptr);
    auto* lang = rt->FindObjectOfType<outpost::Language>();
    ASSERT_NE(lang, nullptr);
    outpost::Treasury& k = *GameState::treasury;
    // Builds the expected text from the live values, language and separator at each call. For
    // level 3 that is the catalogue's word, a space, "3:", two spaces, then the two experience
    // numbers with a slash between them. A missing word counts as empty.
    auto levelText = [&] {
        return outpost::Language::TextOf(outpost::TextTableKind::Menu, 1).value_or("") + " " +
               std::to_string(k.level) + ":  " + outpost::NumberText::FormatOrZero(k.experienceTotal) + "/" +
               outpost::NumberText::FormatOrZero(k.experienceForNextLevel);
    };
    auto shown = [&] {
        EXPECT_EQ(menu.goldText->Text(), outpost::NumberText::FormatOrZero(k.goldTotal));
        EXPECT_EQ(menu.levelValueText->Text(), levelText());
    };

    // The value must be one whose text contains the decimal separator, or the comparison with
    // pointGold below would fail. A gold total of 500 is shown as plain "500" and would not do.
    k.goldTotal = 1234.0f;
    k.experienceTotal = 12.5f;
    Frames(1);
    shown();
    const std::string pointGold = menu.goldText->Text();
    const std::string englishLevel = menu.levelValueText->Text();

    // No value changes here, so a counter that only remembered its last numbers would leave
    // "stale" standing. The label's present text has to be part of the comparison.
    menu.goldText->SetText("stale");
    menu.levelValueText->SetText("stale");
    Frames(1);
    shown();

    ASSERT_TRUE(engine::SystemLocale::SetDecimalSeparator(","));
    Frames(1);
    shown();
    EXPECT_NE(menu.goldText->Text(), pointGold);

    outpost::Language::Select("ru");
    Frames(1);
    shown();
    EXPECT_NE(menu.levelValueText->Text(), englishLevel);

    k.level += 1;
    k.goldTotal = 5.0f;
    Frames(1);
    shown();
}

TEST_F(MenuFlow, WithTheTestSwitchANewGameStartsInTheTestScene) {
    // The switch is set on the live menu component before the new game starts. levelTest is a
    // scene index: 2 leads to the dungeon, where a normal new game goes to scene 1.
    Menu().test = true;
    Menu().levelTest = 2;
    StartNewGame();
    ASSERT_EQ(rt->ActiveSceneIndex(), 2);
    EXPECT_TRUE(NearXZ(Player()->Position(), kDungeonStart));
}

TEST_F(MenuFlow, LosingFocusSavesOutsideTheMenuSceneOnly) {
    Frames(2);
    rt->NotifyFocus(false);
    Frames(1);
    EXPECT_FALSE(SaveExists()) << "menu scene";

    StartNewGame();
    ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    // Focus is given back first so that the next loss is a real change, and to show that gaining
    // focus writes nothing.
    rt->NotifyFocus(true);
    Frames(1);
    EXPECT_FALSE(SaveExists()) << "regaining focus";
    rt->NotifyFocus(false);
    Frames(1);
    EXPECT_TRUE(SaveExists()) << "overworld";

    // Without removing the overworld's save, the last check would pass even if the dungeon saved
    // nothing.
    std::filesystem::remove(SaveFile());
    GameState::inDungeon = true;
    Menu().StartDungeon(2);
    Seconds(1);
    ASSERT_EQ(rt->ActiveSceneIndex(), 2);
    rt->NotifyFocus(false);
    Frames(1);
    EXPECT_TRUE(SaveExists()) << "dungeon";
}

TEST_F(MenuFlow, ClosingTheBackpackScreenSavesAndOpeningItDoesNot) {
    StartNewGame();
    Press("Menu/Canvas/Tutorial/Card/Close");
    EventCounts::Listen();
    Press("Inventory/Backpack Button");
    EXPECT_TRUE(Shown(kBackpackScreen));
    EXPECT_EQ(EventCounts::backPacOpen, 1);
    // Covers the steps before it too: neither starting the game, closing the tutorial nor opening
    // the backpack has written a file.
    EXPECT_FALSE(SaveExists());
    Press("Inventory/Backpack Screen/Close");
    EXPECT_FALSE(Shown(kBackpackScreen));
    EXPECT_TRUE(SaveExists()) << "saved without an inventory component to tell";
    EXPECT_EQ(EventCounts::backPacOpen, 1);
}

TEST_F(MenuFlow, TheMenuAndTheInventorySurviveLoadsAndLaterCopiesRemoveThemselves) {
    Frames(2);
    outpost::GameFlow* menu = &Menu();
    const auto* keeper = outpost::MenuKeeper::instance.Get();
    const auto* inventory = outpost::InventoryKeeper::instance.Get();
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(inventory, nullptr);

    // The pointers taken above serve as identities: after the reload the same objects must still
    // be in place, not equal copies. Counting the roots named "Menu" a frame later shows that the
    // copy's whole object is gone, not only its component.
    rt->LoadScene(0);  // the menu scene again: a second copy of everything
    Frames(1);
    EXPECT_EQ(rt->FindObjectsOfType<outpost::GameFlow>().size(), 1u);
    EXPECT_EQ(rt->FindObjectsOfType<outpost::InventoryKeeper>().size(), 1u);
    Frames(1);
    EXPECT_EQ(&Menu(), menu);
    EXPECT_EQ(outpost::MenuKeeper::instance.Get(), keeper);
    EXPECT_EQ(outpost::InventoryKeeper::instance.Get(), inventory);
    int menus = 0;
    for (std::size_t i = 0; i < rt->RootCount(); ++i) menus += rt->Root(i)->Name() == "Menu";
    EXPECT_EQ(menus, 1) << "the copy is gone";

    StartNewGame();
    ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    EXPECT_EQ(&Menu(), menu);
    EXPECT_TRUE(Obj("Inventory/Backpack Button")->ActiveInHierarchy());
    int backdrops = 0;
    for (std::size_t i = 0; i < rt->RootCount(); ++i) backdrops += rt->Root(i)->Name() == "Backdrop";
    EXPECT_EQ(backdrops, 0) << "the backdrop belongs to the menu scene";
}

TEST_F(MenuFlow, TheShippedScenesStartANewGameAtTheOverworldsStartPoint) {
    Relaunch(outpost::kGameSceneList);
    StartNewGame();
    ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    const engine::SceneObject* start = rt->Find("Player_Start_Point");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(NearXZ(Player()->Position(), start->Position()));
}

// Another game holding the data folder: before the player starts, the start
// menu's hint line says that this game plays without saving.
TEST_F(MenuFlow, AFolderAnotherGameHoldsIsNamedAtTheStartMenu) {
    // Gives the text only if a player could see it. A missing hint, a hidden panel and a missing
    // label all give an empty string.
    const auto hintText = [this]() -> std::string {
        const auto* hint = rt->FindObjectOfType<outpost::HintLine>();
        if (!hint || !hint->hintPanel || !hint->hintPanel->ActiveInHierarchy() || !hint->hintLabel) return "";
        return hint->hintLabel->Text();
    };
    Relaunch(outpost::kGameSceneList);
    Frames(2);
    EXPECT_EQ(hintText(), "") << "a folder of its own: nothing to say";

    // The folder may not exist yet, and open() with O_DIRECTORY needs one that does.
    std::filesystem::create_directories(dataDir);
    const int other = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // flock() locks belong to the open file description, not to the process, so this separate
    // open() stands in for another game. LOCK_NB makes a lock that is already held fail at once
    // instead of hanging the test.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    std::string message;
    EXPECT_EQ(engine::DataFolderLock::Take(&message), engine::FolderLock::State::InUse);
    Relaunch(outpost::kGameSceneList);
    Frames(2);
    EXPECT_EQ(hintText(), outpost::AppText(outpost::AppTextId::DataFolderInUse));
    // Undoes what Take() left behind, as later tests may run in the same process. Closing the
    // descriptor then ends the lock held through it.
    engine::DataFolderLock::Release();
    ::close(other);
}

}  // namespace
}  // namespace flow_test
