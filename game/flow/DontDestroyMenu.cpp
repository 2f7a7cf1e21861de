#include "game/flow/DontDestroyMenu.h"

#include "engine/content/component_registry.h"

OUTPOST_COMPONENT(outpost::DontDestroyMenu)
