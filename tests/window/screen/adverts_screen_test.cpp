// The shipped menu scene in a window: the rewarded offer over the menu, and
// the house advert that the stand-in advertising service shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "apps/outpost/screenshot.h"
#include "apps/outpost/window_app.h"
#include "engine/content/content_loader.h"
#include "engine/platform/advert_service.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/resources.h"
#include "game/ads/AdvertSchedule.h"
#include "game/shell/EventHub.h"
#include "game/flow/ProcessReset.h"
#include "game/flow/StartGame.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"
#include "tests/support/content_folder.h"

namespace window_test {
namespace {

// Starts the shipped game in a window with its own data folder, runs frames by hand and judges the
// adverts by sampled pixels and by the GameState flags. At picks a pixel by its fraction of the
// picture and Near compares it with an expected colour, while Frames both advances time and
// returns the last picture. SetUp lets a second of frames pass so that adverts are loaded before a
// test asks for one, and TearDown takes things apart in the reverse order of their making.
struct Rgb {
    int r, g, b;
};

Rgb At(const outpost_app::Image& img, double fx, double fy) {
    const int x = static_cast<int>(fx * img.width), y = static_cast<int>(fy * img.height);
    // Four bytes a pixel, row after row. At (0.05, 0.5) of a 960 x 540 picture this reads pixel
    // (48, 270). Both fractions must stay below 1, or the index leaves the picture.
    const auto* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb got, Rgb want) {
    // Each channel may be off by up to 6, so slight blending or rounding does not fail the test;
    // the channels are not summed.
    if (std::abs(got.r - want.r) <= 6 && std::abs(got.g - want.g) <= 6 && std::abs(got.b - want.b) <= 6) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b << " want " << want.r
                                         << "," << want.g << "," << want.b;
}

class AdvertWindow : public ::testing::Test {
protected:
    void SetUp() override {
        outpost::ResetProcess();
        // The process id keeps test processes running side by side out of each other's data.
        dataDir_ = std::filesystem::temp_directory_path() / ("outpost-ads-window-" + std::to_string(::getpid()));
        engine::DataFolder::SetOverride(dataDir_);
        engine::SystemLocale::SetLanguage("en");
        const char* src = std::getenv("OUTPOST_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        loader_ = std::make_unique<engine::ContentLoader>(testing_support::BuildContentFolder());
        runtime_ = std::make_unique<engine::Runtime>(1);
        auto error = outpost::StartGame(*runtime_, *loader_);
        ASSERT_FALSE(error) << error->Message();
        outpost_app::WindowAppSettings s;
        s.window.width = 960;
        s.window.height = 540;
        s.window.vsync = false;
        s.sound = false;
        std::string why;
        app_ = outpost_app::WindowApp::Open(*runtime_, s, why);
        ASSERT_TRUE(app_) << why;
        Frames(60);  // the adverts load
    }
    void TearDown() override {
        // The window app works on the runtime, so it goes first. The resource source is cleared
        // before the loader is freed, so that nothing is looked up through it afterwards.
        app_.reset();
        runtime_.reset();
        engine::Resources::SetSource(nullptr);
        loader_.reset();
        outpost::ResetProcess();
        std::error_code ec;
        // The error_code form does not throw, so a folder that cannot be removed does not fail the
        // test.
        std::filesystem::remove_all(dataDir_, ec);
    }

    outpost_app::Image Frames(int n) {
        outpost_app::Image img;
        // Only the last frame is given a picture to fill; for n = 0 nothing runs and the image
        // comes back empty.
        for (int i = 0; i < n; ++i) app_->Frame(1.0f / 60.0f, i == n - 1 ? &img : nullptr);
        return img;
    }
    void Keep(const outpost_app::Image& img, const std::string& what) {
        const char* folder = std::getenv("OUTPOST_TEST_PICTURES");
        if (!folder) return;
        std::string error;
        EXPECT_TRUE(outpost_app::WritePng(img, std::string(folder) + "/AdvertWindow." + what + ".png", error)) << error;
    }

    testing_support::LogCapture log_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::ContentLoader> loader_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<outpost_app::WindowApp> app_;
};

TEST_F(AdvertWindow, TheOfferOpensOverTheMenuAndTheHouseAdvertFillsTheScreen) {
    outpost::EventHub::RewardedVideoManager(outpost::AdvertReward::BiggerBackpack);
    const auto offer = Frames(2);
    Keep(offer, "offer");
    EXPECT_TRUE(Near(At(offer, 0.5, 0.5), {0x22, 0x31, 0x3F}));    // the card
    // The same spot is sampled again once the advert is up, so this shows that the panel's colour
    // there comes from the advert and not from the menu.
    EXPECT_FALSE(Near(At(offer, 0.05, 0.5), {0x17, 0x32, 0x4A}));  // no house advert yet

    runtime_->FindObjectOfType<outpost::AdvertSchedule>()->ShowAds();
    const auto advert = Frames(30);
    Keep(advert, "house_advert");
    EXPECT_TRUE(Near(At(advert, 0.05, 0.5), {0x17, 0x32, 0x4A}));  // the full-screen panel
    EXPECT_TRUE(Near(At(advert, 0.05, 0.05), {0xF5, 0xAD, 0x00}));  // its banner
    EXPECT_TRUE(outpost::GameState::pausedForAdvert);

    // Six seconds of game time, enough for the advert to end by itself. The pause must then be
    // lifted and the reward asked for at the start, the bigger backpack, be open.
    const auto after = Frames(6 * 60);
    EXPECT_FALSE(outpost::GameState::pausedForAdvert);
    EXPECT_TRUE(outpost::GameState::backpackUpgradeOpen);
    EXPECT_FALSE(Near(At(after, 0.05, 0.5), {0x17, 0x32, 0x4A}));
}

}  // namespace
}  // namespace window_test
