/*
 * Registers the component, whose per-frame work stands inline in its class.
 */
#include "game/player/ConvaRotate.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(ConvaRotate)

}  // namespace outpost
