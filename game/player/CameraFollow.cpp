/*
 * Registers the component and declares its three settings under the names that content uses.
 */
#include "game/player/CameraFollow.h"

#include "engine/content/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(CameraFollow)

void CameraFollow::DeclareFields(engine::Fields& f) { f("target", target)("smoothing", smoothing)("offset", offset); }

}  // namespace outpost
