// The interface colours and the choice by ButtonLook.
#include <gtest/gtest.h>

#include "game/shell/InterfaceColors.h"

namespace outpost {
namespace {

TEST(ColorGameTest, EachChoiceGivesItsColour) {
    struct Case {
        ButtonLook choice;
        engine::Color expected;
    };
    // The yellow and green channels are written as bytes over 255, while the grey is exactly 0.5,
    // which no byte over 255 gives. The casts 3 and -1 stand for values without a colour of their
    // own, for which ColorOf has to answer kClear.
    const Case cases[] = {
        {ButtonLook::YellowActive, {245.0f / 255.0f, 173.0f / 255.0f, 0.0f, 1.0f}},
        {ButtonLook::NotActive, {0.5f, 0.5f, 0.5f, 1.0f}},
        {ButtonLook::GreenActive, {3.0f / 255.0f, 200.0f / 255.0f, 136.0f / 255.0f, 1.0f}},
        {static_cast<ButtonLook>(3), engine::kClear},
        {static_cast<ButtonLook>(-1), engine::kClear},
    };
    for (const Case& c : cases) {
        const engine::Color got = InterfaceColors::ColorOf(c.choice);
        EXPECT_EQ(got, c.expected) << "choice " << static_cast<int>(c.choice) << ": " << got.r << ", " << got.g
                                   << ", " << got.b << ", " << got.a;
    }
    // The table compares with literal numbers; these lines tie the same answers to the named
    // constants, so a change to only one of the two shows up.
    EXPECT_EQ(InterfaceColors::ColorOf(ButtonLook::GreenActive), InterfaceColors::greenActiveColor);
    EXPECT_EQ(InterfaceColors::ColorOf(ButtonLook::NotActive), InterfaceColors::notActiveColor);
    EXPECT_EQ(InterfaceColors::ColorOf(ButtonLook::YellowActive), InterfaceColors::yellowActiveColor);
}

}  // namespace
}  // namespace outpost
