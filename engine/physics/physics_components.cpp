/*
 * Ties the concrete collider types to string names in the given registry; the abstract Collider
 * base has no entry, since it cannot be instantiated.
 */
#include "engine/physics/physics_components.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/enum_names.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<CharacterController>("CharacterController");
    // Goes to the global table even when the caller passes a registry of its own.
    EnumNames::Global().Register<CapsuleDirection>(
        "CapsuleDirection", {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});
}

}  // namespace engine
