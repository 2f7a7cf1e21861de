#pragma once
// Keeps exactly one menu object (the flow controller, the menu's panels and
// the treasury line) alive across scene changes; see SingleInstance.h.
#include "game/flow/SingleInstance.h"

namespace outpost {

class DontDestroyMenu : public SingleInstance<DontDestroyMenu> {};

}  // namespace outpost
