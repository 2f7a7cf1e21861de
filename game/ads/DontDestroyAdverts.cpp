/*
 * Registers the component; its behaviour comes entirely from the SingleInstance base.
 */
#include "game/ads/DontDestroyAdverts.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::DontDestroyAdverts)
