#pragma once
// Hand-written streams for the codec tests: each call appends one record or
// field, so a test shows the exact bytes it feeds the decoder.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf_test {

// A member declaration of a typed class record: name, member type byte and
// the bytes of its additional type information.
struct MemberSpec {
    std::string name;
    std::uint8_t type;
    std::vector<std::uint8_t> extra;
};

inline MemberSpec Prim(std::string name, std::uint8_t primitive) { return {std::move(name), 0, {primitive}}; }
inline MemberSpec StringMember(std::string name) { return {std::move(name), 1, {}}; }
inline MemberSpec Obj(std::string name) { return {std::move(name), 2, {}}; }

struct Bytes {
    std::vector<std::uint8_t> v;
    std::size_t mark = 0;

    // Remembers the current position (where a test expects an error).
    Bytes& Mark() {
        mark = v.size();
        return *this;
    }

    Bytes& U8(std::uint8_t b) {
        v.push_back(b);
        return *this;
    }
    Bytes& Raw(std::initializer_list<std::uint8_t> bytes) {
        v.insert(v.end(), bytes);
        return *this;
    }
    Bytes& I32(std::int32_t x) {
        for (int i = 0; i < 4; ++i) {
            v.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) >> (8 * i)));
        }
        return *this;
    }
    // Length-prefixed string (7-bit length groups).
    Bytes& Text(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            v.push_back(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        v.push_back(static_cast<std::uint8_t>(n));
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(std::int32_t root = 1, std::int32_t major = 1, std::int32_t minor = 0) {
        return U8(0).I32(root).I32(-1).I32(major).I32(minor);
    }
    Bytes& End() { return U8(11); }
    Bytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Text(name); }
    Bytes& String(std::int32_t id, std::string_view text) { return U8(6).I32(id).Text(text); }
    Bytes& Ref(std::int32_t id) { return U8(9).I32(id); }
    Bytes& Null() { return U8(10); }
    // ClassWithMembersAndTypes; member values follow.
    Bytes& Class(std::int32_t id, std::string_view name, const std::vector<MemberSpec>& members,
                 std::int32_t library) {
        U8(5).I32(id).Text(name).I32(static_cast<std::int32_t>(members.size()));
        for (const MemberSpec& m : members) {
            Text(m.name);
        }
        for (const MemberSpec& m : members) {
            U8(m.type);
        }
        for (const MemberSpec& m : members) {
            v.insert(v.end(), m.extra.begin(), m.extra.end());
        }
        return I32(library);
    }
    // A complete stream: header, library 2 "L", then `body`, then the end record.
    static Bytes Around(const Bytes& body, std::int32_t root = 1) {
        Bytes b = Start(root);
        b.v.insert(b.v.end(), body.v.begin(), body.v.end());
        return b.End();
    }
    // The header and library 2 "L".
    static Bytes Start(std::int32_t root = 1) {
        Bytes b;
        b.Header(root).Library(2, "L");
        return b;
    }
};

inline std::vector<std::uint8_t> ReadFixture(const std::string& relative) {
    const char* root = std::getenv("OUTPOST_SOURCE_DIR");
    std::ifstream file(std::string(root ? root : ".") + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace nrbf_test
