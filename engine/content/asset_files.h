#pragma once
// Pictures and clips read from files. Each returns nullptr and says what is
// wrong in `problem` when the file can't be used.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/assets.h"

namespace engine {

// A PNG file as RGBA pixels, row-major from the top row.
std::unique_ptr<Picture> ReadPictureFile(const std::filesystem::path& file, std::string name, std::string& problem);

// A WAV file of 8- or 16-bit PCM, mono or stereo (stereo is mixed to mono).
std::unique_ptr<AudioClip> ReadClipFile(const std::filesystem::path& file, std::string name, std::string& problem);

}  // namespace engine
