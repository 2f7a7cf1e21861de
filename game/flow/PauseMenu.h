#pragma once
// The pause menu of the overworld and the dungeons: resume, settings, save
// and quit to the menu, quit the game. It pauses the way the game pauses: game-speed
// factor 0 with GameState::pausedForAdvert set, so every rule that holds during an
// advert holds here too (game-time routines and physics stop, real-time
// routines go on, the interstitial countdown waits).
//
// Back() is what Escape and a gamepad's Start or B do. It closes the top
// panel first:
//   0. the settings panel open (from here or from the start menu) -> its
//      own Back(): a wait for a key ends, else the panel closes
//   1. the pause menu open          -> Resume()
//   2. the dungeon question or the start menu's restart question open ->
//      declined, as its No button does
//   3. the game held by something else (an advert, an offer, the character
//      choice: GameState::pausedForAdvert) -> nothing; the pause menu never opens
//      over them
//   4. the backpack screen or the tutorial open (GameFlow's panels) -> closed
//      as their own buttons close them (closing the backpack saves)
//   5. in a level (scene > 0)       -> the pause menu opens
//   6. in the menu scene            -> not used (the program may ask to quit)
//
// The two ways out are requests the program around the game carries out
// (the game never ends the process): both save first, then raise
// quitRequested or menuRequested. The program restarts the game from its
// menu, as a relaunch does, or quits; it clears the request when it has
// done so.
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/shell/SingleInstance.h"

namespace outpost {

class PauseMenu : public SingleInstance<PauseMenu> {
public:
    engine::SceneObject* pausePanel = nullptr;
    // Takes the keyboard's and the gamepad's focus when the menu opens.
    engine::Button* resumeButton = nullptr;
    // The panel's labels, written in the chosen language.
    engine::TextLabel* titleText = nullptr;
    engine::TextLabel* resumeText = nullptr;
    engine::TextLabel* saveQuitText = nullptr;
    engine::TextLabel* quitText = nullptr;

    static inline bool quitRequested = false;
    static inline bool menuRequested = false;

    // Escape, the gamepad's Start or B: closes the top panel (the item
    // upgrade panel, the backpack upgrade, the characteristics, the backpack
    // screen, the tutorial), else opens or closes the pause menu. True when
    // the key did something.
    bool Back();
    // The backpack key (B or I): opens or closes the backpack screen in a
    // level while nothing holds the game, as its button does. True when the
    // key did something.
    bool BackpackKey();
    bool IsOpen() const;

    // Opens only in a level and only while nothing else holds the game.
    void OpenPause();
    void Resume();
    void SaveAndQuitToMenu();
    void QuitGame();

    // The requests as the process starts them: none. Part of
    // outpost::ResetProcess().
    static void ResetProcessState();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void DeclareFields(engine::Fields& f) override;

private:
    void RefreshTexts();
    void Close();
    void Save();
};

}  // namespace outpost
