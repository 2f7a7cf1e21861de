#include "engine/content/content_file.h"

#include "engine/platform/atomic_file.h"

namespace engine {

bool ReadContentFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& problem) {
    std::string error;
    switch (ReadWholeFile(file, bytes, &error)) {
        case ReadStatus::Read: return true;
        case ReadStatus::Missing: problem = "file not found"; return false;
        case ReadStatus::Failed: break;
    }
    // The error names the file by its full path; the ContentError names it
    // as the loader was given it, so only what follows the name is kept.
    const std::string name = file.string() + " ";
    if (error.compare(0, name.size(), name) == 0) {
        problem = error.substr(name.size());
    } else {
        problem = "can't read the file (" + error + ")";
    }
    return false;
}

}  // namespace engine
