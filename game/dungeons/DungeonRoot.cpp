/*
 * Registers DungeonRoot with the engine's components and adds nothing else.
 */
#include "game/dungeons/DungeonRoot.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(DungeonRoot)

}  // namespace outpost
