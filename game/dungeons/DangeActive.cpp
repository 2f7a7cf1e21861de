/*
 * Registers the DangeActive component with the engine's component registry.
 */
#include "game/dungeons/DangeActive.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(DangeActive)

}  // namespace outpost
