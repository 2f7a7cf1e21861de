#pragma once
// The desktop's folders the window app uses besides the game's own: where
// F12's screenshots go, and the application icon shown on the window.
#include <filesystem>
#include <string>

namespace outpost_app {

// The user's pictures folder for screenshots: $XDG_PICTURES_DIR, else the
// XDG_PICTURES_DIR line of user-dirs.dirs in the config folder
// ($XDG_CONFIG_HOME, else ~/.config), else ~/Pictures/Outpost. Empty when
// there is no home folder either.
std::filesystem::path PicturesFolder();

// A file name in `folder` no file has yet: outpost-YYYYMMDD-HHMMSS.png of
// `when` (local time), with -2, -3, ... when taken.
std::filesystem::path NewScreenshotPath(const std::filesystem::path& folder, std::time_t when);

// The application icon of `size` pixels (a theme size: 16 to 512) for the
// content folder `content`: the installed theme icon beside it
// (share/icons/hicolor), else the one of the source tree (packaging/icons)
// when the content is the source tree's; empty when neither exists.
std::string WindowIconPath(const std::filesystem::path& content, int size = 128);

}  // namespace outpost_app
