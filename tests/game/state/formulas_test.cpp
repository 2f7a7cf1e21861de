// Level growth, amount display and countdown text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/system_locale.h"
#include "game/state/LevelUp.h"
#include "game/state/NumberText.h"
#include "game/state/CountdownText.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// Expected floats are written to 9 significant digits: they name one float
// exactly, so a base of 1.2 in double (14.3999996f at level 3) fails where
// the single-precision base (14.4000015f) passes.
TEST(LevelUpTest, CharUpUsesTheSinglePrecisionBase) {
    struct Case {
        float start, level, expected;
    };
    const Case cases[] = {
        {10.0f, 1.0f, 10.0f},
        {10.0f, 2.0f, 12.0f},  // 12.0000004768 is a tie between two floats: even wins
        {10.0f, 3.0f, 14.4000015f},
        {50.0f, 3.0f, 72.0000076f},
        {10.0f, 0.0f, 8.33333302f},  // below level 1 divides
        {0.0f, 7.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelUp::RaiseCharacteristics(c.start, c.level), c.expected) << c.start << " at level " << c.level;
    }
    EXPECT_FLOAT_EQ(LevelUp::RaiseCharacteristics(10.0f, 3.0f), 14.4f);
    EXPECT_EQ(LevelUp::StandardLevelUp(), 1.2f);
}

TEST(LevelUpTest, GoldCostDoublesPerLevel) {
    struct Case {
        int start, level;
        float expected;
    };
    const Case cases[] = {
        {100, 1, 100.0f}, {100, 2, 200.0f},   {100, 3, 400.0f},        {100, 0, 50.0f},
        {100, -1, 25.0f}, {7, 31, 7.51619277e9f}, {100, 200, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelUp::GoldCost(c.start, c.level), c.expected) << c.start << " at level " << c.level;
    }
    // The lowest level wraps to the highest exponent rather than overflowing.
    EXPECT_EQ(LevelUp::GoldCost(1, std::numeric_limits<int>::min()), std::numeric_limits<float>::infinity());
}

// Prices held in whole gold: the power is taken in double and the result held
// at the int range, where a plain conversion wraps to a negative price (7 at
// level 31 and every start cost above 1 from level 32 on).
TEST(LevelUpTest, WholePricesHoldAtTheIntRangeInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int start, level, expected;
    };
    const Case cases[] = {
        {50, 1, 50},          {1, 30, 536870912}, {1, 31, 1073741824}, {1, 32, kMax},   {2, 31, kMax},
        {7, 31, kMax},        {100, 62, kMax},    {100, kMax, kMax},   {100, -1, 25},   {100, -40, 0},
        {100, kMin, kMax},    {-100, 62, kMin},   {0, 62, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelUp::GoldCostWhole(c.start, c.level), c.expected) << c.start << " at level " << c.level;
    }
    const float inf = std::numeric_limits<float>::infinity();
    struct Truncation {
        double value;
        int expected;
    };
    const Truncation truncations[] = {
        {2.9, 2},   {-2.9, -2},         {2147483647.0f, kMax},  // the float is 2^31
        {1e20, kMax}, {-1e20, kMin},    {inf, kMax},
        {-inf, kMin}, {std::nan(""), 0},
    };
    for (const Truncation& t : truncations) EXPECT_EQ(LevelUp::Whole(t.value), t.expected) << t.value;
}

// What an upgrade refuses: values a save may hold that no price can be made
// from. The highest level itself is no problem (the upgrade does nothing).
TEST(LevelUpTest, UpgradeProblemsNameTheValueOutOfRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        double level, maxLevel, startCost, price;
        const char* problem;
    };
    const Case cases[] = {
        {1, 10, 100, 100, ""},
        {0, 0, 0, 0, ""},
        {29, 30, 50, 2147483647, ""},
        {30, 30, 50, 2147483647, ""},
        {2.5, 10, 90.5, 181, ""},
        {31, 40, 50, 50, "the highest level 40 is outside 0 to 30"},
        {31, 30, 50, 50, "the level 31 is outside 0 to its highest level 30"},
        {62, 62, 1, 1, "the highest level 62 is outside 0 to 30"},
        {2147483647, 2147483647, 1, 1, "the highest level 2147483647 is outside 0 to 30"},
        {-1, 10, 100, 100, "the level -1 is outside 0 to its highest level 10"},
        {-2147483648.0, 10, 100, 100, "the level -2147483648 is outside 0 to its highest level 10"},
        {nan, 10, 100, 100, "the level nan is outside 0 to its highest level 10"},
        {1, -5, 100, 100, "the highest level -5 is outside 0 to 30"},
        {1, nan, 100, 100, "the highest level nan is outside 0 to 30"},
        {1, 10, -50, 100, "the start cost -50 is outside 0 to 2147483647"},
        {1, 10, 1e20, 100, "the start cost 1e+20 is outside 0 to 2147483647"},
        {1, 10, nan, 100, "the start cost nan is outside 0 to 2147483647"},
        {1, 10, 100, -2147483648.0, "the price -2147483648 is not a price"},
        {1, 10, 100, -0.5, "the price -0.5 is not a price"},
        {1, 10, 100, inf, "the price inf is not a price"},
        {1, 10, 100, nan, "the price nan is not a price"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelUp::UpgradeProblem(c.level, c.maxLevel, c.startCost, c.price), c.problem)
            << c.level << "/" << c.maxLevel << ", start " << c.startCost << ", price " << c.price;
    }
}

class StrTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override { ASSERT_TRUE(engine::SystemLocale::SetDecimalSeparator(".")); }
};

TEST_F(StrTest, OneDecimalAndThousands) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {7.26f, "7.3"},
        {1000.0f, "1000.0"},
        {1500.0f, "1.50K"},
        {123456.0f, "123.46K"},
        {0.0f, "0.0"},
        {1001.0f, "1.00K"},
        {999.96f, "1000.0"},  // rounds up to 1000 but stays in the plain form
        {1000.4f, "1.00K"},
        {999999.0f, "1000.00K"},
        {-5000.0f, "-5000.0"},  // never K below zero
        {-7.26f, "-7.3"},
        {-0.04f, "0.0"},  // no minus sign on a zero shown
        {-0.0f, "0.0"},
        {0.05f, "0.1"},    // 0.0500000007: half rounds away from zero
        {0.15f, "0.2"},    // 0.1500000060
        {0.25f, "0.3"},    // exact half
        {0.35f, "0.4"},    // 0.3499999940 is 0.3500000 at seven digits
        {2.45f, "2.5"},    // 2.4500000477
        {9.95f, "10.0"},   // 9.9499998093: carries into a new integer digit
        {0.04999f, "0.0"},
        {3.0e9f, "3000000.00K"},
        {1.0e-10f, "0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::Format(c.value), c.expected) << c.value;
}

TEST_F(StrTest, NoDecimalsBelowThousands) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {7.6f, "8"},     {1234.0f, "1.23K"}, {1000.0f, "1000"}, {999.5f, "1000"}, {-5000.0f, "-5000"},
        {0.5f, "1"},     {0.49f, "0"},       {-0.5f, "-1"},     {-0.4f, "0"},     {2.5f, "3"},
        {1235.0f, "1.24K"},  // 1.235f is 1.2350000143
        {1005.0f, "1.01K"},  // 1.005f is 1.0049999952, 1.005000 at seven digits
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::FormatOrZero(c.value), c.expected) << c.value;
}

// The general number format a price or an amount is shown in: seven
// significant digits, so the float error of a product never shows.
TEST_F(StrTest, TheGeneralFormatShowsSevenSignificantDigits) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {100.0f * 0.6f, "60"},  // 60.0000038: the delivery of 100 stone
        {100.0f * 0.3f, "30"},  // 30.0000019: the shop line of 100 stone
        {60.000004f, "60"},
        {70.5f, "70.5"},
        {0.2f, "0.2"},
        {57.6f, "57.6"},
        {5000.0f, "5000"},
        {1234567.8f, "1234568"},
        {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {-2.5f, "-2.5"},
        {-0.0f, "0"},
        {0.0f, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDefault(c.value), c.expected) << c.value;
    ASSERT_TRUE(engine::SystemLocale::SetDecimalSeparator(","));
    EXPECT_EQ(FormatDefault(70.5f), "70,5");
    EXPECT_EQ(FormatDefault(std::numeric_limits<float>::infinity()), "Infinity");
}

TEST_F(StrTest, TheSystemSeparatorIsUsed) {
    ASSERT_TRUE(engine::SystemLocale::SetDecimalSeparator(","));
    EXPECT_EQ(NumberText::Format(7.26f), "7,3");
    EXPECT_EQ(NumberText::Format(123456.0f), "123,46K");
    EXPECT_EQ(NumberText::FormatOrZero(1234.0f), "1,23K");
    EXPECT_EQ(NumberText::FormatOrZero(7.6f), "8");
}

TEST_F(StrTest, NonFiniteValues) {
    EXPECT_EQ(NumberText::Format(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberText::FormatOrZero(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(NumberText::Format(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(TimerHRTest, CountdownText) {
    struct Case {
        float seconds;
        const char* expected;
    };
    const Case cases[] = {
        {0.0f, ""},
        {-3.0f, ""},
        {0.5f, "00:00:00"},
        {59.99f, "00:00:59"},
        {61.0f, "00:01:01"},
        {3600.0f, "01:00:00"},
        {86399.0f, "23:59:59"},
        {86399.5f, "23:59:59"},
        {86400.0f, "Day:01 - 00:00:00"},
        {90061.0f, "Day:01 - 01:01:01"},
        {8640000.0f, "Day:100 - 00:00:00"},
        {8726461.0f, "Day:101 - 00:01:01"},
    };
    for (const Case& c : cases) EXPECT_EQ(CountdownText::ShowCooldown(c.seconds), c.expected) << c.seconds;
}

TEST(TimerHRTest, ValuesBeyondTheIntRangeDoNotBreak) {
    EXPECT_EQ(CountdownText::ShowCooldown(std::numeric_limits<float>::infinity()), "Day:24855 - 00:00:00");
    EXPECT_EQ(CountdownText::ShowCooldown(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
    EXPECT_EQ(CountdownText::ShowCooldown(1.0e12f).substr(0, 10), "Day:24855 ");
}

}  // namespace
}  // namespace outpost
