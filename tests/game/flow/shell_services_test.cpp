// The shell services of the shipped menu: the fade, the hint line, the
// information panel, the shared sound, and the treasury line with the
// menu's labels in both languages.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/platform/system_locale.h"
#include "game/shell/HintLine.h"
#include "game/shell/EventHub.h"
#include "game/shell/SoundPlayer.h"
#include "game/state/GameState.h"
#include "tests/game/flow/flow_fixture.h"

namespace flow_test {
namespace {

using outpost::GameState;
using outpost::TextTableKind;
using outpost::EventHub;

// Every test here raises an event on EventHub and then reads the result off the scene. That works
// only once the services have subscribed, so the two frames in SetUp have to come before the first
// event.
class ShellServices : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Frames(2);  // the services subscribe on start
    }
    // The fade's opacity after each of `frames` frames.
    std::vector<float> FadeFrames(int frames) {
        // Each sample is taken after its frame has run, so the opacity set by the raising call
        // itself is not in the list. Tests check that value with FadeOpacity() before calling
        // this.
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            seen.push_back(FadeOpacity());
        }
        return seen;
    }
};

// The size check comes first because the loop indexes both lists by the length of seen. The
// tolerance absorbs the rounding that repeated steps of 0.1 build up.
void ExpectOpacities(const std::vector<float>& seen, const std::vector<float>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "frame " << i + 1;
}

TEST_F(ShellServices, FadesRunOnRealTimeWhileThePauseHoldsTheGame) {
    // With the time scale at 0 game time stands still, so any movement of the fade below has to
    // come from real time.
    rt->GetClock().SetTimeScale(0.0f);
    EventHub::FadeInOut(true);
    EXPECT_EQ(FadeOpacity(), 1.0f) << "black from the first step";
    ExpectOpacities(FadeFrames(3), {1, 1, 1});

    // The raising call already takes the first step, 1 to 0.9, before a frame runs. The first
    // sampled frame therefore shows 0.8 and the ninth reaches 0; the last two show that it stays
    // there.
    EventHub::FadeInOut(false);
    EXPECT_NEAR(FadeOpacity(), 0.9f, 1e-5f);
    // Ten steps of 0.1, one a frame at 60 frames per second; the last one
    // goes just below 0 and shows as clear.
    ExpectOpacities(FadeFrames(11), {0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0, 0, 0});
}

TEST_F(ShellServices, ANewFadeAbandonsTheOneInProgress) {
    EventHub::FadeInOut(false);
    // 0.9 from the call, less three frames of 0.1, leaves 0.6.
    Frames(3);
    EXPECT_NEAR(FadeOpacity(), 0.6f, 1e-5f);
    EventHub::FadeInOut(true);
    EXPECT_EQ(FadeOpacity(), 1.0f) << "black at once during a fade-out";
    // Six more steps would have cleared the old fade-out from 0.6, so twelve frames of full black
    // show that it no longer runs.
    ExpectOpacities(FadeFrames(12), std::vector<float>(12, 1.0f));

    EventHub::FadeInOut(true);
    EventHub::FadeInOut(false);
    EXPECT_NEAR(FadeOpacity(), 0.9f, 1e-5f) << "a fade-out starts from full black";
}

TEST_F(ShellServices, TheFadeLiesOverEverythingAndLetsPressesThrough) {
    auto& ui = rt->Service<engine::UiSystem>();
    const std::vector<engine::WidgetView> views = ui.Layout();
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.back().object, Obj("Menu/Fade Canvas/Fade")) << "drawn last";
    // The fade is made fully black first, so the hit test below runs with the overlay at its most
    // opaque and must still find the button under it.
    EventHub::FadeInOut(true);
    const auto rect = ui.ScreenRect(*Obj("Menu/Canvas/Start Menu/New Game"));
    ASSERT_TRUE(rect);
    EXPECT_EQ(ui.HitTest(rect->Center()).handler, ButtonAt("Menu/Canvas/Start Menu/New Game"));
}

TEST_F(ShellServices, ASecondHintReplacesTheTextAndTheLineClosesOnTheFirstOnesTime) {
    constexpr const char* kLine = "Menu/Canvas/Hint Line";
    constexpr const char* kText = "Menu/Canvas/Hint Line/Text";
    EXPECT_FALSE(Shown(kLine));
    rt->GetClock().SetTimeScale(0.0f);  // the interstitial countdown runs over a paused game

    // The last argument is both the number shown in the text and the seconds the line stays open.
    EventHub::HintLine(TextTableKind::Menu, 49, 3);
    EXPECT_TRUE(Shown(kLine));
    EXPECT_EQ(LabelText(kText), "Ads will start in  3");
    Seconds(1);
    EventHub::HintLine(TextTableKind::Menu, 49, 2);
    EXPECT_EQ(LabelText(kText), "Ads will start in  2");
    Seconds(1);
    EventHub::HintLine(TextTableKind::Menu, 49, 1);
    // 1 + 1 + 0.9 puts the check at 2.9 s, just before the first hint's three seconds end; the
    // next 0.2 moves it to 3.1 s, just after.
    Seconds(0.9);
    EXPECT_TRUE(Shown(kLine));
    Seconds(0.2);
    EXPECT_FALSE(Shown(kLine)) << "three seconds after the first hint";
    EXPECT_FALSE(rt->FindObjectOfType<outpost::HintLine>()->panelOpen);

    // A fresh hint times itself; a shorter one over it does not shorten it.
    EventHub::HintLine(TextTableKind::Menu, 53, 3);
    Seconds(0.5);
    // On its own time this hint would end at 0.5 + 1 = 1.5 s. The line is still open at 1.7 s and
    // closed at 3.1 s, so the first hint's three seconds decide.
    EventHub::HintLine(TextTableKind::Menu, 54, 1);
    EXPECT_EQ(LabelText(kText), "Continue 1");
    Seconds(1.2);
    EXPECT_TRUE(Shown(kLine));
    Seconds(1.4);
    EXPECT_FALSE(Shown(kLine));
}

TEST_F(ShellServices, TheInformationPanelShowsAMenuTextOrNothing) {
    constexpr const char* kPanel = "Menu/Canvas/Information";
    EXPECT_FALSE(Shown(kPanel));
    struct Case {
        int id;
        const char* shown;
    };
    // Ids 100 and 0 give an empty text, yet the panel still opens. Closing it in each pass makes
    // the next Shown check depend on that pass's own event.
    for (const Case& c : {Case{42, "Backpack Full! \n \n take the items to the camp"}, Case{100, ""}, Case{0, ""}}) {
        EventHub::InfoPanel(c.id);
        EXPECT_TRUE(Shown(kPanel)) << c.id;
        EXPECT_EQ(LabelText("Menu/Canvas/Information/Card/Text"), c.shown) << c.id;
        Press("Menu/Canvas/Information/Card/Close");
        EXPECT_FALSE(Shown(kPanel)) << c.id;
    }
}

TEST_F(ShellServices, SoundsPlayOverEachOtherOnTheSharedSourceWhileItIsActive) {
    auto& recording = rt->Service<engine::AudioSystem>().Record();
    engine::AudioClip hit;
    hit.name = "Hit";
    EventHub::PlayClip(&hit);
    // The same clip played twice must leave two entries, so the second play neither replaces the
    // first nor is dropped.
    EventHub::PlayClip(&hit);
    ASSERT_EQ(recording.Played().size(), 2u);
    EXPECT_EQ(recording.Played()[1].clip, "Hit");

    rt->FindObjectOfType<outpost::SoundPlayer>()->SetEnabled(false);
    EventHub::PlayClip(&hit);
    EXPECT_EQ(recording.Played().size(), 2u);
}

TEST_F(ShellServices, TheTreasuryLineAndTheLabelsFollowTheLanguage) {
    struct Case {
        const char* lang;
        const char* level;
        const char* newGame;
        const char* backpack;
    };
    for (const Case& c : {Case{"en", "Lv. 3:  45/800", "New game", "Backpack"},
                          Case{"ru", "ур 3:  45/800", "Новая Игра", "Рюкзак"}}) {
        // The language is set before the relaunch so that the new start picks it up, and the two
        // frames after it are needed for the same reason as in SetUp.
        ASSERT_TRUE(engine::SystemLocale::SetLanguage(c.lang));
        Relaunch();
        Frames(2);
        // The amounts cover the number formats: 1234 is shortened to 1.23K, 7.6 rounds to 8, and
        // 999 stays whole. Stone is not set here and reads 0. The Iron label shows steelTotal.
        GameState::treasury->level = 3;
        GameState::treasury->experienceTotal = 45;
        GameState::treasury->experienceForNextLevel = 800;
        GameState::treasury->goldTotal = 1234;
        GameState::treasury->woodTotal = 7.6f;
        GameState::treasury->steelTotal = 999;
        Frames(1);
        EXPECT_EQ(LabelText("Menu/Canvas/Treasury/Level"), c.level);
        EXPECT_EQ(LabelText("Menu/Canvas/Treasury/Gold"), "1.23K");
        EXPECT_EQ(LabelText("Menu/Canvas/Treasury/Wood"), "8");
        EXPECT_EQ(LabelText("Menu/Canvas/Treasury/Stone"), "0");
        EXPECT_EQ(LabelText("Menu/Canvas/Treasury/Iron"), "999");
        EXPECT_EQ(LabelText("Menu/Canvas/Start Menu/New Game/Label"), c.newGame);
        // The backpack button shows in a level only; shown for a frame, it
        // takes the language's caption.
        EXPECT_FALSE(Shown("Inventory/Backpack Button"));
        Obj("Inventory/Backpack Button")->SetActive(true);
        Frames(1);
        EXPECT_EQ(LabelText("Inventory/Backpack Button/Label"), c.backpack);
    }
}

}  // namespace
}  // namespace flow_test
