#include "game/flow/StartGame.h"

#include "engine/all/engine_components.h"
#include "engine/scene/resources.h"
#include "game/flow/GameFlow.h"
#include "game/shell/Language.h"
#include "game/state/GameState.h"

namespace outpost {
namespace {

template <class T>
bool Holds(const engine::SceneFile& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (scene.Root(i).GetComponentInChildren<T>(true)) return true;
    }
    return false;
}

// Build index 0 is the menu: every other scene relies on the game state it
// makes, and the flow it holds starts the levels.
std::string MenuProblem(const engine::SceneFile& scene, std::size_t buildIndex) {
    if (buildIndex != 0 || (Holds<GameState>(scene) && Holds<GameFlow>(scene))) return {};
    return "build index 0 is the menu scene, which holds GameState and GameFlow; " + scene.Path() + " has " +
           (Holds<GameState>(scene) ? "no GameFlow" : Holds<GameFlow>(scene) ? "no GameState" : "neither");
}

}  // namespace

std::optional<engine::ContentError> StartGame(engine::Runtime& runtime, engine::ContentLoader& loader,
                                              const std::string& sceneList) {
    engine::RegisterEngineComponents();
    // The texts' catalogues come with the content (the same folder again
    // keeps those read already).
    Language::SetCatalogueFolder(loader.Root() / "locale");
    // The state component reads the resource pictures when the menu scene's
    // objects are created, so the folders come first.
    if (auto error = loader.LoadResourceFolders()) return error;
    auto list = loader.LoadSceneList(sceneList, MenuProblem);
    if (!list) return list.error;
    engine::Resources::SetSource(&loader.Resources());
    runtime.SetSceneList(std::move(list.value));
    runtime.LoadSceneNow(0);
    return std::nullopt;
}

}  // namespace outpost
