/*
 * Splits text with color and size tags into runs of one style each. ParseRichText looks for tags,
 * and at each valid one passes the text before it to RunBuilder in the old style, then pushes or
 * pops a colour or size. Tags it cannot apply remain in the text as written. The runs hold their
 * own copies of the characters, so they do not depend on the input staying alive.
 */
#include "engine/ui/rich_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace engine::ui {

namespace {

struct NamedColor {
    const char* name;
    unsigned rgb;
};

// The usual web colour values.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", 0x00ffff},    {"black", 0x000000},  {"blue", 0x0000ff},     {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"gray", 0x808080},
    {"green", 0x008000},   {"grey", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},     {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080}, {"red", 0xff0000},      {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},  {"yellow", 0xffff00},
}};

// The result has the input's length, so ParseRichText can match on the lowered tag and cut the
// value out of the original at the same offset.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The size test keeps a single quote character from counting as both ends. Unmatched quotes
    // stay on and make the value fail to parse.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<float> ParseSize(std::string_view v) {
    float size = 0.0f;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    // from_chars also accepts "inf" and "nan", hence the isfinite test. The whole text must be
    // used, so "12px" is refused, while 0 is allowed.
    if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(size) || size < 0.0f) {
        return std::nullopt;
    }
    return size;
}

// Drops empty pieces and joins a piece to the previous run when colour and size are equal, so
// neighbouring runs always differ in style. It writes into the caller's vector, which must outlive
// it.
class RunBuilder {
public:
    explicit RunBuilder(std::vector<TextRun>& runs) : runs_(runs) {}
    void Append(std::string_view text, const Color& color, float size) {
        if (text.empty()) return;
        if (!runs_.empty() && runs_.back().color == color && runs_.back().size == size) {
            runs_.back().text.append(text);
        } else {
            runs_.push_back(TextRun{std::string(text), color, size});
        }
    }

private:
    std::vector<TextRun>& runs_;
};

}  // namespace

std::optional<Color> ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // Only six digits, or eight with alpha, pass. "#ff8000" gives 1, 128 / 255 (about 0.5), 0
        // and the preset alpha of 1. The even length also means hex[i + 1] exists in the loop.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]);
            const int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    const std::string name = Lower(value);
    for (const auto& named : kNamedColors) {
        if (name == named.name) {
            return Color{static_cast<float>((named.rgb >> 16) & 0xff) / 255.0f,
                         static_cast<float>((named.rgb >> 8) & 0xff) / 255.0f,
                         static_cast<float>(named.rgb & 0xff) / 255.0f, 1.0f};
        }
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    RunBuilder out(runs);
    // Colours and sizes nest independently: in "<color=red><size=20></color>x" the x has the base
    // colour and size 20.
    std::vector<Color> colors;
    std::vector<float> sizes;
    auto color = [&] { return colors.empty() ? baseColor : colors.back(); };
    auto size = [&] { return sizes.empty() ? baseSize : sizes.back(); };

    std::size_t pending = 0;  // start of text not yet emitted
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) break;  // no tag can follow: the rest is text
        const std::string_view body = text.substr(i + 1, close - i - 1);
        const std::string lowered = Lower(body);

        // Returns true when the tag took effect; the text before it is
        // emitted in the style that held until the tag.
        auto apply = [&]() -> bool {
            // Each branch must refuse before it appends anything, since a refused tag has to leave
            // the runs and stacks untouched. A closing tag with nothing open is refused and so
            // stays visible.
            if (lowered == "/color") {
                if (colors.empty()) return false;
                out.Append(text.substr(pending, i - pending), color(), size());
                colors.pop_back();
                return true;
            }
            if (lowered == "/size") {
                if (sizes.empty()) return false;
                out.Append(text.substr(pending, i - pending), color(), size());
                sizes.pop_back();
                return true;
            }
            if (lowered.starts_with("color=")) {
                const auto c = ParseColor(Unquote(body.substr(6)));
                if (!c) return false;
                out.Append(text.substr(pending, i - pending), color(), size());
                colors.push_back(*c);
                return true;
            }
            if (lowered.starts_with("size=")) {
                const auto s = ParseSize(Unquote(body.substr(5)));
                if (!s) return false;
                out.Append(text.substr(pending, i - pending), color(), size());
                sizes.push_back(*s);
                return true;
            }
            return false;
        };

        if (apply()) {
            i = close + 1;
            pending = i;
        } else {
            // Moving on by one character rather than past the '>' lets "<<size=20>" work: the
            // first '<' is refused and kept, the second opens the tag.
            ++i;  // the '<' is text; a tag may still start after it
        }
    }
    // Emits what follows the last applied tag, including an unfinished one. If nothing is left,
    // Append ignores the empty piece; styles still open simply end with the text.
    out.Append(text.substr(pending), color(), size());
    return runs;
}

std::string PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
}

}  // namespace engine::ui
