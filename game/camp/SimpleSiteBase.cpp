/*
 * Registers the SimpleSiteBase component with the engine's component registry.
 */
#include "game/camp/SimpleSiteBase.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::SimpleSiteBase)
