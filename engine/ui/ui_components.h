#pragma once
// Registers the widget components under their content names, and the names
// of the widget enumerations (scale modes, image fills, text alignments).
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine
