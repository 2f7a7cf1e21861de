/*
 * Registers the IdentifiD component with the engine's component registry.
 */
#include "game/camp/IdentifiD.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::IdentifiD)
