/*
 * Registers the picture-list component; its one method stays in the header.
 */
#include "game/shop/ResourcePictures.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::ResourcePictures)
