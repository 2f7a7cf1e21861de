#pragma once
// Shared by the decoder and the encoder: record type bytes, primitive sizes,
// and strict UTF-8 checks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/nrbf/nrbf.h"

namespace engine::nrbf::wire {

enum RecordType : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

const char* RecordName(std::uint8_t type);

// Value types a primitive member, element or boxed value may have (Null and
// String exist in the enumeration but are not values of this kind).
bool IsValuePrimitive(std::uint8_t type);

// Bytes on the wire; the minimum for Char (1 to 3) and Decimal (a string).
std::size_t PrimitiveMinSize(PrimitiveType type);

// Largest tick count of a DateTime (the last tick of year 9999).
constexpr std::uint64_t kMaxDateTimeTicks = 3155378975999999999ull;
// The format's arrays hold at most this many elements in all.
constexpr std::uint64_t kMaxArrayElements = 0x7FFFFFFFull;

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF). On failure `badOffset` is the first bad byte.
bool ValidUtf8(std::string_view text, std::size_t& badOffset);

// Decimal text as the format writes it: optional '-', digits, optionally a
// '.' and more digits, within the range of the 96-bit decimal (its magnitude,
// once rounded to the 29 digits the type keeps, at most 2^96 - 1).
bool ValidDecimalText(std::string_view text);

// The rules below on names, ids, array shapes and record kinds follow the
// reference decoder of the format, which is built for untrusted input: a
// stream it refuses is refused here too, and what it reads is read here.

// A type name as class records and member types give it: a name (parts
// joined by '+' for nested types, '\' escaping a character), then generic
// arguments when the name has an arity ("List`1[[Item, Library]]", each
// argument a bracketed type name with an optional library name, or a bare
// type name), then array, pointer and by-reference suffixes ("[]", "[,]",
// "[*]", "*", "&"). No library part at the top level ("Type, Library" is
// refused), balanced brackets, generic arguments as many as the arity
// says and nested at most kMaxTypeNameNesting deep.
bool ValidTypeName(std::string_view name);
constexpr std::size_t kMaxTypeNameNesting = 64;

// A library (assembly) name: a simple name, then ", Key=Value" parts; no
// unescaped bracket, comma or '=' in the simple name, no bracket anywhere.
bool ValidLibraryName(std::string_view name);

// The first member name that appears twice, if any (member values are read
// by name, so a repeated name would be ambiguous).
std::optional<std::string_view> DuplicateName(std::vector<std::string_view> names);

// Whether elements of this type may be written as boxed primitives
// (MemberPrimitiveTyped): elements of type Object, and of a nullable value
// type such as "System.Nullable`1[[System.Int32, mscorlib]]" when the boxed
// value is of that primitive type.
bool ElementAllowsBoxed(const TypeInfo& element, PrimitiveType boxed);

}  // namespace engine::nrbf::wire
