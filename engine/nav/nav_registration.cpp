/*
 * Registers the navigation components and the obstacle shapes under the names that content uses
 * for them, so renaming a string here breaks content already written with the old one.
 */
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/enum_names.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    registry.Register<NavSurface>("NavSurface");
    registry.Register<NavAgent>("NavAgent");
    registry.Register<NavObstacle>("NavObstacle");
    EnumNames::Global().Register<NavObstacleShape>(
        "NavObstacleShape", {{"Box", NavObstacleShape::Box}, {"Cylinder", NavObstacleShape::Cylinder}});
}

}  // namespace engine
