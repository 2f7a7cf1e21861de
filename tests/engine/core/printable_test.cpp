/*
 * Runs Printable over a table of inputs and the exact text expected for each, covering control
 * characters, the backslash, Cyrillic and empty text.
 */
#include "engine/core/printable.h"

#include <gtest/gtest.h>

namespace {

TEST(Printable, EscapesControlCharactersAndKeepsTheRest) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The explicit length 7 keeps the NUL and what follows it.
    const Case cases[] = {
        {"PlayerDataV", "PlayerDataV"},
        {"two\nlines", "two\\nlines"},
        {"cr\rtab\t", "cr\\rtab\\t"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x1b[2Jclear", "\\x1b[2Jclear"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"Кирилл", "Кирилл"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Printable(c.in), c.out) << c.out;
}

}  // namespace
