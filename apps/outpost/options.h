#pragma once
// Command-line flags of the window app.
#include <string>
#include <vector>

#include "apps/common/command_line.h"
#include "apps/common/shared_settings.h"

namespace outpost_app {

struct Options {
    SharedSettings shared;  // --lang, --data-dir, --content, --seed
    std::string fontPath;   // the TTF drawn with; empty: fontconfig's choice (ChooseFont)
    bool windowed = false;  // otherwise fullscreen on the desktop
    int width = 1280;       // window size when windowed, and of screenshots
    int height = 720;
    bool sizeGiven = false;  // --size: not the remembered window size
    bool headless = false;
    bool newGame = false;    // the headless game plays a new game over a save, kept aside first
    std::string screenshot;  // PNG written after `frames` frames
    int frames = 0;          // 0: run until closed
    int gatherSeconds = 240; // game seconds of the headless game's gathering loop; 0: none
    std::string scene;       // a scene file, or a build index
    std::string record;      // a recording of the session is written there
    std::string replay;      // a recording shown in the window instead of a session
    int speed = 1;           // the replay's speed, times the recorded one
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // one line naming the bad flag; empty when fine
    bool ok() const { return error.empty(); }
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

// Frames run before a screenshot when --frames is not given.
inline constexpr int kDefaultScreenshotFrames = 30;
// The largest window or screenshot side, in pixels.
inline constexpr int kMaxSide = 16384;

}  // namespace outpost_app
