/*
 * Loads PNG pictures into 8-bit RGBA and WAV sound into mono 16-bit samples. Both readers take the
 * whole file into memory, check its signature, then decode; on failure they return null, with a
 * message in problem for what they reject themselves. Sound is read by walking the chunks first
 * and converting afterwards, when the format and the data are both known.
 */
#include "engine/content/asset_files.h"

#include "engine/content/content_file.h"

#include <stb_image.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

bool ReadBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& problem) {
    return ReadContentFile(file, bytes, problem);
}

// Builds the number from low byte to high, whatever the machine's own byte order: 44 AC 00 00 in
// hex gives 44100.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

std::unique_ptr<Picture> ReadPictureFile(const std::filesystem::path& file, std::string name, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(file, bytes, problem)) return nullptr;
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // stb_image decodes other formats too, so the signature is what limits pictures to PNG.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        problem = "not a PNG file";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels per pixel, so the copy below uses 4 and not the
    // file's own count in channels.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        problem = std::string("damaged PNG file (") + (reason ? reason : "unknown reason") + ")";
        return nullptr;
    }
    auto picture = std::make_unique<Picture>();
    picture->name = std::move(name);
    picture->width = w;
    picture->height = h;
    picture->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return picture;
}

std::unique_ptr<AudioClip> ReadClipFile(const std::filesystem::path& file, std::string name, std::string& problem) {
    std::vector<std::uint8_t> b;
    if (!ReadBytes(file, b, problem)) return nullptr;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        problem = "not a WAV file";
        return nullptr;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint32_t size = U32(b.data() + pos + 4);
        const std::uint8_t* body = b.data() + pos + 8;
        const std::size_t available = b.size() - (pos + 8);
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
            // The fields read below reach to byte 16 of the body.
            if (size < 16 || available < 16) break;
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            data = body;
            dataSize = size <= available ? size : available;  // a cut-off file keeps what it has
        }
        // Chunks are padded to even length, so a 5-byte body advances 8 + 5 + 1 = 14. A size past
        // the end of the file takes pos beyond the buffer and ends the loop.
        pos += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    if (!haveFormat || !data) {
        problem = "damaged WAV file (no format or no data chunk)";
        return nullptr;
    }
    if (format != 1 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate == 0) {
        problem = "unsupported WAV format (" + std::to_string(bits) + "-bit, " + std::to_string(channels) +
                  " channels, format " + std::to_string(format) + "): only 8- or 16-bit PCM, mono or stereo";
        return nullptr;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(bits / 8) * channels;
    // Whole frames count: 10 bytes of 16-bit stereo make two 4-byte frames, and the last 2 bytes
    // are dropped.
    const std::size_t frames = dataSize / frameBytes;
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = static_cast<int>(rate);
    clip->samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) {
            const std::uint8_t* s = data + i * frameBytes + static_cast<std::size_t>(c) * (bits / 8);
            // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768 and 255 becomes
            // 32512.
            sum += bits == 16 ? static_cast<std::int16_t>(U16(s)) : (static_cast<int>(s[0]) - 128) * 256;
        }
        // Stereo is averaged: 1000 and -500 give 250. The int sum has room for two 16-bit samples.
        clip->samples[i] = static_cast<std::int16_t>(sum / channels);
    }
    clip->lengthSeconds = static_cast<float>(frames) / static_cast<float>(rate);
    return clip;
}

}  // namespace engine
