// Frames per second of the window app at 1280 x 720.
//
//   bench_window_fps [--shapes N] [--frames N] [--size WxH]
//
// Scenes: a field of N shapes (default 500) of every kind under the light,
// and the scene built in code (figures, walls, the widget panel). Each runs
// warm-up frames, then N frames (default 300) without vsync; the time ends
// after glFinish, so the figure is what the renderer really manages.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "apps/outpost/app_setup.h"
#include "apps/outpost/demo_scene.h"
#include "apps/outpost/leak_suppressions.h"
#include "apps/outpost/window_app.h"
#include "engine/scene/runtime.h"

namespace {

using namespace outpost_app;

// Keeps its defaults when Measure returns false, since the fields are written only after the timed
// frames have run.
struct Result {
    double fps = 0.0;
    int pieces = 0;
    int drawCalls = 0;
    std::string renderer;
    std::string driver;
};

// Runs one scene in its own runtime and window. The app is declared after the runtime it was
// opened on, so it is destroyed first and the next call starts with new ones.
template <class Build>
bool Measure(const char* name, Build build, int width, int height, int frames, Result& result) {
    engine::Runtime runtime(1);
    runtime.SetSceneList({engine::SceneEntry{name, build}});
    runtime.LoadSceneNow(0);
    WindowAppSettings settings;
    settings.window.width = width;
    settings.window.height = height;
    settings.window.vsync = false;
    settings.sound = false;
    std::string error;
    auto app = WindowApp::Open(runtime, settings, error);
    if (!app) {
        std::fprintf(stderr, "bench_window_fps: %s\n", error.c_str());
        return false;
    }
    // Warm-up uses the same fixed step of 1/60 s as the timed loop, so the simulated time per
    // frame does not depend on how fast the machine draws.
    for (int i = 0; i < 30; ++i) app->Frame(1.0f / 60.0f);
    // Waits for the GPU to finish the warm-up frames; otherwise their queued work would be counted
    // in the timed part.
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) app->Frame(1.0f / 60.0f);
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 300 frames in 2 seconds give 150 fps, printed below as 6.67 ms per frame.
    result.fps = frames / seconds;
    // These counts describe the last frame drawn, not a sum or an average over the run.
    result.pieces = app->LastDrawStats().pieces;
    result.drawCalls = app->LastDrawStats().drawCalls;
    result.renderer = app->GetWindow().RendererName();
    result.driver = app->GetWindow().VideoDriver();
    std::printf("%-28s %6d pieces %4d draw calls  %8.1f fps  %7.2f ms/frame\n", name, result.pieces,
                result.drawCalls, result.fps, 1000.0 / result.fps);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int shapes = 500, frames = 300, width = 1280, height = 720;
    // Arguments are read in pairs of flag and value. Text that is not a number becomes 0 in atoi
    // and is raised to 1, so the frame count is never zero; a size that does not parse falls
    // through to the usage message.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--shapes") shapes = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--frames") frames = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2) {}
        else {
            std::fprintf(stderr, "usage: bench_window_fps [--shapes N] [--frames N] [--size WxH]\n");
            return 2;
        }
    }
    // Has to come before the first Measure call, because SDL reads this variable when its video
    // side starts.
    if (!DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    Result field, demo;
    const std::string fieldName = std::to_string(shapes) + " shapes";
    if (!Measure(fieldName.c_str(), [shapes](engine::Runtime& rt) { BuildShapeField(rt, shapes); }, width, height,
                 frames, field)) {
        return 1;
    }
    if (!Measure("scene built in code", [](engine::Runtime& rt) { BuildDemoScene(rt, {"ru"}); }, width, height, frames,
                 demo)) {
        return 1;
    }
    std::printf("GL_RENDERER: %s (video driver %s), %dx%d\n", field.renderer.c_str(), field.driver.c_str(), width,
                height);
    // Dividing the fps in this order gives the ratio of frame times: 200 fps for the built scene
    // and 100 fps for the field print 2.00x.
    std::printf("ratio: %s at %.2fx the frame time of the scene built in code\n", fieldName.c_str(),
                demo.fps / field.fps);
    return 0;
}
