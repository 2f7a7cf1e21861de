/*
 * Keeps one interstitial and one rewarded video loaded ahead of time and shows them when EventMenu
 * asks. A show event either hands the stored advert to the engine's AdvertService or, with nothing
 * to show, raises the event that lets the game go on. The service answers through guarded notices,
 * and an advert that closed or could not be shown is replaced by a fresh request. A failed load
 * waits in a retry routine with a growing delay, which OnUpdate cuts short when the network
 * returns.
 */
#include "game/ads/AdmobManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/network.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/DopInfoText.h"
#include "game/flow/EventMenu.h"
#include "game/flow/TextId.h"

namespace outpost {

OUTPOST_COMPONENT(AdmobManager)

using engine::AdFormat;

namespace {
constexpr int kHintSeconds = 3;
}  // namespace

bool AdmobManager::CheckInternet() { return engine::Network::IsReachable(); }

engine::AdvertService& AdmobManager::Service() const { return GetRuntime().Service<engine::AdvertService>(); }

// The service may run these callbacks after the component has gone. The token is tested before the
// member pointer is called, so a late notice is dropped instead of reaching a dead object.
std::function<void()> AdmobManager::Guard(void (AdmobManager::*handler)()) {
    return [alive = LifetimeToken(), this, handler] {
        if (!alive.expired()) (this->*handler)();
    };
}

void AdmobManager::OnEnable() {
    // Subscribed once and never removed: a second activation must not show
    // every advert twice.
    if (_subscribed) return;
    _subscribed = true;
    EventMenu::_revVideo.Subscribe(this, &AdmobManager::ShowRewardedAd);
    EventMenu::_interstitiOn.Subscribe(this, &AdmobManager::ShowInterstitial);
}

void AdmobManager::OnStart() {
    _reachable = CheckInternet();
    Service().Initialise({});
    RequestInterstetial();
    RequestRewardBasedVideo();
}

void AdmobManager::OnUpdate() {
    const bool reachable = CheckInternet();
    // Acts on the change from unreachable to reachable, not on each frame with a network. A
    // non-zero routine means a failed load is waiting; the request stops that wait itself. The
    // delay is not reset here, so another failure still waits longer.
    if (reachable && !_reachable) {
        if (_interstitialRetry.routine || _rewardedRetry.routine) {
            engine::Log::Info("ads", "the network is back; failed loads are asked for again now");
        }
        if (_interstitialRetry.routine) RequestInterstetial();
        if (_rewardedRetry.routine) RequestRewardBasedVideo();
    }
    _reachable = reachable;
}

// TimeAds asks this before it starts the warning. ShowInterstitial tests again, since the network
// can drop while the warning runs.
bool AdmobManager::InterstitialReady() const {
    return CheckInternet() && _interstitialAd && Service().CanShow(_interstitialAd);
}

void AdmobManager::RequestInterstetial() {
    // Drops the waiting retry and the old advert before a new one is made, so the field holds the
    // only advert of this format. exchange sets it to 0 before the call runs, leaving no stale id.
    if (_interstitialRetry.routine) StopRoutine(std::exchange(_interstitialRetry.routine, 0));
    if (_interstitialAd) Service().Destroy(std::exchange(_interstitialAd, 0));
    engine::AdNotices notices;
    notices.loaded = Guard(&AdmobManager::IterstetialHandleOnAdLoaded);
    notices.failedToLoad = Guard(&AdmobManager::IterstetialHandleOnAdFailedToLoad);
    notices.failedToShow = Guard(&AdmobManager::IterstetialHandleOnAdFailedToShow);
    notices.closed = Guard(&AdmobManager::IterstetialHandleOnAdClosed);
    // The handle is stored before Load starts, so a notice raised from inside Load already finds
    // the new advert in the field.
    _interstitialAd = Service().Create(AdFormat::Interstitial, InstatialAndroidID, std::move(notices));
    Service().Load(_interstitialAd);
}

void AdmobManager::RequestRewardBasedVideo() {
    if (_rewardedRetry.routine) StopRoutine(std::exchange(_rewardedRetry.routine, 0));
    if (rewardBasedVideo) Service().Destroy(std::exchange(rewardBasedVideo, 0));
    engine::AdNotices notices;
    notices.loaded = Guard(&AdmobManager::HandleRewardBasedVideoLoaded);
    notices.failedToLoad = Guard(&AdmobManager::HandleRewardBasedVideoFailedToLoad);
    notices.failedToShow = Guard(&AdmobManager::HandleRewardedAdFailedToShow);
    notices.opening = Guard(&AdmobManager::HandleRewardBasedVideoOpened);
    notices.earnedReward = Guard(&AdmobManager::HandleUserEarnedReward);
    notices.closed = Guard(&AdmobManager::HandleRewardBasedVideoClosed);
    rewardBasedVideo = Service().Create(AdFormat::Rewarded, revordVideoAndroidID, std::move(notices));
    Service().Load(rewardBasedVideo);
}

void AdmobManager::ShowInterstitial() {
    if (CheckInternet() && _interstitialAd && Service().CanShow(_interstitialAd)) {
        _interstitialShowing = true;
        Service().Show(_interstitialAd);
        return;
    }
    // Nothing can be shown, so the game is released as if an advert had closed. Offline no request
    // is made; a pending retry is taken up by OnUpdate.
    EventMenu::InterstitiGet();
    if (CheckInternet()) RequestInterstetial();
}

void AdmobManager::ShowRewardedAd() {
    // Read once, so the choice to show, the wording of the hint and the new request go by the same
    // answer.
    const bool reachable = CheckInternet();
    if (reachable && rewardBasedVideo && Service().CanShow(rewardBasedVideo)) {
        _rewardedShowing = true;
        Service().Show(rewardBasedVideo);
        return;
    }
    EventMenu::RevVideoClose();
    SayVideoUnavailable(reachable);
    if (reachable) RequestRewardBasedVideo();
}

void AdmobManager::SayVideoUnavailable(bool reachable) {
    if (auto* line = GetRuntime().FindObjectOfType<DopInfoText>()) {
        line->ShowText(AppText(reachable ? AppTextId::AdvertVideoUnavailable : AppTextId::AdvertNoNetwork), kHintSeconds);
    }
}

void AdmobManager::IterstetialHandleOnAdLoaded() { _interstitialRetry.delay = kFirstRetrySeconds; }

void AdmobManager::IterstetialHandleOnAdFailedToLoad() {
    ++_interstitialFailures;
    // exchange reads and clears the flag in one step. The game is released only if a show was
    // under way; a failed background load raises no event.
    if (std::exchange(_interstitialShowing, false)) EventMenu::InterstitiGet();
    ScheduleRetry(_interstitialRetry, "interstitial", &AdmobManager::RequestInterstetial);
}

// The service ends every show with closed or failed-to-show; an interstitial
// that fails to show releases the game as a closed one does.
void AdmobManager::IterstetialHandleOnAdFailedToShow() { IterstetialHandleOnAdClosed(); }

void AdmobManager::IterstetialHandleOnAdClosed() {
    _interstitialShowing = false;
    EventMenu::InterstitiGet();
    if (_interstitialAd) Service().Destroy(std::exchange(_interstitialAd, 0));
    RequestInterstetial();
}

void AdmobManager::HandleRewardBasedVideoLoaded() { _rewardedRetry.delay = kFirstRetrySeconds; }

void AdmobManager::HandleRewardBasedVideoFailedToLoad() {
    // The refusal goes out before the close, the order AdsManager::NotShowVideoAds also uses.
    if (std::exchange(_rewardedShowing, false)) {
        EventMenu::RevVideoGet(false);
        EventMenu::RevVideoClose();
        SayVideoUnavailable(CheckInternet());
    }
    ScheduleRetry(_rewardedRetry, "rewarded video", &AdmobManager::RequestRewardBasedVideo);
}

void AdmobManager::HandleRewardedAdFailedToShow() {
    _rewardedShowing = false;
    EventMenu::RevVideoGet(false);
    EventMenu::RevVideoClose();
    SayVideoUnavailable(CheckInternet());
    RequestRewardBasedVideo();
}

void AdmobManager::HandleUserEarnedReward() { EventMenu::RevVideoGet(true); }

void AdmobManager::HandleRewardBasedVideoClosed() {
    _rewardedShowing = false;
    EventMenu::RevVideoClose();
    RequestRewardBasedVideo();
}

void AdmobManager::ScheduleRetry(Retry& retry, const char* format, void (AdmobManager::*request)()) {
    const double seconds = retry.delay;
    engine::Log::Info("ads", std::string(format) + " failed to load; next request in " +
                                 std::to_string(static_cast<int>(seconds)) + " s");
    // The current wait is already copied into seconds; this prepares the next one. With a delay of
    // 10 and a cap of 60, for example, the waits run 10, 20, 40, 60, 60.
    retry.delay = std::min(retry.delay * 2, kMaxRetrySeconds);
    retry.routine = StartRoutine(RetryLater(seconds, request));
}

// The member pointer is both the call to make and the key to the retry record to clear; anything
// but RequestInterstetial counts as the rewarded video.
engine::Routine AdmobManager::RetryLater(double seconds, void (AdmobManager::*request)()) {
    co_await engine::RealSeconds(seconds);
    // The request below must not stop this routine, which is ending anyway.
    (request == &AdmobManager::RequestInterstetial ? _interstitialRetry : _rewardedRetry).routine = 0;
    (this->*request)();
}

}  // namespace outpost
