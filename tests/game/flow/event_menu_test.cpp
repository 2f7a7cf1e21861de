// The event hub's raisers and the pause and advert flags they set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/runtime.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// All handlers write to this one list, so it shows the order of calls across different events. It
// outlives a single test, which is why SetUp empties it.
std::vector<std::string> g_seen;

// A listener that notes what it was told. OnOffer also samples the clock and the pause flag during
// the call, because a check made after the raiser returns could not tell whether the pause came
// before or after the listeners.
class Panel : public engine::ComponentOf<Panel> {
public:
    // Starts at a value the checks never expect, so a listener that was not called fails the test
    // instead of passing as paused.
    float speedSeen = -1.0f;
    bool pauseSeen = false;
    void OnOffer() {
        speedSeen = GetRuntime().GetClock().TimeScale();
        pauseSeen = AllScore::_pauseAds;
        g_seen.push_back("offer");
    }
    void OnChar() { g_seen.push_back("char"); }
    void OnPlayerChar() { g_seen.push_back("player"); }
    void OnText(ChouseText t, int id, int s) {
        g_seen.push_back(std::to_string(static_cast<int>(t)) + ":" + std::to_string(id) + ":" + std::to_string(s));
    }
};

class EventMenuTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override { g_seen.clear(); }
    engine::Runtime rt;
    // Initialised from rt, so it has to stay declared after it.
    Panel* panel = rt.CreateObject("Panel")->AddComponent<Panel>();
};

TEST_F(EventMenuTest, RewardedOfferPausesBeforeAnyListenerRuns) {
    // Set beforehand so the later EXPECT_FALSE proves that making an offer clears the previous
    // outcome.
    AllScore::_videoAdsGet = true;
    EventMenu::_revVideoManag.Subscribe(panel, &Panel::OnOffer);
    EventMenu::RevVideoManag(AdsSellect::BackPacMore);
    EXPECT_EQ(panel->speedSeen, 0.0f);
    EXPECT_TRUE(panel->pauseSeen);
    EXPECT_FALSE(AllScore::_videoAdsGet);
    EXPECT_EQ(AllScore::_adsSelect, AdsSellect::BackPacMore);

    // The outcome and the closing are separate steps: RevVideoGet sets both result flags to its
    // argument, and only RevVideoClose lifts the pause and puts the time scale back to 1.
    EventMenu::RevVideoGet(true);
    EXPECT_TRUE(AllScore::_videoAdsGet);
    EXPECT_TRUE(AllScore::_showAds);
    EXPECT_TRUE(AllScore::_pauseAds) << "the outcome alone does not unpause";
    EventMenu::RevVideoClose();
    EXPECT_FALSE(AllScore::_pauseAds);
    EXPECT_EQ(rt.GetClock().TimeScale(), 1.0f);
    EventMenu::RevVideoGet(false);
    EXPECT_FALSE(AllScore::_videoAdsGet);
    EXPECT_FALSE(AllScore::_showAds);
}

TEST_F(EventMenuTest, InterstitialPausesAndItsEndResumes) {
    EventMenu::InterstitionOn();
    EXPECT_TRUE(AllScore::_pauseAds);
    EXPECT_EQ(rt.GetClock().TimeScale(), 0.0f);
    EventMenu::InterstitiGet();  // nobody listens to the end: nothing else happens
    EXPECT_FALSE(AllScore::_pauseAds);
    EXPECT_TRUE(AllScore::_showAds);
    EXPECT_EQ(rt.GetClock().TimeScale(), 1.0f);
}

TEST_F(EventMenuTest, ItemCharacteristicsUpdateNotifiesThePlayerAfterTheTotals) {
    EventMenu::_charPlassItemUpdate.Subscribe(panel, &Panel::OnChar);
    EventMenu::_playerCharUpdate.Subscribe(panel, &Panel::OnPlayerChar);
    // One raise reaches both events, the totals first, so a player listener can read totals that
    // are already updated.
    EventMenu::CharPlassItemUpdate();
    EXPECT_EQ(g_seen, (std::vector<std::string>{"char", "player"}));
}

TEST_F(EventMenuTest, PayloadsReachTheListeners) {
    EventMenu::_dopInfoText.Subscribe(panel, &Panel::OnText);
    EventMenu::DopInfoText(ChouseText::_menuText, 49, 3);
    // _menuText has the value 0, which gives the leading 0 in the joined text.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"0:49:3"}));
}

}  // namespace
}  // namespace outpost
