#include "game/state/LevelUp.h"

#include <cmath>

namespace outpost {

float LevelUp::CharUp(float _startCost, float _level) {
    const float exponent = _level - 1.0f;
    return static_cast<float>(std::pow(static_cast<double>(1.2f), static_cast<double>(exponent)) *
                              static_cast<double>(_startCost));
}

float LevelUp::GoldCost(int _startCost, int _level) {
    // Wraps like unchecked 32-bit arithmetic instead of overflowing at the
    // lowest int.
    const int exponent = static_cast<int>(static_cast<unsigned>(_level) - 1u);
    return static_cast<float>(std::pow(2.0, static_cast<double>(exponent)) * static_cast<double>(_startCost));
}

float LevelUp::Stndart() { return 1.2f; }

}  // namespace outpost
