/*
 * Drives a session from the start menu through level and dungeon loads to saving, with routines
 * that wait on flags in the shared AllScore state. Button handlers switch panels and start a
 * routine; LevelStart and ExitDange then request a scene, wait until it is loaded and only then
 * place a player in it. AllScore's dungeon and save flags decide where the player lands, so they
 * must be set before the routine reads them. The per-frame update is separate and turns the
 * treasury into label text.
 */
#include "game/flow/MenuALL.h"

#include <bit>
#include <cstdint>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/core/log.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/dungeons/DangeActive.h"
#include "game/flow/ColorGame.h"
#include "game/flow/EventMenu.h"
#include "game/flow/Leng_select.h"
#include "game/flow/SelectPres.h"
#include "game/player/PlayerHealth.h"
#include "game/state/AllScore.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(MenuALL)

namespace {

constexpr const char* kTag = "flow";
constexpr const char* kStartPointName = "Player_Start_Point";

// Accepts a null object, so a panel that is not wired is skipped.
void Show(engine::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetGameSpeed(engine::Runtime& rt, float factor) { rt.GetClock().SetTimeScale(factor); }

// The lambda runs when this variable is initialised, which registers the actions without an
// explicit call.
[[maybe_unused]] const bool actionsOfMenuALL = [] {
    using engine::ui::Actions;
    Actions::Register("MenuALL", "StartNewGameA", &MenuALL::StartNewGameA);
    Actions::Register("MenuALL", "LoadSaveGame", &MenuALL::LoadSaveGame);
    Actions::Register("MenuALL", "RestartGame", &MenuALL::RestartGame);
    Actions::Register("MenuALL", "CloseRestartPanel", &MenuALL::CloseRestartPanel);
    Actions::Register("MenuALL", "CloseTutor", &MenuALL::CloseTutor);
    Actions::Register("MenuALL", "BackBagOpen", &MenuALL::BackBagOpen);
    Actions::Register("MenuALL", "CHPoint", &MenuALL::CHPoint);
    // Not buttons in the game, but a stand-in entrance or exit may bind them.
    Actions::Register("MenuALL", "StartDange", &MenuALL::StartDange);
    Actions::Register("MenuALL", "DangeExit", &MenuALL::DangeExit);
    return true;
}();

}  // namespace

// ---------------------------------------------------------------- start-up

void MenuALL::OnStart() {
    _saveLoad = GetRuntime().FindObjectOfType<SaveLoad>();
    Show(_startMenuPanel, true);
    Show(RestartConfirmGame_Panel, false);
    Show(_backBag, false);
    Show(_tutorPanel, false);
    StartRoutine(WaitLoad());
}

engine::Routine MenuALL::WaitLoad() {
    // Raised before LoadGame, so a load that finishes inside the call can clear it. Raised
    // afterwards, it would undo that and the wait below would not end.
    AllScore::_loadGameWate = true;
    if (_saveLoad) {
        _saveLoad->LoadGame();
    } else {
        engine::Log::Error(kTag, "the menu scene has no SaveLoad component: no save is loaded");
        // With nothing to load, the flag is cleared here; otherwise the wait would go on and the
        // buttons would not be switched on.
        AllScore::_loadGameWate = false;
    }
    co_await engine::While([] { return AllScore::_loadGameWate; });

    if (_loadGame) _loadGame->Object().SetActive(true);
    if (_newGameBt) _newGameBt->Object().SetActive(true);
    if (!_loadGame) co_return;
    if (AllScore::_saveHave) {
        _loadGame->SetColor(ColorGame::ColorRetern(ClInGame::YelowActive));
    } else {
        _loadGame->SetColor(ColorGame::ColorRetern(ClInGame::NotActive));
        _loadGame->SetInteractable(false);
    }
}

// The treasury and level line: "Lv. 3:  45/800".
void MenuALL::OnUpdate() {
    const Kazna* k = AllScore::_kazna.get();
    if (!k) return;
    // Numbers are written with the locale's decimal separator.
    if (std::string separator = engine::SystemLocale::DecimalSeparator(); separator != shownSeparator_) {
        shownSeparator_ = std::move(separator);
        // The values are the same but their text is not, so the caches are dropped and the
        // counters are formatted again with the new separator.
        for (ShownCounter& c : shown_) c.known = false;
    }
    // Comparing bit patterns makes the test exact: an unchanged NaN counts as equal and is not
    // formatted every frame, while 0.0 and -0.0 count as different.
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    auto counter = [&](ShownCounter& shown, engine::RichLabel* label, float value) {
        if (!label) return;
        if (!shown.known || shown.bits[0] != bits(value)) {
            shown.text = Str::StrChNull(value);
            shown.bits[0] = bits(value);
            shown.known = true;
        }
        // Compared with the label itself, not the cached values, so a text changed from elsewhere
        // is put back.
        if (label->Text() != shown.text) label->SetText(shown.text);
    };
    counter(shown_[0], _gold_text, k->_goldTotal);
    counter(shown_[1], _tree_Text, k->_treeTotal);
    counter(shown_[2], _stone_text, k->_stonesTotal);
    counter(shown_[3], _steelText, k->_steelTotal);
    if (!_level_Text) return;
    ShownCounter& level = shown_[4];
    // Fetched every frame, so a language switch is noticed even when no number has changed.
    std::string caption = Leng_select::TextRetern(ChouseText::_menuText, 1).value_or("");
    const std::uint32_t lv = static_cast<std::uint32_t>(k->_LvPers);
    // One differing input rebuilds the whole line: going from 45 to 46 dust changes bits[1] alone,
    // and that is enough.
    if (!level.known || level.bits[0] != lv || level.bits[1] != bits(k->_dustTotal) ||
        level.bits[2] != bits(k->_lvPresNeedDust) || level.extra != caption) {
        level.text = caption + " " + std::to_string(k->_LvPers) + ":  " + Str::StrChNull(k->_dustTotal) + "/" +
                     Str::StrChNull(k->_lvPresNeedDust);
        level.bits[0] = lv;
        level.bits[1] = bits(k->_dustTotal);
        level.bits[2] = bits(k->_lvPresNeedDust);
        // Moved only after the text was built from it, since the move gives up its contents.
        level.extra = std::move(caption);
        level.known = true;
    }
    if (_level_Text->Text() != level.text) _level_Text->SetText(level.text);
}

// ---------------------------------------------------------------- new game

void MenuALL::StartNewGameA() {
    // With a save loaded this only opens the question; RestartGame carries on from there, and
    // CloseRestartPanel drops the request.
    if (AllScore::_saveHave) {
        Show(RestartConfirmGame_Panel, true);
        return;
    }
    // Set before the routine starts: ChousePers loops while the flag is set, and with it clear
    // would go straight on to StartNewGameB without a choice.
    AllScore::_pauseAds = true;
    Show(_startMenuPanel, false);
    StartRoutine(ChousePers());
}

// The save file stays as it is until the next save overwrites it.
void MenuALL::RestartGame() {
    // Runs before the flag is raised, so whatever the reset touches cannot end the wait for the
    // character choice.
    AllScore::NewGame();
    AllScore::_pauseAds = true;
    Show(_startMenuPanel, false);
    StartRoutine(ChousePers());
    Show(RestartConfirmGame_Panel, false);
}

void MenuALL::CloseRestartPanel() { Show(RestartConfirmGame_Panel, false); }

// AllScore::_pauseAds is set while the choice is pending; the confirmation
// clears it.
engine::Routine MenuALL::ChousePers() {
    if (SelectPres* select = GetRuntime().FindObjectOfType<SelectPres>()) {
        select->OpenChousePersPanel();
    } else {
        engine::Log::Error(kTag, "no SelectPres component: the character cannot be chosen");
    }
    while (AllScore::_pauseAds) co_await engine::NextFrame();
    StartNewGameB();
}

void MenuALL::StartNewGameB() {
    SetGameSpeed(GetRuntime(), 1.0f);
    // `continuing` stays false, so LevelStart skips the checks meant for saved scenes.
    StartRoutine(LevelStart(_test ? _level_test : kOverworldScene));
}

// ---------------------------------------------------------------- continue

void MenuALL::LoadSaveGame() {
    // The same condition that makes Continue interactable, tested again in case the action is
    // reached another way.
    if (!AllScore::_saveHave) return;
    EventMenu::FadeOnOFF(true);
    Show(_startMenuPanel, false);
    StartRoutine(LevelStart(AllScore::_levelLastSave, true));
    // These two events do not wait for the load; LevelStart raises CharPlassItemUpdate again once
    // the player has been placed.
    EventMenu::CharPlassItemUpdate();
    EventMenu::BackPacGamePanelUpdate();
}

// ---------------------------------------------------------------- levels

bool MenuALL::ContinuableIndex(int scene) const {
    const int count = GetRuntime().SceneCount();
    // With 4 scenes, 1 to 3 pass; 0 is refused as the menu, and -1 or 4 as outside the list.
    if (scene > 0 && scene < count) return true;
    const std::string what = scene == 0 ? "the menu" : "not in the scene list (0 to " + std::to_string(count - 1) + ")";
    engine::Log::Warning(kTag, "the save continues in scene " + std::to_string(scene) + ", " + what +
                                   ": the game continues at the overworld's start point");
    return false;
}

// Loads the scene, then spawns the player by the first case that fits: overworld fallback,
// dungeon, loaded save, new game. The fallback may replace _sence on the way, so later steps use
// its current value.
engine::Routine MenuALL::LevelStart(int _sence, bool continuing) {
    engine::Runtime& rt = GetRuntime();
    EventMenu::FadeOnOFF(true);
    // A save that names no level continues where a new game starts.
    bool atStartPoint = false;
    if (continuing && !ContinuableIndex(_sence)) {
        _sence = kOverworldScene;
        atStartPoint = true;
    }
    if (!rt.LoadScene(_sence)) {
        // The runtime said which index is missing; do not leave the screen black.
        EventMenu::FadeOnOFF(false);
        // Leaving here keeps _scenLoad at its previous value and creates no player.
        co_return;
    }
    AllScore::_scenLoad = _sence;
    // StartPoint and SpawnPlayer look up objects by name and type, so before the load is done they
    // would search the scene being left.
    co_await engine::While([&rt, _sence] { return !rt.IsSceneLoaded(_sence); });

    // A dungeon is entered only through its entrance, which records the way
    // back; a save never continues inside one.
    if (continuing && !atStartPoint && _sence != kOverworldScene && rt.FindObjectOfType<DangeActive>()) {
        // Only the loaded scene shows that it is a dungeon, by its DangeActive component, so this
        // test cannot join the index check above. If scene 3 holds one, scene 1 is loaded in its
        // place, with a second wait.
        engine::Log::Warning(kTag, "the save continues in scene " + std::to_string(_sence) +
                                       ", a dungeon: the game continues at the overworld's start point");
        _sence = kOverworldScene;
        atStartPoint = true;
        if (!rt.LoadScene(_sence)) {
            EventMenu::FadeOnOFF(false);
            co_return;
        }
        AllScore::_scenLoad = _sence;
        co_await engine::While([&rt, _sence] { return !rt.IsSceneLoaded(_sence); });
    }

    if (atStartPoint) {
        // The refused scene and position are replaced in AllScore too, so later readers get the
        // overworld's start point. This case is tested first because _saveHave is still set and
        // would place the player at coordinates from another scene.
        AllScore::_levelLastSave = _sence;
        AllScore::_lastPlayerSavePosition = StartPoint();
        SpawnPlayer(AllScore::_lastPlayerSavePosition);
    } else if (AllScore::_dungeonActive) {
        // Tested ahead of _saveHave, so a loaded save does not put the player at overworld
        // coordinates inside the dungeon. The saved scene and position stay untouched, because
        // ExitDange reads them as the way back.
        SpawnPlayer(StartPoint());
    } else if (AllScore::_saveHave) {
        SpawnPlayer(AllScore::_lastPlayerSavePosition);
    } else {
        // A new game continues here until a save point says otherwise: the
        // camp zone saves as soon as the player appears in it.
        AllScore::_levelLastSave = _sence;
        AllScore::_lastPlayerSavePosition = StartPoint();
        SpawnPlayer(AllScore::_lastPlayerSavePosition);
        if (!AllScore::_tutorSow) {
            Show(_tutorPanel, true);
            // Set on opening, not on closing, so it holds even if the panel is never closed.
            AllScore::_tutorSow = true;
        }
    }
    // Lifted only after the spawn, so the player is not seen being moved into place.
    EventMenu::FadeOnOFF(false);
    EventMenu::CharPlassItemUpdate();
    EventMenu::CheckBuilding();
}

// Call it only after the target scene has loaded: the name is looked up in whatever is loaded at
// that moment.
engine::Vec3 MenuALL::StartPoint() const {
    engine::Runtime& rt = GetRuntime();
    if (const engine::SceneObject* point = rt.Find(kStartPointName)) return point->Position();
    engine::Log::Error(kTag, "scene " + std::to_string(rt.ActiveSceneIndex()) + " has no object named \"" +
                                 kStartPointName + "\": the player starts at the origin");
    return engine::Vec3(0.0f);
}

void MenuALL::SpawnPlayer(engine::Vec3 p, bool atTemplatePose) {
    engine::Runtime& rt = GetRuntime();
    if (!_PlayerPref) {
        engine::Log::Error(kTag, "MenuALL has no player template (_PlayerPref): no player is created");
        // The calling routine goes on without a player, so the screen is still faded back in.
        return;
    }
    if (atTemplatePose) {
        rt.Instantiate(*_PlayerPref);
    } else {
        rt.Instantiate(*_PlayerPref, p, engine::IdentityQuat());
    }
    // Found by type, not through the new copy, so no other PlayerHealth is expected to exist at
    // this point.
    if (PlayerHealth* health = rt.FindObjectOfType<PlayerHealth>()) {
        // Needed most after a dungeon, where the copy was created at the template's pose and `p`
        // has not been applied yet.
        health->StartpointMove(p);
    } else {
        engine::Log::Error(kTag, "the player template has no PlayerHealth: the player is not placed");
    }
}

// ---------------------------------------------------------------- dungeons

void MenuALL::StartDange(int _dangeNamber) {
    SetGameSpeed(GetRuntime(), 1.0f);
    // The entrance has already set _dungeonActive, which selects the dungeon start point.
    // `continuing` stays false, or the dungeon check would send the player back to the overworld.
    StartRoutine(LevelStart(_dangeNamber));
}

void MenuALL::DangeExit() {
    // Cleared at once, so code that runs while an advert is still showing already sees the dungeon
    // as left.
    AllScore::_dungeonActive = false;
    StartRoutine(ExitDange());
}

// No fade to black before the load and no building check after it.
engine::Routine MenuALL::ExitDange() {
    engine::Runtime& rt = GetRuntime();
    // An advert may be running (after a death): wait for it to end.
    co_await engine::While([] { return AllScore::_pauseAds; });
    // Repeated because the wait can span many frames, in which the flag may have been set again.
    AllScore::_dungeonActive = false;
    // Copied after the wait, so the request, the record and the load check all refer to one scene
    // even if AllScore changes meanwhile.
    const int scene = AllScore::_levelLastSave;
    if (!rt.LoadScene(scene)) co_return;
    AllScore::_scenLoad = scene;
    co_await engine::While([&rt, scene] { return !rt.IsSceneLoaded(scene); });

    SpawnPlayer(AllScore::_lastPlayerSavePosition, true);
    EventMenu::FadeOnOFF(false);
    EventMenu::CharPlassItemUpdate();
}

// ---------------------------------------------------------------- backpack, tutorial, saving

void MenuALL::BackBagOpen() {
    // One action serves as a toggle: the screen's own active flag decides, and only the closing
    // branch saves.
    if (!_backBag) return;
    if (_backBag->ActiveSelf()) {
        _backBag->SetActive(false);
        InventoryButtonOff();
        SaveNow();
    } else {
        _backBag->SetActive(true);
        EventMenu::BackPAcOpen();
    }
}

// The inventory screen's component sets its backpack button's "ActiveBt"
// animation off through its operation ButtonBacPac(false). It is looked up
// by its registered type name; a game without it skips this step.
void MenuALL::InventoryButtonOff() {
    engine::Runtime& rt = GetRuntime();
    // The scan over the components runs only while the weak reference yields nothing, so one
    // successful search serves later calls.
    if (!_inventUpgr.Get()) {
        const auto& registry = engine::ComponentRegistry::Global();
        for (engine::Component* c : rt.FindObjectsOfType<engine::Component>()) {
            if (registry.NameOf(*c) == "InventarUpgrade") {
                _inventUpgr = c;
                break;
            }
        }
    }
    engine::Component* inventory = _inventUpgr.Get();
    const engine::ui::Action* buttonOff = engine::ui::Actions::Find("InventarUpgrade", "ButtonBacPac");
    // The argument kind is checked because the call below passes a bool, which an action
    // registered with another kind would not expect.
    if (inventory && buttonOff && buttonOff->argument == engine::ui::ArgumentKind::Bool) {
        buttonOff->call(inventory->Object(), false);
    }
}

void MenuALL::CloseTutor() { Show(_tutorPanel, false); }

void MenuALL::CHPoint() { EventMenu::CheckBuilding(); }

void MenuALL::OnFocus(bool hasFocus) {
    // Gaining focus does not save, and neither does index 0 or a negative index; losing focus in
    // scene 1 or above does.
    if (hasFocus || GetRuntime().ActiveSceneIndex() <= 0) return;
    SaveNow();
}

void MenuALL::SaveNow() {
    // Looks again when OnStart found nothing, so a SaveLoad that appeared later is still used.
    if (!_saveLoad) _saveLoad = GetRuntime().FindObjectOfType<SaveLoad>();
    if (_saveLoad) {
        _saveLoad->SaveGame();
    } else {
        engine::Log::Error(kTag, "no SaveLoad component: the game is not saved");
    }
}

// The strings are the field names used for wiring. _saveLoad and _inventUpgr are left out because
// they are found at run time.
void MenuALL::DeclareFields(engine::Fields& f) {
    f("_startMenuPanel", _startMenuPanel)("_newGameBt", _newGameBt)("_loadGame", _loadGame)(
        "RestartConfirmGame_Panel", RestartConfirmGame_Panel)("_tutorPanel", _tutorPanel)("_backBag", _backBag)(
        "_gold_text", _gold_text)("_tree_Text", _tree_Text)("_stone_text", _stone_text)("_steelText", _steelText)(
        "_level_Text", _level_Text)("_PlayerPref", _PlayerPref)("_test", _test)("_level_test", _level_test);
}

}  // namespace outpost
