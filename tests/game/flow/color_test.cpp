// The interface colours and the choice by ClInGame.
#include <gtest/gtest.h>

#include "game/flow/ColorGame.h"

namespace outpost {
namespace {

TEST(ColorGameTest, EachChoiceGivesItsColour) {
    struct Case {
        ClInGame choice;
        engine::Color expected;
    };
    // The last two rows cast numbers just outside the named choices, one above and one below, and
    // both must fall back to the clear colour.
    const Case cases[] = {
        {ClInGame::YelowActive, {245.0f / 255.0f, 173.0f / 255.0f, 0.0f, 1.0f}},
        {ClInGame::NotActive, {0.5f, 0.5f, 0.5f, 1.0f}},
        {ClInGame::GreenActive, {3.0f / 255.0f, 200.0f / 255.0f, 136.0f / 255.0f, 1.0f}},
        {static_cast<ClInGame>(3), engine::kClear},
        {static_cast<ClInGame>(-1), engine::kClear},
    };
    for (const Case& c : cases) {
        const engine::Color got = ColorGame::ColorRetern(c.choice);
        EXPECT_EQ(got, c.expected) << "choice " << static_cast<int>(c.choice) << ": " << got.r << ", " << got.g
                                   << ", " << got.b << ", " << got.a;
    }
    // Other code compares a button's colour with these constants, as the upgrade panel test does,
    // so the function and the constants must give the same values.
    EXPECT_EQ(ColorGame::ColorRetern(ClInGame::GreenActive), ColorGame::_greenActiveCol);
    EXPECT_EQ(ColorGame::ColorRetern(ClInGame::NotActive), ColorGame::_notActiveCol);
    EXPECT_EQ(ColorGame::ColorRetern(ClInGame::YelowActive), ColorGame::_yelowAactiveColor);
}

}  // namespace
}  // namespace outpost
