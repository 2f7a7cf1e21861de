/*
 * Registers BuildinAll, which holds designer-set fields and no logic.
 */
#include "game/camp/BuildinAll.h"

#include "engine/scene/component_registry.h"

OUTPOST_COMPONENT(outpost::BuildinAll)
