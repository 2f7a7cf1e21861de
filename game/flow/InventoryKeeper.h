#pragma once
// Keeps exactly one inventory interface object (the backpack button and
// screen) alive across scene changes; see SingleInstance.h.
#include "game/shell/SingleInstance.h"

namespace outpost {

class InventoryKeeper : public SingleInstance<InventoryKeeper> {};

}  // namespace outpost
