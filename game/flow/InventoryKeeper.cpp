/*
 * Registers the component type; its behaviour comes entirely from SingleInstance.
 */
#include "game/flow/InventoryKeeper.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::InventoryKeeper)
