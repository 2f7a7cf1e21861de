#include "apps/outpost-save/record_list.h"

#include <cstring>
#include <iomanip>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace outpost::save_tool {
namespace {

// Member and element type codes of the stream.
enum BinaryTypeCode : std::uint8_t { kPrimitive = 0, kString, kObject, kSystemClass, kClass, kObjectArray, kStringArray, kPrimitiveArray };

const char* PrimitiveName(std::uint8_t p) {
    static const char* const names[] = {"?",     "Boolean", "Byte",   "Char",     "?",        "Decimal",
                                        "Double", "Int16",  "Int32",  "Int64",    "SByte",    "Single",
                                        "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64", "Null", "String"};
    return p < std::size(names) ? names[p] : "?";
}

struct MemberType {
    std::uint8_t code = kObject;
    std::uint8_t primitive = 0;
};

struct ClassShape {
    std::string name;
    std::vector<std::string> members;
    std::vector<MemberType> types;  // empty when the record carries no types
};

class Lister {
public:
    Lister(std::span<const std::uint8_t> bytes, std::ostream& out) : b_(bytes), out_(out) {}

    bool Run() {
        bool ended = false;
        while (!ended) {
            if (pos_ >= b_.size()) return Fail(pos_, "the stream ends without a MessageEnd record");
            if (!Record(0, "", &ended)) return false;
        }
        if (pos_ != b_.size()) {
            Line(pos_, 0, "", std::to_string(b_.size() - pos_) + " bytes after the end record");
        }
        return true;
    }

    std::string error;

private:
    static constexpr int kMaxDepth = 200;

    bool Fail(std::size_t at, const std::string& what) {
        error = "byte " + std::to_string(at) + ": " + what;
        return false;
    }

    void Line(std::size_t at, int depth, const std::string& member, const std::string& text) {
        out_ << std::setw(8) << at << "  " << std::string(static_cast<std::size_t>(depth) * 2, ' ');
        if (!member.empty()) out_ << member << ": ";
        out_ << text << '\n';
    }

    bool Need(std::size_t n) {
        if (b_.size() - pos_ < n) return Fail(pos_, "unexpected end of the stream");
        return true;
    }
    bool U8(std::uint8_t& v) {
        if (!Need(1)) return false;
        v = b_[pos_++];
        return true;
    }
    bool I32(std::int32_t& v) {
        if (!Need(4)) return false;
        std::uint32_t u = 0;
        for (int i = 3; i >= 0; --i) u = (u << 8) | b_[pos_ + static_cast<std::size_t>(i)];
        pos_ += 4;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool Count(std::int32_t& v, const char* what) {
        const std::size_t at = pos_;
        if (!I32(v)) return false;
        if (v < 0) return Fail(at, std::string("negative ") + what);
        return true;
    }
    bool Text(std::string& s) {
        const std::size_t at = pos_;
        std::uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t byte = 0;
            if (!U8(byte)) return false;
            if (shift == 28 && (byte & 0xF8)) return Fail(at, "string length too large");
            len |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        if (!Need(len)) return false;
        s.assign(reinterpret_cast<const char*>(b_.data() + pos_), len);
        pos_ += len;
        return true;
    }

    static std::string Quote(const std::string& s) {
        std::string out = "\"";
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                std::ostringstream hex;
                hex << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int(c);
                out += hex.str();
            } else {
                out += static_cast<char>(c);
            }
        }
        if (out.size() > 82) out = out.substr(0, 78) + "...";
        return out + "\"";
    }

    bool SkipPrimitive(std::uint8_t p) {
        const std::size_t at = pos_;
        switch (p) {
            case 1: case 2: case 10: return Need(1) && (++pos_, true);
            case 7: case 14: return Need(2) && (pos_ += 2, true);
            case 8: case 11: case 15: return Need(4) && (pos_ += 4, true);
            case 6: case 9: case 12: case 13: case 16: return Need(8) && (pos_ += 8, true);
            case 3: {  // one UTF-8 character
                std::uint8_t lead = 0;
                if (!U8(lead)) return false;
                const std::size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
                return Need(extra) && (pos_ += extra, true);
            }
            case 5: {
                std::string text;
                return Text(text);
            }
            default: return Fail(at, "unknown primitive type " + std::to_string(p));
        }
    }

    bool TypeInfos(std::vector<MemberType>& types, std::int32_t count) {
        types.resize(static_cast<std::size_t>(count));
        for (auto& t : types) {
            const std::size_t at = pos_;
            if (!U8(t.code)) return false;
            if (t.code > kPrimitiveArray) return Fail(at, "unknown member type " + std::to_string(t.code));
        }
        for (auto& t : types) {
            std::string name;
            std::int32_t library = 0;
            switch (t.code) {
                case kPrimitive:
                case kPrimitiveArray:
                    if (!U8(t.primitive)) return false;
                    break;
                case kSystemClass:
                    if (!Text(name)) return false;
                    break;
                case kClass:
                    if (!Text(name) || !I32(library)) return false;
                    break;
                default: break;
            }
        }
        return true;
    }

    bool ClassInfo(ClassShape& shape, std::int32_t& id) {
        std::int32_t count = 0;
        if (!I32(id) || !Text(shape.name) || !Count(count, "member count")) return false;
        if (static_cast<std::size_t>(count) > b_.size() - pos_) return Fail(pos_, "member count beyond the stream");
        shape.members.resize(static_cast<std::size_t>(count));
        for (auto& m : shape.members) {
            if (!Text(m)) return false;
        }
        return true;
    }

    // The values of a class record, nested one level deeper.
    bool ClassValues(const ClassShape& shape, int depth) {
        for (std::size_t i = 0; i < shape.members.size(); ++i) {
            if (!shape.types.empty() && shape.types[i].code == kPrimitive) {
                if (!SkipPrimitive(shape.types[i].primitive)) return false;
                continue;
            }
            std::uint64_t nulls = 0;
            if (!Record(depth + 1, shape.members[i], nullptr, &nulls)) return false;
            if (nulls > 1) i += nulls - 1;
        }
        return true;
    }

    bool Elements(std::uint64_t count, int depth, std::uint8_t primitive) {
        if (primitive != 0) {
            for (std::uint64_t i = 0; i < count; ++i) {
                if (!SkipPrimitive(primitive)) return false;
            }
            return true;
        }
        for (std::uint64_t i = 0; i < count;) {
            std::uint64_t nulls = 0;
            if (!Record(depth + 1, "[" + std::to_string(i) + "]", nullptr, &nulls)) return false;
            i += nulls > 0 ? nulls : 1;
        }
        return true;
    }

    bool Record(int depth, const std::string& member, bool* ended, std::uint64_t* nulls = nullptr) {
        if (depth > kMaxDepth) return Fail(pos_, "records nested too deep");
        const std::size_t at = pos_;
        std::uint8_t type = 0;
        if (!U8(type)) return false;
        switch (type) {
            case 0: {
                std::int32_t root = 0, header = 0, major = 0, minor = 0;
                if (!I32(root) || !I32(header) || !I32(major) || !I32(minor)) return false;
                Line(at, depth, member,
                     "SerializationHeader root=" + std::to_string(root) + " header=" + std::to_string(header) +
                         " version=" + std::to_string(major) + "." + std::to_string(minor));
                return true;
            }
            case 1: {
                std::int32_t id = 0, metadata = 0;
                if (!I32(id) || !I32(metadata)) return false;
                const auto it = shapes_.find(metadata);
                if (it == shapes_.end()) return Fail(at, "ClassWithId refers to unknown class " + std::to_string(metadata));
                Line(at, depth, member,
                     "ClassWithId id=" + std::to_string(id) + " " + it->second.name + " (as " + std::to_string(metadata) + ")");
                const ClassShape shape = it->second;
                shapes_[id] = shape;
                return ClassValues(shape, depth);
            }
            case 2: case 3: case 4: case 5: {
                ClassShape shape;
                std::int32_t id = 0, library = 0;
                if (!ClassInfo(shape, id)) return false;
                const bool typed = type == 4 || type == 5;
                if (typed && !TypeInfos(shape.types, static_cast<std::int32_t>(shape.members.size()))) return false;
                if ((type == 3 || type == 5) && !I32(library)) return false;
                static const char* const names[] = {"", "", "SystemClassWithMembers", "ClassWithMembers",
                                                    "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes"};
                std::string text = std::string(names[type]) + " id=" + std::to_string(id) + " " + shape.name + " members=" +
                                   std::to_string(shape.members.size());
                if (type == 3 || type == 5) text += " library=" + std::to_string(library);
                Line(at, depth, member, text);
                shapes_[id] = shape;
                return ClassValues(shape, depth);
            }
            case 6: {
                std::int32_t id = 0;
                std::string text;
                if (!I32(id) || !Text(text)) return false;
                Line(at, depth, member, "BinaryObjectString id=" + std::to_string(id) + " " + Quote(text));
                return true;
            }
            case 7: {
                std::int32_t id = 0, rank = 0;
                std::uint8_t shape = 0, element = 0, primitive = 0;
                if (!I32(id) || !U8(shape) || !Count(rank, "rank")) return false;
                if (shape > 5) return Fail(at, "unknown array shape " + std::to_string(shape));
                if (rank == 0 || rank > 32) return Fail(at, "array rank " + std::to_string(rank));
                std::uint64_t count = 1;
                std::string lengths;
                for (std::int32_t r = 0; r < rank; ++r) {
                    std::int32_t n = 0;
                    if (!Count(n, "array length")) return false;
                    count *= static_cast<std::uint64_t>(n);
                    if (count > (std::uint64_t{1} << 40)) return Fail(at, "array too large");
                    lengths += (r ? "x" : "") + std::to_string(n);
                }
                if (shape >= 3) {
                    for (std::int32_t r = 0; r < rank; ++r) {
                        std::int32_t bound = 0;
                        if (!I32(bound)) return false;
                    }
                }
                if (!U8(element)) return false;
                std::string elementName;
                if (element == kPrimitive || element == kPrimitiveArray) {
                    if (!U8(primitive)) return false;
                    elementName = PrimitiveName(primitive);
                } else if (element == kSystemClass) {
                    if (!Text(elementName)) return false;
                } else if (element == kClass) {
                    std::int32_t library = 0;
                    if (!Text(elementName) || !I32(library)) return false;
                } else if (element > kPrimitiveArray) {
                    return Fail(at, "unknown array element type " + std::to_string(element));
                } else {
                    static const char* const kinds[] = {"", "String", "Object", "", "", "Object[]", "String[]"};
                    elementName = kinds[element];
                }
                Line(at, depth, member, "BinaryArray id=" + std::to_string(id) + " " + elementName + "[" + lengths + "]");
                return Elements(count, depth, element == kPrimitive ? primitive : 0);
            }
            case 8: {
                std::uint8_t p = 0;
                if (!U8(p)) return false;
                Line(at, depth, member, std::string("MemberPrimitiveTyped ") + PrimitiveName(p));
                return SkipPrimitive(p);
            }
            case 9: {
                std::int32_t ref = 0;
                if (!I32(ref)) return false;
                Line(at, depth, member, "MemberReference to " + std::to_string(ref));
                return true;
            }
            case 10:
                Line(at, depth, member, "ObjectNull");
                if (nulls) *nulls = 1;
                return true;
            case 11:
                Line(at, depth, member, "MessageEnd");
                if (!ended) return Fail(at, "MessageEnd inside another record");
                *ended = true;
                return true;
            case 12: {
                std::int32_t id = 0;
                std::string name;
                if (!I32(id) || !Text(name)) return false;
                Line(at, depth, member, "BinaryLibrary id=" + std::to_string(id) + " " + Quote(name));
                // A library record may precede the record it serves: read that one too.
                return depth == 0 ? true : Record(depth, member, ended, nulls);
            }
            case 13: case 14: {
                std::uint64_t n = 0;
                if (type == 13) {
                    std::uint8_t c = 0;
                    if (!U8(c)) return false;
                    n = c;
                } else {
                    std::int32_t c = 0;
                    if (!Count(c, "null count")) return false;
                    n = static_cast<std::uint64_t>(c);
                }
                Line(at, depth, member, std::string(type == 13 ? "ObjectNullMultiple256" : "ObjectNullMultiple") + " x" +
                                            std::to_string(n));
                if (nulls) *nulls = n;
                return true;
            }
            case 15: case 16: case 17: {
                std::int32_t id = 0, length = 0;
                std::uint8_t primitive = 0;
                if (!I32(id) || !Count(length, "array length")) return false;
                if (type == 15 && !U8(primitive)) return false;
                static const char* const names[] = {"ArraySinglePrimitive", "ArraySingleObject", "ArraySingleString"};
                std::string text = std::string(names[type - 15]) + " id=" + std::to_string(id) + " length=" + std::to_string(length);
                if (type == 15) text += std::string(" ") + PrimitiveName(primitive);
                Line(at, depth, member, text);
                return Elements(static_cast<std::uint64_t>(length), depth, type == 15 ? primitive : 0);
            }
            default: return Fail(at, "unknown record type " + std::to_string(type));
        }
    }

    std::span<const std::uint8_t> b_;
    std::ostream& out_;
    std::size_t pos_ = 0;
    std::unordered_map<std::int32_t, ClassShape> shapes_;
};

}  // namespace

bool ListRecords(std::span<const std::uint8_t> bytes, std::ostream& out, std::string* error) {
    Lister lister(bytes, out);
    if (lister.Run()) return true;
    if (error) *error = lister.error;
    return false;
}

}  // namespace outpost::save_tool
