/*
 * Connects the game's advert events in EventHub to the engine's AdvertService, holding one advert
 * handle, one showing flag and one retry record for each of two formats. Each handle goes round a
 * cycle: request, load, show on an event, then destroy and request again. Failures leave the cycle
 * for a timed retry, and a return of the network leads back at once. Whenever a show cannot happen
 * or ends, an event is raised so that the game does not keep waiting for it.
 */
#include "game/ads/AdvertAdapter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/network.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shell/HintLine.h"
#include "game/shell/EventHub.h"
#include "game/shell/TextBinding.h"

namespace outpost {

OUTPOST_COMPONENT(AdvertAdapter)

using engine::AdFormat;

namespace {
constexpr int kHintSeconds = 3;
}  // namespace

bool AdvertAdapter::CheckInternet() { return engine::Network::IsReachable(); }

engine::AdvertService& AdvertAdapter::Service() const { return GetRuntime().Service<engine::AdvertService>(); }

// Handlers are bound through a lifetime token because the service keeps the callbacks on its own
// side. Once the token has expired the callback does nothing, and this is not touched.
std::function<void()> AdvertAdapter::Guard(void (AdvertAdapter::*handler)()) {
    return [alive = LifetimeToken(), this, handler] {
        if (!alive.expired()) (this->*handler)();
    };
}

void AdvertAdapter::OnEnable() {
    // Subscribed once and never removed: a second activation must not show
    // every advert twice.
    if (subscribed) return;
    subscribed = true;
    EventHub::rewardedVideo.Subscribe(this, &AdvertAdapter::ShowRewardedAd);
    EventHub::interstitialOn.Subscribe(this, &AdvertAdapter::ShowInterstitial);
}

void AdvertAdapter::OnStart() {
    // Sets the starting state for OnUpdate, so a network that is up from the beginning is not
    // taken for one that came back.
    _reachable = CheckInternet();
    Service().Initialise({});
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void AdvertAdapter::OnUpdate() {
    const bool reachable = CheckInternet();
    if (reachable && !_reachable) {
        if (interstitialRetry.routine || rewardedRetry.routine) {
            engine::Log::Info("ads", "the network is back; failed loads are asked for again now");
        }
        // Only formats with a waiting retry are asked for again; an advert already loaded or still
        // loading is kept, since a request would destroy it.
        if (interstitialRetry.routine) RequestInterstitial();
        if (rewardedRetry.routine) RequestRewardBasedVideo();
    }
    _reachable = reachable;
}

bool AdvertAdapter::InterstitialReady() const {
    return CheckInternet() && interstitialAdvert && Service().CanShow(interstitialAdvert);
}

void AdvertAdapter::RequestInterstitial() {
    // Stopping the retry here keeps it from firing later and destroying the advert that is about
    // to be created.
    if (interstitialRetry.routine) StopRoutine(std::exchange(interstitialRetry.routine, 0));
    if (interstitialAdvert) Service().Destroy(std::exchange(interstitialAdvert, 0));
    engine::AdNotices notices;
    notices.loaded = Guard(&AdvertAdapter::InterstitialLoaded);
    notices.failedToLoad = Guard(&AdvertAdapter::InterstitialFailedToLoad);
    notices.failedToShow = Guard(&AdvertAdapter::InterstitialFailedToShow);
    notices.closed = Guard(&AdvertAdapter::InterstitialClosed);
    // Create must come before Load, and the result is kept first: the show, ready and closed paths
    // all reach the advert through this field.
    interstitialAdvert = Service().Create(AdFormat::Interstitial, interstitialUnitId, std::move(notices));
    Service().Load(interstitialAdvert);
}

void AdvertAdapter::RequestRewardBasedVideo() {
    if (rewardedRetry.routine) StopRoutine(std::exchange(rewardedRetry.routine, 0));
    if (rewardBasedVideo) Service().Destroy(std::exchange(rewardBasedVideo, 0));
    engine::AdNotices notices;
    notices.loaded = Guard(&AdvertAdapter::HandleRewardBasedVideoLoaded);
    notices.failedToLoad = Guard(&AdvertAdapter::HandleRewardBasedVideoFailedToLoad);
    notices.failedToShow = Guard(&AdvertAdapter::HandleRewardedAdFailedToShow);
    notices.opening = Guard(&AdvertAdapter::HandleRewardBasedVideoOpened);
    notices.earnedReward = Guard(&AdvertAdapter::HandleUserEarnedReward);
    notices.closed = Guard(&AdvertAdapter::HandleRewardBasedVideoClosed);
    rewardBasedVideo = Service().Create(AdFormat::Rewarded, rewardedUnitId, std::move(notices));
    Service().Load(rewardBasedVideo);
}

void AdvertAdapter::ShowInterstitial() {
    if (CheckInternet() && interstitialAdvert && Service().CanShow(interstitialAdvert)) {
        // Set before Show, so a handler that runs during the call already sees a show in progress.
        interstitialShowing = true;
        Service().Show(interstitialAdvert);
        return;
    }
    EventHub::InterstitialReady();
    // Starts a load at once, even if a retry was due later, so that the next show event has a
    // better chance.
    if (CheckInternet()) RequestInterstitial();
}

void AdvertAdapter::ShowRewardedAd() {
    const bool reachable = CheckInternet();
    if (reachable && rewardBasedVideo && Service().CanShow(rewardBasedVideo)) {
        rewardedShowing = true;
        Service().Show(rewardBasedVideo);
        return;
    }
    // No advert opened, so no closed notice will come; the event is raised here instead. The hint
    // then tells a missing network from a missing video.
    EventHub::RewardedVideoClosed();
    SayVideoUnavailable(reachable);
    if (reachable) RequestRewardBasedVideo();
}

void AdvertAdapter::SayVideoUnavailable(bool reachable) {
    // Without a HintLine in the scene the message is dropped silently.
    if (auto* line = GetRuntime().FindObjectOfType<HintLine>()) {
        line->ShowText(AppText(reachable ? AppTextId::AdvertVideoUnavailable : AppTextId::AdvertNoNetwork), kHintSeconds);
    }
}

// A successful load ends the run of failures, so the next failure waits the first delay again.
void AdvertAdapter::InterstitialLoaded() { interstitialRetry.delay = kFirstRetrySeconds; }

void AdvertAdapter::InterstitialFailedToLoad() {
    ++_interstitialFailures;
    // Only a failure during a show releases the game; a load that fails in the background just
    // counts and schedules a retry.
    if (std::exchange(interstitialShowing, false)) EventHub::InterstitialReady();
    ScheduleRetry(interstitialRetry, "interstitial", &AdvertAdapter::RequestInterstitial);
}

// The service ends every show with closed or failed-to-show; an interstitial
// that fails to show releases the game as a closed one does.
void AdvertAdapter::InterstitialFailedToShow() { InterstitialClosed(); }

// Also serves failed-to-show. The handle is already 0 when RequestInterstitial runs, so the advert
// is not destroyed twice.
void AdvertAdapter::InterstitialClosed() {
    interstitialShowing = false;
    EventHub::InterstitialReady();
    if (interstitialAdvert) Service().Destroy(std::exchange(interstitialAdvert, 0));
    RequestInterstitial();
}

void AdvertAdapter::HandleRewardBasedVideoLoaded() { rewardedRetry.delay = kFirstRetrySeconds; }

void AdvertAdapter::HandleRewardBasedVideoFailedToLoad() {
    if (std::exchange(rewardedShowing, false)) {
        EventHub::RewardedVideoReady(false);
        EventHub::RewardedVideoClosed();
        SayVideoUnavailable(CheckInternet());
    }
    ScheduleRetry(rewardedRetry, "rewarded video", &AdvertAdapter::RequestRewardBasedVideo);
}

void AdvertAdapter::HandleRewardedAdFailedToShow() {
    // Reports no reward, then the close, then the reason. A new video is requested at once,
    // without the retry delay, because the load itself had succeeded.
    rewardedShowing = false;
    EventHub::RewardedVideoReady(false);
    EventHub::RewardedVideoClosed();
    SayVideoUnavailable(CheckInternet());
    RequestRewardBasedVideo();
}

// Reports the reward alone; the closed notice separately clears the flag and requests the next
// video.
void AdvertAdapter::HandleUserEarnedReward() { EventHub::RewardedVideoReady(true); }

void AdvertAdapter::HandleRewardBasedVideoClosed() {
    rewardedShowing = false;
    EventHub::RewardedVideoClosed();
    RequestRewardBasedVideo();
}

void AdvertAdapter::ScheduleRetry(Retry& retry, const char* format, void (AdvertAdapter::*request)()) {
    const double seconds = retry.delay;
    engine::Log::Info("ads", std::string(format) + " failed to load; next request in " +
                                 std::to_string(static_cast<int>(seconds)) + " s");
    // Doubles the delay for the next failure up to the cap: with a cap of 60, for example, 40
    // becomes 60 and not 80. A successful load sets it back.
    retry.delay = std::min(retry.delay * 2, kMaxRetrySeconds);
    retry.routine = StartRoutine(RetryLater(seconds, request));
}

// Picks the retry record by comparing the member pointer, so a third format would need its own
// case here; as it stands it would clear the rewarded record.
engine::Routine AdvertAdapter::RetryLater(double seconds, void (AdvertAdapter::*request)()) {
    co_await engine::RealSeconds(seconds);
    // The request below must not stop this routine, which is ending anyway.
    (request == &AdvertAdapter::RequestInterstitial ? interstitialRetry : rewardedRetry).routine = 0;
    (this->*request)();
}

}  // namespace outpost
