#pragma once
// Keeps exactly one menu object (the flow controller, the menu's panels and
// the treasury line) alive across scene changes; see SingleInstance.h.
#include "game/shell/SingleInstance.h"

namespace outpost {

class MenuKeeper : public SingleInstance<MenuKeeper> {};

}  // namespace outpost
