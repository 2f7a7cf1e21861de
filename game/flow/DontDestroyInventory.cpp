/*
 * Registers the component; all its behaviour comes from the SingleInstance base.
 */
#include "game/flow/DontDestroyInventory.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::DontDestroyInventory)
