#pragma once
// Keeps exactly one inventory interface object (the backpack button and
// screen) alive across scene changes; see SingleInstance.h.
#include "game/flow/SingleInstance.h"

namespace outpost {

class DontDestroyInventory : public SingleInstance<DontDestroyInventory> {};

}  // namespace outpost
