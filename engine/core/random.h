#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one random generator of the game. Seeded once (the apps take --seed);
// tests fix the seed so that every run is the same run.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // An integer in [minInclusive, maxExclusive); returns minInclusive when
    // the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive]; the ends may come in any order.
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
