#include "game/flow/StartGame.h"

#include "engine/all/engine_components.h"
#include "engine/scene/resources.h"

namespace outpost {

std::optional<engine::ContentError> StartGame(engine::Runtime& runtime, engine::ContentLoader& loader,
                                              const std::string& sceneList) {
    engine::RegisterEngineComponents();
    // The state component reads the resource pictures when the menu scene's
    // objects are created, so the folders come first.
    if (auto error = loader.LoadResourceFolders()) return error;
    auto list = loader.LoadSceneList(sceneList);
    if (!list) return list.error;
    engine::Resources::SetSource(&loader.Resources());
    runtime.SetSceneList(std::move(list.value));
    runtime.LoadSceneNow(0);
    return std::nullopt;
}

}  // namespace outpost
