#pragma once
// Advert scheduling and rewards: the interstitial countdown, the rewarded
// offer panel, and the backpack-doubling reward.
//
// The countdown (TimeAds) counts GameState::advertInterval seconds of real time,
// each second beginning only while pausedForAdvert is clear; an advert shown
// meanwhile (showAdverts) starts it again, and so does a failed interstitial
// load (the adapter's InterstitialLoadFailures). Once it has run out it
// waits for no engaged enemy, then for the player in the camp zone; then,
// with an interstitial ready to show (AdvertAdapter::InterstitialReady), it
// warns "Ads will start in 3, 2, 1" on the hint line, asks for the
// interstitial and, when the pause is lifted, starts over. With none ready
// it starts over without a warning: offline or without adverts the game is
// never interrupted.
//
// A feature offers a rewarded video through EventHub::RewardedVideoManager; the
// offer opens with the reward's text, the designer binds its buttons to
// ShowAds (accept) and DeclineVideoAdvert (decline). The backpack doubling is
// granted here once the pause is lifted; every other reward by its requester.
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/text_label.h"

namespace outpost {

class AdvertAdapter;

class AdvertSchedule : public engine::ComponentOf<AdvertSchedule> {
public:
    static constexpr int kWarningSeconds = 3;
    static constexpr int kBackpackFullText = 42;
    static constexpr int kWarningText = 49;

    engine::SceneObject* advertInfoPanel = nullptr;
    engine::RichLabel* advertInfoText = nullptr;
    engine::RoutineId timer = 0;

    // Stops the running countdown and starts a fresh one.
    void StopCountdown();
    void ManageVideo();
    void TextUpdate(int textId);
    // Designer-wired: the offer's accept and decline buttons.
    void ShowAds();
    void DeclineVideoAdvert();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override {
        f("advertInfoPanel", advertInfoPanel)("advertInfoText", advertInfoText);
    }

private:
    // The advert adapter of the adverts object; null without one.
    AdvertAdapter* Adapter();
    int InterstitialFailures();

    engine::Routine TimeAds();
    engine::Routine WaitForVideo();

    engine::Weak<AdvertAdapter> _adapter;
};

}  // namespace outpost
