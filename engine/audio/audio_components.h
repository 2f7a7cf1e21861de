#pragma once
// Registers the audio module's components under their content names.
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine
