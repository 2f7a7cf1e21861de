/*
 * Routes the cancel and backpack keys to whichever panel is on top and, in a level, holds the game
 * behind the pause panel. Back() asks the other panels in a fixed order and falls through to
 * OpenPause() when none of them took the key. Both ways out go through Close(), which releases the
 * hold taken by Pause::Begin, then save and raise a static flag for the surrounding program to
 * poll.
 */
#include "game/flow/PauseMenu.h"

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "engine/ui/ui_system.h"
#include "game/equipment/BackpackUpgradePanel.h"
#include "game/equipment/CharacteristicsPanel.h"
#include "game/dungeons/DungeonEnterPanel.h"
#include "game/equipment/ItemPanel.h"
#include "game/shell/EventHub.h"
#include "game/shell/Pause.h"
#include "game/flow/GameFlow.h"
#include "game/flow/SettingsPanel.h"
#include "game/shell/TextBinding.h"
#include "game/state/GameState.h"
#include "game/state/SaveLoad.h"

namespace outpost {

OUTPOST_COMPONENT(PauseMenu)

namespace {

bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }

void SetText(engine::TextLabel* label, AppTextId id) {
    if (label) label->SetText(AppText(id));
}

// The constant exists for its initializer, which runs at static initialization and ties each name
// pair to a method. A bound call finds its method by these strings, so renaming one breaks the
// buttons that use it.
[[maybe_unused]] const bool actionsOfPauseMenu = [] {
    using engine::ui::Actions;
    Actions::Register("PauseMenu", "Resume", &PauseMenu::Resume);
    Actions::Register("PauseMenu", "SaveAndQuitToMenu", &PauseMenu::SaveAndQuitToMenu);
    Actions::Register("PauseMenu", "QuitGame", &PauseMenu::QuitGame);
    return true;
}();

}  // namespace

void PauseMenu::ResetProcessState() {
    quitRequested = false;
    menuRequested = false;
}

void PauseMenu::OnCreate() {
    SingleInstance::OnCreate();
    // A second copy that did not become the instance stops here and leaves its panel untouched.
    if (instance.Get() != this) return;
    if (pausePanel) pausePanel->SetActive(false);
}

void PauseMenu::OnStart() {
    EventHub::onLanguageChange.Subscribe(this, &PauseMenu::RefreshTexts);
    RefreshTexts();
}

void PauseMenu::OnDestroy() { EventHub::onLanguageChange.Unsubscribe(this, &PauseMenu::RefreshTexts); }

void PauseMenu::RefreshTexts() {
    SetText(titleText, AppTextId::PauseTitle);
    SetText(resumeText, AppTextId::PauseResume);
    SetText(saveQuitText, AppTextId::PauseSaveAndQuitToMenu);
    SetText(quitText, AppTextId::PauseQuitGame);
}

bool PauseMenu::IsOpen() const { return Shown(pausePanel); }

bool PauseMenu::Back() {
    engine::Runtime& rt = GetRuntime();
    // A closed settings panel answers false from its own Back(), so the search simply goes on.
    if (SettingsPanel* settings = rt.FindObjectOfType<SettingsPanel>(); settings && settings->Back()) return true;
    if (IsOpen()) {
        Resume();
        return true;
    }
    // The dungeon question holds the game too; Escape declines, as No does.
    if (DungeonEnterPanel* question = rt.FindObjectOfType<DungeonEnterPanel>();
        question && Shown(question->dungeonPanel)) {
        question->No();
        return true;
    }
    // So does the start menu's restart question: the save stays.
    if (GameFlow* flow = rt.FindObjectOfType<GameFlow>(); flow && flow->RestartQuestionShown()) {
        flow->CloseRestartPanel();
        return true;
    }
    // This test has to follow the checks above: the pause menu and the dungeon question hold the
    // game themselves, and an earlier return would leave Escape dead on them.
    if (GameState::pausedForAdvert) return false;
    if (rt.ActiveSceneIndex() <= 0) return false;
    // The backpack screen's own panels, the topmost first.
    if (ItemPanel* upgrade = rt.FindObjectOfType<ItemPanel>()) {
        upgrade->OffPanel();
        return true;
    }
    if (BackpackUpgradePanel* backpack = rt.FindObjectOfType<BackpackUpgradePanel>(); backpack && Shown(backpack->backpackPanelObject)) {
        backpack->CloseBackpackUpgrade();
        return true;
    }
    if (CharacteristicsPanel* characteristics = rt.FindObjectOfType<CharacteristicsPanel>();
        characteristics && Shown(characteristics->characteristicsPanel)) {
        characteristics->ToggleCharacteristics();
        return true;
    }
    if (GameFlow* menu = rt.FindObjectOfType<GameFlow>()) {
        if (Shown(menu->backpackPanel)) {
            menu->OpenBackpack();
            return true;
        }
        if (Shown(menu->tutorialPanel)) {
            menu->CloseTutorial();
            return true;
        }
    }
    OpenPause();
    // OpenPause() may decline, for instance without a pausePanel; the key then counts as unused.
    return IsOpen();
}

bool PauseMenu::BackpackKey() {
    if (IsOpen() || GameState::pausedForAdvert) return false;
    engine::Runtime& rt = GetRuntime();
    if (rt.ActiveSceneIndex() <= 0) return false;
    GameFlow* menu = rt.FindObjectOfType<GameFlow>();
    if (!menu || !menu->backpackPanel) return false;
    menu->OpenBackpack();
    return true;
}

void PauseMenu::OpenPause() {
    // Refusing to open twice keeps each Pause::Begin paired with the one Pause::End in Close().
    if (IsOpen() || GameState::pausedForAdvert || GetRuntime().ActiveSceneIndex() <= 0 || !pausePanel) return;
    Pause::Begin(&GetRuntime());
    pausePanel->SetActive(true);
    GetRuntime().Service<engine::UiSystem>().SetFocus(resumeButton);
}

void PauseMenu::Close() {
    if (!IsOpen()) return;
    pausePanel->SetActive(false);
    engine::UiSystem& ui = GetRuntime().Service<engine::UiSystem>();
    // Checked after the panel is hidden, because only then does a focused button inside it count
    // as inactive. Focus on a control that is still visible is left alone.
    if (ui.Focus() && !ui.Focus()->Object().ActiveInHierarchy()) ui.SetFocus(nullptr);
    Pause::End(&GetRuntime());
}

void PauseMenu::Resume() { Close(); }

void PauseMenu::Save() {
    if (SaveLoad* save = GetRuntime().FindObjectOfType<SaveLoad>()) {
        save->SaveGame();
    } else {
        engine::Log::Error("flow", "no SaveLoad component: the game is not saved");
    }
}

void PauseMenu::SaveAndQuitToMenu() {
    // Closing first ends the pause before the save is made; with the panel already closed it does
    // nothing. If no SaveLoad is found, the error is logged and the request is still raised.
    Close();
    Save();
    menuRequested = true;
}

void PauseMenu::QuitGame() {
    Close();
    Save();
    quitRequested = true;
}

void PauseMenu::DeclareFields(engine::Fields& f) {
    f("pausePanel", pausePanel)("resumeButton", resumeButton)("titleText", titleText)("resumeText", resumeText)(
        "saveQuitText", saveQuitText)("quitText", quitText);
}

}  // namespace outpost
