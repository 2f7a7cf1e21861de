#pragma once
// Growth of values with a level. Stateless; the arguments are not checked
// (level 0 of GoldCost halves the price, for instance): an upgrade asks
// UpgradeProblem first, which keeps every price it computes in range.
#include <string>

namespace outpost {

class LevelUp {
public:
    // The highest level an upgrade reaches (items, the backpack, buildings).
    // Prices double per level: at level 31 a price of whole gold, start cost
    // times 2^30, leaves the int range for every start cost above 1.
    static constexpr int kMaxLevel = 30;

    // startPrice * 1.2^(level - 1), the base being the single-precision 1.2
    // (1.2000000476837158) and the power and product taken in double before
    // rounding back to float. Level 1 gives startPrice.
    static float RaiseCharacteristics(float startPrice, float level);
    // startPrice * 2^(level - 1) in double, rounded to float. Callers holding
    // floats truncate them to int first (Whole).
    static float GoldCost(int startPrice, int level);
    // GoldCost in whole gold: truncated, and held at the int range instead of
    // wrapping.
    static int GoldCostWhole(int startPrice, int level);
    // A float truncated towards zero as a static_cast<int> does, held at the
    // int range; NaN gives 0.
    static int Whole(double value);
    // Multiplier of an item's raisable bonuses per upgrade: 1.2f.
    static float StandardLevelUp();

    // Why an upgrade from `level` cannot be made, or "" when it can: a level
    // outside 0 to `maxLevel`, a highest level above kMaxLevel, a start cost
    // outside 0 to the int range, or a price that is negative or not finite. The
    // values come from the save as they are. Being at the highest level is no
    // problem: the upgrade simply does nothing.
    static std::string UpgradeProblem(double level, double maxLevel, double startCost, double price);
};

}  // namespace outpost
