// The event hub's raisers and the pause and advert flags they set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"
#include "game/state/GameState.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// Listeners append here as they are called, so a test can compare their order as well as what they
// were given. It outlives each test, hence the clearing in SetUp.
std::vector<std::string> g_seen;

class Panel : public engine::ComponentOf<Panel> {
public:
    // Starts at a value no test expects, so a listener that never ran cannot pass for one that saw
    // a stopped clock.
    float speedSeen = -1.0f;
    bool pauseSeen = false;
    // Samples the clock and the flag during the call itself; a look after the raiser has returned
    // could not tell whether the pause came before the listeners or after them.
    void OnOffer() {
        speedSeen = GetRuntime().GetClock().TimeScale();
        pauseSeen = GameState::pausedForAdvert;
        g_seen.push_back("offer");
    }
    void OnChar() { g_seen.push_back("char"); }
    void OnPlayerChar() { g_seen.push_back("player"); }
    // Joins the payload into one string, table:id:s, so that Menu, 49, 3 becomes "0:49:3"; the
    // expected text therefore depends on Menu's numeric value.
    void OnText(TextTableKind t, int id, int s) {
        g_seen.push_back(std::to_string(static_cast<int>(t)) + ":" + std::to_string(id) + ":" + std::to_string(s));
    }
};

class EventMenuTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override { g_seen.clear(); }
    engine::Runtime rt;
    // Must stay below rt: members are initialised in the order of declaration, and this
    // initialiser already uses the runtime.
    Panel* panel = rt.CreateObject("Panel")->AddComponent<Panel>();
};

TEST_F(EventMenuTest, RewardedOfferPausesBeforeAnyListenerRuns) {
    // Set beforehand so that the false expected below can only come from the offer clearing the
    // previous outcome.
    GameState::videoAdvertWatched = true;
    EventHub::rewardedVideoManager.Subscribe(panel, &Panel::OnOffer);
    EventHub::RewardedVideoManager(AdvertReward::BiggerBackpack);
    EXPECT_EQ(panel->speedSeen, 0.0f);
    EXPECT_TRUE(panel->pauseSeen);
    EXPECT_FALSE(GameState::videoAdvertWatched);
    EXPECT_EQ(GameState::advertReward, AdvertReward::BiggerBackpack);

    EventHub::RewardedVideoReady(true);
    EXPECT_TRUE(GameState::videoAdvertWatched);
    EXPECT_TRUE(GameState::showAdverts);
    EXPECT_TRUE(GameState::pausedForAdvert) << "the outcome alone does not unpause";
    EventHub::RewardedVideoClosed();
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(rt.GetClock().TimeScale(), 1.0f);
    EventHub::RewardedVideoReady(false);
    EXPECT_FALSE(GameState::videoAdvertWatched);
    EXPECT_FALSE(GameState::showAdverts);
}

TEST_F(EventMenuTest, InterstitialPausesAndItsEndResumes) {
    // An interstitial has no separate closing call here: InterstitialReady alone lifts the pause,
    // where the rewarded video needs RewardedVideoClosed after its outcome.
    EventHub::InterstitialOn();
    EXPECT_TRUE(GameState::pausedForAdvert);
    EXPECT_EQ(rt.GetClock().TimeScale(), 0.0f);
    EventHub::InterstitialReady();  // nobody listens to the end: nothing else happens
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_TRUE(GameState::showAdverts);
    EXPECT_EQ(rt.GetClock().TimeScale(), 1.0f);
}

TEST_F(EventMenuTest, ItemCharacteristicsUpdateNotifiesThePlayerAfterTheTotals) {
    EventHub::itemBonusesChanged.Subscribe(panel, &Panel::OnChar);
    EventHub::playerCharacteristicsChanged.Subscribe(panel, &Panel::OnPlayerChar);
    // One call raises both events, and the order in g_seen shows that the listeners of the first
    // are done before the player's are told.
    EventHub::ItemBonusesChanged();
    EXPECT_EQ(g_seen, (std::vector<std::string>{"char", "player"}));
}

TEST_F(EventMenuTest, PayloadsReachTheListeners) {
    EventHub::hintText.Subscribe(panel, &Panel::OnText);
    EventHub::HintLine(TextTableKind::Menu, 49, 3);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"0:49:3"}));
}

}  // namespace
}  // namespace outpost
