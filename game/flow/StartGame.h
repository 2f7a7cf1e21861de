#pragma once
// Starting the game as an application does: the content's resource folders
// become the game's resources, the scene list goes to the runtime, and scene
// 0, the menu, is loaded. The menu scene carries the game state (GameState),
// the language and text tables, the save component and the flow controller,
// which reads the save file on its start, in the first frame.
//
//   engine::ContentLoader loader(contentFolder);   // outlives the runtime
//   engine::Runtime runtime(seed);
//   if (auto error = outpost::StartGame(runtime, loader)) { report error->Message(); }
//   ... runtime.Frame(dt) ...
//
// The data folder (engine::DataFolder) and the language (engine::SystemLocale)
// are set before the call. On an error nothing is loaded into the runtime
// and the resource source is left as it was.
#include <optional>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/scene/runtime.h"

namespace outpost {

inline constexpr const char* kGameSceneList = "scenes/scenes.json";

std::optional<engine::ContentError> StartGame(engine::Runtime& runtime, engine::ContentLoader& loader,
                                              const std::string& sceneList = kGameSceneList);

}  // namespace outpost
