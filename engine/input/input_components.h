#pragma once
// Registers the input module's components under their content names.
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterInputComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine
