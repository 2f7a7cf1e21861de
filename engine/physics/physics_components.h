#pragma once
// Registers the physics module's components under their content names:
// BoxCollider, SphereCollider, CapsuleCollider, CharacterController.
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine
