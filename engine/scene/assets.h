#pragma once
// Named assets that designer fields refer to. The engine's loaders fill in
// what a backend needs (pixels, samples); the game only passes them around
// and compares names.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Asset {
    std::string name;
    virtual ~Asset() = default;
};

// A picture: an icon or sprite. Pixels are optional (RGBA, row-major); the
// window draws a picture without pixels procedurally from its name.
struct Picture : Asset {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A sound clip. Samples are optional (mono 16-bit at `sampleRate`); a clip
// without samples is synthesized by the audio backend from its name.
struct AudioClip : Asset {
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;
    float lengthSeconds = 0.0f;
};

enum class AssetType { Picture, AudioClip };

}  // namespace engine
