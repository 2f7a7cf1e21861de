/*
 * Registers DungeonGate with the engine's components and adds nothing else.
 */
#include "game/dungeons/DungeonGate.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(DungeonGate)

}  // namespace outpost
