#pragma once
// Start-up of the window app that does not need a window: where the
// content is, which scene comes first, whether a display exists.
//
// The first scene:
//   --scene FILE     that scene file (a path, or relative to the content folder)
//   --scene INDEX    that build index of the content's scene list
//   --scene demo     the scene built in code (demo_scene.h)
//   no --scene       build index 0 of the scene list; without a usable list,
//                    the scene built in code
// The scene list is the game's, scenes/scenes.json, else the shipped test
// list, scenes/test/scenes.json.
#include <filesystem>
#include <memory>
#include <string>

#include "apps/outpost/options.h"

namespace engine {
class ContentLoader;
class Runtime;
}  // namespace engine

namespace outpost_app {

inline constexpr const char* kGameSceneList = "scenes/scenes.json";
inline constexpr const char* kTestSceneList = "scenes/test/scenes.json";

// True when a display can be reached: DISPLAY or WAYLAND_DISPLAY is set, or
// SDL_VIDEODRIVER names a driver explicitly (offscreen, kmsdrm, ...).
bool DisplayAvailable();

// What was loaded from the content folder; keeps the scenes' templates,
// pictures and clips, and is the source of the game's resource folders while
// it lives. Make it before the runtime and let it go after.
class AppContent {
public:
    // The content folder comes from ContentFolder (apps/common/shared_settings.h).
    explicit AppContent(const std::filesystem::path& contentFolder);
    ~AppContent();
    AppContent(const AppContent&) = delete;
    AppContent& operator=(const AppContent&) = delete;

    // Makes the game state (from the save of --data-dir when given, see
    // StartFromSave) and loads the first scene into `runtime` (see the top of
    // this file). The shared settings must be applied already. False with
    // `error` naming the file, index or field when a scene that was asked
    // for cannot be loaded.
    bool StartScene(engine::Runtime& runtime, const Options& options, std::string& error);

    engine::ContentLoader& Loader() { return *loader_; }
    // The scene list the runtime got, or empty for the scene built in code.
    const std::string& SceneListPath() const { return listPath_; }
    // What StartScene found in the folder of --data-dir; empty without the flag.
    const std::string& SaveReport() const { return saveReport_; }

private:
    std::unique_ptr<engine::ContentLoader> loader_;
    std::string listPath_;
    std::string saveReport_;
};

}  // namespace outpost_app
