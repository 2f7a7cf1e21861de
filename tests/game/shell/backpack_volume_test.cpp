// The backpack volume rule alone: what an amount added to the backpack
// becomes, and when the backpack counts as full.
#include <gtest/gtest.h>

#include "game/shell/BackpackVolume.h"
#include "game/state/Records.h"

namespace outpost {
namespace {

TEST(BackpackVolumeTest, AddsWhatFitsAndSaysWhenTheBackpackIsFull) {
    struct Case {
        float free, current, amount;
        float amountAfter, freeAfter;
        bool full;
    };
    const Case cases[] = {
        {75, 0, 30, 30, 45, false},
        {31, 5, 30, 35, 1, false},
        {30, 5, 30, 35, 0, true},   // exactly filling already counts as full
        {10, 0, 15, 10, 0, true},   // what does not fit is lost
        {0, 7, 5, 7, 0, true},
        {-2, 7, 5, 7, -2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free * 1000 + c.amount);
        Backpack bag;
        bag.freeVolume = c.free;
        const BackpackVolume::Added added = BackpackVolume::Add(bag, c.current, c.amount);
        EXPECT_FLOAT_EQ(added.amount, c.amountAfter);
        EXPECT_FLOAT_EQ(bag.freeVolume, c.freeAfter);
        EXPECT_EQ(added.full, c.full);
    }
}

}  // namespace
}  // namespace outpost
