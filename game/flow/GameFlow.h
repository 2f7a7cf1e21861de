#pragma once
// The game's flow controller. It sits on the menu object, which survives
// every scene change (MenuKeeper), so its routines go on after the
// scene that started them is replaced.
//
//   start menu --New game--> (restart confirmation, when a save was loaded)
//              --> character choice --> LoadLevel(1, or levelTest)
//   start menu --Continue--> LoadLevel(GameState::lastSavedScene), or the
//                            overworld's start point when the save names no
//                            level (the menu, a scene outside the list, a
//                            dungeon)
//   a level    --StartDungeon(n)--> LoadLevel(n), the player at the dungeon's
//                                 "Player_Start_Point"
//   a dungeon  --DungeonExit()-->   back to GameState::lastSavedScene, the
//                                 player at GameState::lastSavedPosition
//
// On start it reads the save file and then shows the New game and Continue
// buttons, Continue yellow and working only when a save was loaded. Every
// frame it writes the treasury and level line, and shows it (with the
// backpack's controls) in a level only. The game is saved when the
// backpack screen is closed and when the application loses focus outside
// the menu scene (scene 0).
//
// Routines poll each frame: the scene load happens at the end of the frame
// that asked for it; the character choice is pending while
// GameState::pausedForAdvert is set.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/SaveLoad.h"

namespace outpost {

class GameFlow : public engine::ComponentOf<GameFlow> {
public:
    // The overworld's build index: where a new game starts (without the test
    // switch) and where a save that names no level continues.
    static constexpr int kOverworldScene = 1;

    engine::SceneObject* startMenuPanel = nullptr;
    engine::Button* newGameButton = nullptr;
    engine::Button* loadGame = nullptr;  // Continue
    // The question "All saved data will be deleted" that New game asks over
    // a save. Its No button takes the focus when it opens, so Enter keeps the
    // save; Escape answers No too (PauseMenu::Back).
    engine::SceneObject* restartConfirmPanel = nullptr;
    engine::Button* restartNoButton = nullptr;
    engine::SceneObject* tutorialPanel = nullptr;
    engine::SceneObject* backpackPanel = nullptr;  // the backpack screen
    engine::RichLabel* goldText = nullptr;
    engine::RichLabel* woodText = nullptr;
    engine::RichLabel* stoneText = nullptr;
    engine::RichLabel* steelText = nullptr;
    engine::RichLabel* levelValueText = nullptr;
    // What only a level shows (the treasury line, the backpack button and
    // the backpack counter): hidden while the menu scene (0) is the active
    // one, so the start menu shows the menu only, and shown in every level.
    std::vector<engine::SceneObject*> levelInterface;
    engine::SceneObject* playerPrefab = nullptr;  // the player template
    bool test = false;                          // a new game starts in levelTest instead of scene 1
    int levelTest = 1;

    SaveLoad* saveLoad = nullptr;                // found by type on start
    engine::Weak<engine::Component> backpackScreen;  // the inventory screen's component, found when first needed

    // Designer-wired controls.
    void StartNewGame();
    void LoadSaveGame();
    void RestartGame();
    void CloseRestartPanel();
    bool RestartQuestionShown() const;
    void CloseTutorial();
    void OpenBackpack();
    void OpenCharacteristics();

    // Heard on EventHub::startDungeon, which a dungeon entrance raises after
    // it stored the return scene and position and set GameState::inDungeon.
    void StartDungeon(int dungeonNumber);
    // Heard on EventHub::leaveDungeon: the dungeon exit, a death in a dungeon.
    void DungeonExit();

    // Sets the game-speed factor to 1 and starts the new game's first level.
    void StartNewGameNow();

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFocus(bool hasFocus) override;
    void DeclareFields(engine::Fields& f) override;

private:
    engine::Routine WaitLoad();
    engine::Routine ChooseCharacter();
    // `continuing`: Continue from the start menu, which checks that the scene
    // is a level. A new game records its scene and start point as where the
    // game continues, before anything (the camp zone) can save.
    engine::Routine LoadLevel(int sceneNumber, bool continuing = false);
    // Whether Continue may load `scene` without looking into it: a scene of
    // the list other than the menu (0). Logs why not.
    bool ContinuableIndex(int scene) const;
    engine::Routine ExitDungeon();
    // A copy of the player template, at `p` with no rotation or (after a
    // dungeon) at the template's own position and rotation, then placed at
    // `p` by its PlayerHealth.
    void SpawnPlayer(engine::Vec3 p, bool atTemplatePose = false);
    engine::Vec3 StartPoint() const;
    void SaveNow();
    void InventoryButtonOff();
    void ShowLevelInterface();

    // What the counters last showed and the values they were made from: a
    // counter is formatted again only when its values changed (a label that
    // shows the text already is left as it is).
    struct ShownCounter {
        std::uint32_t bits[3] = {};  // the values' bit patterns
        std::string extra;           // the level's caption
        std::string text;
        bool known = false;
    };
    ShownCounter shown_[5];
    std::string shownSeparator_;
};

}  // namespace outpost
