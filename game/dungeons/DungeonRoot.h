#pragma once
// Marks an object of a dungeon scene (the dungeon's root). It has no
// behaviour.
#include "engine/scene/component.h"

namespace outpost {

class DungeonRoot : public engine::ComponentOf<DungeonRoot> {};

}  // namespace outpost
