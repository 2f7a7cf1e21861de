// Input that reaches the game through the window's event queue.
#include "screen/demo_window.h"
#include "window_test_support.h"

#include "engine/input/input.h"
#include "engine/input/joystick.h"
#include "engine/ui/text_label.h"

namespace window_test {
namespace {

using outpost_app::Image;

// The cast drops any fraction: a left edge of 10 and a width of 25 give 22.
int CentreX(const engine::ui::Rect& r) { return static_cast<int>(r.x + r.width / 2); }
int CentreY(const engine::ui::Rect& r) { return static_cast<int>(r.y + r.height / 2); }

TEST_F(DemoWindow, AClickOnAButtonReachesItsListenerAndALockedButtonIgnoresIt) {
    Frames(1);
    const auto button = RectOf(outpost_app::kDemoButtonName);
    PushMouse(SDL_MOUSEBUTTONDOWN, CentreX(button), CentreY(button));
    Frames(1);
    EXPECT_EQ(outpost_app::DemoClickCount(*runtime_), 0) << "a button acts on release";
    PushMouse(SDL_MOUSEBUTTONUP, CentreX(button), CentreY(button));
    Frames(1);
    EXPECT_EQ(outpost_app::DemoClickCount(*runtime_), 1);

    // Pressed on the button but released elsewhere: no press.
    PushMouse(SDL_MOUSEBUTTONDOWN, CentreX(button), CentreY(button));
    PushMouse(SDL_MOUSEBUTTONUP, 20, kHeight - 20);
    const auto locked = RectOf(outpost_app::kDemoLockedButtonName);
    PushMouse(SDL_MOUSEBUTTONDOWN, CentreX(locked), CentreY(locked));
    PushMouse(SDL_MOUSEBUTTONUP, CentreX(locked), CentreY(locked));
    // One frame handles both pairs of events. The count staying at 1 shows that neither the
    // release elsewhere nor the click on the locked button was added.
    Frames(1);
    EXPECT_EQ(outpost_app::DemoClickCount(*runtime_), 1);
    EXPECT_EQ(runtime_->Find(outpost_app::kDemoClicksLabelName)->GetComponent<engine::TextLabel>()->Text(),
              "Нажатий: 1");
}

TEST_F(DemoWindow, ATouchPressesTheButtonOnce) {
    Frames(1);
    const auto button = RectOf(outpost_app::kDemoButtonName);
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event e{};
        e.type = type;
        // Both events carry the same touch and finger ids, so the press and the release belong to
        // one finger.
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        // SDL gives finger positions as fractions of the window, from 0 to 1. The cast has to come
        // before the division: whole-number division would turn any point inside the window into
        // 0.
        e.tfinger.x = static_cast<float>(CentreX(button)) / kWidth;
        e.tfinger.y = static_cast<float>(CentreY(button)) / kHeight;
        Push(e);
    }
    // The mouse events SDL makes up from a touch must not press again.
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    // This id is what tells the event from a real mouse click on the same point. If it counted as
    // well, the total below would be 2.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    synthetic.button.x = CentreX(button);
    synthetic.button.y = CentreY(button);
    Push(synthetic);
    // Only the type changes, so the release keeps the touch id and the position of the press.
    synthetic.type = SDL_MOUSEBUTTONUP;
    Push(synthetic);
    Frames(1);
    EXPECT_EQ(outpost_app::DemoClickCount(*runtime_), 1);
}

TEST_F(DemoWindow, ADragOnEmptyScreenMovesTheFloatingJoystickWhereTheFingerIs) {
    // Taken before the press, to supply the colour that the press point has without the stick.
    const Image before = Frames(1);
    auto* stick = runtime_->Find(outpost_app::kDemoJoystickName)->GetComponent<engine::FloatingJoystick>();
    ASSERT_NE(stick, nullptr);
    const int x = 200, y = 420;
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEMOTION, x + 300, y);  // far right: full deflection
    Image held = Frames(1);
    Keep(held);
    EXPECT_TRUE(stick->Held());
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f);
    // The stick is drawn around the press point.
    EXPECT_NEAR(stick->CenterOnScreen().x, x, 1.0f);
    // The square is 120 by 120 pixels, 14400 at most. More than 500 of them must differ from the
    // earlier colour of the press point by over 12 in some channel.
    EXPECT_GT(CountDiffering(held, x - 60, y - 60, x + 60, y + 60, PixelAt(before, x, y), 12), 500);

    // There is no new press, so the offset is still measured from (200, 420). Window y grows
    // downwards while the stick's vertical axis grows upwards, so a smaller y must read as +1.
    PushMouse(SDL_MOUSEMOTION, x, y - 300);  // straight up
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);

    PushMouse(SDL_MOUSEBUTTONUP, x, y - 300);
    Frames(1);
    EXPECT_FALSE(stick->Held());
    EXPECT_EQ(stick->Direction(), engine::Vec2(0.0f));
}

TEST_F(DemoWindow, ArrowKeysDriveTheAxesAndFocusLossReleasesThem) {
    Frames(1);
    engine::Input& input = runtime_->Service<engine::Input>();
    // Right and W come from different key groups, the arrows and the letters, and both have to
    // drive the axes.
    PushKey(SDL_KEYDOWN, SDLK_RIGHT);
    PushKey(SDL_KEYDOWN, SDLK_w);
    Frames(1);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    // Only W is released. Right never gets a key-up event, so the horizontal axis can return to 0
    // below only through the loss of focus.
    PushKey(SDL_KEYUP, SDLK_w);
    Frames(1);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(DemoWindow, TheGamepadStickDrivesTheAxesWithUpPositive) {
    Frames(1);
    engine::Input& input = runtime_->Service<engine::Input>();
    auto stick = [&](Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        Push(e);
    };
    stick(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // SDL reports a stick pushed up as a negative Y value, while the engine's vertical axis is
    // positive upwards, so the sign has to flip.
    stick(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player
    Frames(1);
    // -32768 is the lowest Sint16. Dividing it by 32767 without a clamp would give about -1.00003,
    // which this comparison rejects.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    stick(SDL_CONTROLLER_AXIS_LEFTY, 16384);
    Frames(1);
    // The tolerance accepts a divisor of 32767 or 32768, as 16384 gives 0.50002 or 0.5.
    EXPECT_NEAR(input.GetAxisRaw("Vertical"), -0.5f, 0.001f);
}

// Records the focus callbacks it gets.
class FocusProbe : public engine::ComponentOf<FocusProbe> {
public:
    // Appending keeps the order and the number of the calls, so a repeated or missing callback
    // shows up as well as a wrong value.
    void OnFocus(bool hasFocus) override { calls.push_back(hasFocus); }
    std::vector<bool> calls;
};

TEST_F(DemoWindow, FocusChangesOfTheWindowReachTheComponents) {
    auto* probe = runtime_->CreateObject("Probe")->AddComponent<FocusProbe>();
    Frames(1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_FALSE(runtime_->HasFocus());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(1);
    EXPECT_TRUE(runtime_->HasFocus());
    // The exact list also rules out a callback during the first frame, before any focus event was
    // pushed.
    EXPECT_EQ(probe->calls, (std::vector<bool>{false, true}));
}

TEST_F(DemoWindow, EscapeAsksBeforeQuittingAndClosingTheWindowQuitsAtOnce) {
    Frames(1);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    const Image asked = Frames(1);
    Keep(asked);
    EXPECT_TRUE(app_->QuitQuestionShown());
    EXPECT_FALSE(app_->QuitRequested());
    // The question darkens the whole picture, sky included.
    EXPECT_LT(PixelAt(asked, 10, 3).b, ToRgb(outpost_app::kDemoSky).b - 40);

    // Any other key keeps playing, and does not reach the game.
    PushKey(SDL_KEYDOWN, SDLK_RIGHT);
    Frames(1);
    EXPECT_FALSE(app_->QuitQuestionShown());
    EXPECT_EQ(runtime_->Service<engine::Input>().GetAxisRaw("Horizontal"), 0.0f);

    // The key-up between the two key-downs makes them separate presses: the first brings the
    // question back, the second confirms it. All three are handled in the single frame below.
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    // Calls the frame directly because its result is what is checked: false means that the
    // application is to end.
    EXPECT_FALSE(app_->Frame(1.0f / 60.0f));
    EXPECT_TRUE(app_->QuitRequested());

    // Starts the scene afresh, since the Escape presses above have already requested a quit and
    // would hide the effect of the next event.
    Open(outpost_app::DemoSceneEntry({"ru"}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(app_->Frame(1.0f / 60.0f));
}

TEST_F(DemoWindow, TheWindowFollowsItsSizeAndGoesFullscreenWithF11) {
    Frames(1);
    SDL_SetWindowSize(app_->GetWindow().Handle(), 640, 400);
    const Image small = Frames(2);
    EXPECT_EQ(small.width, 640);
    EXPECT_EQ(small.height, 400);
    EXPECT_EQ(runtime_->Service<engine::UiSystem>().ScreenSize(), engine::Vec2(640.0f, 400.0f));

    EXPECT_FALSE(app_->GetWindow().Fullscreen());
    PushKey(SDL_KEYDOWN, SDLK_F11);
    Frames(1);
    EXPECT_TRUE(app_->GetWindow().Fullscreen());
    // Alt+Enter toggles the same state as F11, so here it leaves the fullscreen mode entered
    // above.
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    Frames(1);
    EXPECT_FALSE(app_->GetWindow().Fullscreen());
}

}  // namespace
}  // namespace window_test
