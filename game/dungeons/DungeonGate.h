#pragma once
// Marks a gate (a door between dungeon rooms). It has no behaviour: rooms
// open and close gates through their designer-bound events, and the mark
// lets content and tools find them.
#include "engine/scene/component.h"

namespace outpost {

class DungeonGate : public engine::ComponentOf<DungeonGate> {};

}  // namespace outpost
