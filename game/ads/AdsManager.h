#pragma once
// Advert scheduling and rewards: the interstitial countdown, the rewarded
// offer panel, and the backpack-doubling reward.
//
// The countdown (TimeAds) counts AllScore::_timerAds seconds of real time,
// each second beginning only while _pauseAds is clear; an advert shown
// meanwhile (_showAds) starts it again, and so does a failed interstitial
// load (the adapter's InterstitialLoadFailures). Once it has run out it
// waits for no engaged enemy, then for the player in the camp zone; then,
// with an interstitial ready to show (AdmobManager::InterstitialReady), it
// warns "Ads will start in 3, 2, 1" on the hint line, asks for the
// interstitial and, when the pause is lifted, starts over. With none ready
// it starts over without a warning: offline or without adverts the game is
// never interrupted.
//
// A feature offers a rewarded video through EventMenu::RevVideoManag; the
// offer opens with the reward's text, the designer binds its buttons to
// ShowAds (accept) and NotShowVideoAds (decline). The backpack doubling is
// granted here once the pause is lifted; every other reward by its requester.
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/text_label.h"

namespace outpost {

class AdmobManager;

class AdsManager : public engine::ComponentOf<AdsManager> {
public:
    static constexpr int kWarningSeconds = 3;
    static constexpr int kBackpackFullText = 42;
    static constexpr int kWarningText = 49;

    engine::SceneObject* _adsInfopanel = nullptr;
    engine::RichLabel* _ads_Text_info = nullptr;
    engine::RoutineId _timer = 0;

    // Stops the running countdown and starts a fresh one.
    void StopCarutTimer();
    void MangVideo();
    void TextUpdate(int _idText);
    // Designer-wired: the offer's accept and decline buttons.
    void ShowAds();
    void NotShowVideoAds();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override {
        f("_adsInfopanel", _adsInfopanel)("_ads_Text_info", _ads_Text_info);
    }

private:
    // The advert adapter of the adverts object; null without one.
    AdmobManager* Adapter();
    int InterstitialFailures();

    engine::Routine TimeAds();
    engine::Routine WaitGetVideo();

    engine::Weak<AdmobManager> _adapter;
};

}  // namespace outpost
