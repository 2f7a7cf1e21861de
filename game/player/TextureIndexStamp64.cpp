/*
 * Registers the second stamp component, whose behaviour comes from the shared base template.
 */
#include "game/player/TextureIndexStamp64.h"

#include "engine/scene/component_registry.h"
#include "game/player/TextureIndexStamp.h"

namespace outpost {

OUTPOST_COMPONENT(TextureIndexStamp64)

}  // namespace outpost
