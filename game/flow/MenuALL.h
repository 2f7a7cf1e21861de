#pragma once
// The game's flow controller. It sits on the menu object, which survives
// every scene change (DontDestroyMenu), so its routines go on after the
// scene that started them is replaced.
//
//   start menu --New game--> (restart confirmation, when a save was loaded)
//              --> character choice --> LevelStart(1, or _level_test)
//   start menu --Continue--> LevelStart(AllScore::_levelLastSave), or the
//                            overworld's start point when the save names no
//                            level (the menu, a scene outside the list, a
//                            dungeon)
//   a level    --StartDange(n)--> LevelStart(n), the player at the dungeon's
//                                 "Player_Start_Point"
//   a dungeon  --DangeExit()-->   back to AllScore::_levelLastSave, the
//                                 player at AllScore::_lastPlayerSavePosition
//
// On start it reads the save file and then shows the New game and Continue
// buttons, Continue yellow and working only when a save was loaded. Every
// frame it writes the treasury and level line. The game is saved when the
// backpack screen is closed and when the application loses focus outside
// the menu scene (scene 0).
//
// Routines poll each frame: the scene load happens at the end of the frame
// that asked for it; the character choice is pending while
// AllScore::_pauseAds is set.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/SaveLoad.h"

namespace outpost {

class MenuALL : public engine::ComponentOf<MenuALL> {
public:
    // The overworld's build index: where a new game starts (without the test
    // switch) and where a save that names no level continues.
    static constexpr int kOverworldScene = 1;

    engine::SceneObject* _startMenuPanel = nullptr;
    engine::Button* _newGameBt = nullptr;
    engine::Button* _loadGame = nullptr;  // Continue
    engine::SceneObject* RestartConfirmGame_Panel = nullptr;
    engine::SceneObject* _tutorPanel = nullptr;
    engine::SceneObject* _backBag = nullptr;  // the backpack screen
    engine::RichLabel* _gold_text = nullptr;
    engine::RichLabel* _tree_Text = nullptr;
    engine::RichLabel* _stone_text = nullptr;
    engine::RichLabel* _steelText = nullptr;
    engine::RichLabel* _level_Text = nullptr;
    engine::SceneObject* _PlayerPref = nullptr;  // the player template
    bool _test = false;                          // a new game starts in _level_test instead of scene 1
    int _level_test = 1;

    SaveLoad* _saveLoad = nullptr;                // found by type on start
    engine::Weak<engine::Component> _inventUpgr;  // the inventory screen's component, found when first needed

    // Designer-wired controls.
    void StartNewGameA();
    void LoadSaveGame();
    void RestartGame();
    void CloseRestartPanel();
    void CloseTutor();
    void BackBagOpen();
    void CHPoint();

    // Called by the dungeon entrance, after it stored the return scene and
    // position and set AllScore::_dungeonActive.
    void StartDange(int _dangeNamber);
    // Called by the dungeon exit and by a death in a dungeon.
    void DangeExit();

    // Sets the game-speed factor to 1 and starts the new game's first level.
    void StartNewGameB();

    void OnStart() override;
    void OnUpdate() override;
    void OnFocus(bool hasFocus) override;
    void DeclareFields(engine::Fields& f) override;

private:
    engine::Routine WaitLoad();
    engine::Routine ChousePers();
    // `continuing`: Continue from the start menu, which checks that the scene
    // is a level. A new game records its scene and start point as where the
    // game continues, before anything (the camp zone) can save.
    engine::Routine LevelStart(int _sence, bool continuing = false);
    // Whether Continue may load `scene` without looking into it: a scene of
    // the list other than the menu (0). Logs why not.
    bool ContinuableIndex(int scene) const;
    engine::Routine ExitDange();
    // A copy of the player template, at `p` with no rotation or (after a
    // dungeon) at the template's own position and rotation, then placed at
    // `p` by its PlayerHealth.
    void SpawnPlayer(engine::Vec3 p, bool atTemplatePose = false);
    engine::Vec3 StartPoint() const;
    void SaveNow();
    void InventoryButtonOff();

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
