#pragma once
// A compiled message catalogue (a GNU .mo file, as msgfmt writes it): a table
// from message ids to their texts in one language, read whole into memory.
//
// The reader accepts both byte orders and format revisions 0 and 1, ignores
// the optional hash table (lookups use its own map) and keeps, for a plural
// entry, the first id and the first form. It checks every length and offset
// against the file before it reads a byte, and refuses a file whose tables,
// strings or texts do not fit, lack their terminating zero, or are not UTF-8,
// with one line saying what is wrong; it never reads past the file.
//
// The entry with the empty id is the catalogue's header ("Language: de\n"
// and the like); Find never returns it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class MessageCatalogue {
public:
    // Reads `bytes` as a .mo file. On a damaged one returns nullopt and, in
    // `error`, one line saying what is wrong (without a file name).
    static std::optional<MessageCatalogue> Parse(std::string_view bytes, std::string* error = nullptr);
    // Reads the file at `path`; the error line starts with the path.
    static std::optional<MessageCatalogue> Load(const std::filesystem::path& path, std::string* error = nullptr);

    // The text of `id`, or null when the catalogue has none. The pointer stays
    // valid as long as the catalogue (a moved catalogue keeps its texts).
    const std::string* Find(std::string_view id) const;
    // The header's value of `field` ("Language"), empty when it has none.
    std::string HeaderField(std::string_view field) const;
    std::size_t Size() const { return texts_.size(); }

    // The languages with a catalogue in `folder`: the names of its regular
    // files "LL.mo" or "LL_CC.mo" (two or three lower-case letters, an
    // optional upper-case country), sorted; empty when the folder is missing.
    static std::vector<std::string> LanguagesIn(const std::filesystem::path& folder);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
    std::string header_;
};

}  // namespace engine
