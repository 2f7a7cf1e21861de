/*
 * Registers SetUvs64 as a component; its behaviour comes from the UvIndexStamp template.
 */
#include "game/player/SetUvs64.h"

#include "engine/scene/component_registry.h"
#include "game/player/SetUvs.h"

namespace outpost {

OUTPOST_COMPONENT(SetUvs64)

}  // namespace outpost
