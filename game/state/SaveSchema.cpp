#include "game/state/SaveSchema.h"

#include "engine/nrbf/wire.h"

namespace outpost::save {
namespace {

// Parses one type name at `pos` into `out` without its library parts; false
// when the text is not a type name. Generic arguments nest no deeper than the
// decoder lets type names nest.
bool ParseTypeName(std::string_view s, std::size_t& pos, std::string& out, std::size_t depth = 0) {
    if (depth > engine::nrbf::wire::kMaxTypeNameNesting) return false;
    const std::size_t start = pos;
    while (pos < s.size() && s[pos] != '[' && s[pos] != ']' && s[pos] != ',') ++pos;
    if (pos == start) return false;
    out.append(s.substr(start, pos - start));
    if (pos + 1 < s.size() && s[pos] == '[' && s[pos + 1] == '[') {
        ++pos;
        out += '[';
        while (true) {
            if (pos >= s.size() || s[pos] != '[') return false;
            ++pos;
            out += '[';
            if (!ParseTypeName(s, pos, out, depth + 1)) return false;
            if (pos < s.size() && s[pos] == ',') {  // the argument's library: no brackets inside
                while (pos < s.size() && s[pos] != ']') ++pos;
            }
            if (pos >= s.size() || s[pos] != ']') return false;
            ++pos;
            out += ']';
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                out += ',';
                continue;
            }
            if (pos >= s.size() || s[pos] != ']') return false;
            ++pos;
            out += ']';
            break;
        }
    }
    while (pos + 1 < s.size() && s[pos] == '[' && s[pos + 1] == ']') {
        out += "[]";
        pos += 2;
    }
    return true;
}

}  // namespace

std::string WithoutLibraries(std::string_view name) {
    std::string out;
    std::size_t pos = 0;
    if (!ParseTypeName(name, pos, out)) return std::string(name);
    return out;
}

std::int32_t HashSize(std::size_t n) {
    auto prime = [](std::size_t p) {
        if (p < 2) return false;
        for (std::size_t d = 2; d * d <= p; ++d) {
            if (p % d == 0) return false;
        }
        return true;
    };
    std::size_t p = n < 3 ? 3 : n;
    while (!prime(p)) ++p;
    return static_cast<std::int32_t>(p);
}

}  // namespace outpost::save
