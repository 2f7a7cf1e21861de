#pragma once
// Puts the render components in a component registry so that content files
// can name them: ShapeRenderer, Camera, DirectionalLight, CharacterFigure,
// and the names of ShapeKind and HeldItem values ("Box", "Pistol", ...).
// Engine modules are plain static libraries, so the app or test calls this
// once before loading content.
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine
