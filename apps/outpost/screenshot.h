#pragma once
// Reading back what was drawn, and saving it as a PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace outpost_app {

// RGBA pixels, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The pixels of the bound framebuffer's colour buffer (current GL context).
Image ReadFramebuffer(int width, int height);

// Writes `image` as a PNG. On failure `error` names the file.
bool WritePng(const Image& image, const std::string& path, std::string& error);

}  // namespace outpost_app
