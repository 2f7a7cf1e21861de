/*
 * Hands argument lists to ParseOptions and checks what comes back: the filled-in options, or an
 * error that names the problem. The accepted lines cover defaults, both ways of writing a value
 * and one option changing another's default. The refused lines run through a table of bad
 * arguments, each with the words its error must contain.
 */
#include <gtest/gtest.h>

#include "apps/outpost/options.h"
#include "tests/support/content_folder.h"

namespace {

using outpost_app::Options;
using outpost_app::ParseOptions;

TEST(WindowOptions, AcceptedCommandLines) {
    const Options none = ParseOptions({}).options;
    EXPECT_FALSE(none.windowed);
    EXPECT_EQ(none.width, 1280);
    EXPECT_EQ(none.height, 720);
    EXPECT_EQ(none.frames, 0);
    EXPECT_FALSE(none.shared.seed.has_value());

    // --lang needs its catalogue in the content folder.
    const std::string content = testing_support::BuildContentFolder().string();
    // The list mixes "--name value" with "--name=value", as both must work. The seed is the
    // largest unsigned 64-bit number, which a signed parse could not hold.
    const auto all = ParseOptions({"--lang", "ru", "--data-dir=/tmp/d", "--windowed", "--size", "800x600", "--seed",
                                   "18446744073709551615", "--scene", "2", "--frames", "5", "--font", "f.ttf",
                                   "--content", content});
    ASSERT_TRUE(all.ok()) << all.error;
    EXPECT_EQ(all.options.shared.lang, "ru");
    EXPECT_EQ(all.options.shared.dataDir, "/tmp/d");
    EXPECT_EQ(all.options.shared.content, content);
    EXPECT_TRUE(all.options.windowed);
    EXPECT_EQ(all.options.width, 800);
    EXPECT_EQ(all.options.height, 600);
    EXPECT_EQ(all.options.shared.seed, 18446744073709551615ull);
    EXPECT_EQ(all.options.scene, "2");
    EXPECT_EQ(all.options.frames, 5);
    EXPECT_EQ(all.options.fontPath, "f.ttf");

    // A screenshot without --frames runs the default number of frames.
    const auto shot = ParseOptions({"--screenshot", "a.png"});
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.options.frames, outpost_app::kDefaultScreenshotFrames);
    EXPECT_TRUE(ParseOptions({"-h"}).options.help);
}

TEST(WindowOptions, RefusedCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the error, searched for anywhere in it, so that text that varies, such as
        // a folder's path, can be left out.
        const char* message;
    };
    // Neighbouring cases differ in why they fail: "de" is a well-formed code without texts, while
    // "e n" is not a code at all. "--lang" has no value, whereas "--data-dir=" has an empty one.
    // The sizes try a missing height, a zero, a negative and a too large number.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--lang", "de"}, "--lang de: no texts in that language in "},
        {{"--lang", "e n"}, "--lang must be a language code such as en, ru or de, not 'e n'"},
        {{"--lang"}, "--lang needs a value"},
        {{"--size", "800"}, "--size must be WIDTHxHEIGHT"},
        {{"--size", "0x600"}, "--size must be WIDTHxHEIGHT"},
        {{"--size", "800x-6"}, "--size must be WIDTHxHEIGHT"},
        {{"--size=99999x10"}, "--size must be WIDTHxHEIGHT"},
        {{"--seed", "-1"}, "--seed must be a whole number"},
        {{"--seed", "12abc"}, "--seed must be a whole number"},
        {{"--frames", "0"}, "--frames must be a whole number from 1"},
        {{"--windowed=yes"}, "--windowed takes no value"},
        {{"--screenshot", "a.png", "--headless"}, "cannot be combined with --headless"},
        {{"--data-dir="}, "--data-dir needs a folder"},
    };
    for (const Case& c : cases) {
        const auto r = ParseOptions(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

}  // namespace
