/*
 * Gives window tests a controlled environment, ways to measure a picture, and child processes to
 * run. Before main it picks SDL drivers that need no hardware. Environment changes, temporary
 * folders and the X server are undone by destructors, so they last as long as the object that
 * holds them. Pixel checks go through one bounds-clamped read and one colour distance, while
 * programs run in a forked child whose output passes through files in a temporary folder.
 */
#include "window_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <stb_image.h>

#include "apps/outpost/leak_suppressions.h"

extern char** environ;

namespace window_test {

// The old value is copied before the change, because setenv may invalidate the pointer getenv
// returned. An empty old_ means the variable was unset, which differs from set to an empty string.
ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
}

}  // namespace window_test

namespace window_test {
namespace {

// No test needs a real screen or sound card.
[[maybe_unused]] const bool kDriversChosen = [] {
    // The final 0 keeps a value already in the environment, so a caller can still choose another
    // driver. This runs during static initialization, before a test can start SDL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace

TempFolder::TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("outpost-window-test-" + std::to_string(rd()) + "-" +
                                                      std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the test process.
    std::filesystem::remove_all(path_, ec);
}

// Coordinates outside the picture read the nearest edge pixel, so the image needs at least one
// pixel. Rows are packed at four bytes a pixel: in a picture 10 wide, (2, 1) starts at byte (1 *
// 10 + 2) * 4 = 48. Alpha is dropped.
Rgb PixelAt(const outpost_app::Image& image, int x, int y) {
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

Rgb ToRgb(const engine::Color& c) {
    // Rounds to the nearest step instead of truncating: 0.5 becomes 127.5, then 128.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// The largest difference in a single channel, not a sum: (10, 20, 30) against (12, 15, 30) gives
// 5.
int ColorDistance(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The right and bottom edges are exclusive and the rectangle is clipped to the picture, so
// PixelAt's clamping can't count an edge pixel twice. A pixel exactly at the tolerance does not
// count.
int CountDiffering(const outpost_app::Image& image, int x0, int y0, int x1, int y1, const Rgb& background,
                   int tolerance) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
            if (ColorDistance(PixelAt(image, x, y), background) > tolerance) ++n;
        }
    }
    return n;
}

outpost_app::Image LoadPng(const std::string& path) {
    outpost_app::Image img;
    int channels = 0;
    // The 4 makes stb_image expand any file to RGBA, the layout PixelAt expects; `channels` only
    // receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    if (!data) return {};
    img.rgba.assign(data, data + static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace window_test

namespace window_test {

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& set, const std::vector<std::string>& unset, int timeoutSeconds) {
    // Lives until the function returns, so the output files are read before their folder goes.
    TempFolder tmp;
    const std::string outPath = (tmp.Path() / "out").string();
    const std::string errPath = (tmp.Path() / "err").string();

    // The program keeps its log in the state folder, reads the save of the
    // data folder and the settings of the config folder: never the user's
    // real ones.
    std::vector<std::string> changes = set;
    // The "=" in the prefix keeps a longer variable name that merely starts the same from
    // matching.
    auto given = [&set](const char* name) {
        const std::string prefix = std::string(name) + "=";
        return std::any_of(set.begin(), set.end(), [&prefix](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    if (!given("XDG_STATE_HOME")) changes.push_back("XDG_STATE_HOME=" + tmp.Path().string());
    if (!given("XDG_DATA_HOME")) changes.push_back("XDG_DATA_HOME=" + tmp.Path().string());
    if (!given("XDG_CONFIG_HOME")) changes.push_back("XDG_CONFIG_HOME=" + tmp.Path().string());
    std::vector<std::string> dropped = unset;
    if (!given("OUTPOST_DATA_DIR")) dropped.push_back("OUTPOST_DATA_DIR");

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const std::string& u : dropped) drop = drop || u == name;
        // An inherited entry is dropped when it is about to be replaced, so that the program
        // doesn't find two values for one name. A name in both `set` and `unset` ends up set,
        // because the changes are appended after this filter.
        for (const std::string& s : changes) drop = drop || s.substr(0, s.find('=')) == name;
        if (!drop) env.push_back(entry);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    std::vector<char*> envp, argv;
    // These pointers reach into the strings of `env` and `all`, which must not change from here to
    // the exec. Building them before the fork spares the child any allocation.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    ProgramRun run;
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Output goes to files, not pipes: nobody reads while the parent waits, and a full pipe
        // would stall the program.
        dup2(out, 1);
        dup2(err, 2);
        execvpe(argv[0], argv.data(), envp.data());
        // Reached only when the exec fails. _exit skips the exit handlers and buffered output
        // copied from the test process.
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // With WNOHANG, 0 means the child is still running, so the deadline is checked about every 20
    // ms.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child. A timed-out run returns without its output, exit code or
            // signal filled in.
            waitpid(pid, &status, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    return run;
}

}  // namespace window_test

namespace window_test {

XServer::XServer(const std::vector<std::string>& extraArgs) {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Through -displayfd the server picks a free display and reports it on the pipe, so servers
    // running side by side don't compete for a fixed number. The write end must stay open across
    // the exec.
    std::vector<std::string> all = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "640x480x24",
                                    "-nolisten", "tcp"};
    all.insert(all.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // Stored before the display is known, so the destructor also reaps a server that never
    // reported one.
    pid_ = pid;
    // While the parent held its own write end, the server's death would not end the pipe, and the
    // poll below would wait out its 30 seconds.
    close(fds[1]);
    // The server writes its display number once it takes connections; the
    // pipe closes at once when it cannot start.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // Only a number ended by a newline is complete: "99\n" gives ":99", while a pipe closed after
    // "9" leaves display_ as it was.
    if (!number.empty() && c == '\n') display_ = ":" + number;
}

XServer::~XServer() {
    // kill treats 0 and negative ids as process groups, so without a started server no signal may
    // be sent.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace window_test
