// Damaged and hostile streams: each one is refused with a message that names
// the byte at fault and the reason.
#include <limits>

#include <gtest/gtest.h>

#include "engine/nrbf/nrbf.h"
#include "tests/engine/nrbf/stream_builder.h"

namespace {

using namespace engine::nrbf;
using nrbf_test::Bytes;
using nrbf_test::Obj;
using nrbf_test::Prim;
using nrbf_test::StringMember;

// Primitive type codes as bytes of the stream. Prim() stores one as a member's extra type
// information, while a boxed value or an array record carries one inline. The value 8 has two
// readings: in `U8(8).U8(kInt32)` the first byte opens a MemberPrimitiveTyped record and the
// second names its primitive type.
constexpr std::uint8_t kChar = 3, kDecimal = 5, kInt32 = 8, kDateTime = 13;

// The header and library 2 "L" (24 bytes), then a class record with one member.
Bytes OneMember(const nrbf_test::MemberSpec& member) { return Bytes::Start().Class(1, "C", {member}, 2); }

// One damaged stream and the error it must produce. The builder calls return a reference to a
// temporary, so initialising `bytes` copies the buffer and its mark together before the temporary
// dies.
struct Case {
    const char* what;
    // The mark stays 0 unless Mark() is called, so a case without one expects the error at offset
    // 0. That covers the header faults and also "missing root", which is reported at the start
    // although the whole stream has been built.
    Bytes bytes;  // its mark is the offset the error must name
    // Only a substring of the reason, so wording around it may change without touching the table.
    const char* fragment;
};

// Table-driven: to add a case, build the stream up to the faulty byte, call Mark(), then append
// the damage. Where the mark goes is part of the contract, because some faults are reported at the
// start of the record and others at the field inside it.
TEST(NrbfMalformed, EachDamageIsReportedAtItsByte) {
    // Two array cases show the difference in marks. Start() fills bytes 0 to 23 and the array's
    // type, id and length take 9 more, so "null run too long" expects byte 33, where the run
    // record begins. "negative null count" marks after that record's type byte and expects 34, the
    // count itself. Several cases leave out End(), since its byte would count as remaining input:
    // "short member value" must report exactly 1 byte left.
    const Case cases[] = {
        // Header and framing
        {"empty input", Bytes{}, "empty input"},
        {"no header", Bytes{}.U8(11), "does not start with a SerializationHeader record"},
        {"short header", Bytes{}.U8(0).I32(1).Mark(), "truncated: header id needs 4 bytes, 0 left"},
        {"major version", Bytes{}.Header(1, 2, 0).End(), "unsupported format version 2.0"},
        {"minor version", Bytes{}.Header(1, 1, 1).End(), "unsupported format version 1.1"},
        {"root id 0", Bytes{}.Header(0).End(), "root id 0"},
        {"second header", Bytes::Start().Mark().Header().End(), "second SerializationHeader record"},
        {"no end record", Bytes::Start().String(1, "x").Mark(), "stream ends without a MessageEnd record"},
        {"trailing byte", Bytes::Start().String(1, "x").End().Mark().U8(0), "1 byte after the MessageEnd record"},
        // Record type bytes
        {"unknown record", Bytes::Start().Mark().U8(99).End(), "unknown record type 99"},
        {"unused record", Bytes::Start().Mark().U8(19).End(), "unknown record type 19"},
        {"method call", Bytes::Start().Mark().U8(21).End(), "MethodCall records are not supported"},
        {"reference at top", Bytes::Start().Mark().Ref(1).End(), "MemberReference record outside any object"},
        {"end inside object", OneMember(Obj("o")).Mark().End(), "MessageEnd record where a value was expected"},
        {"null run in member", OneMember(Obj("o")).Mark().U8(13).U8(1),
         "ObjectNullMultiple256 record outside an array"},
        {"boxed in string member", OneMember(StringMember("s")).Mark().U8(8).U8(kInt32).I32(1),
         "boxed primitive where the member type does not allow one"},
        // Ids
        {"duplicate id", Bytes::Start().String(1, "x").Mark().String(1, "y").End(), "duplicate object id 1"},
        {"object id 0", Bytes::Start().Mark().String(0, "x").End(), "object id 0"},
        {"dangling reference", OneMember(Obj("o")).Mark().Ref(42).End(), "reference to undefined object id 42"},
        {"reference to id 0", OneMember(Obj("o")).Mark().Ref(0).End(), "reference to object id 0"},
        {"missing root", Bytes::Start(3).String(1, "x").End(), "root object id 3 is not in the stream"},
        {"metadata unknown", Bytes::Start().Mark().U8(1).I32(1).I32(77).End(),
         "ClassWithId refers to unknown object id 77"},
        {"metadata not a class", Bytes::Start().String(3, "s").Mark().U8(1).I32(1).I32(3).End(), "not a class"},
        {"unknown library", Bytes::Start().U8(5).I32(1).Text("C").I32(0).Mark().I32(5).End(),
         "unknown library id 5"},
        {"duplicate library", Bytes::Start().Mark().Library(2, "M").End(), "duplicate library id 2"},
        // Class records and member types
        {"negative member count", Bytes::Start().U8(5).I32(1).Text("C").Mark().I32(-1),
         "negative member count -1"},
        {"member count beyond input", Bytes::Start().Mark().U8(5).I32(1).Text("C").I32(1000000).End(),
         "truncated: 1000000 members need at least 3000000 bytes"},
        {"member type 8", Bytes::Start().U8(5).I32(1).Text("C").I32(1).Text("a").Mark().U8(8).I32(2),
         "unknown member type 8 for member 'a'"},
        {"primitive type 4", Bytes::Start().U8(5).I32(1).Text("C").I32(1).Text("a").U8(0).Mark().U8(4).I32(2),
         "bad primitive type 4 in member type"},
        {"primitive type String", Bytes::Start().U8(5).I32(1).Text("C").I32(1).Text("a").U8(0).Mark().U8(18),
         "bad primitive type 18 in member type"},
        {"boxed type Null", OneMember(Obj("o")).U8(8).Mark().U8(17), "bad primitive type 17 in MemberPrimitiveTyped"},
        {"short member value", OneMember(Prim("a", kInt32)).Mark().U8(1), "truncated: Int32 needs 4 bytes, 1 left"},
        // Primitive values and strings
        {"Char lead byte", OneMember(Prim("c", kChar)).Mark().U8(0xFF).End(), "Char is not one UTF-16 unit"},
        {"Char beyond 16 bits", OneMember(Prim("c", kChar)).Mark().Raw({0xF0, 0x9F, 0x98, 0x80}).End(),
         "Char is not one UTF-16 unit"},
        {"Decimal text", OneMember(Prim("d", kDecimal)).Mark().Text("1e5").End(),
         "Decimal text \"1e5\" is not a number"},
        {"DateTime ticks", OneMember(Prim("t", kDateTime)).Mark().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}),
         "DateTime ticks beyond the year 9999"},
        {"length prefix", Bytes::Start().U8(6).I32(1).Mark().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
         "length of string does not fit 31 bits"},
        {"string beyond input", Bytes::Start().U8(6).I32(1).U8(16).Mark().U8('a'),
         "truncated: string needs 16 bytes, 1 left"},
        {"overlong UTF-8", Bytes::Start().U8(6).I32(1).U8(2).Mark().Raw({0xC0, 0x80}).End(),
         "string is not valid UTF-8"},
        {"surrogate in UTF-8", Bytes::Start().U8(6).I32(1).U8(4).U8('a').Mark().Raw({0xED, 0xA0, 0x80}).End(),
         "string is not valid UTF-8"},
        // Arrays: lengths, ranks, shapes, element types, null runs
        {"negative length", Bytes::Start().U8(16).I32(1).Mark().I32(-5), "negative array length -5"},
        {"rank 0", Bytes::Start().Mark().U8(7).I32(1).U8(0).I32(0),
         "bad rank 0 for a single-dimensional or jagged array"},
        {"single of rank 2", Bytes::Start().Mark().U8(7).I32(1).U8(0).I32(2), "bad rank 2 for a single-dimensional"},
        {"rank 33", Bytes::Start().Mark().U8(7).I32(1).U8(2).I32(33), "bad rank 33 for a rectangular array"},
        {"shape 6", Bytes::Start().Mark().U8(7).I32(1).U8(6), "unknown array shape 6"},
        {"too many elements", Bytes::Start().Mark().U8(7).I32(1).U8(2).I32(2).I32(65536).I32(65536).U8(2),
         "array of 4294967296 elements exceeds the format's limit"},
        {"element type 9", Bytes::Start().U8(7).I32(1).U8(0).I32(1).I32(0).Mark().U8(9), "unknown element type 9"},
        {"primitive elements", Bytes::Start().Mark().U8(15).I32(1).I32(1000).U8(kInt32).End(),
         "1000 Int32 elements need at least 4000 bytes"},
        {"primitive element type", Bytes::Start().U8(15).I32(1).I32(1).Mark().U8(17),
         "bad primitive type 17 in array element type"},
        {"null run 0", Bytes::Start().U8(16).I32(1).I32(3).Mark().U8(13).U8(0), "null run of length 0"},
        {"null run too long", Bytes::Start().U8(16).I32(1).I32(3).Mark().U8(14).I32(5),
         "null run of 5 exceeds the 3 elements left in the array"},
        {"negative null count", Bytes::Start().U8(16).I32(1).I32(3).U8(14).Mark().I32(-1), "negative null count -1"},
    };
    for (const Case& c : cases) {
        const DecodeResult result = Decode(c.bytes.v);
        // Stops the whole test at the first stream that decodes, because the error fields checked
        // below mean something only after a refusal. The two checks after it let the remaining
        // cases run.
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.error.offset, c.bytes.mark) << c.what << ": " << result.error.Message();
        EXPECT_NE(result.error.reason.find(c.fragment), std::string::npos) << c.what << ": " << result.error.Message();
    }
}

// Pins the complete text of Message(), which the table above checks only in parts: offset and
// reason.
TEST(NrbfMalformed, MessageNamesTheByteAndTheRecord) {
    // The class record starts at byte 24 and takes 19 bytes: type 1, id 4, name 2, count 4, member
    // name 2, member type 1, primitive type 1, library id 4. The bad Char is therefore at byte 43.
    const Bytes bytes = OneMember(Prim("c", kChar)).U8(0xFF).End();
    const DecodeResult result = Decode(bytes.v);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error.Message(),
              "byte 43, in the ClassWithMembersAndTypes record at byte 24: Char is not one UTF-16 unit in UTF-8");

    // Here the fault lies at the start of the record, so the message gives one position instead of
    // two. The first string record takes 7 bytes (type, id, length, text), which puts the second
    // at 24 + 7 = 31.
    const DecodeResult duplicate = Decode(Bytes::Start().String(1, "x").String(1, "y").End().v);
    EXPECT_EQ(duplicate.error.Message(), "byte 31, BinaryObjectString record: duplicate object id 1");
}

// Every proper prefix of a real stream is refused as truncated.
TEST(NrbfMalformed, EveryPrefixOfARealStreamIsTruncated) {
    const std::vector<std::uint8_t> bytes = nrbf_test::ReadFixture("tests/fuzz/corpus/mono_holder.bin");
    // Also guards the loop below: ReadFixture returns no bytes when the file cannot be opened, and
    // the loop would then pass without testing anything.
    ASSERT_TRUE(Decode(bytes));
    // Starts at 1 because empty input has its own reason, "empty input", and stops short of the
    // full size, which decodes. The longest prefix lacks only the final MessageEnd byte and must
    // be called truncated too.
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        // The span views the fixture without copying, so the decoder has to respect the length n
        // even though further bytes follow in memory.
        const DecodeResult result = Decode(std::span(bytes.data(), n));
        ASSERT_FALSE(result) << n;
        ASSERT_NE(result.error.reason.find("truncated"), std::string::npos) << n << ": " << result.error.Message();
    }
}

}  // namespace
