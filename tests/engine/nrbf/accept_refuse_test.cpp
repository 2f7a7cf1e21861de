// Streams at the edge of what the decoder takes: shapes that other writers
// of the format produce and that must be read, and shapes that must be
// refused, each with its exact message.
#include <functional>

#include <gtest/gtest.h>

#include "engine/nrbf/nrbf.h"
#include "tests/engine/nrbf/stream_builder.h"

namespace {

using namespace engine::nrbf;
using nrbf_test::Bytes;
using nrbf_test::MemberSpec;
using nrbf_test::Obj;
using nrbf_test::Prim;

// Primitive type codes as they stand in the stream. The same code declares a primitive member,
// gives the element type of a primitive array, and precedes the value in a boxed primitive.
constexpr std::uint8_t kBoolean = 1, kDecimal = 5, kInt32 = 8, kSingle = 11;
// At 110 characters this name is longer than error messages quote: the refusal of a boxed Single
// below shows its first 80, ending in "Pub". Its length also sets that case's offset: the name's
// length byte is at 39, the text fills 40 to 149, and the boxed value starts at 150.
constexpr const char* kNullableInt =
    "System.Nullable`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// Encodes through the same Text call as the streams, so a type name inside member information has
// the same length prefix as one written directly.
std::vector<std::uint8_t> TextBytes(std::string_view s) { return Bytes{}.Text(s).v; }
// Code 3 marks a member whose declared type is a system class; the only extra information after it
// is the type name.
MemberSpec SystemClassMember(std::string name, std::string_view type) { return {std::move(name), 3, TextBytes(type)}; }
// Code 4 marks a member whose declared type comes from a library, so the type name is followed by
// a library id, four bytes with the lowest first.
MemberSpec ClassMember(std::string name, std::string_view type) {
    std::vector<std::uint8_t> extra = TextBytes(type);
    extra.insert(extra.end(), {2, 0, 0, 0});  // library 2
    return {std::move(name), 4, extra};
}
// A user class of library 2 with these members; values follow.
Bytes ClassOf(const std::vector<MemberSpec>& members, std::string_view name = "C") {
    // The class gets object id 1. Callers must append one value per member in declaration order,
    // then End.
    return Bytes::Start().Class(1, name, members, 2);
}
// A single-dimensional BinaryArray of `length` elements of a system class.
Bytes SystemClassArray(std::string_view element, std::int32_t length) {
    // In order: record type 7, object id 1, shape 0 (single-dimensional), rank 1, the length,
    // element type 3 (system class) and the element's type name. With the record at byte 24, the
    // element type is at byte 38 and its name at 39, the offset expected for a bad element name.
    return Bytes::Start().U8(7).I32(1).U8(0).I32(1).I32(length).U8(3).Text(element);
}

struct Case {
    const char* what;
    Bytes bytes;
    // Empty: the stream is read, and `check` looks at the graph.
    std::string message;
    // May stay null for a stream that only has to decode, as in the case on generic, nested and
    // array type names.
    std::function<void(const Graph&)> check = nullptr;
};

TEST(NrbfAcceptRefuse, ReadsWhatOtherWritersWriteAndRefusesWhatIsUnsafe) {
    // The returned lambda copies the name pointer and the expected value, so it remains valid
    // after this call returns. The names must be string literals or live as long as the table.
    const auto member = [](const char* name, Value expected) {
        return [name, expected](const Graph& g) { EXPECT_EQ(*g.Member(g.Root(), name), expected) << name; };
    };
    // Compares text, not numeric value, so the leading zeros and the fraction beyond the 29 digits
    // must come back exactly as written.
    const auto decimalIs = [](const char* text) {
        return [text](const Graph& g) { EXPECT_EQ(*g.DecimalText(*g.Member(g.Root(), "d")), text); };
    };
    // Expected offsets follow from the record starting at byte 24. One type byte and a four-byte
    // id put a class name at 29. For class "C" with one Decimal member "d", the name takes 2
    // bytes, the member count 4, the member name 2, the two type codes 1 each and the library id
    // 4, so the value is at 43. Changing what Bytes::Start writes, or a name's length, shifts
    // these numbers.
    const Case cases[] = {
        // --- read ---------------------------------------------------------
        {"negative ids repeat",
         ClassOf({Obj("a"), Obj("b")}).String(-1, "x").String(-1, "y").End(), "",
         [](const Graph& g) {
             // Both strings carry id -1. Each member must keep its own text, so a repeated
             // negative id is neither refused as a duplicate nor allowed to replace the earlier
             // string.
             EXPECT_EQ(*g.String(*g.Member(g.Root(), "a")), "x");
             EXPECT_EQ(*g.String(*g.Member(g.Root(), "b")), "y");
         }},
        {"Boolean byte 2 in a member", ClassOf({Prim("f", kBoolean)}).U8(2).End(), "", member("f", Value::Boolean(true))},
        {"Boolean byte 255 boxed", ClassOf({Obj("f")}).U8(8).U8(kBoolean).U8(255).End(), "",
         member("f", Value::Boolean(true))},
        {"Boolean bytes in an array", Bytes::Start().U8(15).I32(1).I32(3).U8(kBoolean).Raw({0, 7, 1}).End(), "",
         [](const Graph& g) {
             EXPECT_EQ(g.Element(g.Root(), 0), Value::Boolean(false));
             // The stored byte is 7: any byte other than 0 reads as true, and the result equals an
             // ordinary true instead of keeping the raw value.
             EXPECT_EQ(g.Element(g.Root(), 1), Value::Boolean(true));
             EXPECT_EQ(g.Element(g.Root(), 2), Value::Boolean(true));
         }},
        {"boxed Int32 in an array of nullable Int32",
         SystemClassArray(kNullableInt, 3).U8(8).U8(kInt32).I32(5).Null().U8(8).U8(kInt32).I32(-1).End(), "",
         [](const Graph& g) {
             // Each value is a boxed record: 8, the type code, then the number. It comes out as a
             // plain Int32, while an empty nullable is a null record and reads as null.
             EXPECT_EQ(g.Element(g.Root(), 0), Value::Int32(5));
             EXPECT_TRUE(g.Element(g.Root(), 1).IsNull());
             EXPECT_EQ(g.Element(g.Root(), 2), Value::Int32(-1));
         }},
        {"boxed Single in an object array", Bytes::Start().U8(16).I32(1).I32(1).U8(8).U8(kSingle).I32(0).End(), "",
         [](const Graph& g) { EXPECT_EQ(g.Element(g.Root(), 0), Value::Single(0)); }},
        {"generic, nested and array type names",
         ClassOf({ClassMember("m", "Outer`1+Inner`1[[A, Lib],B][,][]"), SystemClassMember("n", "System.Int32[*]&")},
                 "Ns.Dictionary`2[[System.Int32, mscorlib],[Item, Assembly-CSharp, Version=0.0.0.0]]")
             .Null()
             .Null()
             .End(),
         ""},
        {"Decimal at its largest", ClassOf({Prim("d", kDecimal)}).Text("-79228162514264337593543950335.4").End(), "",
         decimalIs("-79228162514264337593543950335.4")},
        {"Decimal with leading zeros", ClassOf({Prim("d", kDecimal)}).Text("000079228162514264337593543950335").End(), "",
         decimalIs("000079228162514264337593543950335")},
        {"offset shape from 0", Bytes::Start().U8(7).I32(1).U8(3).I32(1).I32(1).I32(0).U8(0).U8(kInt32).I32(9).End(), "",
         [](const Graph& g) { EXPECT_EQ(g.Element(g.Root(), 0), Value::Int32(9)); }},

        // --- refuse -------------------------------------------------------
        {"library part in a class name", ClassOf({}, "TypeName, Hacked.dll").End(),
         "byte 29, in the ClassWithMembersAndTypes record at byte 24: class name \"TypeName, Hacked.dll\" is not a "
         "valid type name"},
        {"unbalanced brackets in a class name", ClassOf({}, "InvalidTypeName[]]").End(),
         "byte 29, in the ClassWithMembersAndTypes record at byte 24: class name \"InvalidTypeName[]]\" is not a "
         "valid type name"},
        {"truncated generic class name", ClassOf({}, "List`1[[System.Int32, mscorlib").End(),
         "byte 29, in the ClassWithMembersAndTypes record at byte 24: class name \"List`1[[System.Int32, mscorlib\" "
         "is not a valid type name"},
        {"generic arguments fewer than the arity", ClassOf({}, "Map`2[[A]]").End(),
         "byte 29, in the ClassWithMembersAndTypes record at byte 24: class name \"Map`2[[A]]\" is not a valid type "
         "name"},
        {"bracket in a library name", Bytes::Start().Library(3, "Lib[1]").End(),
         "byte 29, in the BinaryLibrary record at byte 24: library name \"Lib[1]\" is not a valid assembly name"},
        {"bracket in a generic argument's library", ClassOf({}, "List`1[[A, Lib[x]]]").End(),
         "byte 29, in the ClassWithMembersAndTypes record at byte 24: class name \"List`1[[A, Lib[x]]]\" is not a "
         "valid type name"},
        {"bad member type name in a user class", ClassOf({ClassMember("m", "A, B")}).Null().End(),
         "byte 38, in the ClassWithMembersAndTypes record at byte 24: class name \"A, B\" of member 'm' is not a "
         "valid type name"},
        {"bad member type name in a system class",
         Bytes::Start().U8(4).I32(1).Text("S").I32(1).Text("m").U8(3).Text("X]").Null().End(),
         "byte 38, in the SystemClassWithMembersAndTypes record at byte 24: class name \"X]\" of member 'm' is not "
         "a valid type name"},
        {"bad element type name", SystemClassArray("[]", 0).End(),
         "byte 39, in the BinaryArray record at byte 24: class name \"[]\" of the array elements is not a valid type "
         "name"},
        {"repeated member name", ClassOf({Prim("a", kInt32), Prim("b", kInt32), Prim("a", kInt32)}).End(),
         "byte 24, ClassWithMembersAndTypes record: member name 'a' appears twice in class 'C'"},
        {"Decimal one above its largest", ClassOf({Prim("d", kDecimal)}).Text("79228162514264337593543950336").End(),
         "byte 43, in the ClassWithMembersAndTypes record at byte 24: Decimal text "
         "\"79228162514264337593543950336\" is not a number within the Decimal range"},
        {"Decimal rounding above its largest",
         ClassOf({Prim("d", kDecimal)}).Text("79228162514264337593543950335.5").End(),
         "byte 43, in the ClassWithMembersAndTypes record at byte 24: Decimal text "
         "\"79228162514264337593543950335.5\" is not a number within the Decimal range"},
        {"Decimal overflowing", ClassOf({Prim("d", kDecimal)}).Text("1" + std::string(40, '0')).End(),
         "byte 43, in the ClassWithMembersAndTypes record at byte 24: Decimal text "
         "\"1000000000000000000000000000000000000000\" is not a number within the Decimal range"},
        {"lower bound 1", Bytes::Start().U8(7).I32(1).U8(3).I32(1).I32(1).I32(1).U8(0).U8(kInt32).I32(9).End(),
         "byte 38, in the BinaryArray record at byte 24: array with lower bound 1: only arrays indexed from 0 are "
         "read"},
        {"negative lower bound of a rectangular array",
         Bytes::Start().U8(7).I32(1).U8(5).I32(2).I32(1).I32(1).I32(0).I32(-3).U8(0).U8(kInt32).I32(9).End(),
         "byte 46, in the BinaryArray record at byte 24: array with lower bound -3: only arrays indexed from 0 are "
         "read"},
        {"ClassWithMembers", Bytes::Start().U8(3).I32(1).Text("C").I32(1).Text("a").I32(2).U8(10).End(),
         "byte 24, ClassWithMembers record: ClassWithMembers records are not read: members without types cannot "
         "be decoded safely"},
        {"SystemClassWithMembers", Bytes::Start().U8(2).I32(1).Text("S").I32(0).End(),
         "byte 24, SystemClassWithMembers record: SystemClassWithMembers records are not read: members without "
         "types cannot be decoded safely"},
        {"jagged array of primitives", Bytes::Start().U8(7).I32(1).U8(1).I32(1).I32(1).U8(0).U8(kInt32).End(),
         "byte 38, in the BinaryArray record at byte 24: jagged array whose elements are declared primitive (a "
         "jagged array holds arrays)"},
        {"boxed Single in an array of nullable Int32", SystemClassArray(kNullableInt, 1).U8(8).U8(kSingle).I32(0).End(),
         "byte 150, MemberPrimitiveTyped record: boxed Single in an array of "
         "'System.Nullable`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, Pub'"},
        {"boxed Int32 in an array of a class", SystemClassArray("System.Version", 1).U8(8).U8(kInt32).I32(0).End(),
         "byte 54, MemberPrimitiveTyped record: boxed Int32 in an array of 'System.Version'"},
    };
    for (const Case& c : cases) {
        const DecodeResult result = Decode(c.bytes.v);
        if (c.message.empty()) {
            // A failed assertion leaves the whole test, so later cases don't run. It also keeps
            // the check below from using a graph that was never produced.
            ASSERT_TRUE(result) << c.what << ": " << result.error.Message();
            if (c.check) {
                c.check(*result.graph);
            }
        } else {
            ASSERT_FALSE(result) << c.what;
            // The whole message is compared, including byte offset and record name, so rewording
            // an error in the decoder means changing the table too.
            EXPECT_EQ(result.error.Message(), c.message) << c.what;
        }
    }
}

// The same refusal on a stream a real writer made: an array indexed from 5.
TEST(NrbfAcceptRefuse, RealArrayIndexedFromFiveIsRefused) {
    const std::vector<std::uint8_t> bytes = nrbf_test::ReadFixture("tests/fuzz/corpus/refused_mono_offset.bin");
    // Stops here if no bytes were read, so that the refusal below can only be about the fixture's
    // content.
    ASSERT_FALSE(bytes.empty());
    const DecodeResult result = Decode(bytes);
    ASSERT_FALSE(result);
    // Looks for the text within the reason alone; unlike the table above, this doesn't fix the
    // byte offset or the record name.
    EXPECT_NE(result.error.reason.find("array with lower bound 5: only arrays indexed from 0 are read"),
              std::string::npos)
        << result.error.Message();
}

}  // namespace
