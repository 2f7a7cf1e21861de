/*
 * Brings up the app's first scene and owns the loader behind its content. StartScene either hands
 * over to the game's own start or builds a preview, where the order matters: component types, then
 * the game state, then the save, then the scene. File and index previews finish by making this
 * loader's resource folders the global source, which the destructor withdraws.
 */
#include "apps/outpost/app_setup.h"

#include <cstdlib>
#include <optional>

#include "apps/common/shared_settings.h"
#include "apps/outpost/demo_scene.h"
#include "engine/all/engine_components.h"
#include "engine/content/content_loader.h"
#include "engine/core/log.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "game/flow/StartGame.h"
#include "game/shell/Language.h"
#include "game/state/GameState.h"

namespace outpost_app {
namespace {

// A variable that exists but is empty counts as not set.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] != '\0';
}

// Reads the shown language at the moment of the call, so the language setting has to be applied
// before it.
void StartDemo(engine::Runtime& runtime) {
    DemoSettings demo;
    demo.lang = outpost::Language::Shown();
    runtime.SetSceneList({DemoSceneEntry(demo)});
    runtime.LoadSceneNow(0);
}

void LogLoaded(const engine::Runtime& runtime) {
    const engine::SceneEntry* scene = runtime.SceneAt(runtime.ActiveSceneIndex());
    engine::Log::Info("app", "scene " + std::to_string(runtime.ActiveSceneIndex()) + " '" +
                                 (scene ? scene->name : std::string("?")) + "' loaded");
}

}  // namespace

bool DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

AppContent::AppContent(const std::filesystem::path& contentFolder)
    : loader_(std::make_unique<engine::ContentLoader>(contentFolder)) {}

// Clears the global source only while it is still this loader's, so one set later by other code
// stays. The body runs before loader_ is destroyed, so the pointer does not outlive its target.
AppContent::~AppContent() {
    if (engine::Resources::Source() == &loader_->Resources()) engine::Resources::SetSource(nullptr);
}

bool AppContent::StartScene(engine::Runtime& runtime, const Options& options, std::string& error) {
    if (options.scene.empty()) {
        if (auto problem = outpost::StartGame(runtime, *loader_)) {
            error = "cannot start the game: " + problem->Message();
            return false;
        }
        listPath_ = outpost::kGameSceneList;
        LogLoaded(runtime);
        return true;
    }
    engine::RegisterEngineComponents();
    // A preview has no menu scene to carry the game state: the app makes it,
    // for the whole run; it starts a new game when it is created.
    if (!runtime.FindObjectOfType<outpost::GameState>()) {
        engine::SceneObject* state = runtime.CreateObject("GameState");
        // The scene is loaded further down, and the state has to outlast that load.
        state->SetSurviveLoads(true);
        state->AddComponent<outpost::GameState>();
    }
    // Needs the game state made above, and runs before the scene loads so that its objects start
    // on the saved values.
    if (auto report = StartFromSave(options.shared)) {
        saveReport_ = *report;
        engine::Log::Info("app", "save: " + saveReport_);
    }
    // Tested before numbers and files: a file called demo has to be given as ./demo.
    if (options.scene == "demo") {
        StartDemo(runtime);
        return true;
    }

    const std::optional<int> index = ParseWholeNumber<int>(options.scene);
    if (!index) {
        // A scene file: as given when it exists there, else inside the content folder.
        std::filesystem::path file = options.scene;
        std::error_code ec;
        // A relative path that exists from the working directory is made absolute, so the loader
        // does not look for it under the content folder.
        if (std::filesystem::exists(file, ec)) file = std::filesystem::absolute(file, ec);
        if (auto problem = engine::LoadSceneFileNow(runtime, *loader_, file.string())) {
            error = "cannot load the scene: " + problem->Message();
            return false;
        }
    } else {
        const std::filesystem::path root = loader_->Root();
        std::error_code ec;
        // The first list that exists wins and the two are not merged, so an index counts within
        // one list.
        for (const char* list : {outpost::kGameSceneList, kTestSceneList}) {
            if (std::filesystem::exists(root / list, ec)) {
                listPath_ = list;
                break;
            }
        }
        if (listPath_.empty()) {
            error = "there is no scene " + options.scene + ": " + (root / kTestSceneList).string() +
                    " does not exist";
            return false;
        }
        auto list = loader_->LoadSceneList(listPath_);
        if (!list) {
            error = "cannot load the scene list: " + list.Message();
            return false;
        }
        const int count = static_cast<int>(list.value.size());
        // With 3 scenes, 0 to 2 pass and 3 is refused with "(0 to 2)".
        if (*index < 0 || *index >= count) {
            error = "there is no scene " + options.scene + ": the scene list " + listPath_ + " has " +
                    std::to_string(count) + (count == 1 ? " scene (index 0)" : " scenes (0 to " + std::to_string(count - 1) + ")");
            return false;
        }
        runtime.SetSceneList(std::move(list.value));
        runtime.LoadSceneNow(*index);
    }
    // Only a warning: the scene is already loaded, so the preview goes on.
    if (auto problem = loader_->LoadResourceFolders()) {
        engine::Log::Warning("app", "resource folders: " + problem->Message());
    }
    engine::Resources::SetSource(&loader_->Resources());
    LogLoaded(runtime);
    return true;
}

}  // namespace outpost_app
