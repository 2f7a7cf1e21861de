#pragma once
// The interface colours. A grey, disabled button marks an action the player
// cannot afford; a green, enabled one an affordable action; yellow marks the
// Continue button when a save exists.
#include "engine/core/color.h"
#include "game/state/Enums.h"

namespace outpost {

class InterfaceColors {
public:
    static constexpr engine::Color yellowActiveColor{245.0f / 255.0f, 173.0f / 255.0f, 0.0f, 1.0f};
    static constexpr engine::Color notActiveColor{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr engine::Color greenActiveColor{3.0f / 255.0f, 200.0f / 255.0f, 136.0f / 255.0f, 1.0f};

    // The colour of a ButtonLook value; fully transparent black for any value
    // outside the enumeration.
    static engine::Color ColorOf(ButtonLook look);
};

}  // namespace outpost
