// The pause menu in the shipped menu scene, over the test world and dungeon:
// it holds the game only when nothing else does, and a hold that came first
// (an offer, the dungeon question) is left exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"
#include "game/shell/Language.h"
#include "game/flow/PauseMenu.h"
#include "game/state/GameState.h"
#include "tests/game/flow/flow_fixture.h"

namespace outpost {
namespace {

using flow_test::FlowTest;

class PauseMenuTest : public FlowTest {
protected:
    PauseMenu& Pause() const {
        auto* p = rt->FindObjectOfType<PauseMenu>();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    static constexpr const char* kPanel = "Pause/Pause Menu";
};

TEST_F(PauseMenuTest, HoldsTheGameInALevelAndInADungeonAndLetsItGoOnResume) {
    StartNewGame();
    Press("Menu/Canvas/Tutorial/Card/Close");
    ASSERT_TRUE(Pause().Back());
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_TRUE(GameState::pausedForAdvert);
    EXPECT_EQ(rt->GetClock().TimeScale(), 0.0f);
    const double game = rt->GetClock().GameTime();
    Seconds(3);
    EXPECT_EQ(rt->GetClock().GameTime(), game);
    Press("Pause/Pause Menu/Card/Resume");
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(rt->GetClock().TimeScale(), 1.0f);

    GameState::inDungeon = true;
    Menu().StartDungeon(2);
    Seconds(1);
    ASSERT_EQ(rt->ActiveSceneIndex(), 2);
    EXPECT_TRUE(Pause().Back());
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_TRUE(Pause().Back());
    EXPECT_FALSE(Shown(kPanel));
}

// Whatever holds the game first keeps it: Escape does nothing, and the
// holder's own ending (the offer declined, the question answered) is what
// lifts the pause.
TEST_F(PauseMenuTest, NeverOpensOverAnOfferOrAQuestion) {
    StartNewGame();
    Press("Menu/Canvas/Tutorial/Card/Close");
    struct Hold {
        const char* what;
        std::function<void()> start, end;
    };
    const Hold holds[] = {
        {"the rewarded offer", [] { EventHub::RewardedVideoManager(AdvertReward::BiggerBackpack); },
         [] {  // declined, as the offer's No button ends it
             EventHub::RewardedVideoReady(false);
             EventHub::RewardedVideoClosed();
         }},
        {"a question (the pause flag alone)", [] { GameState::pausedForAdvert = true; }, [] { GameState::pausedForAdvert = false; }},
    };
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.what);
        h.start();
        const float factor = rt->GetClock().TimeScale();
        EXPECT_FALSE(Pause().Back());
        Pause().OpenPause();
        Frames(2);
        EXPECT_FALSE(Shown(kPanel));
        EXPECT_TRUE(GameState::pausedForAdvert);
        EXPECT_EQ(rt->GetClock().TimeScale(), factor);
        h.end();
        EXPECT_TRUE(Pause().Back());
        EXPECT_TRUE(Shown(kPanel));
        Pause().Resume();
    }
}

TEST_F(PauseMenuTest, NotInTheMenuSceneAndItsLabelsFollowTheLanguage) {
    Frames(2);
    EXPECT_FALSE(Pause().Back());
    Pause().OpenPause();
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_FALSE(GameState::pausedForAdvert);

    StartNewGame();
    Press("Menu/Canvas/Tutorial/Card/Close");
    Pause().OpenPause();
    EXPECT_EQ(LabelText("Pause/Pause Menu/Card/Resume/Label"), "Resume");
    // The menu scene's language object stayed behind with it.
    rt->CreateObject("Language")->AddComponent<Language>();
    Language::Select("ru");
    EXPECT_EQ(LabelText("Pause/Pause Menu/Card/Resume/Label"), "Продолжить");
    EXPECT_EQ(LabelText("Pause/Pause Menu/Card/Title"), "Пауза");
}

TEST_F(PauseMenuTest, BothWaysOutSaveAndAskTheProgram) {
    StartNewGame();
    Press("Menu/Canvas/Tutorial/Card/Close");
    ASSERT_FALSE(SaveExists());
    Pause().OpenPause();
    Press("Pause/Pause Menu/Card/Save And Quit");
    EXPECT_TRUE(SaveExists());
    EXPECT_TRUE(PauseMenu::menuRequested);
    EXPECT_FALSE(PauseMenu::quitRequested);
    EXPECT_FALSE(GameState::pausedForAdvert);
    PauseMenu::menuRequested = false;

    std::filesystem::remove(SaveFile());
    Pause().OpenPause();
    Press("Pause/Pause Menu/Card/Quit");
    EXPECT_TRUE(SaveExists());
    EXPECT_TRUE(PauseMenu::quitRequested);
    PauseMenu::quitRequested = false;
}

}  // namespace
}  // namespace outpost
