/*
 * Registers the SiteNumber component with the engine's component registry.
 */
#include "game/camp/SiteNumber.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::SiteNumber)
