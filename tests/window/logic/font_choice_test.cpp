// The font of the texts: the one fontconfig finds for both alphabets, the
// known path behind it, and one clear line when there is none.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <stb_truetype.h>

#include "apps/outpost/font_set.h"
#include "window_test_support.h"

namespace {

// Binary mode keeps the font's bytes unchanged. A file that cannot be opened gives an empty list.
std::vector<unsigned char> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontChoice, FontconfigFindsAFontWithLatinAndCyrillicLetters) {
    const std::string found = outpost_app::FontconfigFont();
    ASSERT_FALSE(found.empty()) << "fontconfig finds no font with both alphabets (fonts-dejavu-core is installed "
                                   "by scripts/setup.sh)";
    // Its glyphs, read from the file itself, cover both alphabets.
    const std::vector<unsigned char> bytes = Slurp(found);
    // The font info keeps pointing into the bytes it was initialised from, so they have to outlive
    // it.
    stbtt_fontinfo font;
    // The offset of font 0 makes this work for a collection file as well as for a single font.
    ASSERT_TRUE(stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) << found;
    // Glyph index 0 means the font lacks the letter. U+0451 is checked on its own because it lies
    // outside the unbroken run from U+0430 to U+044F.
    for (const int letter : {0x41 /* A */, 0x7A /* z */, 0x0416 /* Ж */, 0x044F /* я */, 0x0451 /* ё */}) {
        EXPECT_NE(stbtt_FindGlyphIndex(&font, letter), 0) << found << " lacks U+" << std::hex << letter;
    }
    EXPECT_EQ(outpost_app::ChooseFont("").path, found);
}

TEST(FontChoice, TheFlagElseFontconfigElseTheKnownPathElseOneClearLine) {
    window_test::TempFolder tmp;
    const std::string known = (tmp.Path() / "Known.ttf").string();
    // These bytes are no real font, so the fallback is chosen without its contents being parsed.
    std::ofstream(known) << "ttf";
    const auto nothing = [] { return std::string(); };
    const auto something = [] { return std::string("/fonts/Found.ttf"); };

    // Neither this path nor the finder's answer is created by the test; both come back just as
    // given. The finder is passed in, so the order can be tested whatever fonts the machine has.
    EXPECT_EQ(outpost_app::ChooseFont("/given.ttf", something, known).path, "/given.ttf");
    EXPECT_EQ(outpost_app::ChooseFont("", something, known).path, "/fonts/Found.ttf");
    const outpost_app::FontChoice fallback = outpost_app::ChooseFont("", nothing, known);
    EXPECT_EQ(fallback.path, known);
    EXPECT_TRUE(fallback.warning.empty());

    // Its folder is never created, so the last resort fails too, and the warning must name this
    // exact path.
    const std::string missing = (tmp.Path() / "missing" / "DejaVuSans.ttf").string();
    const outpost_app::FontChoice none = outpost_app::ChooseFont("", nothing, missing);
    EXPECT_TRUE(none.path.empty());
    EXPECT_NE(none.warning.find("no font with Latin and Cyrillic letters"), std::string::npos) << none.warning;
    EXPECT_NE(none.warning.find(missing + " is missing"), std::string::npos) << none.warning;
    EXPECT_NE(none.warning.find("--font"), std::string::npos) << none.warning;
    EXPECT_EQ(none.warning.find('\n'), std::string::npos) << "one line";
}

}  // namespace
