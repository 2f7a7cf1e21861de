/*
 * Registers AdvertsKeeper as a component; its behaviour comes from SingleInstance.
 */
#include "game/ads/AdvertsKeeper.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::AdvertsKeeper)
