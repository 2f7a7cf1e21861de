#pragma once
// Colour and size markup of label texts, taken apart into runs.
//
//   "<size=65><color=yellow>Hint:</color></size>\n..."
//     -> {"Hint:", yellow, 65}, {"\n...", base colour, base size}
//
// Tags (names in any letter case; a value may be in single or double quotes):
//   <color=NAME>, <color=#RRGGBB>, <color=#RRGGBBAA>   push a colour
//   </color>                                           pop the last colour
//   <size=N>                                           push a size (N >= 0)
//   </size>                                            pop the last size
// Colours and sizes nest independently: </color> ends the innermost colour
// whatever sizes were opened after it. Anything else in angle brackets (an
// unknown tag, a bad value, a closing tag with nothing open, a '<' without
// '>') is text and shows as written. Tags still open at the end simply end.
// Neighbouring runs of the same colour and size are merged; empty runs are
// left out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    Color color;
    float size = 0.0f;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize);
// The text without its markup: what the runs show, one after the other.
std::string PlainText(const std::vector<TextRun>& runs);
// A colour name ("yellow", "white", ...) or #RRGGBB / #RRGGBBAA.
std::optional<Color> ParseColor(std::string_view value);

}  // namespace engine::ui
