#pragma once
// Reads one content file whole for the loaders (scenes, templates, lists,
// pictures, sounds), through the platform's safe read: only a regular file
// is read, and a FIFO or a device never blocks the load.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// False with `problem` for a ContentError of the file: "file not found",
// "is a FIFO, not a regular file", "can't read the file (...)".
bool ReadContentFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& problem);

}  // namespace engine
