// The shipped game in a window: the start menu in both languages, and the
// way from New game into the overworld with the mouse, a finger and the
// keyboard, through the window's event queue.
#include "screen/shipped_game_window.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/ui/text_label.h"
#include "game/shell/ScreenFade.h"
#include "game/shell/GameSettings.h"
#include "game/shell/HintLine.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"

namespace window_test {
namespace {

using outpost_app::Image;

// Plays the way from the start menu into the overworld by pushing mouse, touch and key events into
// SDL's queue and running frames to have them handled. OpenGame builds the game afresh and has to
// come first. Each step then sends input, runs a frame and checks which panel is shown. The last
// step is left to ArriveInTheOverworld, which runs the frames itself and watches the fade and the
// active scene. Colours in the captured pictures confirm what the object state alone can't show.
constexpr const char* kStartMenu = "Menu/Canvas/Start Menu";
constexpr const char* kNewGame = "Menu/Canvas/Start Menu/New Game";
constexpr const char* kContinue = "Menu/Canvas/Start Menu/Continue";
constexpr const char* kChoice = "Menu/Canvas/Character Choice";
constexpr const char* kGirl = "Menu/Canvas/Character Choice/Girl";
constexpr const char* kConfirmation = "Menu/Canvas/Character Confirmation";
constexpr const char* kConfirm = "Menu/Canvas/Character Confirmation/Card/Yes";
constexpr int kArrivalFrames = 180;  // 3 s: the fade and the load take a fraction of it

// A window on the game started as the application starts it, in a data
// folder of its own.
class GameWindow : public ShippedGameWindow {
protected:
    bool Shown(const std::string& path) const {
        const engine::SceneObject* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    engine::ui::Rect RectAt(const std::string& path) const {
        const engine::SceneObject* o = At(path);
        auto r = o ? runtime_->Service<engine::UiSystem>().ScreenRect(*o) : std::nullopt;
        EXPECT_TRUE(r.has_value()) << path;
        return r.value_or(engine::ui::Rect{});
    }
    std::string LabelOf(const std::string& path) const {
        const engine::SceneObject* o = At(path + "/Label");
        const auto* label = o ? o->GetComponent<engine::LabelBase>() : nullptr;
        return label ? label->Text() : "<no label>";
    }
    float FadeOpacity() const {
        const auto* fade = runtime_->FindObjectOfType<outpost::ScreenFade>();
        return fade && fade->fadeImage ? fade->fadeImage->GetColor().a : -1.0f;
    }

    // A press and release at the centre of `path` with the mouse or a finger.
    void Tap(const std::string& path, bool finger) {
        // Nothing is handled here: the events wait in the queue, and the caller must run a frame
        // before checking the result.
        const engine::ui::Rect r = RectAt(path);
        const int x = static_cast<int>(r.x + r.width / 2), y = static_cast<int>(r.y + r.height / 2);
        if (!finger) {
            PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
            PushMouse(SDL_MOUSEBUTTONUP, x, y);
            return;
        }
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            // The press and the release carry the same touch and finger ids, which makes them one
            // touch.
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 3;
            // SDL gives finger positions as fractions of the window, not in window units: x = 480
            // of 960 becomes 0.5.
            e.tfinger.x = static_cast<float>(x) / kWidth;
            e.tfinger.y = static_cast<float>(y) / kHeight;
            Push(e);
        }
    }
    // The release is queued straight after the press, so one call is one full keystroke. As with
    // Tap, a frame has to follow.
    void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        PushKey(SDL_KEYDOWN, key, mod);
        PushKey(SDL_KEYUP, key, mod);
    }

    // After the confirmation: the next frame is black, then the overworld
    // loads and the fade clears. Returns the first clear frame's picture.
    Image ArriveInTheOverworld() {
        // This frame is the one that handles the confirming press, so the caller must not run any
        // frame between that press and this call.
        const Image black = Frames(1);
        EXPECT_LT(ColorDistance(PixelAt(black, kWidth / 2, kHeight / 2), Rgb{0, 0, 0}), 8) << "no fade to black";
        for (int i = 0; i < kArrivalFrames; ++i) {
            Image img = Frames(1);
            // Both conditions are needed: the scene index can change while the picture is still
            // covered by the fade. The loop ends at the first frame that meets them, so
            // kArrivalFrames is a limit and not a fixed wait.
            if (runtime_->ActiveSceneIndex() == 1 && FadeOpacity() <= 0.0f) return img;
        }
        ADD_FAILURE() << "still in scene " << runtime_->ActiveSceneIndex() << " with the fade at " << FadeOpacity();
        return {};
    }

    void ExpectTheGirlInTheOverworld(const Image& arrived) {
        EXPECT_EQ(runtime_->ActiveSceneIndex(), 1);
        EXPECT_EQ(outpost::GameState::character, outpost::Character::girl);
        EXPECT_NE(runtime_->FindWithTag("Player"), nullptr);
        // The overworld is drawn: no longer black along the top, above the tutorial.
        EXPECT_GT(CountDiffering(arrived, 0, 0, kWidth, 20, Rgb{0, 0, 0}, 30), kWidth * 10);
    }

    // From the start menu just opened: New game, the girl and the
    // confirmation by mouse, then the way into the overworld.
    void NewGameAsTheGirl() {
        Frames(2);
        Tap(kNewGame, false);
        Frames(1);
        Tap(kGirl, false);
        Frames(1);
        Tap(kConfirm, false);
        ArriveInTheOverworld();
    }
};

TEST_F(GameWindow, TheStartMenuShowsItsButtonsInEitherLanguage) {
    struct Case {
        const char* lang;
        const char* newGame;
        const char* continueText;
    };
    const Case cases[] = {{"en", "New game", "Continue"}, {"ru", "Новая Игра", "Продолжить"}};
    std::map<std::string, Image> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        OpenShippedGame(c.lang);
        const Image img = Frames(3);
        Keep(img);
        EXPECT_TRUE(Shown(kStartMenu));
        EXPECT_EQ(LabelOf(kNewGame), c.newGame);
        EXPECT_EQ(LabelOf(kContinue), c.continueText);

        // New game in its green with its caption's white glyphs in the middle;
        // Continue greyed, as there is no save.
        const engine::ui::Rect button = RectAt(kNewGame);
        const Rgb green{0x03, 0xC8, 0x88};
        EXPECT_LE(ColorDistance(PixelAt(img, static_cast<int>(button.x + 12), static_cast<int>(button.y + button.height / 2)), green), 4);
        EXPECT_GT(CountDiffering(img, static_cast<int>(button.x + button.width * 0.2f), static_cast<int>(button.y),
                                 static_cast<int>(button.x + button.width * 0.8f), static_cast<int>(button.y + button.height),
                                 green, 80),
                  300);
        const engine::ui::Rect cont = RectAt(kContinue);
        const Rgb grey = PixelAt(img, static_cast<int>(cont.x + 12), static_cast<int>(cont.y + cont.height / 2));
        EXPECT_LE(std::max({grey.r, grey.g, grey.b}) - std::min({grey.r, grey.g, grey.b}), 16) << "not grey";
        EXPECT_GT(ColorDistance(grey, Rgb{0xF5, 0xAD, 0x00}), 100) << "yellow, as with a save";
        pictures[c.lang] = img;
    }
    // The two captions are drawn differently.
    const engine::ui::Rect b = RectAt(kNewGame);
    int differing = 0;
    for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.height); ++y) {
        for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.width); ++x) {
            differing += ColorDistance(PixelAt(pictures["en"], x, y), PixelAt(pictures["ru"], x, y)) > 80;
        }
    }
    EXPECT_GT(differing, 200);
}

// The treasury line and the backpack's button and counter belong to a
// level: the start menu (a first start's language choice over it, then the
// menu itself) draws none of them, the overworld all of them.
TEST_F(GameWindow, TheStartMenuShowsTheMenuOnlyAndTheOverworldItsTreasuryAndBackpack) {
    const char* const levelInterface[] = {"Menu/Canvas/Treasury", "Inventory/Backpack Button",
                                          "Inventory/Backpack Display"};
    // Which of them, or of anything under them, the widget tree lays out now.
    const auto drawn = [&] {
        std::set<std::string> found;
        for (const engine::WidgetView& view : runtime_->Service<engine::UiSystem>().Layout()) {
            for (const char* path : levelInterface) {
                const engine::SceneObject* root = At(path);
                for (const engine::SceneObject* o = view.object; o; o = o->Parent()) {
                    if (o == root) found.insert(path);
                }
            }
        }
        return found;
    };
    ASSERT_NO_FATAL_FAILURE(OpenShippedGame("en", true));
    Keep(Frames(2));
    EXPECT_EQ(drawn(), std::set<std::string>{}) << "behind the language choice";
    ASSERT_TRUE(runtime_->Service<engine::UiSystem>().PressButton("Settings/Language Choice/English") ==
                engine::PressResult::Pressed);
    const Image menu = Frames(2);
    Keep(menu);
    ASSERT_TRUE(Shown(kStartMenu));
    EXPECT_EQ(drawn(), std::set<std::string>{}) << "in the start menu";
    NewGameAsTheGirl();
    Keep(Frames(1));
    EXPECT_EQ(drawn(), std::set<std::string>(std::begin(levelInterface), std::end(levelInterface)))
        << "in the overworld";
}

TEST_F(GameWindow, NewGameACharacterAndTheConfirmationLeadIntoTheOverworldWithMouseOrFinger) {
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        // Arriving in the camp saved the first pass's game: start again
        // without a save, so that New game leads to the character choice.
        std::filesystem::remove(std::filesystem::path(data_.Path()) / "ssave.bytes");
        OpenShippedGame("en");
        Frames(2);
        Tap(kNewGame, finger);
        Frames(1);
        EXPECT_FALSE(Shown(kStartMenu));
        ASSERT_TRUE(Shown(kChoice));
        Tap(kGirl, finger);
        Frames(1);
        ASSERT_TRUE(Shown(kConfirmation));
        Tap(kConfirm, finger);
        const Image arrived = ArriveInTheOverworld();
        Keep(arrived);
        ExpectTheGirlInTheOverworld(arrived);
    }
}

TEST_F(GameWindow, TabPicksTheButtonsInReadingOrderAndEnterOrSpacePressesThem) {
    OpenShippedGame("en");
    Frames(2);
    const auto highlighted = [this] { return app_->HighlightedButton(); };
    EXPECT_EQ(highlighted(), nullptr);
    Key(SDLK_RETURN);  // nothing highlighted: nothing pressed
    Frames(1);
    EXPECT_TRUE(Shown(kStartMenu));

    // Continue is inert without a save: New game is the one button to pick.
    Key(SDLK_TAB);
    const Image framed = Frames(1);
    Keep(framed);
    EXPECT_EQ(highlighted(), At(kNewGame));
    // A frame in the highlight's colour just outside the button's left edge.
    const engine::ui::Rect b = RectAt(kNewGame);
    const int x0 = static_cast<int>(b.x) - 9, x1 = static_cast<int>(b.x) - 1;
    const int y0 = static_cast<int>(b.y + b.height * 0.25f), y1 = static_cast<int>(b.y + b.height * 0.75f);
    const int area = (x1 - x0) * (y1 - y0);
    EXPECT_GT(area - CountDiffering(framed, x0, y0, x1, y1, Rgb{255, 236, 120}, 40), area / 3);
    Key(SDLK_RETURN);
    Frames(1);
    ASSERT_TRUE(Shown(kChoice));

    // Boy then girl, left to right; Shift+Tab goes back and wraps.
    Key(SDLK_TAB);
    Frames(1);
    EXPECT_EQ(highlighted(), At("Menu/Canvas/Character Choice/Boy"));
    Key(SDLK_TAB, KMOD_LSHIFT);
    Frames(1);
    EXPECT_EQ(highlighted(), At(kGirl));
    Key(SDLK_SPACE);
    Frames(1);
    ASSERT_TRUE(Shown(kConfirmation));
    // The confirmation frames its Yes at once (the girl's portrait is covered).
    EXPECT_EQ(highlighted(), At(kConfirm));
    Key(SDLK_KP_ENTER);
    ExpectTheGirlInTheOverworld(ArriveInTheOverworld());
}

// The player in the overworld: walks with a held key, the camera comes
// along, the health bar shows over the head; a death hides the bar.
TEST_F(GameWindow, ThePlayerWalksInTheOverworldUnderItsHealthBar) {
    OpenShippedGame("en");
    NewGameAsTheGirl();
    Tap("Menu/Canvas/Tutorial/Card/Close", false);
    Frames(2);
    engine::SceneObject* player = runtime_->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const engine::Vec3 start = player->Position();
    PushKey(SDL_KEYDOWN, SDLK_d);
    Frames(60);
    PushKey(SDL_KEYUP, SDLK_d);
    const Image walked = Frames(30);
    Keep(walked);
    EXPECT_GT(player->Position().x - start.x, 2.5f) << "walked east";

    const engine::ui::Rect bar = RectAt("Player/Health Canvas/Health Bar");
    ASSERT_GT(bar.width, 20.0f);
    EXPECT_GT(bar.y, kHeight * 0.15f) << "over the head, on the screen";
    EXPECT_LT(bar.y, kHeight * 0.6f);
    auto redIn = [&](const Image& img) {
        const int x0 = static_cast<int>(bar.x), y0 = static_cast<int>(bar.y);
        const int x1 = static_cast<int>(bar.x + bar.width), y1 = static_cast<int>(bar.y + bar.height);
        return (x1 - x0) * (y1 - y0) - CountDiffering(img, x0, y0, x1, y1, Rgb{0xD8, 0x34, 0x2C}, 40);
    };
    EXPECT_GT(redIn(walked), static_cast<int>(bar.width * bar.height * 0.5f)) << "a full bar";

    player->GetComponent<outpost::PlayerHealth>()->TakeDamage(1000);
    const Image dead = Frames(40);
    Keep(dead);
    EXPECT_LT(redIn(dead), static_cast<int>(bar.width * bar.height * 0.1f)) << "the bar is hidden";
}


TEST_F(GameWindow, ABoughtSawmillIsBuiltAndItsPanelShowsItsStorage) {
    OpenShippedGame("en");
    NewGameAsTheGirl();
    Tap("Menu/Canvas/Tutorial/Card/Close", false);
    outpost::GameState::treasury->woodTotal = 450;
    outpost::GameState::treasury->stoneTotal = 320;
    outpost::GameState::treasury->goldTotal = 260;
    engine::SceneObject* player = runtime_->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->SetPosition({-12.0f, 0.0f, -17.0f});  // on the sawmill's plot
    Frames(10);
    ASSERT_TRUE(Shown("Inventory/Building Panel/Buy Panel"));
    Tap("Inventory/Building Panel/Buy Panel/Buy", false);
    Frames(2);
    ASSERT_TRUE(Shown("Camp/Sites/Sawmill/Built"));
    ASSERT_TRUE(Shown("Inventory/Building Panel/Frame/Card"));
    outpost::GameState::productionSites->At(1)->at(0)->amountProduced = 31;
    const Image img = Frames(20);
    Keep(img);
    // The card in its colour beside its labels, on the left of the screen.
    const engine::ui::Rect card = RectAt("Inventory/Building Panel/Frame/Card");
    EXPECT_LE(ColorDistance(PixelAt(img, static_cast<int>(card.x + card.width / 2), static_cast<int>(card.y + card.height - 8)),
                            Rgb{0x22, 0x31, 0x3F}), 6);
    // Its glyphs are drawn: the name line is not plain card colour.
    const engine::ui::Rect name = RectAt("Inventory/Building Panel/Frame/Card/Name");
    EXPECT_GT(CountDiffering(img, static_cast<int>(name.x), static_cast<int>(name.y), static_cast<int>(name.x + name.width),
                             static_cast<int>(name.y + name.height), Rgb{0x22, 0x31, 0x3F}, 60),
              100);
}


TEST_F(GameWindow, TheShopListsTheResourcesAndItsPartialSaleSellsByTheStep) {
    OpenShippedGame("en");
    NewGameAsTheGirl();
    Tap("Menu/Canvas/Tutorial/Card/Close", false);
    outpost::GameState::treasury->woodTotal = 390;
    outpost::GameState::treasury->stoneTotal = 245;
    engine::SceneObject* player = runtime_->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->SetPosition({-13.0f, 0.0f, -38.0f});  // on the shop's plot
    Frames(10);
    Tap("Inventory/Building Panel/Buy Panel/Buy", false);
    Frames(3);
    ASSERT_TRUE(Shown("Inventory/Shop Window/Window"));
    Tap("Inventory/Shop Window/Window/Card/Lines/Resource Line/Sell", false);
    Frames(2);
    ASSERT_TRUE(Shown("Inventory/Shop Window/Window/Card/Partial Sale"));
    Tap("Inventory/Shop Window/Window/Card/Partial Sale/Card/Step 100", false);
    Frames(1);
    Tap("Inventory/Shop Window/Window/Card/Partial Sale/Card/Plus", false);
    const Image img = Frames(3);
    Keep(img);
    EXPECT_FLOAT_EQ(outpost::GameState::treasury->woodTotal, 350) << "nothing sold before Sell";
    const engine::ui::Rect plus = RectAt("Inventory/Shop Window/Window/Card/Partial Sale/Card/Plus");
    EXPECT_LE(ColorDistance(PixelAt(img, static_cast<int>(plus.x + 6), static_cast<int>(plus.y + plus.height / 2)),
                            Rgb{0x03, 0xC8, 0x88}), 6);
    Tap("Inventory/Shop Window/Window/Card/Partial Sale/Card/Sell", false);
    Frames(1);
    EXPECT_FLOAT_EQ(outpost::GameState::treasury->goldTotal, 20);
    EXPECT_FLOAT_EQ(outpost::GameState::treasury->woodTotal, 250);
}


TEST_F(GameWindow, AFullStorageIsAnnouncedAndDeliveredFromTheListForGold) {
    OpenShippedGame("en");
    NewGameAsTheGirl();
    Tap("Menu/Canvas/Tutorial/Card/Close", false);
    outpost::GameState::treasury->woodTotal = 50;
    outpost::GameState::treasury->stoneTotal = 20;
    outpost::GameState::treasury->goldTotal = 30;
    engine::SceneObject* player = runtime_->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->SetPosition({-12.0f, 0.0f, -17.0f});
    Frames(10);
    Tap("Inventory/Building Panel/Buy Panel/Buy", false);
    Frames(2);
    outpost::GameState::productionSites->At(1)->at(0)->amountProduced = 60;
    player->SetPosition({-4.0f, 0.0f, -26.0f});  // off the plot
    Frames(330);                                  // the cycle that finds the storage full
    ASSERT_TRUE(Shown("Inventory/Finished Notice/Banner"));
    Tap("Inventory/Finished Notice/Banner/Deliver", false);
    Frames(3);
    ASSERT_TRUE(Shown("Inventory/Auto Delivery/Shade/Card"));
    const Image img = Frames(2);
    Keep(img);
    EXPECT_EQ(LabelOf("Inventory/Auto Delivery/Shade/Card/Lines/Product Line/Gold"), "24");
    Tap("Inventory/Auto Delivery/Shade/Card/Lines/Product Line/Gold", false);
    Frames(2);
    EXPECT_FLOAT_EQ(outpost::GameState::treasury->goldTotal, 6);
    EXPECT_FLOAT_EQ(outpost::GameState::treasury->woodTotal, 60);
    EXPECT_FALSE(Shown("Inventory/Auto Delivery/Shade"));
}

// Saves `img` as <test>.<suffix>.png beside Keep's pictures.
void KeepAs(const Image& img, const std::string& suffix) {
    const char* folder = std::getenv("OUTPOST_TEST_PICTURES");
    if (!folder) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string error;
    EXPECT_TRUE(outpost_app::WritePng(
        img, std::string(folder) + "/" + info->test_suite_name() + "." + info->name() + "." + suffix + ".png", error))
        << error;
}

constexpr const char* kSettingsButton = "Menu/Canvas/Start Menu/Settings";
constexpr const char* kCard = "Settings/Settings Panel/Card";

// Pixels of the keyboard's frame just outside the left edge of `r`.
int FramePixels(const Image& img, const engine::ui::Rect& r) {
    const int x0 = static_cast<int>(r.x) - 9, x1 = static_cast<int>(r.x) - 1;
    const int y0 = static_cast<int>(r.y + r.height * 0.25f), y1 = static_cast<int>(r.y + r.height * 0.75f);
    return (x1 - x0) * (y1 - y0) - CountDiffering(img, x0, y0, x1, y1, Rgb{255, 236, 120}, 40);
}

TEST_F(GameWindow, TheSettingsPanelInBothLanguagesWithItsFocusFramed) {
    const std::map<std::string, std::string> title{{"en", "Settings"}, {"ru", "Настройки"}};
    std::map<std::string, Image> seen;
    for (const std::string lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        OpenShippedGame(lang);
        Frames(2);
        Tap(kSettingsButton, false);
        const Image img = Frames(2);
        KeepAs(img, lang);
        ASSERT_TRUE(Shown("Settings/Settings Panel"));
        EXPECT_EQ(At(std::string(kCard) + "/Title")->GetComponent<engine::LabelBase>()->Text(), title.at(lang));
        // The focus starts on Close, and the window frames it.
        EXPECT_EQ(app_->HighlightedButton(), At(std::string(kCard) + "/Close"));
        const engine::ui::Rect close = RectAt(std::string(kCard) + "/Close");
        EXPECT_GT(FramePixels(img, close), 40);
        // The card is drawn with its labels (text pixels in the title row).
        const engine::ui::Rect t = RectAt(std::string(kCard) + "/Title");
        EXPECT_GT(CountDiffering(img, static_cast<int>(t.x), static_cast<int>(t.y), static_cast<int>(t.x + t.width),
                                 static_cast<int>(t.y + t.height), Rgb{0x22, 0x31, 0x3F}, 30),
                  100);
        seen[lang] = img;
    }
    // The two languages draw different titles.
    const engine::ui::Rect t = RectAt(std::string(kCard) + "/Title");
    int differ = 0;
    for (int y = static_cast<int>(t.y); y < static_cast<int>(t.y + t.height); ++y) {
        for (int x = static_cast<int>(t.x); x < static_cast<int>(t.x + t.width); ++x) {
            if (ColorDistance(PixelAt(seen["en"], x, y), PixelAt(seen["ru"], x, y)) > 30) ++differ;
        }
    }
    EXPECT_GT(differ, 100);

    // Switched at run time: the click on English redraws the title at once,
    // and Escape closes the panel, back to the start menu.
    Tap(std::string(kCard) + "/English", false);
    Frames(1);
    EXPECT_EQ(At(std::string(kCard) + "/Title")->GetComponent<engine::LabelBase>()->Text(), "Settings");
    EXPECT_EQ(LabelOf(kNewGame), "New game");
    Key(SDLK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(Shown("Settings/Settings Panel"));
    EXPECT_FALSE(app_->QuitQuestionShown());
}

TEST_F(GameWindow, TheFirstStartAsksTheLanguageWithTheSystemsFramed) {
    OpenShippedGame("ru", /*firstStart=*/true);
    const Image img = Frames(2);
    Keep(img);
    ASSERT_TRUE(Shown("Settings/Language Choice"));
    const std::string russian = "Settings/Language Choice/Russian";
    EXPECT_EQ(app_->HighlightedButton(), At(russian));
    EXPECT_GT(FramePixels(img, RectAt(russian)), 40);
    // The start menu is covered: a click on New game does nothing.
    Tap(kNewGame, false);
    Frames(1);
    EXPECT_TRUE(Shown(kStartMenu));
    // Enter takes the framed language, and the file keeps it.
    Key(SDLK_RETURN);
    Frames(1);
    EXPECT_FALSE(Shown("Settings/Language Choice"));
    EXPECT_EQ(LabelOf(kNewGame), "Новая Игра");
    EXPECT_TRUE(std::filesystem::exists(config_.Path() / "settings.json"));
}

// The window follows the settings' fullscreen switch, and F11 is kept in
// the settings.
TEST_F(GameWindow, FullscreenFollowsTheSettingsAndF11IsKept) {
    OpenShippedGame("en");
    Frames(2);
    EXPECT_FALSE(app_->GetWindow().Fullscreen());
    Tap(kSettingsButton, false);
    Frames(1);
    Tap(std::string(kCard) + "/Fullscreen Switch", false);
    Frames(2);
    EXPECT_TRUE(app_->GetWindow().Fullscreen());
    EXPECT_TRUE(outpost::GameSettings::Current().fullscreen);
    Key(SDLK_F11);
    Frames(2);
    EXPECT_FALSE(app_->GetWindow().Fullscreen());
    EXPECT_FALSE(outpost::GameSettings::Current().fullscreen);
    EXPECT_EQ(LabelOf(std::string(kCard) + "/Fullscreen Switch"), "Off") << "the open panel follows F11";
}

// The interface scale grows the menu's canvases about their anchors while the
// settings panel, which changes it back, keeps its size. The treasury bar,
// pinned to the top left, grows only as far as the backpack button, which
// shows in a level (the start menu shows neither).
TEST_F(GameWindow, TheInterfaceScaleGrowsTheMenuButNotTheSettings) {
    OpenShippedGame("en");
    Frames(2);
    Tap(kSettingsButton, false);
    Frames(1);
    const engine::ui::Rect treasury = RectAt("Menu/Canvas/Treasury");
    const engine::ui::Rect card = RectAt(kCard);
    for (int i = 0; i < 2; ++i) Tap(std::string(kCard) + "/Scale Up", false);
    const Image img = Frames(2);
    Keep(img);
    EXPECT_EQ(outpost::GameSettings::Current().interfaceScale, 150);
    const engine::ui::Rect grown = RectAt("Menu/Canvas/Treasury");
    EXPECT_NEAR(grown.x, treasury.x * 1.5f, 1.0f);  // pinned to the top left corner
    EXPECT_NEAR(grown.y, treasury.y * 1.5f, 1.0f);
    EXPECT_GT(grown.height, treasury.height * 1.05f);
    EXPECT_NEAR(grown.width / grown.height, treasury.width / treasury.height, 0.01f) << "scaled, not cut";
    const engine::ui::Rect same = RectAt(kCard);
    EXPECT_NEAR(same.width, card.width, 0.5f);
    EXPECT_NEAR(same.height, card.height, 0.5f);

    Tap(std::string(kCard) + "/Close", false);
    NewGameAsTheBoy();
    for (int i = 0; i < 240 && runtime_->ActiveSceneIndex() != 1; ++i) Frames(1);
    ASSERT_EQ(runtime_->ActiveSceneIndex(), 1);
    Frames(2);
    const engine::ui::Rect inLevel = RectAt("Menu/Canvas/Treasury");
    const engine::ui::Rect backpack = RectAt("Inventory/Backpack Button");
    EXPECT_NEAR(inLevel.x, treasury.x * 1.5f, 1.0f);
    EXPECT_LE(inLevel.x + inLevel.width, backpack.x + 0.5f) << "clear of the backpack button";
}

// In a level, by keys alone: Escape opens the pause menu with Resume framed,
// Down and Enter open the settings over it, Escape closes them and the game
// stays paused, Escape again resumes.
TEST_F(GameWindow, ThePauseMenuAndItsSettingsByKeysAlone) {
    OpenShippedGame("ru");
    NewGameAsTheGirl();
    Key(SDLK_ESCAPE);  // the tutorial first
    Frames(1);
    Key(SDLK_ESCAPE);
    const Image paused = Frames(1);
    Keep(paused);
    const std::string resume = "Pause/Pause Menu/Card/Resume";
    ASSERT_TRUE(Shown("Pause/Pause Menu"));
    EXPECT_EQ(app_->HighlightedButton(), At(resume));
    EXPECT_GT(FramePixels(paused, RectAt(resume)), 40);
    EXPECT_EQ(LabelOf("Pause/Pause Menu/Card/Settings"), "Настройки");

    Key(SDLK_DOWN);
    Frames(1);
    EXPECT_EQ(app_->HighlightedButton(), At("Pause/Pause Menu/Card/Settings"));
    Key(SDLK_RETURN);
    const Image settings = Frames(1);
    KeepAs(settings, "settings");
    ASSERT_TRUE(Shown("Settings/Settings Panel"));
    EXPECT_EQ(app_->HighlightedButton(), At(std::string(kCard) + "/Close"));
    Key(SDLK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(Shown("Settings/Settings Panel"));
    EXPECT_TRUE(Shown("Pause/Pause Menu"));
    EXPECT_EQ(runtime_->GetClock().TimeScale(), 0.0f);
    Key(SDLK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(Shown("Pause/Pause Menu"));
    EXPECT_EQ(runtime_->GetClock().TimeScale(), 1.0f);
}

// F3 shows the frame-time line in the lower right corner and hides it again;
// at the fixed 1/60 s of these frames it reads 60 fps.
TEST_F(GameWindow, F3ShowsAndHidesTheFrameTimeLineInItsCorner) {
    OpenShippedGame("en");
    const Image before = Frames(3);
    EXPECT_FALSE(app_->FrameTimeLineShown());
    Key(SDLK_F3);
    const Image shown = Frames(1);
    Keep(shown);
    EXPECT_TRUE(app_->FrameTimeLineShown());
    EXPECT_EQ(app_->FrameTimeLine(), "60 fps  16.7 ms a frame");
    const int x0 = kWidth - 240, y0 = kHeight - 44, x1 = kWidth - 4, y1 = kHeight - 4;
    const auto changedInCorner = [&](const Image& img) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += ColorDistance(PixelAt(before, x, y), PixelAt(img, x, y)) > 40;
        }
        return n;
    };
    EXPECT_GT(changedInCorner(shown), 1000) << "no line in the lower right corner";
    Key(SDLK_F3);
    const Image hidden = Frames(1);
    EXPECT_FALSE(app_->FrameTimeLineShown());
    EXPECT_LT(changedInCorner(hidden), 50);
    // In Russian.
    OpenShippedGame("ru");
    Frames(2);
    EXPECT_EQ(app_->FrameTimeLine(), "60 кадр/с  16.7 мс на кадр");
}

// F12 saves the next frame as a PNG in the pictures folder, a new file
// each time, and the hint line names it; without XDG_PICTURES_DIR (and no
// user-dirs.dirs) it goes to ~/Pictures/Outpost.
TEST_F(GameWindow, F12SavesAScreenshotInThePicturesFolderAndSaysSo) {
    TempFolder home;
    const ScopedEnv h("HOME", home.Path().string());
    const ScopedEnv c("XDG_CONFIG_HOME", std::nullopt);
    const std::filesystem::path pictures = home.Path() / "My Pictures";
    {
        const ScopedEnv p("XDG_PICTURES_DIR", pictures.string());
        OpenShippedGame("en");
        Frames(2);
        Key(SDLK_F12);
        Frames(1);
        const std::string first = app_->LastScreenshot();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(std::filesystem::path(first).parent_path(), pictures);
        const Image saved = LoadPng(first);
        EXPECT_EQ(saved.width, kWidth);
        EXPECT_EQ(saved.height, kHeight);
        const auto* hint = runtime_->FindObjectOfType<outpost::HintLine>();
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(hint->hintLabel, nullptr);
        EXPECT_EQ(hint->hintLabel->Text(), "Screenshot saved: " + std::filesystem::path(first).filename().string());
        EXPECT_TRUE(hint->hintPanel->ActiveInHierarchy());
        Key(SDLK_F12);
        Frames(1);
        EXPECT_NE(app_->LastScreenshot(), first) << "a second screenshot replaced the first";
        EXPECT_TRUE(std::filesystem::exists(first));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures), std::filesystem::directory_iterator()), 2);
    }
    const ScopedEnv p("XDG_PICTURES_DIR", std::nullopt);
    Key(SDLK_F12);
    Frames(1);
    EXPECT_EQ(std::filesystem::path(app_->LastScreenshot()).parent_path(), home.Path() / "Pictures" / "Outpost");
}

// The settings panel's frame rate: Vsync, 30, 60, 120, Unlimited and round
// again, each kept in the settings file at once.
TEST_F(GameWindow, TheFrameRateSettingCyclesAndIsKept) {
    OpenShippedGame("en");
    Frames(2);
    Tap(kSettingsButton, false);
    Frames(1);
    const std::string button = std::string(kCard) + "/Frame Rate Switch";
    EXPECT_EQ(At(std::string(kCard) + "/Frame Rate")->GetComponent<engine::LabelBase>()->Text(), "Frame rate");
    EXPECT_EQ(LabelOf(button), "Vsync");
    const std::pair<const char*, const char*> steps[] = {
        {"30", "30"}, {"60", "60"}, {"120", "120"}, {"Unlimited", "\"unlimited\""}, {"Vsync", "\"vsync\""}};
    for (const auto& [label, kept] : steps) {
        Tap(button, false);
        Frames(1);
        EXPECT_EQ(LabelOf(button), label);
        std::ifstream file(config_.Path() / "settings.json");
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_NE(text.find(std::string("\"frameRate\": ") + kept), std::string::npos) << text;
    }
    Tap(button, false);
    Frames(1);
    EXPECT_EQ(outpost::GameSettings::Current().frameRate, 30);
    // Read back at the next start, in the other language's words.
    OpenShippedGame("ru", /*firstStart=*/true);
    Frames(2);
    EXPECT_EQ(outpost::GameSettings::Current().frameRate, 30);
    Tap(kSettingsButton, false);
    Frames(1);
    EXPECT_EQ(At(std::string(kCard) + "/Frame Rate")->GetComponent<engine::LabelBase>()->Text(), "Частота кадров");
    EXPECT_EQ(LabelOf(button), "30");
}

}  // namespace
}  // namespace window_test
