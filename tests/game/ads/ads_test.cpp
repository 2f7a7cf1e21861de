// Advert scheduling, rewards and the advert adapter, played on the manual
// clock against the stand-in advertising service: the interstitial
// countdown, the rewarded offer and its outcomes, and the adapter's rules for
// failed loads. Flags that features not built here would raise (the camp
// zone, engaged enemies, a full backpack) are set directly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/advert_service.h"
#include "engine/platform/analytics_service.h"
#include "engine/platform/network.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/ads/AdvertAdapter.h"
#include "game/ads/AdvertSchedule.h"
#include "game/ads/AnalyticsStartup.h"
#include "game/ads/HouseAdvert.h"
#include "game/shell/HintLine.h"
#include "game/shell/TextBinding.h"
#include "game/shell/EventHub.h"
#include "game/shell/Language.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace {

using engine::AdOutcome;
using engine::AdvertService;
using outpost::AdvertReward;
using outpost::GameState;
using outpost::EventHub;

// What the schedule and the offer send to the hint lines.
struct Hints {
    static inline std::vector<int> warnings;  // the numbers of text 49
    static inline std::vector<int> infos;     // information panel text ids
    static void Dop(outpost::TextTableKind, int id, int n) {
        if (id == 49) warnings.push_back(n);
    }
    static void Info(int id) { infos.push_back(id); }
};

class Adverts : public testing_support::ProcessStateTest {
protected:
    Adverts() {
        engine::SystemLocale::SetLanguage("en");
        GameState::NewGame();
        Hints::warnings.clear();
        Hints::infos.clear();
        EventHub::hintText.Subscribe(&Hints::Dop);
        EventHub::infoPanel.Subscribe(&Hints::Info);

        engine::SceneObject* texts = rt.CreateObject("Texts");
        texts->AddComponent<outpost::Language>();
        engine::SceneObject* root = rt.CreateObject("Adverts");
        offer = rt.CreateObject("Offer", root);
        offerText = offer->AddComponent<engine::RichLabel>();
        ads = root->AddComponent<outpost::AdvertSchedule>();
        ads->advertInfoPanel = offer;
        ads->advertInfoText = offerText;
        admob = root->AddComponent<outpost::AdvertAdapter>();
        admob->interstitialUnitId = "test/interstitial";
        admob->rewardedUnitId = "test/rewarded";
        rt.RunFrames(1);
    }

    // Moves the manual clock and does not wait in real time. The advert service and the retry
    // delays keep running under it even while the game's time scale is 0.
    void Seconds(double s) { rt.Advance(s); }
    AdvertService& Service() { return rt.Service<AdvertService>(); }
    float Speed() const { return rt.GetClock().TimeScale(); }
    // The retry delays the adapter logged for one format, in order.
    std::vector<int> LoggedRetries(const std::string& format) const {
        // The rfind call with position 0 is a prefix test, so only lines that start with this
        // format's message count. The stoi call reads the digits right after the prefix and
        // ignores the rest of the line.
        std::vector<int> out;
        const std::string head = format + " failed to load; next request in ";
        for (const auto& line : log.Lines()) {
            if (line.text.rfind(head, 0) == 0) out.push_back(std::stoi(line.text.substr(head.size())));
        }
        return out;
    }

    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::SceneObject* offer = nullptr;
    engine::RichLabel* offerText = nullptr;
    outpost::AdvertSchedule* ads = nullptr;
    outpost::AdvertAdapter* admob = nullptr;
};

TEST_F(Adverts, CountdownWaitsForTheCampThenWarnsThreeTwoOneAndShowsTheInterstitial) {
    Seconds(185);
    EXPECT_TRUE(Hints::warnings.empty());
    EXPECT_FALSE(GameState::pausedForAdvert);

    GameState::inCampZone = true;
    Seconds(2.5);
    EXPECT_EQ(Hints::warnings, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(GameState::pausedForAdvert);
    Seconds(1);
    ASSERT_TRUE(GameState::pausedForAdvert);
    EXPECT_EQ(Speed(), 0.0f);
    ASSERT_TRUE(Service().OnScreen());
    EXPECT_EQ(Service().OnScreen()->format, engine::AdFormat::Interstitial);

    Seconds(AdvertService::kPlaySeconds + 0.1);
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(Speed(), 1.0f);
    EXPECT_FALSE(Service().OnScreen());
}

TEST_F(Adverts, CountdownIsTheIntervalOfUnpausedSecondsFromBothSides) {
    GameState::inCampZone = true;
    Seconds(179.9);
    EXPECT_TRUE(Hints::warnings.empty());
    Seconds(0.2);
    EXPECT_EQ(Hints::warnings, (std::vector<int>{3}));
}

TEST_F(Adverts, PausedTimeDoesNotCount) {
    GameState::inCampZone = true;
    Seconds(100);
    GameState::pausedForAdvert = true;  // a dungeon question or a character choice
    Seconds(60);
    GameState::pausedForAdvert = false;
    // 80 s to go, give or take the second under way when the pause came.
    Seconds(78);
    EXPECT_TRUE(Hints::warnings.empty());
    Seconds(3);
    EXPECT_FALSE(Hints::warnings.empty());
}

TEST_F(Adverts, AnEngagedEnemyDelaysTheInterstitialUntilCalm) {
    GameState::inCampZone = true;
    GameState::engagedEnemies.push_back(1);
    Seconds(200);
    EXPECT_TRUE(Hints::warnings.empty());
    GameState::engagedEnemies.clear();
    Seconds(3.5);
    EXPECT_EQ(Hints::warnings, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(GameState::pausedForAdvert);
}

TEST_F(Adverts, AWatchedRewardRestartsTheCountdown) {
    GameState::inCampZone = true;
    Seconds(100);
    EventHub::RewardedVideoManager(AdvertReward::ExtraHealth);
    ads->ShowAds();
    Seconds(AdvertService::kPlaySeconds + 0.5);
    ASSERT_TRUE(GameState::videoAdvertWatched);
    ASSERT_FALSE(GameState::pausedForAdvert);
    // A fresh 180 s from the countdown's next step after the reward.
    Seconds(178);
    EXPECT_TRUE(Hints::warnings.empty());
    Seconds(3);
    EXPECT_FALSE(Hints::warnings.empty());
}

TEST_F(Adverts, OfferShowsTheRewardsText) {
    const struct {
        AdvertReward reward;
        const char* text;
    } cases[] = {
        {AdvertReward::ExtraHealth, "View ADS\n Get an extra life."},
        {AdvertReward::DungeonCooldownSkip, "View ADS\n Time Zero"},
        {AdvertReward::AutoDelivery, "View ADS\n Deliver the product."},
        {AdvertReward::Gold, "View ADS\n Deliver the product."},  // keeps the previous text
    };
    for (const auto& c : cases) {
        EventHub::RewardedVideoManager(c.reward);
        EXPECT_TRUE(offer->ActiveSelf());
        EXPECT_EQ(offerText->Text(), c.text) << static_cast<int>(c.reward);
        ads->DeclineVideoAdvert();
        EXPECT_FALSE(offer->ActiveSelf());
    }
}

TEST_F(Adverts, BackpackOfferEarnedDoublesTheFreeVolumeAndEveryOtherEndShowsHint42) {
    const struct {
        AdOutcome outcome;
        bool accept;
        bool doubled;
    } cases[] = {
        {AdOutcome::Watch, true, true},  {AdOutcome::Close, true, false}, {AdOutcome::Fail, true, false},
        {AdOutcome::None, true, false},  {AdOutcome::Watch, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::AdOutcomeName(c.outcome)) + (c.accept ? " accepted" : " declined"));
        AdvertService::SetOutcome(c.outcome);
        admob->RequestRewardBasedVideo();
        Seconds(1);  // the load answers
        GameState::backpack->volume = 75;
        GameState::backpack->freeVolume = 3;
        GameState::backpackUpgradeOpen = false;
        Hints::infos.clear();

        EventHub::RewardedVideoManager(AdvertReward::BiggerBackpack);
        EXPECT_EQ(offerText->Text(), outpost::Language::TextOf(outpost::TextTableKind::Menu, 50));
        c.accept ? ads->ShowAds() : ads->DeclineVideoAdvert();
        Seconds(AdvertService::kPlaySeconds + 0.5);

        EXPECT_FALSE(GameState::pausedForAdvert);
        EXPECT_EQ(Speed(), 1.0f);
        EXPECT_EQ(GameState::backpackUpgradeOpen, c.doubled);
        EXPECT_EQ(GameState::backpack->freeVolume, c.doubled ? 78.0f : 3.0f);
        EXPECT_EQ(Hints::infos, c.doubled ? std::vector<int>{} : std::vector<int>{42});
    }
}

TEST_F(Adverts, ShowRequestsWithNothingToShowEndThePauseAtOnce) {
    // Accepted before the first load has answered: nothing is loaded yet.
    EventHub::RewardedVideoManager(AdvertReward::ExtraHealth);
    ads->ShowAds();
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(Speed(), 1.0f);
    Seconds(0.1);
    EXPECT_FALSE(GameState::videoAdvertWatched);

    // No network: the loaded adverts are not shown and nothing is requested.
    Seconds(1);
    engine::Network::Set(engine::Reachability::NotReachable);
    const int loads = Service().LoadCount();
    EventHub::RewardedVideoManager(AdvertReward::ExtraHealth);
    ads->ShowAds();
    EXPECT_FALSE(GameState::pausedForAdvert);
    EventHub::InterstitialOn();
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_TRUE(GameState::showAdverts);
    EXPECT_EQ(Speed(), 1.0f);
    EXPECT_EQ(Service().LoadCount(), loads);
    EXPECT_FALSE(Service().OnScreen());
}

TEST_F(Adverts, AnInterstitialThatFailsToShowReleasesTheGameAndRestartsTheCountdown) {
    Seconds(1);
    AdvertService::SetOutcome(AdOutcome::Fail);
    GameState::inCampZone = true;
    Seconds(100);
    EventHub::InterstitialOn();
    EXPECT_TRUE(GameState::pausedForAdvert);
    Seconds(0.1);
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(Speed(), 1.0f);
    Seconds(178);
    EXPECT_TRUE(Hints::warnings.empty());
    Seconds(3);
    EXPECT_FALSE(Hints::warnings.empty());
}

TEST_F(Adverts, FailedBackgroundLoadsLeaveAnyPauseAloneAndRetryLaterAndLater) {
    AdvertService::SetOutcome(AdOutcome::None);
    admob->RequestInterstitial();
    admob->RequestRewardBasedVideo();
    GameState::pausedForAdvert = true;  // the character choice
    rt.GetClock().SetTimeScale(0);
    Seconds(250);
    EXPECT_TRUE(GameState::pausedForAdvert);
    EXPECT_EQ(Speed(), 0.0f);
    EXPECT_FALSE(GameState::showAdverts);
    const std::vector<int> growing{1, 2, 4, 8, 16, 32, 60, 60};
    for (const char* format : {"interstitial", "rewarded video"}) {
        auto delays = LoggedRetries(format);
        ASSERT_GE(delays.size(), growing.size()) << format;
        delays.resize(growing.size());
        EXPECT_EQ(delays, growing) << format;
    }
    // Loads succeed again: the next failure waits 1 s again.
    AdvertService::SetOutcome(AdOutcome::Watch);
    Seconds(61);
    EXPECT_EQ(admob->InterstitialRetryDelay(), outpost::AdvertAdapter::kFirstRetrySeconds);
    EXPECT_EQ(admob->RewardedRetryDelay(), outpost::AdvertAdapter::kFirstRetrySeconds);
}

TEST_F(Adverts, RewardedVideoClosedBeforeItsRewardGivesNone) {
    Seconds(1);
    EventHub::RewardedVideoManager(AdvertReward::ExtraHealth);
    ads->ShowAds();
    Seconds(1);
    ASSERT_TRUE(Service().OnScreen());
    Service().CloseOnScreen();  // the viewer's close button
    Seconds(0.1);
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_FALSE(GameState::videoAdvertWatched);
}

TEST_F(Adverts, HouseAdvertCountsDownAndClosesOnlyWhenAllowed) {
    engine::SceneObject* root = rt.CreateObject("House");
    engine::SceneObject* panel = rt.CreateObject("Panel", root);
    auto* house = root->AddComponent<outpost::HouseAdvert>();
    house->panel = panel;
    house->tipText = rt.CreateObject("Tip", panel)->AddComponent<engine::RichLabel>();
    house->countdownText = rt.CreateObject("Countdown", panel)->AddComponent<engine::RichLabel>();
    house->closeButton = rt.CreateObject("Close", panel)->AddComponent<engine::Button>();
    outpost::Language::Select("en");
    Seconds(1);
    EXPECT_FALSE(panel->ActiveSelf());

    EventHub::InterstitialOn();
    Seconds(0.5);
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(house->tipText->Text(), outpost::AppText(outpost::AppTextId::AdvertTip1));
    EXPECT_EQ(house->countdownText->Text(), "Close in 2");
    EXPECT_FALSE(house->closeButton->Interactable());
    house->CloseAdvert();  // too early: ignored
    Seconds(1.6);
    EXPECT_TRUE(GameState::pausedForAdvert);
    EXPECT_EQ(house->countdownText->Text(), "Close");
    EXPECT_TRUE(house->closeButton->Interactable());
    house->CloseAdvert();
    Seconds(0.1);
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_FALSE(panel->ActiveSelf());

    Seconds(1);  // the next interstitial has loaded
    EventHub::RewardedVideoManager(AdvertReward::ExtraHealth);
    ads->ShowAds();
    Seconds(0.5);
    EXPECT_EQ(house->tipText->Text(), outpost::AppText(outpost::AppTextId::AdvertTip2));
    EXPECT_EQ(house->countdownText->Text(), "Reward in 5");
    EXPECT_TRUE(house->closeButton->Interactable());
    Seconds(AdvertService::kRewardAfter);
    EXPECT_TRUE(GameState::videoAdvertWatched);
}

TEST_F(Adverts, WithNothingLoadedThereIsNoWarningInHalfAnHourInAndOutOfTheCamp) {
    // Each case's first load is asked for while adverts still load and
    // answers after the change, as the fixture's first loads do after the
    // play script's `ad none` or `network off`.
    const struct {
        AdOutcome outcome;
        engine::Reachability network;
    } cases[] = {
        {AdOutcome::None, engine::Reachability::NotReachable},
        {AdOutcome::None, engine::Reachability::ViaLocalArea},
        {AdOutcome::Watch, engine::Reachability::NotReachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::AdOutcomeName(c.outcome)) + " network " +
                     std::to_string(static_cast<int>(c.network)));
        AdvertService::ResetOutcome();
        engine::Network::Reset();
        admob->RequestInterstitial();
        AdvertService::SetOutcome(c.outcome);
        engine::Network::Set(c.network);
        ads->StopCountdown();
        Hints::warnings.clear();
        for (int minute = 0; minute < 30; ++minute) {
            GameState::inCampZone = minute % 7 != 3;  // now and then away from the camp
            Seconds(60);
            EXPECT_FALSE(GameState::pausedForAdvert) << "minute " << minute;
        }
        EXPECT_EQ(Hints::warnings, std::vector<int>{});
        EXPECT_FALSE(Service().OnScreen());
    }
}

TEST_F(Adverts, AFailedInterstitialLoadRestartsTheCountdown) {
    GameState::inCampZone = true;
    Seconds(100);
    // One load fails (the network drops for a moment); the retry loads.
    AdvertService::SetOutcome(AdOutcome::None);
    admob->RequestInterstitial();
    Seconds(0.6);
    AdvertService::SetOutcome(AdOutcome::Watch);
    Seconds(2);
    ASSERT_TRUE(Service().CanShow(admob->interstitialAdvert));
    // 180 s from the failure, not from the start.
    Seconds(175);
    EXPECT_EQ(Hints::warnings, std::vector<int>{});
    Seconds(6);
    EXPECT_EQ(Hints::warnings, (std::vector<int>{3, 2, 1}));
}

TEST_F(Adverts, AShowRequestAfterTheAdvertsStoppedLoadingEndsThePauseAtOnce) {
    // The first loads are still under way when loads start failing.
    AdvertService::SetOutcome(AdOutcome::None);
    Seconds(1);
    EventHub::InterstitialOn();  // the return after a declined extra life
    rt.RunFrames(1);
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(Speed(), 1.0f);
    EXPECT_FALSE(Service().OnScreen());
}

// The rewarded offer after an outage (the network gone for minutes, the
// retries of the failed loads far apart): the Watch press shows the video,
// or the hint line says why there is none and the next press works.
TEST_F(Adverts, AfterAnOutageWatchShowsTheVideoOrTheHintLineSaysWhy) {
    engine::SceneObject* line = rt.CreateObject("Hint Line");
    auto* hint = rt.CreateObject("Hints")->AddComponent<outpost::HintLine>();
    hint->hintPanel = line;
    hint->hintLabel = rt.CreateObject("Text", line)->AddComponent<engine::RichLabel>();
    outpost::Language::Select("en");
    const std::string noNetwork = outpost::AppText(outpost::AppTextId::AdvertNoNetwork);
    const std::string unavailable = outpost::AppText(outpost::AppTextId::AdvertVideoUnavailable);
    auto press = [&] {
        hint->hintLabel->SetText("");
        EventHub::RewardedVideoManager(AdvertReward::ExtraHealth);
        ads->ShowAds();
        rt.RunFrames(1);
    };
    auto shown = [&] { return Service().OnScreen() && Service().OnScreen()->format == engine::AdFormat::Rewarded; };

    // Watched as the network goes: the next video is asked for in the outage.
    auto watchIntoAnOutage = [&] {
        press();
        EXPECT_TRUE(shown());
        engine::Network::Set(engine::Reachability::NotReachable);
        Seconds(AdvertService::kPlaySeconds + 1);
        EXPECT_TRUE(GameState::videoAdvertWatched);
        EXPECT_FALSE(GameState::pausedForAdvert);
        Seconds(120);
    };
    Seconds(1);
    watchIntoAnOutage();
    press();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_TRUE(line->ActiveSelf());
    EXPECT_EQ(hint->hintLabel->Text(), noNetwork);

    // Back: a press before the new video has loaded says so, the next works.
    engine::Network::Set(engine::Reachability::ViaLocalArea);
    press();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(hint->hintLabel->Text(), unavailable);
    Seconds(1);
    press();
    EXPECT_TRUE(shown());
    Seconds(AdvertService::kPlaySeconds + 1);
    EXPECT_TRUE(GameState::videoAdvertWatched);

    // The first press a second after an outage ends shows the video.
    watchIntoAnOutage();
    engine::Network::Set(engine::Reachability::ViaLocalArea);
    Seconds(1);
    press();
    EXPECT_TRUE(shown());
    EXPECT_EQ(hint->hintLabel->Text(), "");
}

TEST(Analytics, CollectionGoesOnWhateverTheDependencyCheckAnswers) {
    for (int status : {engine::AnalyticsService::kAvailable, 1}) {
        testing_support::LogCapture log;
        engine::Runtime rt;
        rt.Service<engine::AnalyticsService>().SetDependencyStatus(status);
        auto* analytics = rt.CreateObject("Analytics")->AddComponent<outpost::AnalyticsStartup>();
        EXPECT_EQ(analytics->app, nullptr);  // the answer comes later
        rt.RunFrames(2);
        EXPECT_EQ(analytics->app != nullptr, status == engine::AnalyticsService::kAvailable);
        EXPECT_TRUE(rt.Service<engine::AnalyticsService>().CollectionEnabled());
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

}  // namespace
