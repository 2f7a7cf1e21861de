/*
 * Stateless helpers that name wire record types, give the least size of a primitive and check text
 * that came from a stream: UTF-8, decimals, type and library names, repeated names, boxed array
 * elements. They work on their arguments alone and answer by return value, so no order of calls is
 * needed. The checks judge spelling only and look up no type. Type names are parsed by recursive
 * descent, and the library part of a bracketed generic argument goes to the same check that whole
 * library names get.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/nrbf/wire.h"

namespace engine::nrbf::wire {

// Takes the raw byte, so a value that is no record type is valid input and gives "unknown". The
// result is a string literal, never null.
const char* RecordName(std::uint8_t type) {
    switch (type) {
    case kHeader: return "SerializationHeader";
    case kClassWithId: return "ClassWithId";
    case kSystemClassWithMembers: return "SystemClassWithMembers";
    case kClassWithMembers: return "ClassWithMembers";
    case kSystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case kClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case kBinaryObjectString: return "BinaryObjectString";
    case kBinaryArray: return "BinaryArray";
    case kMemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case kMemberReference: return "MemberReference";
    case kObjectNull: return "ObjectNull";
    case kMessageEnd: return "MessageEnd";
    case kBinaryLibrary: return "BinaryLibrary";
    case kObjectNullMultiple256: return "ObjectNullMultiple256";
    case kObjectNullMultiple: return "ObjectNullMultiple";
    case kArraySinglePrimitive: return "ArraySinglePrimitive";
    case kArraySingleObject: return "ArraySingleObject";
    case kArraySingleString: return "ArraySingleString";
    case kMethodCall: return "MethodCall";
    case kMethodReturn: return "MethodReturn";
    default: return "unknown";
    }
}

// Tests a raw byte before it is used as a PrimitiveType: 0 is None and 4 has no enumerator, so
// both are refused.
bool IsValuePrimitive(std::uint8_t type) {
    return (type >= 1 && type <= 16 && type != 4);
}

// A lower bound for checking a count against the bytes left. Char and Decimal vary in length, so
// they count as 1; None gives 0, which a caller must not divide by.
std::size_t PrimitiveMinSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    case PrimitiveType::None: return 0;
    }
    // Reached only by a value without an enumerator, which a cast from a byte can produce.
    return 0;
}

// On failure badOffset is the first byte of the faulty sequence, even when a later byte of it is
// wrong; on success it is left untouched.
bool ValidUtf8(std::string_view text, std::size_t& badOffset) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Names and most text are ASCII: skip it eight bytes at a time.
        while (n - i >= 8) {
            std::uint64_t word = 0;
            // Copied because s + i may be unaligned. The mask tests the top bit of each byte, so
            // byte order does not matter.
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ull) != 0) {
                break;
            }
            i += 8;
        }
        // The eight-byte steps can end exactly at the end of the text, where s[i] must not be
        // read.
        if (i == n) {
            break;
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        char32_t cp = 0;
        // Smallest code point that needs this many bytes; anything below it is an overlong form.
        // C0 80 decodes to 0, below 0x80, and is refused.
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            // A continuation byte without a lead (80 to BF), or F8 and above.
            badOffset = i;
            return false;
        }
        if (n - i < len) {
            badOffset = i;
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                badOffset = i;
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            badOffset = i;
            return false;
        }
        i += len;
    }
    return true;
}

// Accepts an optional minus, digits, and optionally a point with digits after it: "-12.50" passes,
// while ".5", "5.", "+5" and "1e3" fail.
bool ValidDecimalText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i, ++digits;
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::size_t fraction = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i, ++fraction;
        }
        if (fraction == 0) {
            return false;
        }
    }
    if (i != text.size()) {
        return false;
    }
    // The integral digits, leading zeros dropped, against 2^96 - 1; at 29
    // digits the fraction is rounded away, half up.
    constexpr std::string_view kMax = "79228162514264337593543950335";
    // At least one digit was found above, so text[0] exists.
    std::string_view integral = text.substr(text[0] == '-' ? 1 : 0, digits);
    // The last digit stays, so "000" becomes "0" and "007" becomes "7".
    while (integral.size() > 1 && integral[0] == '0') {
        integral.remove_prefix(1);
    }
    // Without leading zeros the longer number is the larger, and at equal length text order is
    // numeric order.
    if (integral.size() != kMax.size()) {
        return integral.size() < kMax.size();
    }
    if (integral != kMax) {
        return integral < kMax;
    }
    // Only the first fraction digit decides: the maximum followed by ".49" passes, by ".5" fails.
    // A point has a digit after it, as checked above.
    const std::size_t point = text.find('.');
    return point == std::string_view::npos || text[point + 1] < '5';
}

namespace {

// A recursive descent over one type name; nesting is capped, so the
// recursion is too.
class TypeNameParser {
public:
    explicit TypeNameParser(std::string_view text) : s_(text) {}

    // Requires the name to use up the text, so "A]" fails although "A" parses. pos_ is not reset,
    // so a parser serves one call.
    bool Whole() { return TypeName(0) && pos_ == s_.size(); }

private:
    bool At(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    static bool Special(char c) { return c == '[' || c == ']' || c == ',' || c == '&' || c == '*' || c == '+'; }

    // One part of a name; adds its arity ("`2") to `arity`.
    bool Part(std::size_t& arity) {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && !Special(s_[pos_])) {
            // A backslash takes the next character with it, so an escaped '+' or ',' does not end
            // the part; a backslash at the very end is refused.
            if (s_[pos_] == '\\') {
                if (++pos_ == s_.size()) {
                    return false;
                }
            }
            ++pos_;
        }
        const std::string_view part = s_.substr(start, pos_ - start);
        if (part.empty() || part.front() == ' ') {
            return false;
        }
        const std::size_t tick = part.rfind('`');
        if (tick != std::string_view::npos && tick + 1 < part.size()) {
            std::size_t n = 0;
            for (std::size_t k = tick + 1; k < part.size(); ++k) {
                // Testing n before multiplying keeps it from overflowing on a long run of digits.
                if (part[k] < '0' || part[k] > '9' || n > 1000) {
                    return true;  // not an arity, part of the name
                }
                n = n * 10 + static_cast<std::size_t>(part[k] - '0');
            }
            arity += n;
        }
        return true;
    }

    // Parses from pos_ and stops after the name, leaving what follows to the caller. Depth grows
    // by one per level of generic arguments.
    bool TypeName(std::size_t depth) {
        if (depth > kMaxTypeNameNesting) {
            return false;
        }
        // Summed over nested parts: "A`1+B`2" takes three arguments.
        std::size_t arity = 0;
        if (!Part(arity)) {
            return false;
        }
        while (At('+')) {
            ++pos_;
            if (!Part(arity)) {
                return false;
            }
        }
        // Generic arguments: '[' not followed by ']', ',' or '*'.
        if (At('[') && pos_ + 1 < s_.size() && s_[pos_ + 1] != ']' && s_[pos_ + 1] != ',' && s_[pos_ + 1] != '*') {
            if (arity == 0) {
                return false;
            }
            ++pos_;
            std::size_t count = 0;
            do {
                if (count > 0) {
                    ++pos_;  // the comma
                }
                if (!Argument(depth + 1)) {
                    return false;
                }
                ++count;
            } while (At(','));
            // "P`2[[A],[B]]" passes with two arguments; one or three fail. A name with an arity
            // but no list is accepted.
            if (!At(']') || count != arity) {
                return false;
            }
            ++pos_;
        }
        // Array, pointer and by-reference suffixes.
        for (;;) {
            // Suffixes may repeat, as in "A[][,]*". A '[' here can only open an array suffix,
            // since generic arguments were consumed above.
            if (At('*')) {
                ++pos_;
            } else if (At('[')) {
                ++pos_;
                if (At('*')) {
                    ++pos_;
                } else {
                    while (At(',')) {
                        ++pos_;
                    }
                }
                if (!At(']')) {
                    return false;
                }
                ++pos_;
            } else {
                break;
            }
        }
        // Taken once and last; anything after it is left for the caller to refuse.
        if (At('&')) {
            ++pos_;
        }
        return true;
    }

    // "[Type, Library]" or a bare "Type".
    bool Argument(std::size_t depth) {
        // A bare argument cannot carry a library, because its comma starts the next argument.
        if (!At('[')) {
            return TypeName(depth);
        }
        ++pos_;
        if (!TypeName(depth)) {
            return false;
        }
        if (At(',')) {
            const std::size_t start = ++pos_;
            while (pos_ < s_.size() && s_[pos_] != ']') {
                // An escape at the end of the text can move pos_ one past it, hence the size test
                // before substr.
                pos_ += s_[pos_] == '\\' ? 2 : 1;
            }
            if (pos_ > s_.size() || !ValidLibraryName(s_.substr(start, pos_ - start))) {
                return false;
            }
        }
        if (!At(']')) {
            return false;
        }
        ++pos_;
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

bool ValidTypeName(std::string_view name) { return TypeNameParser(name).Whole(); }

bool ValidLibraryName(std::string_view name) {
    // Split at unescaped commas; the first part is the simple name.
    std::size_t start = 0;
    bool first = true;
    // Runs one step past the end, so the last part is handled as if a comma followed. An empty
    // name and a trailing comma both yield an empty part and fail.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] == '\\') {
            if (++i == name.size()) {
                return false;
            }
            continue;
        }
        if (i < name.size() && name[i] == '[') {
            return false;
        }
        if (i < name.size() && name[i] == ']') {
            return false;
        }
        if (i < name.size() && name[i] != ',') {
            continue;
        }
        const std::string_view part = Trim(name.substr(start, i - start));
        start = i + 1;
        const std::size_t equals = part.find('=');
        // In "Lib, Version=1.0" the first part must have no '=', and each later one needs text on
        // both sides of its first '='.
        if (first) {
            if (part.empty() || equals != std::string_view::npos) {
                return false;
            }
            first = false;
        } else if (equals == std::string_view::npos || Trim(part.substr(0, equals)).empty() ||
                   Trim(part.substr(equals + 1)).empty()) {
            return false;
        }
    }
    return true;
}

// Sorts its own copy of the views, which brings equal names together. The result views the
// caller's text and is the first repeated name in sorted order, not in member order.
std::optional<std::string_view> DuplicateName(std::vector<std::string_view> names) {
    std::sort(names.begin(), names.end());
    const auto it = std::adjacent_find(names.begin(), names.end());
    return it != names.end() ? std::optional<std::string_view>(*it) : std::nullopt;
}

// An Object element takes any boxed primitive; a system class only when it is Nullable of that
// same primitive; other element types take none.
bool ElementAllowsBoxed(const TypeInfo& element, PrimitiveType boxed) {
    if (element.type == BinaryType::Object) {
        return true;
    }
    if (element.type != BinaryType::SystemClass) {
        return false;
    }
    constexpr std::string_view kNullable = "System.Nullable`1[[";
    const std::string_view name = element.className;
    if (name.substr(0, kNullable.size()) != kNullable) {
        return false;
    }
    const std::string argument = std::string("System.") + PrimitiveTypeName(boxed);
    const std::string_view rest = name.substr(kNullable.size());
    // The name must end right after the match, at ',' or ']', or a longer type name that merely
    // starts the same would pass. The size test comes first to keep the index in range.
    return rest.substr(0, argument.size()) == argument && rest.size() > argument.size() &&
           (rest[argument.size()] == ',' || rest[argument.size()] == ']');
}

}  // namespace engine::nrbf::wire
