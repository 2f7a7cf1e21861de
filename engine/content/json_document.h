#pragma once
// Internal to the content loader: a JSON file read into a tree, with the
// line and column where each value starts, so that every message about a
// value can point into the file. Only the loader's .cpp files include this
// (nlohmann-json is slow to compile).
#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"

namespace engine::content_detail {

using Json = nlohmann::json;

// Thrown inside the loader only; the public calls turn it into a ContentError.
struct LoadFailure {
    ContentError error;
};

class Document {
public:
    // Reads and parses `file`; `displayName` names it in messages. Accepts
    // // and /* */ comments. A missing file, bad JSON or a key given twice in
    // one object throws LoadFailure.
    static Document Read(const std::filesystem::path& file, const std::string& displayName);
    // Parses text directly (same rules as Read).
    static Document Parse(std::string text, const std::string& displayName);

    const Json& Root() const { return root_; }
    const std::string& DisplayName() const { return displayName_; }
    // Line and column (1-based) of the value at a JSON pointer ("/objects/2/name");
    // the nearest enclosing value when that one is not recorded.
    void PositionOf(const std::string& pointer, int& line, int& column) const;
    void LineColumnAt(std::size_t offset, int& line, int& column) const;

private:
    friend class DomBuilder;
    std::string displayName_;
    std::string text_;
    Json root_;
    std::unordered_map<std::string, std::size_t> offsets_;  // JSON pointer -> byte offset
    std::vector<std::size_t> lineStarts_;                   // byte offset of each line; large files ask often
};

// "/" and "~" escaped the way JSON pointers need.
std::string PointerToken(const std::string& key);

}  // namespace engine::content_detail
