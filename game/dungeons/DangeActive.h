#pragma once
// Marks an object of a dungeon scene (the dungeon's root). It has no
// behaviour.
#include "engine/scene/component.h"

namespace outpost {

class DangeActive : public engine::ComponentOf<DangeActive> {};

}  // namespace outpost
