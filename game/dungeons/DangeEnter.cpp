/*
 * Runs a dungeon entrance: its cooldown, the question or video offer at the door, and the switch
 * to the dungeon scene. The remaining time lives in _timeWait and is mirrored into a record in
 * AllScore::_dangeOpen, from which OnStart resumes it. A contact starts one of two routines, which
 * wait on the shared flag AllScore::_pauseAds and, on consent or a watched video, go on to
 * DungeonEnter. That sets the next cooldown before OpenDange stores the return point and asks
 * MenuALL for the scene.
 */
#include "game/dungeons/DangeEnter.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/dungeons/DungeonEnterPanel.h"
#include "game/flow/EventMenu.h"
#include "game/flow/MenuALL.h"
#include "game/state/AllScore.h"
#include "game/state/TimerHR.h"

namespace outpost {

OUTPOST_COMPONENT(DangeEnter)

namespace {

constexpr const char* kTag = "dungeons";
constexpr double kPollSeconds = 0.01;

// A damaged save may leave the dictionary itself missing.
DangeOpenDictionary& Cooldowns() {
    if (!AllScore::_dangeOpen) AllScore::_dangeOpen = std::make_shared<DangeOpenDictionary>();
    return *AllScore::_dangeOpen;
}

}  // namespace

DangeEnterSave* DangeEnter::Record() const {
    Ref<DangeEnterSave> record;
    if (!Cooldowns().TryGetValue(_dangeNamber, record)) return nullptr;
    return record.get();
}

void DangeEnter::OnEnable() { EventMenu::_entrDungeOk.Subscribe(this, &DangeEnter::GetEnterOrNo); }

void DangeEnter::OnDisable() {
    // Writes the counter back so that a later OnStart resumes from it; an entrance without a
    // record has nothing to keep.
    if (DangeEnterSave* record = Record()) record->_timeWiate = _timeWait;
    EventMenu::_entrDungeOk.Unsubscribe(this, &DangeEnter::GetEnterOrNo);
}

void DangeEnter::OnStart() {
    if (DangeEnterSave* record = Record()) {
        _timeWait = record->_timeWiate;
        if (_timeWait > 0) {
            StartRoutine(StartTimerF());
            // The routine updates the label itself, so ShowTime below is needed only when no
            // cooldown is running.
            return;
        }
    }
    ShowTime();
}

void DangeEnter::ShowTime() {
    if (_timerText) _timerText->SetText(TimerHR::TimeVewer(static_cast<float>(_timeWait)));
}

// The first tick comes at once, so a fresh 1800 s shows 00:29:59. Real
// seconds: it runs on while the game is paused.
engine::Routine DangeEnter::StartTimerF() {
    while (_timeWait > 0) {
        _timeWait -= 1;
        // The record is looked up again at each tick and kept in step, so a save made at any
        // moment holds the current remainder.
        if (DangeEnterSave* record = Record()) record->_timeWiate = _timeWait;
        ShowTime();
        co_await engine::RealSeconds(1);
    }
}

void DangeEnter::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // The game is paused while a question or an offer is open, so no contact
    // arrives then; a second one meanwhile would open a second wait.
    if (_asking) return;
    // The video offer needs both a record and time left; a first visit or a finished cooldown
    // leads to the plain question.
    if (Record() && _timeWait > 0) {
        StartRoutine(DungeonAds());
    } else {
        StartRoutine(EnterOrNo());
    }
}

engine::Routine DangeEnter::EnterOrNo() {
    engine::Runtime& rt = GetRuntime();
    DungeonEnterPanel* panel = rt.FindObjectOfType<DungeonEnterPanel>();
    if (!panel) {
        engine::Log::Error(kTag, "'" + Object().Name() + "': no DungeonEnterPanel in the game: the dungeon cannot be entered");
        co_return;
    }
    _asking = true;
    // Clears an answer left from an earlier question, since GetEnterOrNo sets this field on every
    // subscribed entrance, not just the one asking.
    _enterOk = false;
    rt.GetClock().SetTimeScale(0.0f);
    // Must be set before the panel opens: the loop below ends as soon as the flag is false. It
    // polls in real seconds because the time scale is now 0.
    AllScore::_pauseAds = true;
    panel->OpenClosePanel(true);
    while (AllScore::_pauseAds) co_await engine::RealSeconds(kPollSeconds);
    _asking = false;
    if (_enterOk) DungeonEnter();
}

// Handles the panel's answer. It resumes game time and releases the loop in EnterOrNo, which reads
// _enterOk only after its wait has ended, so the order of the assignments here does not matter to
// it.
void DangeEnter::GetEnterOrNo(bool _enter) {
    GetRuntime().GetClock().SetTimeScale(1.0f);
    AllScore::_pauseAds = false;
    _enterOk = _enter;
}

engine::Routine DangeEnter::DungeonAds() {
    _asking = true;
    EventMenu::RevVideoManag(AdsSellect::DangeonTimerOff);
    while (AllScore::_pauseAds) co_await engine::RealSeconds(kPollSeconds);
    _asking = false;
    if (!AllScore::_videoAdsGet) co_return;
    // The old wait is dropped because DungeonEnter adds the new cooldown to whatever is left in
    // _timeWait.
    _timeWait = 0;
    DangeEnterSave* record = Record();
    if (!record) {
        AddToDictionary();
        record = Record();
    }
    record->_timeWiate = _startTimeWait;
    // Resets the growth of the cooldown. DungeonEnter raises this 1 to 2, so with a _startTimeWait
    // of 1800 an entry by video sets 0 + 1800 * 2 = 3600 s.
    record->_timeEnter = 1;
    DungeonEnter();
}

void DangeEnter::AddToDictionary() {
    Cooldowns().Set(_dangeNamber, std::make_shared<DangeEnterSave>(_startTimeWait, 1));
}

void DangeEnter::DungeonEnter() {
    DangeEnterSave* record = Record();
    if (record) {
        // Each entry lengthens the next cooldown by one _startTimeWait: at 1800 s, a count going
        // from 2 to 3 gives 5400 s when no time was left.
        record->_timeEnter += 1;
    } else {
        AddToDictionary();
        record = Record();
    }
    _timeWait = _timeWait + _startTimeWait * record->_timeEnter;
    record->_timeWiate = _timeWait;
    _enterOk = false;
    AllScore::_playerDeathsNamber = 0;
    // Ends a countdown still running from OnStart, which would otherwise take seconds off the new
    // wait.
    StopAllRoutines();
    OpenDange();
}

void DangeEnter::OpenDange() {
    engine::Runtime& rt = GetRuntime();
    if (_savePoint) {
        AllScore::_lastPlayerSavePosition = _savePoint->Position();
    } else {
        // CheckFields refuses such content; an entrance built in code may lack it.
        engine::Log::Error(kTag, "'" + Object().Name() + "' has no _savePoint: the player comes back to the entrance itself");
        AllScore::_lastPlayerSavePosition = Object().Position();
    }
    // The return scene is noted before StartDange is called, while the active scene is still the
    // one with this entrance.
    AllScore::_levelLastSave = rt.ActiveSceneIndex();
    AllScore::_dungeonActive = true;
    if (MenuALL* menu = rt.FindObjectOfType<MenuALL>()) {
        menu->StartDange(_scenceNamber);
    } else {
        engine::Log::Error(kTag, "no MenuALL in the game: dungeon scene " + std::to_string(_scenceNamber) + " is not loaded");
        // Takes back the flag set above, since no dungeon is being loaded.
        AllScore::_dungeonActive = false;
    }
    SetEnabled(false);
}

void DangeEnter::DeclareFields(engine::Fields& f) {
    f("_dangeNamber", _dangeNamber)("_scenceNamber", _scenceNamber)("_savePoint", _savePoint)(
        "_startTimeWait", _startTimeWait)("_timeWait", _timeWait)("_enterOk", _enterOk)("_timerText", _timerText);
}

std::string DangeEnter::CheckFields() const {
    if (!_savePoint) return "_savePoint is required (where the player comes back)";
    if (!_timerText) return "_timerText is required (the cooldown label)";
    if (_scenceNamber <= 0) return "_scenceNamber must name a dungeon scene (a build index above 0), not " + std::to_string(_scenceNamber);
    if (_startTimeWait < 0) return "_startTimeWait may not be negative, got " + std::to_string(_startTimeWait);
    return {};
}

}  // namespace outpost
