/*
 * Registers the single-instance menu component by name with the component registry.
 */
#include "game/flow/MenuKeeper.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::MenuKeeper)
