#include "game/flow/DontDestroyInventory.h"

#include "engine/content/component_registry.h"

OUTPOST_COMPONENT(outpost::DontDestroyInventory)
