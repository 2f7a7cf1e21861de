/*
 * Checks the badge made from a name alone: its initials, shape and colours. No picture is drawn;
 * the tests read the returned values and compare them between names.
 */
#include <gtest/gtest.h>

#include <set>

#include "apps/outpost/picture_art.h"

namespace {

using outpost_app::ArtForName;

TEST(PictureArt, InitialsComeFromTheWordsOfTheName) {
    // A separator, a capital after a small letter or a digit starts a new word, and a number stays
    // whole: "Sword12" gives S12. Cyrillic letters are raised to capitals too.
    const std::pair<const char*, const char*> cases[] = {
        {"Wood", "W"},          {"iron_ore", "IO"},  {"woodIcon", "WI"},  {"Sword_3", "S3"},
        {"Sword12", "S12"},     {"42", "42"},        {"меч", "М"},       {"ёлка зелёная", "ЁЗ"},
        {"  --  ", "?"},        {"", "?"},           {"Кирка_2", "К2"},
    };
    for (const auto& [name, initials] : cases) EXPECT_EQ(ArtForName(name).initials, initials) << name;
}

TEST(PictureArt, TheSameNameAlwaysLooksTheSameAndNamesLookDifferent) {
    const char* names[] = {"Wood", "Stone", "Iron", "Gold", "Dust", "Axe", "Pickaxe", "Pistol", "AutoGun", "Boots"};
    std::set<std::tuple<int, int, int>> fills;
    for (const char* n : names) {
        const auto a = ArtForName(n);
        const auto b = ArtForName(n);
        EXPECT_EQ(a.fill, b.fill);
        EXPECT_EQ(a.shape, b.shape);
        // Rounded to steps of 0.02, so nearly equal colours count as one. Of the ten names, one
        // pair may share a colour.
        fills.insert({static_cast<int>(a.fill.r * 50), static_cast<int>(a.fill.g * 50), static_cast<int>(a.fill.b * 50)});
        // The initials stay readable on the fill.
        const float lum = 0.2126f * a.fill.r + 0.7152f * a.fill.g + 0.0722f * a.fill.b;
        const float ink = 0.2126f * a.ink.r + 0.7152f * a.ink.g + 0.0722f * a.ink.b;
        EXPECT_GT(std::abs(lum - ink), 0.3f) << n;
    }
    EXPECT_GE(fills.size(), 9u);
}

TEST(PictureArt, BrokenTextStillGivesABadge) {
    // The first two bytes cannot occur in UTF-8 and the third begins a character that is cut off,
    // as is the one below.
    const auto a = ArtForName("\xff\xfe\xc3");
    EXPECT_FALSE(a.initials.empty());
    EXPECT_EQ(ArtForName("\xe2\x82").initials, "?");
}

}  // namespace
