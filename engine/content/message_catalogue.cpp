/*
 * Reads translated texts from .mo files in the gettext layout and looks them up by message id.
 * Load reads a whole file into memory and hands it to Parse, which checks the header and both
 * tables before it copies a single string; a failure gives nullopt and, if the caller passed a
 * place for it, one line saying why. Find and HeaderField then work on the copies alone, so the
 * file bytes need not outlive parsing. LanguagesIn goes by file names only and opens no catalogue.
 */
#include "engine/content/message_catalogue.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine {
namespace {

constexpr std::uint32_t kMagic = 0x950412deu;
constexpr std::size_t kHeaderSize = 28;  // magic, revision, count, two table offsets, hash size and offset
// Far more than any catalogue holds; a bigger file is refused before it is read.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

// Decodes each sequence and checks the resulting code point, not just the bit patterns. For
// example E2 82 AC starts with code 2, becomes 0x82 and then 0x20AC, which is accepted. Zero bytes
// pass as ASCII, so strings holding several plural forms can be checked in one call.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, code = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07u;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + extra; with that inside the text, the loop below
        // needs no bounds check.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by the number of continuation bytes: C0 AF decodes to 0x2F, below the
        // 0x80 that a two-byte form must reach, so it is refused.
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool swapped = false;

    // Puts the word together byte by byte, so the result depends neither on the machine's byte
    // order nor on alignment. The bytes DE 12 04 95 give 0x950412DE unswapped; 95 04 12 DE give it
    // when `swapped` is set. The caller must make sure that four bytes exist at `at`.
    std::uint32_t Word(std::size_t at) const {
        std::uint32_t w = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const auto b = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at + k]));
            w |= swapped ? b << (8 * (3 - k)) : b << (8 * k);
        }
        return w;
    }
    // The string of table entry `index` at `table`, or nullopt with `error`.
    std::optional<std::string_view> String(std::uint64_t table, std::uint32_t index, const char* which,
                                           std::string* error) const {
        // Each entry is eight bytes, length first and then offset. Nothing is checked here: Parse
        // has already made sure that the whole table lies in the file.
        const std::uint64_t entry = table + 8ull * index;
        const std::uint32_t length = Word(static_cast<std::size_t>(entry));
        const std::uint32_t offset = Word(static_cast<std::size_t>(entry) + 4);
        // The string and its terminating zero must lie inside the file.
        if (std::uint64_t(offset) + length >= bytes_.size()) {
            *error = std::string(which) + " " + std::to_string(index) + " lies past the end of the file (offset " +
                     std::to_string(offset) + ", length " + std::to_string(length) + ", file " +
                     std::to_string(bytes_.size()) + " bytes)";
            return std::nullopt;
        }
        if (bytes_[offset + length] != '\0') {
            *error = std::string(which) + " " + std::to_string(index) + " has no terminating zero";
            return std::nullopt;
        }
        return bytes_.substr(offset, length);
    }

private:
    std::string_view bytes_;
};

std::optional<MessageCatalogue> Fail(std::string* error, std::string line) {
    if (error) *error = std::move(line);
    return std::nullopt;
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Accepts "de" or "pt_BR", but not "DE", "pt_br" or "de_".
bool LanguageFileStem(std::string_view s) {
    const std::size_t cut = s.find('_');
    const std::string_view language = s.substr(0, cut);
    if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), IsLower)) {
        return false;
    }
    // Must come before the next line, where npos + 1 would wrap to 0 and take the language for the
    // country.
    if (cut == std::string_view::npos) return true;
    const std::string_view country = s.substr(cut + 1);
    return country.size() == 2 && std::all_of(country.begin(), country.end(), IsUpper);
}

}  // namespace

std::optional<MessageCatalogue> MessageCatalogue::Parse(std::string_view bytes, std::string* error) {
    std::string why;
    if (bytes.size() < kHeaderSize) {
        return Fail(error, "not a message catalogue: " + std::to_string(bytes.size()) +
                               " bytes, shorter than the 28-byte header");
    }
    Reader r(bytes);
    if (r.Word(0) != kMagic) {
        // From here on every word is read in the other byte order.
        r.swapped = true;
        if (r.Word(0) != kMagic) return Fail(error, "not a message catalogue: wrong magic number");
    }
    const std::uint32_t major = r.Word(4) >> 16;
    if (major > 1) return Fail(error, "message catalogue format revision " + std::to_string(major) + " is not known");
    const std::uint32_t count = r.Word(8);
    const std::uint64_t originals = r.Word(12);
    const std::uint64_t translations = r.Word(16);
    for (const std::uint64_t table : {originals, translations}) {
        // The sum is done in 64 bits, so a huge count cannot wrap past the check. It also bounds
        // the reserve below: 3 entries at offset 28 need 52 bytes.
        if (table + 8ull * count > bytes.size()) {
            return Fail(error, "the table of " + std::to_string(count) + " entries at offset " + std::to_string(table) +
                                   " lies past the end of the file (" + std::to_string(bytes.size()) + " bytes)");
        }
    }
    MessageCatalogue out;
    out.texts_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // String writes to its error pointer without a null check, so it gets the local `why` and
        // not the caller's `error`, which may be null.
        const auto id = r.String(originals, i, "message id", &why);
        if (!id) return Fail(error, why);
        const auto text = r.String(translations, i, "text", &why);
        if (!text) return Fail(error, why);
        if (!ValidUtf8(*id) || !ValidUtf8(*text)) {
            return Fail(error, "entry " + std::to_string(i) + " is not UTF-8 text");
        }
        // Plural entries: the id and its plural, the forms, each ended by a zero.
        const std::string_view key = id->substr(0, id->find('\0'));
        const std::string_view first = text->substr(0, text->find('\0'));
        if (key.empty()) {
            out.header_ = std::string(first);
        } else {
            // If an id occurs twice, the first text stays. With the id "file\0files", the key is
            // "file" and only the first form of the text is kept.
            out.texts_.try_emplace(std::string(key), first);
        }
    }
    return out;
}

std::optional<MessageCatalogue> MessageCatalogue::Load(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Fail(error, path.string() + ": cannot be read: " + ec.message());
    if (size > kMaxFileSize) {
        return Fail(error, path.string() + ": " + std::to_string(size) + " bytes, too big for a message catalogue");
    }
    std::ifstream in(path, std::ios::binary);
    // Allocated only after the size check above. An empty file passes the read and is refused by
    // Parse as too short.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        return Fail(error, path.string() + ": cannot be read");
    }
    std::string why;
    auto catalogue = Parse(bytes, &why);
    if (!catalogue) return Fail(error, path.string() + ": " + why);
    return catalogue;
}

// The result points into the catalogue and is valid only as long as its entry is. The empty id,
// under which files keep their header, is never found here.
const std::string* MessageCatalogue::Find(std::string_view id) const {
    if (id.empty()) return nullptr;
    auto it = texts_.find(id);
    return it == texts_.end() ? nullptr : &it->second;
}

std::string MessageCatalogue::HeaderField(std::string_view field) const {
    std::istringstream lines(header_);
    for (std::string line; std::getline(lines, line);) {
        // The colon must follow directly, so "Language" does not match a "Language-Team:" line.
        // Case counts, and the first match wins.
        if (line.size() > field.size() && line.compare(0, field.size(), field) == 0 && line[field.size()] == ':') {
            std::string value = line.substr(field.size() + 1);
            const std::size_t start = value.find_first_not_of(' ');
            return start == std::string::npos ? std::string() : value.substr(start);
        }
    }
    return {};
}

std::vector<std::string> MessageCatalogue::LanguagesIn(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list; an error while moving on ends the loop
    // with the names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() != ".mo" || !it->is_regular_file(ec)) continue;
        const std::string stem = p.stem().string();
        if (LanguageFileStem(stem)) out.push_back(stem);
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
