#include "game/flow/PauseMenu.h"

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "engine/ui/ui_system.h"
#include "game/equipment/BackPacUpgrade.h"
#include "game/equipment/CaracterisicsScr.h"
#include "game/dungeons/DungeonEnterPanel.h"
#include "game/equipment/UpgradePanel.h"
#include "game/flow/EventMenu.h"
#include "game/flow/MenuALL.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/TextId.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"

namespace outpost {

OUTPOST_COMPONENT(PauseMenu)

namespace {

bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }

void SetText(engine::TextLabel* label, AppTextId id) {
    if (label) label->SetText(AppText(id));
}

[[maybe_unused]] const bool actionsOfPauseMenu = [] {
    using engine::ui::Actions;
    Actions::Register("PauseMenu", "Resume", &PauseMenu::Resume);
    Actions::Register("PauseMenu", "SaveAndQuitToMenu", &PauseMenu::SaveAndQuitToMenu);
    Actions::Register("PauseMenu", "QuitGame", &PauseMenu::QuitGame);
    return true;
}();

}  // namespace

void PauseMenu::ResetProcessState() {
    _quitRequested = false;
    _menuRequested = false;
}

void PauseMenu::OnCreate() {
    SingleInstance::OnCreate();
    if (_instance.Get() != this) return;
    if (_pausePanel) _pausePanel->SetActive(false);
}

void PauseMenu::OnStart() {
    EventMenu::_onLangChange.Subscribe(this, &PauseMenu::RefreshTexts);
    RefreshTexts();
}

void PauseMenu::OnDestroy() { EventMenu::_onLangChange.Unsubscribe(this, &PauseMenu::RefreshTexts); }

void PauseMenu::RefreshTexts() {
    SetText(_titleText, AppTextId::PauseTitle);
    SetText(_resumeText, AppTextId::PauseResume);
    SetText(_saveQuitText, AppTextId::PauseSaveAndQuitToMenu);
    SetText(_quitText, AppTextId::PauseQuitGame);
}

bool PauseMenu::IsOpen() const { return Shown(_pausePanel); }

bool PauseMenu::Back() {
    engine::Runtime& rt = GetRuntime();
    if (SettingsPanel* settings = rt.FindObjectOfType<SettingsPanel>(); settings && settings->Back()) return true;
    if (IsOpen()) {
        Resume();
        return true;
    }
    // The dungeon question holds the game too; Escape declines, as No does.
    if (DungeonEnterPanel* question = rt.FindObjectOfType<DungeonEnterPanel>();
        question && Shown(question->_dange_Panel)) {
        question->No_Bt();
        return true;
    }
    if (AllScore::_pauseAds) return false;
    if (rt.ActiveSceneIndex() <= 0) return false;
    // The backpack screen's own panels, the topmost first.
    if (UpgradePanel* upgrade = rt.FindObjectOfType<UpgradePanel>()) {
        upgrade->OffPanel();
        return true;
    }
    if (BackPacUpgrade* backpack = rt.FindObjectOfType<BackPacUpgrade>(); backpack && Shown(backpack->_backPac_Panel)) {
        backpack->CloseBackPacUpgrade();
        return true;
    }
    if (CaracterisicsScr* characteristics = rt.FindObjectOfType<CaracterisicsScr>();
        characteristics && Shown(characteristics->_characteristicPanel)) {
        characteristics->CharacterisicPanelOpenOff();
        return true;
    }
    if (MenuALL* menu = rt.FindObjectOfType<MenuALL>()) {
        if (Shown(menu->_backBag)) {
            menu->BackBagOpen();
            return true;
        }
        if (Shown(menu->_tutorPanel)) {
            menu->CloseTutor();
            return true;
        }
    }
    OpenPause();
    return IsOpen();
}

bool PauseMenu::BackpackKey() {
    if (IsOpen() || AllScore::_pauseAds) return false;
    engine::Runtime& rt = GetRuntime();
    if (rt.ActiveSceneIndex() <= 0) return false;
    MenuALL* menu = rt.FindObjectOfType<MenuALL>();
    if (!menu || !menu->_backBag) return false;
    menu->BackBagOpen();
    return true;
}

void PauseMenu::OpenPause() {
    if (IsOpen() || AllScore::_pauseAds || GetRuntime().ActiveSceneIndex() <= 0 || !_pausePanel) return;
    GetRuntime().GetClock().SetTimeScale(0.0f);
    AllScore::_pauseAds = true;
    _pausePanel->SetActive(true);
    GetRuntime().Service<engine::UiSystem>().SetFocus(_resumeButton);
}

void PauseMenu::Close() {
    if (!IsOpen()) return;
    _pausePanel->SetActive(false);
    engine::UiSystem& ui = GetRuntime().Service<engine::UiSystem>();
    if (ui.Focus() && !ui.Focus()->Object().ActiveInHierarchy()) ui.SetFocus(nullptr);
    AllScore::_pauseAds = false;
    GetRuntime().GetClock().SetTimeScale(1.0f);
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
    Close();
    Save();
    _menuRequested = true;
}

void PauseMenu::QuitGame() {
    Close();
    Save();
    _quitRequested = true;
}

void PauseMenu::DeclareFields(engine::Fields& f) {
    f("_pausePanel", _pausePanel)("_resumeButton", _resumeButton)("_titleText", _titleText)("_resumeText", _resumeText)(
        "_saveQuitText", _saveQuitText)("_quitText", _quitText);
}

}  // namespace outpost
