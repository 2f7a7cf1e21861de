// Where F12's screenshots go, the window's icon, and a kept window place
// fitted onto the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "apps/outpost/desktop_folders.h"
#include "apps/outpost/window.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;
using window_test::TempFolder;
using EnvVar = window_test::ScopedEnv;

TEST(PicturesFolder, TheVariableElseUserDirsElsePicturesOutpostInHome) {
    TempFolder home;
    const fs::path config = home.Path() / ".config";
    EnvVar h("HOME", home.Path().string());
    EnvVar c("XDG_CONFIG_HOME", std::nullopt);
    {
        EnvVar p("XDG_PICTURES_DIR", "/somewhere/Pictures");
        EXPECT_EQ(outpost_app::PicturesFolder(), fs::path("/somewhere/Pictures"));
    }
    EnvVar p("XDG_PICTURES_DIR", std::nullopt);
    EXPECT_EQ(outpost_app::PicturesFolder(), home.Path() / "Pictures" / "Outpost");

    fs::create_directories(config);
    const std::pair<const char*, fs::path> cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home.Path() / "Bilder"},
        {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/mnt/photos\"\n", "/mnt/photos"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", home.Path()},
        // Without the line, or with a path of neither form: the default.
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", home.Path() / "Pictures" / "Outpost"},
        {"XDG_PICTURES_DIR=\"relative\"\n", home.Path() / "Pictures" / "Outpost"},
    };
    for (const auto& [text, expected] : cases) {
        std::ofstream(config / "user-dirs.dirs") << text;
        EXPECT_EQ(outpost_app::PicturesFolder(), expected) << text;
    }
    // XDG_CONFIG_HOME names the folder user-dirs.dirs is read from.
    TempFolder other;
    std::ofstream(other.Path() / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Elsewhere\"\n";
    EnvVar moved("XDG_CONFIG_HOME", other.Path().string());
    EXPECT_EQ(outpost_app::PicturesFolder(), home.Path() / "Elsewhere");
}

TEST(ScreenshotPath, ANameNoFileHasYet) {
    TempFolder folder;
    std::tm when{};
    when.tm_year = 2027 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 3;
    when.tm_hour = 4;
    when.tm_min = 5;
    when.tm_sec = 6;
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    const fs::path first = outpost_app::NewScreenshotPath(folder.Path(), t);
    EXPECT_EQ(first, folder.Path() / "outpost-20270103-040506.png");
    std::ofstream(first) << "taken";
    const fs::path second = outpost_app::NewScreenshotPath(folder.Path(), t);
    EXPECT_EQ(second, folder.Path() / "outpost-20270103-040506-2.png");
    // A dangling link takes the name too: nothing is written through it.
    fs::create_symlink(folder.Path() / "nowhere", second);
    EXPECT_EQ(outpost_app::NewScreenshotPath(folder.Path(), t), folder.Path() / "outpost-20270103-040506-3.png");
}

TEST(WindowIcon, TheInstalledThemeIconElseTheSourceTreesElseNone) {
    TempFolder root;
    const fs::path content = root.Path() / "share" / "outpost";
    fs::create_directories(content);
    EXPECT_EQ(outpost_app::WindowIconPath(content), "");
    // A source tree: content/ beside packaging/icons.
    const fs::path source = root.Path() / "share" / "packaging" / "icons" / "hicolor" / "128x128" / "apps";
    fs::create_directories(source);
    std::ofstream(source / "org.outpost.Outpost.png") << "png";
    EXPECT_EQ(outpost_app::WindowIconPath(content), (source / "org.outpost.Outpost.png").string());
    // Installed: share/icons/hicolor beside share/outpost, first.
    const fs::path installed = root.Path() / "share" / "icons" / "hicolor" / "128x128" / "apps";
    fs::create_directories(installed);
    std::ofstream(installed / "org.outpost.Outpost.png") << "png";
    EXPECT_EQ(outpost_app::WindowIconPath(content), (installed / "org.outpost.Outpost.png").string());
    // The repository's own content finds the repository's icon.
    if (const char* src = std::getenv("OUTPOST_SOURCE_DIR")) {
        EXPECT_EQ(outpost_app::WindowIconPath(fs::path(src) / "content"),
                  fs::weakly_canonical(fs::path(src) / "packaging/icons/hicolor/128x128/apps/org.outpost.Outpost.png")
                      .string());
    }
}

TEST(FitOnScreen, AKeptPlaceIsMovedAndShrunkOnlyAsMuchAsTheScreenNeeds) {
    const SDL_Rect screen{0, 0, 1920, 1080};
    using P = outpost_app::WindowPlace;
    const std::pair<P, P> cases[] = {
        {{100, 50, 1280, 720, false}, {100, 50, 1280, 720, false}},    // on the screen: as it was
        {{1500, 900, 1280, 720, true}, {640, 360, 1280, 720, true}},   // hanging off the corner: moved in
        {{-300, -40, 800, 600, false}, {0, 0, 800, 600, false}},       // off the top left
        {{5000, 5000, 3000, 2000, false}, {0, 0, 1920, 1080, false}},  // larger than the screen: the screen
        {{10, 10, 100, 50, false}, {10, 10, 320, 200, false}},         // below the smallest size
    };
    for (const auto& [kept, fitted] : cases) {
        EXPECT_EQ(outpost_app::FitOnScreen(kept, screen), fitted) << kept.x << "," << kept.y;
    }
    // A second screen to the right of the first.
    EXPECT_EQ(outpost_app::FitOnScreen({3900, 100, 800, 600, false}, SDL_Rect{1920, 0, 1920, 1080}),
              (P{3040, 100, 800, 600, false}));
    // A screen smaller than the smallest size: the screen.
    EXPECT_EQ(outpost_app::FitOnScreen({0, 0, 1280, 720, false}, SDL_Rect{0, 0, 300, 150}), (P{0, 0, 300, 150, false}));
}

}  // namespace
