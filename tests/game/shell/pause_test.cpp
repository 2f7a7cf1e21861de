// The modal pause: game speed and the modal flag move together, and the game
// clock stands while it holds.
#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "game/shell/Pause.h"
#include "game/state/GameState.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

class PauseTest : public testing_support::ProcessStateTest {
protected:
    engine::Runtime rt;
    double GameSecondsOver(float realSeconds) {
        const double before = rt.GetClock().GameTime();
        for (int i = 0; i < 60; ++i) rt.Frame(realSeconds / 60.0f);
        return rt.GetClock().GameTime() - before;
    }
};

TEST_F(PauseTest, BeginStopsTheGameClockAndEndRunsItAtFullSpeed) {
    rt.GetClock().SetTimeScale(0.5f);  // whatever the speed was, the end of a pause is full speed
    Pause::Begin(&rt);
    EXPECT_TRUE(GameState::pausedForAdvert);
    EXPECT_EQ(rt.GetClock().TimeScale(), 0.0f);
    EXPECT_EQ(GameSecondsOver(1.0f), 0.0);

    Pause::End(&rt);
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(rt.GetClock().TimeScale(), 1.0f);
    EXPECT_NEAR(GameSecondsOver(1.0f), 1.0, 1e-4);
}

TEST_F(PauseTest, TheChoiceHoldsTheFlagWhileTimeRuns) {
    rt.GetClock().SetTimeScale(0.0f);  // left by a pause menu before a new game
    Pause::HoldChoice(true);
    EXPECT_TRUE(GameState::pausedForAdvert);
    Pause::FullSpeed(&rt);
    EXPECT_TRUE(GameState::pausedForAdvert) << "full speed alone leaves the choice pending";
    EXPECT_NEAR(GameSecondsOver(1.0f), 1.0, 1e-4);
    Pause::HoldChoice(false);
    EXPECT_FALSE(GameState::pausedForAdvert);
}

TEST_F(PauseTest, WithoutARuntimeOnlyTheFlagMoves) {
    Pause::Begin(nullptr);
    EXPECT_TRUE(GameState::pausedForAdvert);
    Pause::End(nullptr);
    EXPECT_FALSE(GameState::pausedForAdvert);
}

}  // namespace
}  // namespace outpost
