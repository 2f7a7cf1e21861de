/*
 * Registers the component; the rotation is applied inline in the class.
 */
#include "game/player/FixedRotation.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(FixedRotation)

}  // namespace outpost
