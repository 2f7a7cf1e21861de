#pragma once
// Registers the physics module's components under their content names:
// BoxCollider, SphereCollider, CapsuleCollider, CharacterController.
#include "engine/content/component_registry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine
