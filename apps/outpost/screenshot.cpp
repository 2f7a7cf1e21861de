#include "apps/outpost/screenshot.h"

#include <cstring>

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "engine/platform/atomic_file.h"

namespace outpost_app {

Image ReadFramebuffer(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgba.resize(bottomUp.size());
    // OpenGL returns the bottom row first, so the copy runs backwards: with a height of 3, row 0
    // takes source row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&img.rgba[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    // The window's alpha is whatever blending left behind; a saved picture is opaque.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool WritePng(const Image& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "nothing to save in " + path + " (empty picture)";
        return false;
    }
    // Encoded in memory, then written as a new file: never through a link,
    // never into a FIFO or a device standing at the name.
    std::vector<std::uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot encode the screenshot " + path;
        return false;
    }
    std::string writeError;
    if (!engine::WriteFileAtomically(path, png, {}, &writeError)) {
        error = "cannot write the screenshot: " + writeError;
        return false;
    }
    return true;
}

}  // namespace outpost_app
