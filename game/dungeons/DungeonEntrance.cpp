/*
 * Runs an entrance from the player's contact to the loading of the dungeon, and keeps its cooldown
 * in step with the saved record. A contact starts one of two routines, CanEnter for the question
 * or DungeonAds for the video. Both raise asking, wait until GameState::pausedForAdvert clears,
 * and on success call DungeonEnter, which sets the new cooldown and hands over to OpenDungeon. The
 * answer reaches CanEnter indirectly: GetCanEnter stores it in canEnter and ends the pause that
 * the routine is waiting on.
 */
#include "game/dungeons/DungeonEntrance.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/dungeons/DungeonEnterPanel.h"
#include "game/shell/EventHub.h"
#include "game/shell/Pause.h"
#include "game/state/GameState.h"
#include "game/state/CountdownText.h"
#include "game/state/LevelUp.h"

namespace outpost {

OUTPOST_COMPONENT(DungeonEntrance)

namespace {

constexpr const char* kTag = "dungeons";
constexpr double kPollSeconds = 0.01;

// A damaged save may leave the dictionary itself missing.
DungeonCooldowns& Cooldowns() {
    if (!GameState::dungeonCooldowns) GameState::dungeonCooldowns = std::make_shared<DungeonCooldowns>();
    return *GameState::dungeonCooldowns;
}

}  // namespace

// The pointer stays valid only while the dictionary holds this entry. AddToDictionary puts a new
// record in its place, so callers fetch the pointer again after calling it.
DungeonEntranceRecord* DungeonEntrance::Record() const {
    Ref<DungeonEntranceRecord> record;
    if (!Cooldowns().TryGetValue(dungeonNumber, record)) return nullptr;
    return record.get();
}

void DungeonEntrance::OnEnable() { EventHub::enterDungeon.Subscribe(this, &DungeonEntrance::GetCanEnter); }

void DungeonEntrance::OnDisable() {
    // Without a record nothing is written, so an entrance never entered stays without one.
    if (DungeonEntranceRecord* record = Record()) record->cooldownSeconds = cooldownLeft;
    EventHub::enterDungeon.Unsubscribe(this, &DungeonEntrance::GetCanEnter);
}

void DungeonEntrance::OnStart() {
    if (DungeonEntranceRecord* record = Record()) {
        cooldownLeft = record->cooldownSeconds;
        if (cooldownLeft > 0) {
            // StartTimer draws the label on its first tick, so ShowTime below is needed only when
            // no countdown runs.
            StartRoutine(StartTimer());
            return;
        }
    }
    ShowTime();
}

void DungeonEntrance::ShowTime() {
    if (timerText) timerText->SetText(CountdownText::ShowCooldown(static_cast<float>(cooldownLeft)));
}

// The first tick comes at once, so a fresh 1800 s shows 00:29:59. Real
// seconds: it runs on while the game is paused.
engine::Routine DungeonEntrance::StartTimer() {
    while (cooldownLeft > 0) {
        cooldownLeft -= 1;
        if (DungeonEntranceRecord* record = Record()) record->cooldownSeconds = cooldownLeft;
        ShowTime();
        co_await engine::RealSeconds(1);
    }
}

void DungeonEntrance::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // The game is paused while a question or an offer is open, so no contact
    // arrives then; a second one meanwhile would open a second wait.
    if (asking) return;
    // Both conditions count: cooldownLeft is also a content field, and a positive value without a
    // record still leads to the question.
    if (Record() && cooldownLeft > 0) {
        StartRoutine(DungeonAds());
    } else {
        StartRoutine(CanEnter());
    }
}

engine::Routine DungeonEntrance::CanEnter() {
    engine::Runtime& rt = GetRuntime();
    DungeonEnterPanel* panel = rt.FindObjectOfType<DungeonEnterPanel>();
    if (!panel) {
        engine::Log::Error(kTag, "'" + Object().Name() + "': no DungeonEnterPanel in the game: the dungeon cannot be entered");
        co_return;
    }
    asking = true;
    // Each subscribed entrance stores every answer, so a yes given at another entrance may still
    // be set here. Without this reset it could pass for an answer to the new question.
    canEnter = false;
    // The pause has to begin before the loop below, which would otherwise find pausedForAdvert
    // clear and end before the player has answered.
    Pause::Begin(&rt);
    panel->OpenClosePanel(true);
    while (GameState::pausedForAdvert) co_await engine::RealSeconds(kPollSeconds);
    asking = false;
    if (canEnter) DungeonEnter();
}

// Runs on every enabled entrance, whichever one asked. Storing the answer is harmless to the
// others, because canEnter is read only at the end of CanEnter, after its own reset and wait.
void DungeonEntrance::GetCanEnter(bool enter) {
    Pause::End(&GetRuntime());
    canEnter = enter;
}

engine::Routine DungeonEntrance::DungeonAds() {
    asking = true;
    EventHub::RewardedVideoManager(AdvertReward::DungeonCooldownSkip);
    while (GameState::pausedForAdvert) co_await engine::RealSeconds(kPollSeconds);
    asking = false;
    if (!GameState::videoAdvertWatched) co_return;
    // Drops the rest of the old wait, which DungeonEnter would otherwise add to the new one. With
    // a base of 1800 s the count then goes from 1 to 2 and the wait becomes 0 + 1800 x 2 = 3600 s,
    // however often the dungeon was entered before.
    cooldownLeft = 0;
    DungeonEntranceRecord* record = Record();
    if (!record) {
        AddToDictionary();
        record = Record();
    }
    record->cooldownSeconds = startCooldown;
    record->timesEntered = 1;
    DungeonEnter();
}

void DungeonEntrance::AddToDictionary() {
    Cooldowns().Set(dungeonNumber, std::make_shared<DungeonEntranceRecord>(startCooldown, 1));
}

void DungeonEntrance::DungeonEnter() {
    DungeonEntranceRecord* record = Record();
    if (record) {
        // Counted in 64 bits and held at the int range: the values come from
        // the save (SaveValues).
        record->timesEntered = LevelUp::Whole(static_cast<double>(record->timesEntered) + 1.0);
    } else {
        // A new record already counts this entry as its first, so it is not raised again: with a
        // base of 1800 s and no time left, the first wait is 1800 s and the second 3600 s.
        AddToDictionary();
        record = Record();
    }
    // The product of two ints can exceed the int range, so it is formed in 64 bits and only then
    // brought back by LevelUp::Whole.
    const long long wait = static_cast<long long>(cooldownLeft) +
                           static_cast<long long>(startCooldown) * static_cast<long long>(record->timesEntered);
    cooldownLeft = LevelUp::Whole(static_cast<double>(wait));
    record->cooldownSeconds = cooldownLeft;
    canEnter = false;
    GameState::playerDeaths = 0;
    // After a watched video StartTimer may still be in its one-second wait. It would wake to find
    // cooldownLeft above zero again and go on counting the new cooldown down.
    StopAllRoutines();
    OpenDungeon();
}

void DungeonEntrance::OpenDungeon() {
    engine::Runtime& rt = GetRuntime();
    if (savePoint) {
        GameState::lastSavedPosition = savePoint->Position();
    } else {
        // CheckFields refuses such content; an entrance built in code may lack it.
        engine::Log::Error(kTag, "'" + Object().Name() + "' has no savePoint: the player comes back to the entrance itself");
        GameState::lastSavedPosition = Object().Position();
    }
    // Read before the event below, since its listeners may change the active scene.
    GameState::lastSavedScene = rt.ActiveSceneIndex();
    // Set before the event so that listeners already see it, and taken back if nobody is there to
    // load the scene.
    GameState::inDungeon = true;
    if (EventHub::startDungeon.HasListeners()) {
        EventHub::StartDungeon(sceneNumber);
    } else {
        engine::Log::Error(kTag, "no GameFlow in the game: dungeon scene " + std::to_string(sceneNumber) + " is not loaded");
        GameState::inDungeon = false;
    }
    // Switching off runs OnDisable, which writes cooldownLeft to the record once more.
    // DungeonEnter has already made the two equal, so the new cooldown is kept.
    SetEnabled(false);
}

void DungeonEntrance::DeclareFields(engine::Fields& f) {
    f("dungeonNumber", dungeonNumber)("sceneNumber", sceneNumber)("savePoint", savePoint)(
        "startCooldown", startCooldown)("cooldownLeft", cooldownLeft)("canEnter", canEnter)("timerText", timerText);
}

std::string DungeonEntrance::CheckFields() const {
    if (!savePoint) return "savePoint is required (where the player comes back)";
    if (!timerText) return "timerText is required (the cooldown label)";
    if (sceneNumber <= 0) return "sceneNumber must name a dungeon scene (a build index above 0), not " + std::to_string(sceneNumber);
    if (startCooldown < 0) return "startCooldown may not be negative, got " + std::to_string(startCooldown);
    return {};
}

}  // namespace outpost
