// The backpack screen of the shipped menu scene drawn in a window: opened by
// a click on the backpack button, with equipped and carried items, in English
// and in Russian, at the usual window size and the small and large ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include "apps/outpost/window_app.h"
#include "engine/content/content_loader.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "game/equipment/ItemTemplate.h"
#include "game/flow/GameFlow.h"
#include "game/flow/ProcessReset.h"
#include "game/flow/StartGame.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"
#include "window_test_support.h"
#include "tests/support/content_folder.h"

namespace window_test {
namespace {

using outpost::GameState;

// Plays the shipped game in a window with a known set of items and checks the backpack screen
// through real clicks, label texts, widget rectangles and pixels. Launch builds everything anew
// for a language and size, so one test can call it several times; Own fills the static GameState
// that the screen shows. Click finds a widget through RectOf and Find, sends mouse events through
// SDL's queue and runs frames, so its effect can be checked as soon as it returns.
class BackpackWindow : public ::testing::Test {
protected:
    // Members are destroyed only after this body ends, so the app and the runtime are dropped by
    // hand here: the app first, since it was opened on the runtime, and both before the
    // process-wide state is reset.
    ~BackpackWindow() override {
        app_.reset();
        runtime_.reset();
        outpost::ResetProcess();
    }

    // The shipped game in a window of w x h, in `lang` ("en" or "ru"), with
    // no save, at the start menu with the start panel put aside, a few items
    // owned.
    void Launch(const char* lang, int w, int h) {
        outpost::ResetProcess();
        ASSERT_TRUE(engine::SystemLocale::SetLanguage(lang));
        // The separator is set apart from the language, and the gold label depends on it: 37 shows
        // as "37.0" or "37,0".
        ASSERT_TRUE(engine::SystemLocale::SetDecimalSeparator(std::string(lang) == "ru" ? "," : "."));
        // On a second Launch the old window and scene must be gone before the data folder and the
        // loader they were started with are replaced below.
        app_.reset();
        runtime_.reset();
        data_ = std::make_unique<TempFolder>();  // no save of an earlier round
        engine::DataFolder::SetOverride(data_->Path());
        const char* src = std::getenv("OUTPOST_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        loader_ = std::make_unique<engine::ContentLoader>(testing_support::BuildContentFolder());
        runtime_ = std::make_unique<engine::Runtime>(1);
        auto error = outpost::StartGame(*runtime_, *loader_, "scenes/scenes.json");
        ASSERT_FALSE(error) << error->Message();
        outpost_app::WindowAppSettings s;
        s.window.width = w;
        s.window.height = h;
        s.window.vsync = false;
        s.sound = false;
        std::string problem;
        app_ = outpost_app::WindowApp::Open(*runtime_, s, problem);
        ASSERT_TRUE(app_) << problem;
        Frames(3);
        Find("Menu/Canvas/Start Menu")->SetActive(false);
        // The backpack's button and counter show in a level only: shown here
        // as a level shows them, over the menu's backdrop.
        auto* flow = runtime_->FindObjectOfType<outpost::GameFlow>();
        ASSERT_NE(flow, nullptr);
        for (engine::SceneObject* o : flow->levelInterface) o->SetActive(true);
        // With the list empty, GameFlow has no objects left in it to switch off again in later
        // frames.
        flow->levelInterface.clear();
        Own("AxeLX", true);
        Own("BaseballCap", true);
        Own("HelmetNG", false);
        Own("GunSN", false);
        Own("PickCL", false);
        // Set straight in the game's state, before the screen is opened; the backpack's 37 is the
        // number the gold label is checked against.
        GameState::treasury->goldTotal = 120;
        GameState::backpack->gold = 37;
        GameState::backpack->wood = 12;
    }

    // A record of the shipped template `name`, equipped or carried.
    void Own(const std::string& name, bool equipped) {
        for (const engine::SceneObject* t : GameState::itemTemplates) {
            if (t->Name() != name) continue;
            const auto* item = t->GetComponent<outpost::ItemTemplate>();
            // A new record is made from the template, so equipping or carrying it does not put the
            // shared template itself into the player's belongings.
            auto record = item->ToSaveRecord();
            record->iconName = item->iconSprite->name;  // what a world copy sets on start
            record->price = item->startPrice;
            if (equipped) {
                // The slot's number is the key, so owning a second equipped item for the same slot
                // would set that slot again; carried items are simply appended.
                GameState::equipped->Set(static_cast<int>(item->slot), record);
            } else {
                GameState::inventory->push_back(record);
            }
            return;
        }
        // A name missing from the shipped templates fails the test here, instead of showing up
        // later as an absent icon.
        ADD_FAILURE() << "no item template " << name;
    }

    // Splits at the first slash: "Inventory/Backpack Screen/Close" looks for the root "Inventory",
    // then for "Backpack Screen/Close" below it. The path needs at least one slash, and only the
    // first root of that name is searched. An unknown root gives null.
    engine::SceneObject* Find(const std::string& path) const {
        const auto slash = path.find('/');
        for (std::size_t i = 0; i < runtime_->RootCount(); ++i) {
            engine::SceneObject* root = runtime_->Root(i);
            if (root->Name() == path.substr(0, slash)) return root->FindChild(path.substr(slash + 1));
        }
        return nullptr;
    }
    engine::ui::Rect RectOf(const std::string& path) const {
        engine::SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        auto r = o ? runtime_->Service<engine::UiSystem>().ScreenRect(*o) : std::nullopt;
        EXPECT_TRUE(r.has_value()) << path;
        // A missing widget has already failed the test above; the empty rectangle just lets the
        // caller go on without reading a null.
        return r.value_or(engine::ui::Rect{});
    }
    std::string Text(const std::string& path) const {
        engine::SceneObject* o = Find(path);
        auto* label = o ? o->GetComponent<engine::LabelBase>() : nullptr;
        return label ? label->Text() : std::string("(no label)");
    }

    outpost_app::Image Frames(int n) {
        outpost_app::Image img;
        for (int i = 0; i < n; ++i) app_->Frame(1.0f / 60.0f, i == n - 1 ? &img : nullptr);
        return img;
    }
    void Click(const std::string& path) {
        const engine::ui::Rect r = RectOf(path);
        // Press and release are both queued before a frame runs, at the same point, the middle of
        // the widget cut to whole pixels. The widget must therefore be visible and laid out
        // already, and anything drawn over its middle would be in the way.
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            // The events carry the id of the window under test, as SDL's own mouse events would.
            e.button.windowID = app_->GetWindow().Id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(r.Center().x);
            e.button.y = static_cast<int>(r.Center().y);
            e.common.timestamp = SDL_GetTicks();
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        // The queued events take effect only once frames run, so callers can check the result
        // right after Click.
        Frames(2);
    }
    void Keep(const outpost_app::Image& img, const std::string& suffix) {
        const char* folder = std::getenv("OUTPOST_TEST_PICTURES");
        if (!folder) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string error;
        // The suffix keeps the pictures of one test apart, as each language and window size would
        // otherwise write over the last.
        const std::string path =
            std::string(folder) + "/" + info->test_suite_name() + "." + info->name() + suffix + ".png";
        EXPECT_TRUE(outpost_app::WritePng(img, path, error)) << error;
    }
    // Whether the rectangle lies inside a w x h window.
    static bool Inside(const engine::ui::Rect& r, int w, int h) {
        // Half a unit is allowed at the right and bottom for rounding in the scaled layout: a
        // right edge at 800.4 still fits 800. The left and top edges get no such margin.
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f;
    }

    static constexpr const char* kScreen = "Inventory/Backpack Screen";
    testing_support::LogCapture log_;
    std::unique_ptr<TempFolder> data_;
    std::unique_ptr<engine::ContentLoader> loader_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<outpost_app::WindowApp> app_;
};

TEST_F(BackpackWindow, ShowsTheItemsSlotsAndResourcesInBothLanguages) {
    struct Case {
        const char* lang;
        const char* title;
        const char* tools;
        const char* level;
    };
    for (const Case& c : {Case{"en", "Backpack", "Tools", "Lv. 0:  (0<color=yellow>/100</color>)"},
                          Case{"ru", "Рюкзак", "Инструмент", nullptr}}) {
        SCOPED_TRACE(c.lang);
        Launch(c.lang, 1280, 720);
        Click("Inventory/Backpack Button");
        ASSERT_TRUE(Find(kScreen)->ActiveSelf()) << "a click on the backpack button opens the screen";
        const outpost_app::Image img = Frames(3);
        Keep(img, std::string(".") + c.lang);

        EXPECT_EQ(Text("Inventory/Backpack Button/Label"), c.title);
        EXPECT_EQ(Text(std::string(kScreen) + "/Items/Tools/Title"), c.tools);
        // The Russian case has no expected level text, so the check is left out there.
        if (c.level) {
            EXPECT_EQ(Text(std::string(kScreen) + "/Character/Level"), c.level);
        }
        EXPECT_EQ(Text(std::string(kScreen) + "/Backpack Contents/Gold"), c.lang[0] == 'e' ? "37.0" : "37,0");

        // The axe's icon in the tree-tool slot sits on its bronze tile; the gun
        // in the weapons panel on its platinum one.
        const engine::ui::Rect axe = RectOf(std::string(kScreen) + "/Character/Slots/Slot 6/Item Icon/Icon");
        // Samples 12% in from the left and 80% down, a spot where the tile shows and not the
        // item's picture: for a 100 x 100 icon, 12 right and 80 down from its corner.
        EXPECT_LT(ColorDistance(PixelAt(img, static_cast<int>(axe.x + axe.width * 0.12f),
                                        static_cast<int>(axe.y + axe.height * 0.8f)),
                                {0xB8, 0x73, 0x33}),
                  40);
        engine::SceneObject* weapons = Find(std::string(kScreen) + "/Items/Weapons/Icons");
        // Of the items owned, only the gun is a carried weapon. The count shows that the helmet
        // and the pick were sorted elsewhere, and guards Child(0) below.
        ASSERT_EQ(weapons->ChildCount(), 1u);
        const auto gun = runtime_->Service<engine::UiSystem>().ScreenRect(*weapons->Child(0));
        ASSERT_TRUE(gun);
        EXPECT_LT(ColorDistance(PixelAt(img, static_cast<int>(gun->x + gun->width * 0.12f),
                                        static_cast<int>(gun->y + gun->height * 0.8f)),
                                {0x9F, 0xE3, 0xE0}),
                  40);
        // The sample above would also pass for a bare tile, so this counts pixels in the icon that
        // are clearly not bronze; an empty tile would give next to none.
        EXPECT_GT(CountDiffering(img, static_cast<int>(axe.x), static_cast<int>(axe.y),
                                 static_cast<int>(axe.x + axe.width), static_cast<int>(axe.y + axe.height),
                                 {0xB8, 0x73, 0x33}, 40),
                  200)
            << "the axe is drawn over its tile";

        // A click on the gun opens the upgrade panel for it; its close button shuts it.
        Click(std::string(kScreen) + "/Items/Weapons/Icons/Item Icon");
        EXPECT_TRUE(Find(std::string(kScreen) + "/Upgrade Panel")->ActiveSelf());
        Keep(Frames(2), std::string(".") + c.lang + ".upgrade");
        // The upgrade panel belongs to the backpack screen, so it is closed first and checked by
        // itself before the whole screen is closed.
        Click(std::string(kScreen) + "/Upgrade Panel/Card/Close");
        EXPECT_FALSE(Find(std::string(kScreen) + "/Upgrade Panel")->ActiveSelf());
        Click(std::string(kScreen) + "/Close");
        EXPECT_FALSE(Find(kScreen)->ActiveSelf());
    }
}

TEST_F(BackpackWindow, FitsTheSmallAndTheLargeWindow) {
    // Each size gets a fresh launch, so the layout is tested as built for that window and not
    // after a resize.
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Launch("en", w, h);
        Click("Inventory/Backpack Button");
        for (const char* part : {"/Character", "/Items", "/Backpack Contents", "/Close"}) {
            // The four outer parts are measured one by one, so a failure names the part that
            // sticks out.
            EXPECT_TRUE(Inside(RectOf(std::string(kScreen) + part), w, h)) << part;
        }
        Keep(Frames(2), "." + std::to_string(w));
    }
}

}  // namespace
}  // namespace window_test
