#pragma once
// Registers the animation module's components under their content names.
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine
