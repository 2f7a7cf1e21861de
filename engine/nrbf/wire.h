#pragma once
// Shared by the decoder and the encoder: record type bytes, primitive sizes,
// and strict UTF-8 checks.
#include <cstddef>
#include <cstdint>
#include <string_view>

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
// '.' and more digits.
bool ValidDecimalText(std::string_view text);

}  // namespace engine::nrbf::wire
