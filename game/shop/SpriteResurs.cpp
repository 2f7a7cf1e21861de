/*
 * Registers the component that holds the _spResurs list; nothing else happens here.
 */
#include "game/shop/SpriteResurs.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::SpriteResurs)
