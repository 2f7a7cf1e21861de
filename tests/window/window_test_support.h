#pragma once
// Helpers shared by the window tests.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/outpost/screenshot.h"
#include "engine/core/color.h"

namespace window_test {

// A fresh empty folder under the system's temporary folder, removed when
// the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sets (or, with nullopt, unsets) an environment variable for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};
Rgb PixelAt(const outpost_app::Image& image, int x, int y);
Rgb ToRgb(const engine::Color& c);
// Largest difference of the three channels.
int ColorDistance(const Rgb& a, const Rgb& b);
// Pixels of the rectangle that differ from `background` by more than `tolerance`.
int CountDiffering(const outpost_app::Image& image, int x0, int y0, int x1, int y1, const Rgb& background,
                   int tolerance);

outpost_app::Image LoadPng(const std::string& path);

}  // namespace window_test

namespace window_test {

struct ProgramRun {
    int exitCode = -1;  // -1: did not start or was killed
    int signal = 0;     // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// Runs `program` with `args` and the test's environment changed by `set`
// ("NAME=value") and `unset` (names); waits at most `timeoutSeconds`.
// Unless `set` names them, XDG_STATE_HOME and XDG_DATA_HOME are a fresh
// folder of the run and OUTPOST_DATA_DIR is unset.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& set = {}, const std::vector<std::string>& unset = {},
                      int timeoutSeconds = 120);

}  // namespace window_test

namespace window_test {

// An Xvfb server of the test's own, on a display number that the server
// picks itself among the free ones (-displayfd), stopped when the object goes.
// `extraArgs` go to Xvfb (for example {"-extension", "GLX"}).
class XServer {
public:
    explicit XServer(const std::vector<std::string>& extraArgs = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // ":N", or empty when Xvfb is not installed or did not start.
    const std::string& Display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
};

}  // namespace window_test
