#pragma once
// Command-line flags of the window app.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace outpost_app {

struct Options {
    std::string lang;       // "en" or "ru"; empty: the system language
    std::string dataDir;    // empty: the per-user data folder
    std::string fontPath;   // the TTF drawn with; empty: DejaVuSans
    bool windowed = false;  // otherwise fullscreen on the desktop
    int width = 1280;       // window size when windowed, and of screenshots
    int height = 720;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::string screenshot;  // PNG written after `frames` frames
    int frames = 0;          // 0: run until closed
    std::string scene;       // a scene file, or a build index
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // one line naming the bad flag; empty when fine
    bool ok() const { return error.empty(); }
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

// The exit code for a command line that cannot be used.
inline constexpr int kUsageExitCode = 2;
// Frames run before a screenshot when --frames is not given.
inline constexpr int kDefaultScreenshotFrames = 30;

}  // namespace outpost_app
