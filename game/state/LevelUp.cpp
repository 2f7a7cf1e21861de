/*
 * Computes level-based prices and bonuses and words the reason an upgrade is refused.
 * GoldCostWhole passes the float price through Whole to get an int. UpgradeProblem returns at its
 * first failed check, and its level check relies on the highest level having passed just before.
 */
#include "game/state/LevelUp.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace outpost {

namespace {

constexpr double kIntMax = static_cast<double>(std::numeric_limits<int>::max());
constexpr double kIntMin = static_cast<double>(std::numeric_limits<int>::min());

// A value as the log shows it: 31, -2147483648, 2.5, nan.
std::string Number(double v) {
    // Ten significant digits show either int limit in full, and the longest such text still fits
    // in 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

}  // namespace

float LevelUp::RaiseCharacteristics(float startPrice, float level) {
    const float exponent = level - 1.0f;
    return static_cast<float>(std::pow(static_cast<double>(1.2f), static_cast<double>(exponent)) *
                              static_cast<double>(startPrice));
}

float LevelUp::GoldCost(int startPrice, int level) {
    // Wraps like unchecked 32-bit arithmetic instead of overflowing at the
    // lowest int.
    const int exponent = static_cast<int>(static_cast<unsigned>(level) - 1u);
    // A start price of 100 at level 4 gives 2^3 * 100 = 800.
    return static_cast<float>(std::pow(2.0, static_cast<double>(exponent)) * static_cast<double>(startPrice));
}

int LevelUp::GoldCostWhole(int startPrice, int level) { return Whole(GoldCost(startPrice, level)); }

int LevelUp::Whole(double value) {
    // Tested first because NaN fails both range comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= kIntMax) return std::numeric_limits<int>::max();
    if (value <= kIntMin) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float LevelUp::StandardLevelUp() { return 1.2f; }

std::string LevelUp::UpgradeProblem(double level, double maxLevel, double startCost, double price) {
    // Negating the whole range test also rejects NaN, which fails every comparison; `maxLevel <
    // 0.0 || maxLevel > kMaxLevel` would let it through.
    if (!(maxLevel >= 0.0 && maxLevel <= kMaxLevel)) {
        return "the highest level " + Number(maxLevel) + " is outside 0 to " + std::to_string(kMaxLevel);
    }
    if (!(level >= 0.0 && level <= maxLevel)) {
        return "the level " + Number(level) + " is outside 0 to its highest level " + Number(maxLevel);
    }
    if (!(startCost >= 0.0 && startCost <= kIntMax)) {
        return "the start cost " + Number(startCost) + " is outside 0 to " + Number(kIntMax);
    }
    // Infinity passes the first comparison, hence isfinite; unlike the start cost, the price has
    // no int upper bound.
    if (!(price >= 0.0 && std::isfinite(price))) return "the price " + Number(price) + " is not a price";
    return {};
}

}  // namespace outpost
