/*
 * Drives the game from the menu into levels and dungeons and back, and keeps the treasury line up
 * to date. OnStart loads the save through WaitLoad; the start buttons then lead through the
 * character choice or straight to LoadLevel, a routine that loads a scene, waits for it and places
 * the player. Where the player lands depends on flags and positions in GameState, so these must be
 * settled before the routine reads them. Dungeon entry and exit arrive as EventHub events, and the
 * way out has its own shorter routine, ExitDungeon.
 */
#include "game/flow/GameFlow.h"

#include <bit>
#include <cstdint>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "engine/ui/ui_system.h"
#include "game/dungeons/DungeonRoot.h"
#include "game/shell/InterfaceColors.h"
#include "game/shell/EventHub.h"
#include "game/shell/HintLine.h"
#include "game/shell/Pause.h"
#include "game/shell/Language.h"
#include "game/shell/PanelUi.h"
#include "game/shell/TextBinding.h"
#include "game/flow/CharacterChoice.h"
#include "game/flow/FirstSession.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(GameFlow)

namespace {

constexpr const char* kTag = "flow";
constexpr const char* kStartPointName = "Player_Start_Point";
constexpr int kFolderInUseHintSeconds = 8;


// The constant exists only so that its initializer runs during static initialization and registers
// the actions. They are looked up by the two strings, so renaming a method here means keeping the
// string or changing whatever refers to it.
[[maybe_unused]] const bool actionsOfGameFlow = [] {
    using engine::ui::Actions;
    Actions::Register("GameFlow", "StartNewGame", &GameFlow::StartNewGame);
    Actions::Register("GameFlow", "LoadSaveGame", &GameFlow::LoadSaveGame);
    Actions::Register("GameFlow", "RestartGame", &GameFlow::RestartGame);
    Actions::Register("GameFlow", "CloseRestartPanel", &GameFlow::CloseRestartPanel);
    Actions::Register("GameFlow", "CloseTutorial", &GameFlow::CloseTutorial);
    Actions::Register("GameFlow", "OpenBackpack", &GameFlow::OpenBackpack);
    Actions::Register("GameFlow", "OpenCharacteristics", &GameFlow::OpenCharacteristics);
    // Not buttons in the game, but a stand-in entrance or exit may bind them.
    Actions::Register("GameFlow", "StartDungeon", &GameFlow::StartDungeon);
    Actions::Register("GameFlow", "DungeonExit", &GameFlow::DungeonExit);
    return true;
}();

}  // namespace

using panel_ui::Show;

// ---------------------------------------------------------------- start-up

void GameFlow::OnEnable() {
    // OnDisable removes the same two subscriptions, so a disabled flow does not react to dungeon
    // events and enabling it again does not leave double entries.
    EventHub::startDungeon.Subscribe(this, &GameFlow::StartDungeon);
    EventHub::leaveDungeon.Subscribe(this, &GameFlow::DungeonExit);
}

void GameFlow::OnDisable() {
    EventHub::startDungeon.Unsubscribe(this, &GameFlow::StartDungeon);
    EventHub::leaveDungeon.Unsubscribe(this, &GameFlow::DungeonExit);
}

void GameFlow::OnStart() {
    saveLoad = GetRuntime().FindObjectOfType<SaveLoad>();
    Show(startMenuPanel, true);
    Show(restartConfirmPanel, false);
    Show(backpackPanel, false);
    Show(tutorialPanel, false);
    ShowLevelInterface();
    StartRoutine(WaitLoad());
}

// Shows the in-level objects in any scene but the menu, which has index 0. OnUpdate repeats it, so
// the objects follow a scene change without being told of it; the comparison avoids needless
// SetActive calls.
void GameFlow::ShowLevelInterface() {
    const bool inLevel = GetRuntime().ActiveSceneIndex() > 0;
    for (engine::SceneObject* o : levelInterface) {
        if (o && o->ActiveSelf() != inLevel) o->SetActive(inLevel);
    }
}

// Runs the load, waits until it is over and only then sets up whatever depends on its result: the
// goal line, the warning about a folder in use and the two start buttons.
engine::Routine GameFlow::WaitLoad() {
    // Set before LoadGame, so that a load which finishes within the call can clear the flag
    // without it being set again afterwards.
    GameState::loadPending = true;
    if (saveLoad) {
        saveLoad->LoadGame();
    } else {
        engine::Log::Error(kTag, "the menu scene has no SaveLoad component: no save is loaded");
        // With no SaveLoad nothing here would start a load that ends, so the flag is cleared by
        // hand or the wait below would not finish.
        GameState::loadPending = false;
    }
    co_await engine::While([] { return GameState::loadPending; });
    if (auto* goals = GetRuntime().FindObjectOfType<FirstSession>()) goals->AfterLoad();

    // Another game holds the data folder: this one plays but never saves,
    // which the player must know before starting.
    if (engine::DataFolderLock::InUseElsewhere(engine::DataFolder::Path())) {
        if (auto* hint = GetRuntime().FindObjectOfType<HintLine>()) {
            hint->ShowText(AppText(AppTextId::DataFolderInUse), kFolderInUseHintSeconds);
        }
    }

    // The buttons are switched on after the wait, when GameState::saveExists is known and decides
    // how the continue button looks.
    if (loadGame) loadGame->Object().SetActive(true);
    if (newGameButton) newGameButton->Object().SetActive(true);
    if (!loadGame) co_return;
    if (GameState::saveExists) {
        loadGame->SetColor(InterfaceColors::ColorOf(ButtonLook::YellowActive));
    } else {
        loadGame->SetColor(InterfaceColors::ColorOf(ButtonLook::NotActive));
        loadGame->SetInteractable(false);
    }
}

// The treasury and level line: "Lv. 3:  45/800".
void GameFlow::OnUpdate() {
    ShowLevelInterface();
    const Treasury* k = GameState::treasury.get();
    if (!k) return;
    // Numbers are written with the locale's decimal separator.
    if (std::string separator = engine::SystemLocale::DecimalSeparator(); separator != shownSeparator_) {
        shownSeparator_ = std::move(separator);
        // The numbers have not changed, so the cached texts must be declared stale to be formatted
        // with the new separator.
        for (ShownCounter& c : shown_) c.known = false;
    }
    // Comparing bit patterns instead of floats makes a NaN equal to itself, so it is not formatted
    // again every frame. 0.0 and -0.0 count as different, which costs just one extra formatting.
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    // Formats a number only when it differs from the one cached, and touches the label only when
    // its text differs. The second test also restores a label that something else has changed.
    auto counter = [&](ShownCounter& shown, engine::RichLabel* label, float value) {
        if (!label) return;
        if (!shown.known || shown.bits[0] != bits(value)) {
            shown.text = NumberText::FormatOrZero(value);
            shown.bits[0] = bits(value);
            shown.known = true;
        }
        if (label->Text() != shown.text) label->SetText(shown.text);
    };
    counter(shown_[0], goldText, k->goldTotal);
    counter(shown_[1], woodText, k->woodTotal);
    counter(shown_[2], stoneText, k->stoneTotal);
    counter(shown_[3], steelText, k->steelTotal);
    if (!levelValueText) return;
    ShownCounter& level = shown_[4];
    std::string caption = Language::TextOf(TextTableKind::Menu, 1).value_or("");
    const std::uint32_t levelNumber = static_cast<std::uint32_t>(k->level);
    // Any of the four inputs makes the line stale: level, experience, the experience needed for
    // the next level, or the caption, which changes with the language.
    if (!level.known || level.bits[0] != levelNumber || level.bits[1] != bits(k->experienceTotal) ||
        level.bits[2] != bits(k->experienceForNextLevel) || level.extra != caption) {
        level.text = caption + " " + std::to_string(k->level) + ":  " + NumberText::FormatOrZero(k->experienceTotal) + "/" +
                     NumberText::FormatOrZero(k->experienceForNextLevel);
        level.bits[0] = levelNumber;
        level.bits[1] = bits(k->experienceTotal);
        level.bits[2] = bits(k->experienceForNextLevel);
        // The caption is moved away here, so this has to stay after the text that uses it has been
        // built.
        level.extra = std::move(caption);
        level.known = true;
    }
    if (levelValueText->Text() != level.text) levelValueText->SetText(level.text);
}

// ---------------------------------------------------------------- new game

void GameFlow::StartNewGame() {
    // With a save present nothing starts yet: the panel asks first, and RestartGame continues from
    // there if the player agrees.
    if (GameState::saveExists) {
        Show(restartConfirmPanel, true);
        GetRuntime().Service<engine::UiSystem>().SetFocus(restartNoButton);
        return;
    }
    // ChooseCharacter waits only while GameState::pausedForAdvert is set, so the hold has to come
    // before the routine is started.
    Pause::HoldChoice(true);
    Show(startMenuPanel, false);
    StartRoutine(ChooseCharacter());
}

// The save file stays as it is until the next save overwrites it.
void GameFlow::RestartGame() {
    // The state is renewed before the character choice, so that what the player picks is not wiped
    // afterwards.
    GameState::NewGame();
    Pause::HoldChoice(true);
    Show(startMenuPanel, false);
    StartRoutine(ChooseCharacter());
    CloseRestartPanel();
}

bool GameFlow::RestartQuestionShown() const { return restartConfirmPanel && restartConfirmPanel->ActiveInHierarchy(); }

void GameFlow::CloseRestartPanel() {
    Show(restartConfirmPanel, false);
    engine::UiSystem& ui = GetRuntime().Service<engine::UiSystem>();
    // The focus is dropped only if its object has just been hidden with the panel, so this must
    // follow the Show call. A focus on something still visible is kept.
    if (ui.Focus() && !ui.Focus()->Object().ActiveInHierarchy()) ui.SetFocus(nullptr);
}

// GameState::pausedForAdvert is set while the choice is pending; the confirmation
// clears it.
engine::Routine GameFlow::ChooseCharacter() {
    if (CharacterChoice* select = GetRuntime().FindObjectOfType<CharacterChoice>()) {
        select->OpenCharacterChoice();
    } else {
        engine::Log::Error(kTag, "no CharacterChoice component: the character cannot be chosen");
    }
    while (GameState::pausedForAdvert) co_await engine::NextFrame();
    StartNewGameNow();
}

void GameFlow::StartNewGameNow() {
    Pause::FullSpeed(&GetRuntime());
    // A new game, over a save or not, guides the player from the first goal.
    if (auto* goals = GetRuntime().FindObjectOfType<FirstSession>()) goals->StartAfresh();
    // With `test` set, a new game opens the scene levelTest instead of the overworld.
    StartRoutine(LoadLevel(test ? levelTest : kOverworldScene));
}

// ---------------------------------------------------------------- continue

void GameFlow::LoadSaveGame() {
    // The continue button is disabled without a save, but the action can also be called by other
    // means.
    if (!GameState::saveExists) return;
    EventHub::FadeInOut(true);
    Show(startMenuPanel, false);
    StartRoutine(LoadLevel(GameState::lastSavedScene, true));
    EventHub::ItemBonusesChanged();
    EventHub::BackpackLineUpdate();
}

// ---------------------------------------------------------------- levels

bool GameFlow::ContinuableIndex(int scene) const {
    // Valid are 1 to count - 1: with five scenes 1 to 4 pass, while 0 (the menu) and 5 are refused
    // with a warning, and LoadLevel falls back to the overworld.
    const int count = GetRuntime().SceneCount();
    if (scene > 0 && scene < count) return true;
    const std::string what = scene == 0 ? "the menu" : "not in the scene list (0 to " + std::to_string(count - 1) + ")";
    engine::Log::Warning(kTag, "the save continues in scene " + std::to_string(scene) + ", " + what +
                                   ": the game continues at the overworld's start point");
    return false;
}

// Shared by new games, continued games and dungeons. LoadSaveGame passes `continuing` as true,
// which turns on the two checks of the saved scene. A scene that cannot be loaded ends the routine
// with the fade cleared and no player created.
engine::Routine GameFlow::LoadLevel(int sceneNumber, bool continuing) {
    engine::Runtime& rt = GetRuntime();
    EventHub::FadeInOut(true);
    // A save that names no level continues where a new game starts.
    bool atStartPoint = false;
    if (continuing && !ContinuableIndex(sceneNumber)) {
        sceneNumber = kOverworldScene;
        atStartPoint = true;
    }
    if (!rt.LoadScene(sceneNumber)) {
        // The runtime said which index is missing; do not leave the screen black.
        EventHub::FadeInOut(false);
        co_return;
    }
    GameState::sceneToLoad = sceneNumber;
    // The checks and StartPoint below look for objects of the new scene, so they must wait until
    // it is loaded.
    co_await engine::While([&rt, sceneNumber] { return !rt.IsSceneLoaded(sceneNumber); });

    // A dungeon is entered only through its entrance, which records the way
    // back; a save never continues inside one.
    if (continuing && !atStartPoint && sceneNumber != kOverworldScene && rt.FindObjectOfType<DungeonRoot>()) {
        engine::Log::Warning(kTag, "the save continues in scene " + std::to_string(sceneNumber) +
                                       ", a dungeon: the game continues at the overworld's start point");
        // A DungeonRoot can be found only once its scene is loaded, hence a second load that
        // replaces the first.
        sceneNumber = kOverworldScene;
        atStartPoint = true;
        if (!rt.LoadScene(sceneNumber)) {
            EventHub::FadeInOut(false);
            co_return;
        }
        GameState::sceneToLoad = sceneNumber;
        co_await engine::While([&rt, sceneNumber] { return !rt.IsSceneLoaded(sceneNumber); });
    }

    // The order of the cases matters. A corrected save comes first, because its saved position
    // belongs to a scene that was not used. A dungeon comes before saveExists, or a player with a
    // save would be put at an overworld position inside the dungeon.
    if (atStartPoint) {
        GameState::lastSavedScene = sceneNumber;
        GameState::lastSavedPosition = StartPoint();
        SpawnPlayer(GameState::lastSavedPosition);
    } else if (GameState::inDungeon) {
        // lastSavedScene and lastSavedPosition are left alone here, because ExitDungeon uses them
        // as the way back.
        SpawnPlayer(StartPoint());
    } else if (GameState::saveExists) {
        SpawnPlayer(GameState::lastSavedPosition);
    } else {
        // A new game continues here until a save point says otherwise: the
        // camp zone saves as soon as the player appears in it.
        GameState::lastSavedScene = sceneNumber;
        GameState::lastSavedPosition = StartPoint();
        SpawnPlayer(GameState::lastSavedPosition);
        if (!GameState::tutorialShown) {
            Show(tutorialPanel, true);
            GameState::tutorialShown = true;
        }
    }
    // The screen clears only after the player has been placed, so the move to the start point
    // stays hidden.
    EventHub::FadeInOut(false);
    EventHub::ItemBonusesChanged();
    EventHub::CheckBuilding();
}

// The name must match an object in the scene just loaded. Without one the player still gets a
// position, the origin, and the log names the scene.
engine::Vec3 GameFlow::StartPoint() const {
    engine::Runtime& rt = GetRuntime();
    if (const engine::SceneObject* point = rt.Find(kStartPointName)) return point->Position();
    engine::Log::Error(kTag, "scene " + std::to_string(rt.ActiveSceneIndex()) + " has no object named \"" +
                                 kStartPointName + "\": the player starts at the origin");
    return engine::Vec3(0.0f);
}

// Creates the player and then hands `p` to PlayerHealth, which does the placing. With
// atTemplatePose the object is created at the template's own pose instead of at `p`, but `p` is
// still passed on.
void GameFlow::SpawnPlayer(engine::Vec3 p, bool atTemplatePose) {
    engine::Runtime& rt = GetRuntime();
    if (!playerPrefab) {
        engine::Log::Error(kTag, "GameFlow has no player template (playerPrefab): no player is created");
        return;
    }
    if (atTemplatePose) {
        rt.Instantiate(*playerPrefab);
    } else {
        rt.Instantiate(*playerPrefab, p, engine::IdentityQuat());
    }
    if (PlayerHealth* health = rt.FindObjectOfType<PlayerHealth>()) {
        health->MoveToStartPoint(p);
    } else {
        engine::Log::Error(kTag, "the player template has no PlayerHealth: the player is not placed");
    }
}

// ---------------------------------------------------------------- dungeons

void GameFlow::StartDungeon(int dungeonNumber) {
    // The dungeon number is used directly as a scene index. GameState::inDungeon is not set here;
    // LoadLevel reads it after the load to choose the dungeon's start point.
    Pause::FullSpeed(&GetRuntime());
    StartRoutine(LoadLevel(dungeonNumber));
}

void GameFlow::DungeonExit() {
    GameState::inDungeon = false;
    StartRoutine(ExitDungeon());
}

// No fade to black before the load and no building check after it.
engine::Routine GameFlow::ExitDungeon() {
    engine::Runtime& rt = GetRuntime();
    // An advert may be running (after a death): wait for it to end.
    co_await engine::While([] { return GameState::pausedForAdvert; });
    // Other code can run during the wait for the advert, so the flag is cleared once more right
    // before the load.
    GameState::inDungeon = false;
    // Kept in a local, so that the load and the wait use the same scene even if the saved one
    // changes in between.
    const int scene = GameState::lastSavedScene;
    if (!rt.LoadScene(scene)) co_return;
    GameState::sceneToLoad = scene;
    co_await engine::While([&rt, scene] { return !rt.IsSceneLoaded(scene); });

    SpawnPlayer(GameState::lastSavedPosition, true);
    EventHub::FadeInOut(false);
    EventHub::ItemBonusesChanged();
}

// ---------------------------------------------------------------- backpack, tutorial, saving

void GameFlow::OpenBackpack() {
    // One button both opens and closes the panel. Closing also resets the button's animation and
    // saves the game; opening only announces itself through the event.
    if (!backpackPanel) return;
    if (backpackPanel->ActiveSelf()) {
        backpackPanel->SetActive(false);
        InventoryButtonOff();
        SaveNow();
    } else {
        backpackPanel->SetActive(true);
        EventHub::BackpackOpen();
    }
}

// The inventory screen's component sets its backpack button's "ActiveBt"
// animation off through its operation BackpackButton(false). It is looked up
// by its registered type name; a game without it skips this step.
void GameFlow::InventoryButtonOff() {
    engine::Runtime& rt = GetRuntime();
    // The search goes through all components of the scene, so its result is kept and repeated only
    // when the handle no longer yields one.
    if (!backpackScreen.Get()) {
        const auto& registry = engine::ComponentRegistry::Global();
        for (engine::Component* c : rt.FindObjectsOfType<engine::Component>()) {
            if (registry.NameOf(*c) == "BackpackScreen") {
                backpackScreen = c;
                break;
            }
        }
    }
    engine::Component* inventory = backpackScreen.Get();
    const engine::ui::Action* buttonOff = engine::ui::Actions::Find("BackpackScreen", "BackpackButton");
    // The action is found by name, so its argument kind is checked before it is called with a
    // bool.
    if (inventory && buttonOff && buttonOff->argument == engine::ui::ArgumentKind::Bool) {
        buttonOff->call(inventory->Object(), false);
    }
}

void GameFlow::CloseTutorial() { Show(tutorialPanel, false); }

void GameFlow::OpenCharacteristics() { EventHub::CheckBuilding(); }

void GameFlow::OnFocus(bool hasFocus) {
    // Saves when the window loses focus, but only in a level: in the menu, scene 0, there is no
    // running game to write.
    if (hasFocus || GetRuntime().ActiveSceneIndex() <= 0) return;
    SaveNow();
}

void GameFlow::SaveNow() {
    // Looked up again when OnStart found none, so a SaveLoad that appears later is still used.
    if (!saveLoad) saveLoad = GetRuntime().FindObjectOfType<SaveLoad>();
    if (saveLoad) {
        saveLoad->SaveGame();
    } else {
        engine::Log::Error(kTag, "no SaveLoad component: the game is not saved");
    }
}

void GameFlow::DeclareFields(engine::Fields& f) {
    // The strings are the keys of the fields. saveLoad, backpackScreen and the shown_ cache are
    // not listed, as they are filled while the game runs.
    f("startMenuPanel", startMenuPanel)("newGameButton", newGameButton)("loadGame", loadGame)(
        "restartConfirmPanel", restartConfirmPanel)("restartNoButton", restartNoButton)("tutorialPanel", tutorialPanel)("backpackPanel", backpackPanel)(
        "goldText", goldText)("woodText", woodText)("stoneText", stoneText)("steelText", steelText)(
        "levelValueText", levelValueText)("levelInterface", levelInterface)("playerPrefab", playerPrefab)("test", test)("levelTest", levelTest);
}

}  // namespace outpost
