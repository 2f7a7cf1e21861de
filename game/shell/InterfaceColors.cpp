/*
 * Turns a button look into one of the constant colours through a plain switch.
 */
#include "game/shell/InterfaceColors.h"

namespace outpost {

engine::Color InterfaceColors::ColorOf(ButtonLook look) {
    switch (look) {
        case ButtonLook::YellowActive: return yellowActiveColor;
        case ButtonLook::NotActive: return notActiveColor;
        case ButtonLook::GreenActive: return greenActiveColor;
    }
    // Reached by a value that none of the cases names.
    return engine::kClear;
}

}  // namespace outpost
