#pragma once
// Internal to the content loader: a JSON file read into a tree, with the
// byte offset where each value starts, so that every message about a value
// can point into the file. Offsets become lines and columns only for a
// message. Only the loader's .cpp files include this (nlohmann-json is slow
// to compile).
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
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
    // Positions are kept by the address of each value in the tree, so a
    // document moves but is not copied.
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Reads and parses `file`; `displayName` names it in messages. Accepts
    // // and /* */ comments. A missing file, bad JSON or a key given twice in
    // one object throws LoadFailure.
    static Document Read(const std::filesystem::path& file, const std::string& displayName);
    // Parses text directly (same rules as Read).
    static Document Parse(std::string text, const std::string& displayName);

    const Json& Root() const { return root_; }
    const std::string& DisplayName() const { return displayName_; }
    // Line and column (1-based) of the value at a JSON pointer ("/objects/2/name");
    // of the deepest value on the way when the pointer leads out of the tree.
    void PositionOf(const std::string& pointer, int& line, int& column) const;
    // Line and column (1-based) of a byte offset; past the end counts as the end.
    void LineColumnAt(std::size_t offset, int& line, int& column) const;
    // Byte offset where a value of this document's tree starts (for a
    // member of an object: where its key starts).
    std::size_t OffsetOf(const Json& value) const;

private:
    friend class DomBuilder;
    Document() = default;

    std::string displayName_;
    std::string text_;
    std::vector<std::size_t> lineStarts_{0};  // byte offset of each line's first character
    Json root_;
    std::size_t rootOffset_ = 0;
    // Every value below the root and where it starts, sorted by address.
    std::vector<std::pair<const Json*, std::size_t>> offsets_;
};

// "/" and "~" escaped the way JSON pointers need.
std::string PointerToken(const std::string& key);

}  // namespace engine::content_detail
