#pragma once
// How a picture without pixels is drawn: a coloured rounded badge with the
// initials of its name, all chosen from the name alone so the same name
// always looks the same and different names look different.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/color.h"

namespace outpost_app {

enum class BadgeShape { RoundedSquare, Circle, Diamond };

struct PictureArt {
    engine::Color fill;
    engine::Color ink;    // the initials: light on a dark fill, dark on a light one
    std::string initials;  // UTF-8: two letters, or a letter and a number (letters upper-cased)
    BadgeShape shape = BadgeShape::RoundedSquare;
};

// FNV-1a: stable across runs and machines.
std::uint32_t NameHash(std::string_view name);
PictureArt ArtForName(std::string_view name);

}  // namespace outpost_app
