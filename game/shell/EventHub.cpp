/*
 * Implements the hub calls that do more than raise one event. The advert calls set the pause and
 * the GameState flags before they raise, so listeners run with the new state in place; the video's
 * outcome and its closing change state without an event.
 */
#include "game/shell/EventHub.h"

#include "engine/scene/runtime.h"
#include "game/shell/Pause.h"
#include "game/state/GameState.h"

namespace outpost {

void EventHub::ItemBonusesChanged() {
    itemBonusesChanged.Raise();
    playerCharacteristicsChanged.Raise();
}

void EventHub::InterstitialOn() {
    Pause::Begin(engine::Runtime::CurrentOrNull());
    interstitialOn.Raise();
}

void EventHub::InterstitialReady() {
    GameState::showAdverts = true;
    Pause::End(engine::Runtime::CurrentOrNull());
    interstitialReady.Raise();
}

void EventHub::RewardedVideoManager(AdvertReward selectedEnemy) {
    Pause::Begin(engine::Runtime::CurrentOrNull());
    // Cleared for each offer, so that a true left by an earlier video cannot count for this
    // reward.
    GameState::videoAdvertWatched = false;
    GameState::advertReward = selectedEnemy;
    rewardedVideoManager.Raise();
}

void EventHub::RewardedVideoReady(bool videoReady) {
    GameState::showAdverts = videoReady;
    GameState::videoAdvertWatched = videoReady;
}

void EventHub::RewardedVideoClosed() {
    Pause::End(engine::Runtime::CurrentOrNull());
}

void EventHub::ClearAllListeners() {
    // The events differ in payload type, hence the generic parameter.
    EachEvent([](const char*, auto& event) { event.Clear(); });
}

}  // namespace outpost
