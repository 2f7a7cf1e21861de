#pragma once
// The backpack volume rule. Only wood, stone and iron take volume; gold and
// experience are added directly. For a current amount c, an amount a to add
// and the free volume f = Backpack::freeVolume:
//   f > 0 and a < f:  f -= a, the amount becomes c + a;
//   f > 0 and a >= f: the amount becomes c + f, f = 0, and the backpack is full
//                     (what did not fit is lost);
//   f <= 0:           the amount stays c, and the backpack is full.
// So a yield that exactly fills the backpack already counts as full.
//
// Full() is the reaction: before the doubling reward has been granted
// (GameState::backpackUpgradeOpen false) it offers the rewarded video that doubles the
// backpack (a declined offer shows hint 42); once doubled it shows hint 42,
// "Backpack Full! take the items to the camp".
#include "game/state/Records.h"

namespace outpost {

class BackpackVolume {
public:
    static constexpr int kBackpackFullText = 42;

    struct Added {
        float amount = 0.0f;  // the new amount of the resource
        bool full = false;    // the backpack is full now (the reaction is due)
    };
    // Lowers the free volume of `bag`; shows nothing.
    static Added Add(Backpack& bag, float current, float amount);
    // Add, then Full() when the backpack is full; returns the new amount.
    static float AddAndReact(Backpack& bag, float current, float amount);
    static void Full();
};

}  // namespace outpost
