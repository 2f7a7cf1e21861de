#pragma once
// The advert adapter: the only component that talks to the advertising
// service (engine/platform/advert_service.h). It keeps one interstitial and
// one rewarded video loaded, shows them when the hub asks (interstitialOn,
// rewardedVideo) and reports every outcome back through the hub's operations. It
// never decides when adverts appear.
//
// Two rules of this system that a plain "report every failure, retry at
// once" adapter would break:
//  - A failed load is reported to the hub only while a show of that format
//    is pending. pausedForAdvert also holds the character choice and the dungeon
//    question: a background failure that called the hub's close operations
//    would lift that pause (and reset the game speed) at any moment.
//  - A failed load is retried after a growing delay of real time, 1, 2, 4 ...
//    up to kMaxRetrySeconds, each retry logged; a successful load starts the
//    delay from 1 again. When the network comes back, a retry still waiting
//    is made at once: the first offer after an outage finds its video.
//  - A show request while nothing is loaded (or the network is gone) still
//    ends the pause at once. A rewarded video that cannot be shown says why
//    on the hint line (AppTextId::AdvertNoNetwork, AdvertVideoUnavailable)
//    and, with a network, is asked for again at once: the next request finds
//    it loaded.
//
// The schedule (AdvertSchedule) asks InterstitialReady() before it warns, and
// restarts its countdown when InterstitialLoadFailures() changes.
//
// The three ad-unit identifiers are configuration: content/config/ad_units.json.
#include <string>

#include "engine/platform/advert_service.h"
#include "engine/scene/component.h"

namespace outpost {

class AdvertAdapter : public engine::ComponentOf<AdvertAdapter> {
public:
    static constexpr double kFirstRetrySeconds = 1.0;
    static constexpr double kMaxRetrySeconds = 60.0;

    engine::AdvertService::AdId interstitialAdvert = 0;  // 0: none
    engine::AdvertService::AdId rewardBasedVideo = 0;
    std::string appOpenUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;

    // No app-open advert is ever requested.
    bool IsAdAvailable() const { return false; }
    // Whether the device reports any network reachability.
    static bool CheckInternet();

    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void ShowInterstitial();
    void ShowRewardedAd();

    // An interstitial is loaded and the network is there: a show request now
    // would show it.
    bool InterstitialReady() const;
    // Failed interstitial loads since this component was made.
    int InterstitialLoadFailures() const { return _interstitialFailures; }

    // The delay before the next retry of a failed load, in real seconds.
    double InterstitialRetryDelay() const { return interstitialRetry.delay; }
    double RewardedRetryDelay() const { return rewardedRetry.delay; }

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override {
        f("appOpenUnitId", appOpenUnitId)("interstitialUnitId", interstitialUnitId)(
            "rewardedUnitId", rewardedUnitId);
    }

private:
    struct Retry {
        double delay = kFirstRetrySeconds;
        engine::RoutineId routine = 0;
    };

    engine::AdvertService& Service() const;
    // Wraps a handler so that it does nothing once this component is gone.
    std::function<void()> Guard(void (AdvertAdapter::*handler)());

    void InterstitialLoaded();
    void InterstitialFailedToLoad();
    void InterstitialFailedToShow();
    void InterstitialClosed();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardedAdFailedToShow();
    void HandleRewardBasedVideoOpened() {}
    void HandleUserEarnedReward();
    void HandleRewardBasedVideoClosed();

    void ScheduleRetry(Retry& retry, const char* format, void (AdvertAdapter::*request)());
    engine::Routine RetryLater(double seconds, void (AdvertAdapter::*request)());

    // The rewarded video asked for cannot be shown: the hint line says why.
    void SayVideoUnavailable(bool reachable);

    bool subscribed = false;
    bool _reachable = true;  // the network as the last frame saw it
    int _interstitialFailures = 0;
    bool interstitialShowing = false;  // shown, closed or failed-to-show not yet heard
    bool rewardedShowing = false;
    Retry interstitialRetry, rewardedRetry;
};

}  // namespace outpost
