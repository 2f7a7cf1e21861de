#pragma once
// Growth of values with a level. Stateless; the arguments are not checked
// (level 0 of GoldCost halves the price, for instance).
namespace outpost {

class LevelUp {
public:
    // _startCost * 1.2^(_level - 1), the base being the single-precision 1.2
    // (1.2000000476837158) and the power and product taken in double before
    // rounding back to float. Level 1 gives _startCost.
    static float CharUp(float _startCost, float _level);
    // _startCost * 2^(_level - 1) in double, rounded to float. Callers holding
    // floats truncate them to int first.
    static float GoldCost(int _startCost, int _level);
    // Multiplier of an item's raisable bonuses per upgrade: 1.2f.
    static float Stndart();
};

}  // namespace outpost
