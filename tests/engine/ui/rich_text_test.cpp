/*
 * Checks how marked-up text is split into styled runs and how labels show the result. A table
 * pairs each input with the exact runs ParseRichText must return for a given base colour and size.
 * Anything that is not a well-formed, matching tag has to come through as literal text, so the
 * rejected spellings are fixed as firmly as the accepted ones. The label test then sends tagged
 * text through both label components and compares their runs and shown text.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"

namespace {

using engine::Color;
using engine::ui::TextRun;

// 0.2 equals 51/255, which is hex 33, so the #333333ff row below yields this very colour and its
// text merges with the base text around it.
const Color kBase{0.2f, 0.2f, 0.2f, 1.0f};
const float kSize = 28.0f;
const Color kYellow{1, 1, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST(RichText, Runs) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // The nested row shows both styles unwinding on their own: b is red at 10, c blue at 10, d red
    // at 10 again after </color>, e red at 28 after </size>, and f is back to the base colour. In
    // the hex row the last pair is alpha, 80 giving 128/255; without it alpha is 1.
    const Case cases[] = {
        {"<size=65><color=yellow>Hint:</color></size>\n\n\n  The level of the character increases.",
         {{"Hint:", kYellow, 65}, {"\n\n\n  The level of the character increases.", kBase, kSize}}},
        {"<color=yellow>View ADS</color> \n \n Increase backpack volume by 100%\n to the camp",
         {{"View ADS", kYellow, kSize}, {" \n \n Increase backpack volume by 100%\n to the camp", kBase, kSize}}},
        {"<color=yellow>Посмотреть Рекламу</color> \n",
         {{"Посмотреть Рекламу", kYellow, kSize}, {" \n", kBase, kSize}}},
        {"Lv. 2:  (57<color=yellow>/400</color>)",
         {{"Lv. 2:  (57", kBase, kSize}, {"/400", kYellow, kSize}, {")", kBase, kSize}}},
        {"<color=#FF000080>x</color><color=#00ff00>y</color>",
         {{"x", {1, 0, 0, 128.0f / 255.0f}, kSize}, {"y", {0, 1, 0, 1}, kSize}}},
        {"<color=red>a<size=10>b<color=blue>c</color>d</size>e</color>f",
         {{"a", kRed, kSize}, {"b", kRed, 10}, {"c", kBlue, 10}, {"d", kRed, 10}, {"e", kRed, kSize}, {"f", kBase, kSize}}},
        // Colours and sizes close independently.
        {"<size=20><color=red>x</size>y</color>z", {{"x", kRed, 20}, {"y", kRed, kSize}, {"z", kBase, kSize}}},
        {"<COLOR=\"Yellow\">Y</Color><size='12.5'>s</SIZE>", {{"Y", kYellow, kSize}, {"s", kBase, 12.5f}}},
        {"<color=red>still open", {{"still open", kRed, kSize}}},
        {"<<color=red>x</color>>", {{"<", kBase, kSize}, {"x", kRed, kSize}, {">", kBase, kSize}}},
        // Neighbours of one style merge; tags with nothing between them leave nothing.
        {"a<color=#333333ff>b</color>c<color=red></color>", {{"abc", kBase, kSize}}},
        {"", {}},
        // Everything else is text as written.
        {"<b>bold</b> <i>", {{"<b>bold</b> <i>", kBase, kSize}}},
        {"a</color>b</size>", {{"a</color>b</size>", kBase, kSize}}},
        {"<color=notacolor>x</color>", {{"<color=notacolor>x</color>", kBase, kSize}}},
        {"<color=#12345>x<color=#GG0000>", {{"<color=#12345>x<color=#GG0000>", kBase, kSize}}},
        {"<size=abc>x<size=-3>y<size=>", {{"<size=abc>x<size=-3>y<size=>", kBase, kSize}}},
        {"<color = red>x", {{"<color = red>x", kBase, kSize}}},
        {"a < b and <color=red", {{"a < b and <color=red", kBase, kSize}}},
    };
    // Must hold the same numbers as kBase, which the expected runs use for text outside colour
    // tags.
    const Color dark{0.2f, 0.2f, 0.2f, 1.0f};
    for (const Case& c : cases) {
        const auto runs = engine::ui::ParseRichText(c.text, dark, kSize);
        // The loop below indexes the expected runs by the actual count, so a mismatch has to stop
        // the test here.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6) << c.text << " run " << i;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6) << c.text << " run " << i;
            EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-6) << c.text << " run " << i;
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6) << c.text << " run " << i;
            EXPECT_EQ(runs[i].size, c.runs[i].size) << c.text << " run " << i;
        }
    }
}

TEST(RichText, NamedColours) {
    // ParseColor returns an optional, and an empty one never equals a colour, so a refused name
    // fails here without being dereferenced.
    EXPECT_EQ(engine::ui::ParseColor("white"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(engine::ui::ParseColor("Black"), (Color{0, 0, 0, 1}));
    EXPECT_FALSE(engine::ui::ParseColor("").has_value());
    EXPECT_FALSE(engine::ui::ParseColor("#").has_value());
}

TEST(Labels, RichTextLabelsReadTagsPlainOnesMayNot) {
    engine::Runtime runtime;
    auto* object = runtime.CreateObject("Line");
    auto* rich = object->AddComponent<engine::RichLabel>();
    rich->SetColor(kBlue);
    rich->SetFontSize(40);
    rich->SetText("75.0<color=yellow>(93.8)</color>");
    ASSERT_EQ(rich->Runs().size(), 2u);
    // Text outside the tags takes the label's own colour and size, here blue at 40, where
    // ParseRichText was given them as arguments.
    EXPECT_EQ(rich->Runs()[0], (TextRun{"75.0", kBlue, 40}));
    EXPECT_EQ(rich->ShownText(), "75.0(93.8)");

    // Sits on the same object as the rich label but is added later, so the LabelBase lookup below
    // has two candidates and must return the earlier one.
    auto* plain = object->AddComponent<engine::TextLabel>();
    plain->SetText(rich->Text());
    EXPECT_EQ(plain->ShownText(), "75.0(93.8)");  // tags are read by default
    // The text is not set again, so the switch alone has to change what is shown.
    plain->SetRichText(false);
    EXPECT_EQ(plain->ShownText(), "75.0<color=yellow>(93.8)</color>");

    // Either kind is found as a label; each is found as itself.
    EXPECT_EQ(object->GetComponent<engine::LabelBase>(), rich);
    EXPECT_EQ(object->GetComponent<engine::TextLabel>(), plain);
    EXPECT_EQ(plain->TypeName(), "TextLabel");
}

}  // namespace
