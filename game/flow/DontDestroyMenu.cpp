/*
 * Registers the menu's keeper type; SingleInstance supplies everything it does.
 */
#include "game/flow/DontDestroyMenu.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::DontDestroyMenu)
