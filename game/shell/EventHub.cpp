#include "game/shell/EventHub.h"

#include "engine/scene/runtime.h"
#include "game/state/GameState.h"

namespace outpost {

void EventHub::SetGameSpeed(float factor) {
    // The game-speed factor is the runtime clock's; without a runtime (a
    // tool working on the state alone) there is nothing to pause.
    if (engine::Runtime* rt = engine::Runtime::CurrentOrNull()) rt->GetClock().SetTimeScale(factor);
}

void EventHub::ItemBonusesChanged() {
    itemBonusesChanged.Raise();
    playerCharacteristicsChanged.Raise();
}

void EventHub::InterstitialOn() {
    SetGameSpeed(0.0f);
    GameState::pausedForAdvert = true;
    interstitialOn.Raise();
}

void EventHub::InterstitialReady() {
    GameState::showAdverts = true;
    SetGameSpeed(1.0f);
    GameState::pausedForAdvert = false;
    interstitialReady.Raise();
}

void EventHub::RewardedVideoManager(AdvertReward selectedEnemy) {
    SetGameSpeed(0.0f);
    GameState::pausedForAdvert = true;
    GameState::videoAdvertWatched = false;
    GameState::advertReward = selectedEnemy;
    rewardedVideoManager.Raise();
}

void EventHub::RewardedVideoReady(bool videoReady) {
    GameState::showAdverts = videoReady;
    GameState::videoAdvertWatched = videoReady;
}

void EventHub::RewardedVideoClosed() {
    GameState::pausedForAdvert = false;
    SetGameSpeed(1.0f);
}

void EventHub::ClearAllListeners() {
    EachEvent([](const char*, auto& event) { event.Clear(); });
}

}  // namespace outpost
