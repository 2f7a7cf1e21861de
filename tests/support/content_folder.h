#pragma once
// The content folder of the build tree (cmake/Content.cmake): the source
// tree's content/ with the message catalogues compiled beside it. ctest sets
// OUTPOST_BUILD_CONTENT_DIR for every test.
#include <cstdlib>
#include <filesystem>

namespace testing_support {

inline std::filesystem::path BuildContentFolder() {
    if (const char* built = std::getenv("OUTPOST_BUILD_CONTENT_DIR"); built && *built) return built;
    const char* source = std::getenv("OUTPOST_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

// A file of the source tree, by its path from the repository's top.
inline std::filesystem::path SourceFile(const std::filesystem::path& relative) {
    const char* source = std::getenv("OUTPOST_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / relative;
}

}  // namespace testing_support
