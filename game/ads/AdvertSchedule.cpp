/*
 * Runs two flows that share the pausedForAdvert flag of GameState: an endless countdown routine
 * that leads to an interstitial, and the rewarded offer, where a hub event opens the panel and
 * either button starts WaitForVideo. Neither flow calls the advertising service; both raise
 * EventHub operations and then wait for the pause to clear. The countdown takes readiness and the
 * failure count from an adapter looked up on demand.
 */
#include "game/ads/AdvertSchedule.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/actions.h"
#include "game/ads/AdvertAdapter.h"
#include "game/shell/EventHub.h"
#include "game/shell/Language.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(AdvertSchedule)

namespace {

// The offer's Watch and Decline buttons are bound to these.
[[maybe_unused]] const bool actionsOfAdvertSchedule = [] {
    using engine::ui::Actions;
    Actions::Register("AdvertSchedule", "ShowAds", &AdvertSchedule::ShowAds);
    Actions::Register("AdvertSchedule", "DeclineVideoAdvert", &AdvertSchedule::DeclineVideoAdvert);
    return true;
}();

// The offer's text for each reward; Gold has none (the label keeps its text).
int OfferText(AdvertReward s) {
    switch (s) {
        case AdvertReward::ExtraHealth: return 44;
        case AdvertReward::DungeonCooldownSkip: return 45;
        case AdvertReward::BiggerBackpack: return 50;
        case AdvertReward::AutoDelivery: return 56;
        case AdvertReward::Gold: break;
    }
    return 0;
}

}  // namespace

void AdvertSchedule::OnStart() {
    EventHub::rewardedVideoManager.Subscribe(this, &AdvertSchedule::ManageVideo);
    if (advertInfoPanel) advertInfoPanel->SetActive(false);
    timer = StartRoutine(TimeAds());
}

void AdvertSchedule::StopCountdown() {
    if (timer) StopRoutine(timer);
    // The new id replaces the stopped one, so a later StopCountdown stops the routine now running.
    timer = StartRoutine(TimeAds());
}

AdvertAdapter* AdvertSchedule::Adapter() {
    // The search is repeated while no adapter is found, and again once the weak reference has
    // emptied.
    if (!_adapter.Get()) _adapter = GetRuntime().FindObjectOfType<AdvertAdapter>();
    return _adapter.Get();
}

int AdvertSchedule::InterstitialFailures() {
    AdvertAdapter* adapter = Adapter();
    // A missing adapter counts as zero failures; if one turns up later with two, the count has
    // changed and the countdown restarts.
    return adapter ? adapter->InterstitialLoadFailures() : 0;
}

engine::Routine AdvertSchedule::TimeAds() {
    // One pass of the loop is one countdown; `continue` starts a fresh one,
    // as a new routine would (the routine cannot stop itself).
    for (;;) {
        GameState::showAdverts = false;
        int warning = kWarningSeconds;
        float secondsLeft = GameState::advertInterval;
        // The count is taken afresh on each pass, so one failure restarts one countdown and not
        // the later ones too.
        const int failures = InterstitialFailures();
        const auto failedSince = [this, failures] { return InterstitialFailures() != failures; };
        bool restart = false;
        while (secondsLeft > 0) {
            if (GameState::pausedForAdvert) co_await engine::Until([] { return !GameState::pausedForAdvert; });
            if (GameState::showAdverts || failedSince()) {
                restart = true;
                break;
            }
            // The second is taken off before it is waited for: an interval of 2.5 leaves 1.5, 0.5
            // and -0.5, so three seconds pass.
            secondsLeft -= 1;
            co_await engine::RealSeconds(1);
        }
        if (restart) continue;

        // Calm first, then the camp: attacks are not looked at again. A
        // failed load meanwhile starts the countdown over.
        if (!GameState::engagedEnemies.empty()) {
            co_await engine::Until([failedSince] { return GameState::engagedEnemies.empty() || failedSince(); });
        }
        if (!GameState::inCampZone) co_await engine::Until([failedSince] { return GameState::inCampZone || failedSince(); });
        AdvertAdapter* adapter = Adapter();
        // The waits above also end on a failed load, so the failure is tested again before
        // readiness.
        if (failedSince() || !adapter || !adapter->InterstitialReady()) continue;

        while (warning > 0 && !GameState::showAdverts) {
            EventHub::HintLine(TextTableKind::Menu, kWarningText, warning);
            warning -= 1;
            co_await engine::RealSeconds(1);
        }
        // Stays set through the advert; the top of the loop clears it, or the next countdown would
        // restart at once.
        GameState::showAdverts = true;
        EventHub::InterstitialOn();
        if (GameState::pausedForAdvert) co_await engine::Until([] { return !GameState::pausedForAdvert; });
    }
}

void AdvertSchedule::ManageVideo() {
    if (advertInfoPanel) advertInfoPanel->SetActive(true);
    // The reward is read from GameState, as the handler takes no argument.
    if (const int id = OfferText(GameState::advertReward)) TextUpdate(id);
}

void AdvertSchedule::TextUpdate(int textId) {
    if (advertInfoText) advertInfoText->SetText(Language::TextOf(TextTableKind::Menu, textId).value_or(""));
}

void AdvertSchedule::ShowAds() {
    if (advertInfoPanel) advertInfoPanel->SetActive(false);
    EventHub::RewardedVideo();
    StartRoutine(WaitForVideo());
}

void AdvertSchedule::DeclineVideoAdvert() {
    if (advertInfoPanel) advertInfoPanel->SetActive(false);
    EventHub::RewardedVideoReady(false);
    EventHub::RewardedVideoClosed();
    // Declining takes the same wait as accepting, so a refused backpack offer also gets its answer
    // once the pause ends.
    StartRoutine(WaitForVideo());
}

engine::Routine AdvertSchedule::WaitForVideo() {
    while (GameState::pausedForAdvert) co_await engine::RealSeconds(0.01);
    if (GameState::advertReward != AdvertReward::BiggerBackpack) co_return;
    if (GameState::videoAdvertWatched) {
        // Only the free space grows, by one full volume: 5 free of 20 becomes 25 free.
        if (GameState::backpack) GameState::backpack->freeVolume += GameState::backpack->volume;
        GameState::backpackUpgradeOpen = true;
        EventHub::BackpackLineUpdate();
    } else {
        EventHub::InfoPanel(kBackpackFullText);
    }
}

}  // namespace outpost
