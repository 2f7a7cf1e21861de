/*
 * Registers Vorota with the engine's components and defines no methods.
 */
#include "game/dungeons/Vorota.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(Vorota)

}  // namespace outpost
