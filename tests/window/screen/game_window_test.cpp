// The shipped game in a window: the start menu in both languages, and the
// way from New game into the overworld with the mouse, a finger and the
// keyboard, through the window's event queue.
#include "screen/demo_window.h"
#include "window_test_support.h"

#include <filesystem>
#include <map>

#include "engine/content/content_loader.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/resources.h"
#include "engine/ui/text_label.h"
#include "game/flow/FadeOnOF.h"
#include "game/flow/ProcessReset.h"
#include "game/flow/StartGame.h"
#include "game/player/PlayerHealth.h"
#include "game/state/AllScore.h"

namespace window_test {
namespace {

using outpost_app::Image;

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
class GameWindow : public SceneWindow {
protected:
    GameWindow() { outpost::ResetProcess(); }
    ~GameWindow() override {
        app_.reset();
        runtime_.reset();
        engine::Resources::SetSource(nullptr);
        loader_.reset();
        outpost::ResetProcess();
    }

    void OpenGame(const std::string& lang) {
        app_.reset();
        runtime_.reset();
        outpost::ResetProcess();
        engine::DataFolder::SetOverride(data_.Path());
        ASSERT_TRUE(engine::SystemLocale::SetLanguage(lang));
        const char* src = std::getenv("OUTPOST_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "ctest sets OUTPOST_SOURCE_DIR to the repository";
        loader_ = std::make_unique<engine::ContentLoader>(std::filesystem::path(src) / "content");
        runtime_ = std::make_unique<engine::Runtime>(1);
        auto error = outpost::StartGame(*runtime_, *loader_);
        ASSERT_FALSE(error) << error->Message();
        outpost_app::WindowAppSettings s;
        s.window.width = kWidth;
        s.window.height = kHeight;
        s.window.vsync = false;
        s.sound = false;
        std::string why;
        app_ = outpost_app::WindowApp::Open(*runtime_, s, why);
        ASSERT_TRUE(app_) << why;
    }

    engine::SceneObject* At(const std::string& path) const {
        const auto slash = path.find('/');
        for (std::size_t i = 0; i < runtime_->RootCount(); ++i) {
            engine::SceneObject* root = runtime_->Root(i);
            if (root->Destroyed() || root->Name() != path.substr(0, slash)) continue;
            if (engine::SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
        }
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }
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
        const auto* fade = runtime_->FindObjectOfType<outpost::FadeOnOF>();
        return fade && fade->_fadeIamg ? fade->_fadeIamg->GetColor().a : -1.0f;
    }

    // A press and release at the centre of `path` with the mouse or a finger.
    void Tap(const std::string& path, bool finger) {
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
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 3;
            e.tfinger.x = static_cast<float>(x) / kWidth;
            e.tfinger.y = static_cast<float>(y) / kHeight;
            Push(e);
        }
    }
    void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        PushKey(SDL_KEYDOWN, key, mod);
        PushKey(SDL_KEYUP, key, mod);
    }

    // After the confirmation: the next frame is black, then the overworld
    // loads and the fade clears. Returns the first clear frame's picture.
    Image ArriveInTheOverworld() {
        const Image black = Frames(1);
        EXPECT_LT(ColorDistance(PixelAt(black, kWidth / 2, kHeight / 2), Rgb{0, 0, 0}), 8) << "no fade to black";
        for (int i = 0; i < kArrivalFrames; ++i) {
            Image img = Frames(1);
            if (runtime_->ActiveSceneIndex() == 1 && FadeOpacity() <= 0.0f) return img;
        }
        ADD_FAILURE() << "still in scene " << runtime_->ActiveSceneIndex() << " with the fade at " << FadeOpacity();
        return {};
    }

    void ExpectTheGirlInTheOverworld(const Image& arrived) {
        EXPECT_EQ(runtime_->ActiveSceneIndex(), 1);
        EXPECT_EQ(outpost::AllScore::_selPers, outpost::SelPers::girl);
        EXPECT_NE(runtime_->FindWithTag("Player"), nullptr);
        // The overworld is drawn: no longer black along the top, above the tutorial.
        EXPECT_GT(CountDiffering(arrived, 0, 0, kWidth, 20, Rgb{0, 0, 0}, 30), kWidth * 10);
    }

    TempFolder data_;
    std::unique_ptr<engine::ContentLoader> loader_;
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
        OpenGame(c.lang);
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

TEST_F(GameWindow, NewGameACharacterAndTheConfirmationLeadIntoTheOverworldWithMouseOrFinger) {
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        OpenGame("en");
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
    OpenGame("en");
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
    EXPECT_EQ(highlighted(), nullptr) << "the girl's portrait is covered now";

    Key(SDLK_TAB);
    Frames(1);
    EXPECT_EQ(highlighted(), At(kConfirm));
    Key(SDLK_KP_ENTER);
    ExpectTheGirlInTheOverworld(ArriveInTheOverworld());
}

// The player in the overworld: walks with a held key, the camera comes
// along, the health bar shows over the head; a death hides the bar.
TEST_F(GameWindow, ThePlayerWalksInTheOverworldUnderItsHealthBar) {
    OpenGame("en");
    Frames(2);
    Tap(kNewGame, false);
    Frames(1);
    Tap(kGirl, false);
    Frames(1);
    Tap(kConfirm, false);
    ArriveInTheOverworld();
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

}  // namespace
}  // namespace window_test
