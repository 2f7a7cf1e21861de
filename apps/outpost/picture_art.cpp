/*
 * Derives the colours, shape and initials of a badge from a name alone. ArtForName hashes the
 * name's bytes once and takes hue, saturation, value and shape from different parts of the hash,
 * while the initials come from the name split into words. Text is read as UTF-8, handled as whole
 * code points, and written back as UTF-8. No state is kept, so equal names give equal badges, and
 * changing a constant here changes how existing names look.
 */
#include "apps/outpost/picture_art.h"

#include <cmath>
#include <vector>

namespace outpost_app {
namespace {

// Decodes one UTF-8 character at `i`; a malformed byte is taken as U+FFFD.
char32_t Decode(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many bytes follow; -1 marks a byte that cannot start a
    // character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // A sequence cut off by the end of the text counts as malformed too. Moving on by one byte
    // keeps the caller's loop advancing.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask drops the length bits of the lead byte. For C3 A9, C3 & 1F is 3, and (3 << 6) | 29
    // gives E9, the letter é.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cont & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsLower(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0x430 && c <= 0x44F) || c == 0x451; }
bool IsUpper(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0x410 && c <= 0x42F) || c == 0x401; }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// Letters outside the Latin and Russian ranges above have no case here, so they never cause a
// lower-to-upper split. U+FFFD lies beyond the range, which makes a malformed byte act as a
// separator.
bool IsLetter(char32_t c) { return IsLower(c) || IsUpper(c) || (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7); }

char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c == 0x451) return 0x401;
    return c;
}

// Words of a name: split at separators, at lower-to-upper steps
// ("woodIcon") and between letters and digits ("Sword3").
std::vector<std::u32string> Words(std::string_view name) {
    std::vector<std::u32string> words;
    std::u32string word;
    char32_t prev = 0;
    for (std::size_t i = 0; i < name.size();) {
        const char32_t c = Decode(name, i);
        const bool letter = IsLetter(c);
        const bool digit = IsDigit(c);
        if (!letter && !digit) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
            prev = 0;
            continue;
        }
        // Two capitals in a row do not split, so "HUDIcon" stays one word, while "woodIcon2" gives
        // three.
        const bool split = !word.empty() && ((IsLower(prev) && IsUpper(c)) || (IsDigit(prev) != digit));
        if (split) {
            words.push_back(std::move(word));
            word.clear();
        }
        word += c;
        prev = c;
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Takes the hue in degrees and the other two from 0 to 1. For 90, 0.5, 0.8: c is 0.4, hp 1.5 and x
// 0.2, so the second branch with m = 0.4 gives (0.6, 0.8, 0.4).
engine::Color FromHsv(float h, float s, float v) {
    const float c = v * s;
    const float hp = std::fmod(h / 60.0f, 6.0f);
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    const float m = v - c;
    return {r + m, g + m, b + m, 1.0f};
}

}  // namespace

std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char ch : name) {
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    return h;
}

PictureArt ArtForName(std::string_view name) {
    PictureArt art;
    const std::uint32_t h = NameHash(name);
    // The remainders bound the results: hue 0 to 359, saturation 0.50 to 0.79, value 0.62 to 0.91,
    // which avoids greys and very dark fills.
    const float hue = static_cast<float>(h % 360u);
    const float saturation = 0.5f + static_cast<float>((h >> 9) % 30u) / 100.0f;
    const float value = 0.62f + static_cast<float>((h >> 17) % 30u) / 100.0f;
    art.fill = FromHsv(hue, saturation, value);
    const float luminance = 0.2126f * art.fill.r + 0.7152f * art.fill.g + 0.0722f * art.fill.b;
    art.ink = luminance > 0.55f ? engine::Color{0.08f, 0.08f, 0.1f, 1.0f} : engine::kWhite;
    // The divisor equals the number of BadgeShape values, so the cast stays within the enum; a new
    // shape needs a larger one to be picked.
    art.shape = static_cast<BadgeShape>((h >> 26) % 3u);

    // The first letter of the first word, then the first letter of the
    // second one, or its number (up to two digits) so that "Sword_2" and
    // "Sword_3" differ. A name that starts with a number shows that number.
    const std::vector<std::u32string> words = Words(name);
    for (std::size_t w = 0; w < words.size() && w < 2; ++w) {
        const std::u32string& word = words[w];
        if (IsDigit(word[0])) {
            // "Sword_123" yields "S12", and "3Sword" yields "3S".
            for (std::size_t k = 0; k < word.size() && k < 2; ++k) Encode(word[k], art.initials);
        } else {
            Encode(Upper(word[0]), art.initials);
        }
    }
    // Reached for an empty name or one made of separators alone.
    if (art.initials.empty()) art.initials = "?";
    return art;
}

}  // namespace outpost_app
