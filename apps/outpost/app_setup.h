#pragma once
// Start-up of the window app that does not need a window: where the
// content is, which scene comes first, whether a display exists.
//
// The first scene:
//   no --scene       the game as it starts (outpost::StartGame): scene 0 of
//                    the content's scene list, scenes/scenes.json, the menu,
//                    which makes the game state and loads the save of the
//                    data folder (--data-dir, else the per-user folder) in
//                    its first frame
// and, as test and preview aids, with a game state the app makes itself
// (read from the save of --data-dir when given, see StartFromSave):
//   --scene FILE     that scene file (a path, or relative to the content folder)
//   --scene INDEX    that build index of the content's scene list (the
//                    game's, else the shipped test list, scenes/test/scenes.json)
//   --scene demo     the scene built in code (demo_scene.h)
#include <filesystem>
#include <memory>
#include <string>

#include "apps/outpost/options.h"

namespace engine {
class ContentLoader;
class Runtime;
}  // namespace engine

namespace outpost_app {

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

    // Loads the first scene into `runtime` (see the top of this file). The
    // shared settings must be applied already. False with `error` naming
    // the file, index or field when the scene cannot be loaded.
    bool StartScene(engine::Runtime& runtime, const Options& options, std::string& error);

    engine::ContentLoader& Loader() { return *loader_; }
    // The scene list the runtime got, or empty for the scene built in code.
    const std::string& SceneListPath() const { return listPath_; }
    // What StartScene found in the folder of --data-dir for a --scene;
    // empty without the flag and for the game, whose menu loads the save.
    const std::string& SaveReport() const { return saveReport_; }

private:
    std::unique_ptr<engine::ContentLoader> loader_;
    std::string listPath_;
    std::string saveReport_;
};

}  // namespace outpost_app
