// Decoding real streams written by the Mono runtime's BinaryFormatter
// (tests/fuzz/tools/SeedWriter.cs made them) and hand-written streams with
// the records that runtime does not write.
#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/nrbf/nrbf.h"
#include "tests/engine/nrbf/stream_builder.h"

namespace {

using namespace engine::nrbf;
using nrbf_test::Bytes;
using nrbf_test::Obj;

// Uses EXPECT rather than ASSERT because gtest's fatal assertions return without a value, which a
// function returning a Graph cannot do. A fixture that is empty or does not decode is therefore
// reported here, and the caller goes on with a default-constructed Graph.
Graph DecodeFixture(const std::string& name) {
    const std::vector<std::uint8_t> bytes = nrbf_test::ReadFixture("tests/fuzz/corpus/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    DecodeResult result = Decode(bytes);
    EXPECT_TRUE(result) << name << ": " << result.error.Message();
    return result ? std::move(*result.graph) : Graph{};
}

// Follows a path of member names from `from`.
ObjectRef Walk(const Graph& g, ObjectRef from, std::initializer_list<const char*> path) {
    // Each step replaces `from` with the object held by that member, so {"_slots",
    // "KeyValuePairs"} goes from the root to the dictionary and then to its array. An empty path
    // gives back the starting object.
    for (const char* member : path) {
        from = g.MemberObject(from, member);
    }
    return from;
}

TEST(NrbfDecode, MonoGraphWithListsDictionariesEnumsAndSharing) {
    const Graph g = DecodeFixture("mono_holder.bin");
    const ObjectRef root = g.Root();
    // Fatal on purpose, since the lines below dereference the layout pointer.
    ASSERT_NE(g.LayoutOf(root), nullptr);
    EXPECT_EQ(g.LayoutOf(root)->name, "Holder");
    EXPECT_EQ(g.LayoutOf(root)->library, "SeedWriter, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(g.Member(root, "_flag")->AsBoolean(), true);
    EXPECT_EQ(g.Member(root, "SaveInt")->AsInt32(), 0);
    EXPECT_EQ(g.Member(root, "_time")->AsSingle(), 12.25f);
    // A name the layout does not have gives a null pointer, which is different from a member that
    // is present and holds null.
    EXPECT_EQ(g.Member(root, "_missing"), nullptr);

    // Enumerations arrive as nested objects with one member value__.
    const ObjectRef tint = g.MemberObject(root, "_tint");
    // The value sits inside its owner's record: it is flagged to be written inline and its stream
    // id is negative. Integer() below takes the member's reference and still returns the number in
    // value__, here -3.
    EXPECT_TRUE(g.Get(tint).writeInline);
    EXPECT_LT(g.Get(tint).sourceId, 0);
    EXPECT_EQ(g.Integer(*g.Member(root, "_tint")), -3);

    // Dictionary<int, Item>: KeyValuePairs holds nested key/value structs.
    const ObjectRef pairs = Walk(g, root, {"_slots", "KeyValuePairs"});
    // The elements are in stream order, keys 0 and 3. Everything below relies on `a` being the
    // item under key 0 and `b` the one under key 3.
    ASSERT_EQ(g.ElementCount(pairs), 2u);
    const ObjectRef first = g.Element(pairs, 0).AsReference();
    const ObjectRef second = g.Element(pairs, 1).AsReference();
    EXPECT_EQ(g.Member(first, "key")->AsInt32(), 0);
    EXPECT_EQ(g.Member(second, "key")->AsInt32(), 3);
    const ObjectRef a = g.MemberObject(first, "value");
    const ObjectRef b = g.MemberObject(second, "value");
    EXPECT_EQ(g.Member(a, "_name")->AsInt32(), 7);
    EXPECT_EQ(*g.String(*g.Member(b, "_icon")), "меч");
    EXPECT_EQ(g.Integer(*g.Member(a, "_tint")), 5);

    // Shared objects stay shared: the root's _shared is slot 0's item, and
    // both items hold the very same bonus list.
    EXPECT_EQ(g.MemberObject(root, "_shared"), a);
    EXPECT_EQ(g.MemberObject(a, "_bonuses"), g.MemberObject(b, "_bonuses"));
    const ObjectRef scenes = Walk(g, root, {"_byScene", "KeyValuePairs"});
    // Goes from the first pair to its value, a list, and then to the array behind that list. Its
    // first element must be the same item the other dictionary holds under key 3.
    const ObjectRef scene1 = Walk(g, g.Element(scenes, 0).AsReference(), {"value", "_items"});
    EXPECT_EQ(g.Element(scene1, 0).AsReference(), b);

    // List<Item>: _items has spare capacity filled with nulls.
    const ObjectRef list = g.MemberObject(root, "_items");
    // _size counts the used slots and the array length counts the capacity. With 3 used of 4, the
    // null at index 2 is a real entry of the list and only index 3 is spare.
    EXPECT_EQ(g.Member(list, "_size")->AsInt32(), 3);
    const ObjectRef items = g.MemberObject(list, "_items");
    // The element type carries the library as well as the class name, and Item comes from the same
    // library as the root.
    EXPECT_EQ(g.Array(items).element, TypeInfo::Class("Item", g.LayoutOf(root)->library));
    ASSERT_EQ(g.ElementCount(items), 4u);
    EXPECT_EQ(g.Element(items, 0).AsReference(), a);
    EXPECT_EQ(g.Element(items, 1).AsReference(), b);
    EXPECT_TRUE(g.Element(items, 2).IsNull());
    EXPECT_TRUE(g.Element(items, 3).IsNull());

    // An empty dictionary has no KeyValuePairs member at all.
    const ClassLayout* empty = g.LayoutOf(g.MemberObject(root, "_empty"));
    ASSERT_NE(empty, nullptr);
    // IndexOf answers -1 for a name that is not in the layout.
    EXPECT_EQ(empty->IndexOf("KeyValuePairs"), -1);
    EXPECT_EQ(g.Member(g.MemberObject(root, "_empty"), "HashSize")->AsInt32(), 0);
}

TEST(NrbfDecode, MonoPrimitivesAndEveryArrayShape) {
    const Graph g = DecodeFixture("mono_everything.bin");
    const ObjectRef root = g.Root();
    // Dereferences without a check and returns a copy of the value, so pass only names that the
    // fixture's root really has.
    const auto member = [&](const char* name) { return *g.Member(root, name); };

    using namespace std::chrono;
    constexpr std::int64_t kDaysBeforeUnixEpoch = 719162;  // from 0001-01-01
    // The expected DateTime is worked out instead of pasted in. 2020-02-29 is day 18321 of the
    // Unix epoch, and adding 719162 gives 737483 days since 0001-01-01. With 13:45 added and
    // 10,000,000 ticks a second, that makes 637185807000000000 ticks.
    const std::int64_t days = sys_days{year{2020} / 2 / 29}.time_since_epoch().count() + kDaysBeforeUnixEpoch;
    const std::uint64_t ticks = static_cast<std::uint64_t>((days * 86400 + 13 * 3600 + 45 * 60) * 10'000'000);
    // The tick count stays below bit 62, so the kind can be combined with it by OR without
    // disturbing the time.
    const std::uint64_t utc = 1ull << 62;

    // Several numbers lie outside the range of the signed or narrower type, so a wrong width or
    // sign shows up: 200 does not fit a signed byte, 60000 an Int16, 4000000000 an Int32, and
    // -(2^40) needs more than 32 bits.
    const struct {
        const char* name;
        Value expected;
    } cases[] = {
        {"_byte", Value::Byte(200)},
        {"_sbyte", Value::SByte(-5)},
        {"_char", Value::Char(U'z')},
        {"_wide", Value::Char(U'Ж')},
        {"_short", Value::Int16(-1234)},
        {"_ushort", Value::UInt16(60000)},
        {"_int", Value::Int32(-100000)},
        {"_uint", Value::UInt32(4000000000u)},
        {"_long", Value::Int64(-(1ll << 40))},
        {"_ulong", Value::UInt64(~0ull)},
        {"_single", Value::Single(-0.5f)},
        {"_double", Value::Double(3.141592653589793)},
        {"_date", Value::DateTime(ticks | utc)},
        {"_span", Value::TimeSpan(90ll * 60 * 10'000'000)},
        {"_bool", Value::Boolean(true)},
        {"_boxed", Value::Int32(17)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(member(c.name), c.expected) << c.name;
    }
    // Compared as text because -12.345 has no exact binary floating-point form.
    EXPECT_EQ(*g.DecimalText(member("_decimal")), "-12.345");
    EXPECT_EQ(*g.String(member("_boxedString")), "boxed");

    const ObjectRef ints = g.MemberObject(root, "_ints");
    EXPECT_EQ(g.Element(ints, 1).AsInt32(), -2);

    // The same string twice in a string array is one object.
    const ObjectRef strings = g.MemberObject(root, "_strings");
    // Equal references, so the string was not decoded into two objects. Index 1 is null while
    // index 3 is an empty string, and the two must stay distinct.
    EXPECT_EQ(g.Element(strings, 0).AsReference(), g.Element(strings, 2).AsReference());
    EXPECT_TRUE(g.Element(strings, 1).IsNull());
    EXPECT_EQ(*g.String(g.Element(strings, 3)), "");

    const ObjectRef objects = g.MemberObject(root, "_objects");
    ASSERT_EQ(g.ElementCount(objects), 7u);
    EXPECT_EQ(g.Element(objects, 0).AsDouble(), 1.25);
    EXPECT_EQ(*g.String(g.Element(objects, 1)), "s");
    // Indexes 5 and 6 below also show that a lookup beyond these nulls still lands on the right
    // element.
    for (std::uint64_t i = 2; i < 5; ++i) {
        EXPECT_TRUE(g.Element(objects, i).IsNull()) << i;
    }
    EXPECT_EQ(g.Integer(g.Element(objects, 5)), 5);
    EXPECT_EQ(g.LayoutOf(g.Element(objects, 6).AsReference())->name, "Bonus");

    const ObjectRef grid = g.MemberObject(root, "_grid");
    EXPECT_EQ(g.Array(grid).shape, ArrayShape::Rectangular);
    // Two rows of three. Element() takes one flat index, row * 3 + column, so row 1, column 0 is
    // index 3 and holds 4.
    EXPECT_EQ(g.Array(grid).lengths, (std::vector<std::int32_t>{2, 3}));
    for (std::uint64_t i = 0; i < 6; ++i) {
        EXPECT_EQ(g.Element(grid, i).AsInt32(), static_cast<std::int32_t>(i + 1));  // row-major
    }

    const ObjectRef jagged = g.MemberObject(root, "_jagged");
    EXPECT_EQ(g.Array(jagged).shape, ArrayShape::Jagged);
    // The elements are themselves arrays, so reading a number takes two steps: the reference in
    // the outer array, then the element of the inner one. A null row has no object behind it,
    // while an empty row is an object with zero elements.
    EXPECT_EQ(g.Array(jagged).element, TypeInfo::PrimitiveArray(PrimitiveType::Int32));
    EXPECT_EQ(g.Element(g.Element(jagged, 0).AsReference(), 0).AsInt32(), 1);
    EXPECT_TRUE(g.Element(jagged, 1).IsNull());
    EXPECT_EQ(g.ElementCount(g.Element(jagged, 2).AsReference()), 0u);

    // A member declared System.Array holding an Int32 array.
    const ObjectRef offset = g.MemberObject(root, "_offset");
    EXPECT_EQ(g.Array(offset).element, TypeInfo::Primitive(PrimitiveType::Int32));
    EXPECT_EQ(g.Element(offset, 1).AsInt32(), 42);

    const ObjectRef classes = g.MemberObject(root, "_classes");
    EXPECT_EQ(g.Element(classes, 0).AsReference(), g.Element(classes, 2).AsReference());

    const ObjectRef doubles = g.MemberObject(root, "_doubles");
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(*g.Element(doubles, 1).AsDouble()));
    EXPECT_EQ(g.Element(doubles, 2).AsDouble(), -INFINITY);
    EXPECT_EQ(g.Element(g.MemberObject(root, "_chars"), 1).AsChar(), U'я');
}

TEST(NrbfDecode, MonoCycleAndTopLevelString) {
    const Graph g = DecodeFixture("mono_cycle.bin");
    const ObjectRef one = g.Root();
    const ObjectRef two = g.MemberObject(one, "_next");
    EXPECT_EQ(*g.String(*g.Member(two, "_label")), "two");
    // The two objects point at each other through _next, and `one` also points at itself. The
    // references must lead back to the existing objects instead of to new copies.
    EXPECT_EQ(g.MemberObject(two, "_next"), one);
    EXPECT_EQ(g.MemberObject(one, "_self"), one);
    EXPECT_TRUE(g.Member(two, "_self")->IsNull());

    const Graph s = DecodeFixture("mono_string.bin");
    // The root need not be a class or an array; String() accepts the root reference directly.
    EXPECT_EQ(*s.String(s.Root()), "just a string");
}

// Records the runtime does not write for these graphs: boxed primitives as
// members, forward references, a library declared in the middle of an
// object, null runs of both sizes, offset rectangular arrays (indexed from 0).
Bytes EveryOtherKind() {
    Bytes body;
    // The values of the four members must follow in the order declared here. The bytes after a
    // type code are its extra data: code 3 takes a length-prefixed class name, code 5 takes none.
    // The final 2 is the id of the library "L" that Around() puts in front of the body.
    body.Class(1, "Typed", {Obj("n"), Obj("s"), {"sys", 3, {3, 'S', 'y', 's'}}, {"objs", 5, {}}}, 2);
    body.U8(8).U8(8).I32(7);  // n: MemberPrimitiveTyped Int32 7
    body.Ref(5);              // s: forward reference to a string
    // Member x has type code 2, object, so its value has to be a whole record with its own type
    // bytes, unlike the bare Int32 after the class Inner below.
    body.U8(4).I32(4).Text("Sys").I32(1).Text("x").U8(2);  // sys: SystemClassWithMembersAndTypes, nested
    body.U8(8).U8(1).U8(1);                                 //   x: boxed Boolean true
    body.Ref(7);                                            // objs
    body.String(5, "later");
    // In order: id 6, shape 5, rank 2, both lengths, both lower bounds, then element type 0
    // (primitive) and 8 (Int32). Since the elements are primitives, they follow as four bare
    // numbers, without records.
    body.U8(7).I32(6).U8(5).I32(2).I32(2).I32(2).I32(0).I32(0).U8(0).U8(8);  // 2x2 Int32, bounds given
    body.I32(10).I32(11).I32(20).I32(21);
    // The 400 slots must be filled exactly: 300 nulls, one object and 99 nulls. The first run
    // needs the record with a four-byte count, as 300 does not fit in one byte.
    body.U8(16).I32(7).I32(400);
    body.U8(14).I32(300);  // ObjectNullMultiple
    // Has to come before the class that names library 9. It takes up no slot of the array, so
    // Inner still becomes element 300.
    body.Library(9, "Other");
    body.Class(8, "Inner", {nrbf_test::Prim("v", 8)}, 9).I32(3);
    body.U8(13).U8(99);  // ObjectNullMultiple256
    return Bytes::Around(body);
}

TEST(NrbfDecode, HandWrittenRecordsOfEveryOtherKind) {
    const Bytes stream = EveryOtherKind();
    DecodeResult result = Decode(stream.v);
    ASSERT_TRUE(result) << result.error.Message();
    const Graph& g = *result.graph;
    const ObjectRef root = g.Root();
    EXPECT_EQ(g.Member(root, "n")->AsInt32(), 7);
    EXPECT_EQ(*g.String(*g.Member(root, "s")), "later");
    const ObjectRef sys = g.MemberObject(root, "sys");
    EXPECT_TRUE(g.LayoutOf(sys)->system);
    EXPECT_EQ(g.Member(sys, "x")->AsBoolean(), true);

    // Nothing refers to the grid (id 6): it is kept all the same.
    ObjectRef grid;
    // sourceId is the id given in the stream, whereas an ObjectRef is built from a position in the
    // graph, so the grid has to be searched for. If no object has id 6, `grid` keeps its default,
    // which the assertion below rejects.
    for (std::uint32_t i = 0; i < g.ObjectCount(); ++i) {
        grid = g.Get(ObjectRef{i}).sourceId == 6 ? ObjectRef{i} : grid;
    }
    ASSERT_TRUE(grid.Valid());
    EXPECT_EQ(g.Array(grid).shape, ArrayShape::RectangularOffset);
    EXPECT_EQ(g.Array(grid).lowerBounds, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(g.Element(grid, 3).AsInt32(), 21);

    const ObjectRef objs = g.MemberObject(root, "objs");
    ASSERT_EQ(g.ElementCount(objs), 400u);
    // 400 elements are held in three stored values, because each null run remains one entry. The
    // indexes checked below are the edges: 299 ends the first run, 300 is the object, and 301 and
    // 399 are the ends of the second run.
    EXPECT_EQ(g.Get(objs).values.size(), 3u);  // run, object, run
    EXPECT_TRUE(g.Element(objs, 299).IsNull());
    const ObjectRef inner = g.Element(objs, 300).AsReference();
    EXPECT_EQ(g.LayoutOf(inner)->library, "Other");
    EXPECT_EQ(g.Member(inner, "v")->AsInt32(), 3);
    EXPECT_TRUE(g.Element(objs, 301).IsNull());
    EXPECT_TRUE(g.Element(objs, 399).IsNull());
    EXPECT_TRUE(g.Element(objs, 400).IsNull());  // beyond the end
}

// Keeps each report as "offset type depth what-it-fills" and a few fields.
class Recorder final : public RecordObserver {
public:
    void OnRecord(const RecordEvent& r) override {
        std::string line = std::to_string(r.offset) + " " + r.typeName + " " + std::to_string(r.depth);
        // Tests whether an index is present, not its value, because index 0 is a valid element. A
        // record that fills neither an element nor a member gets no suffix.
        if (r.element) {
            line += " [" + std::to_string(*r.element) + "]";
        } else if (!r.member.empty()) {
            line += " " + std::string(r.member);
        }
        lines.push_back(line);
        // The first matching branch wins. Headers, references, boxed primitives and the end record
        // match none, so `details` is shorter than `lines`: 10 entries against 16 for the stream
        // below.
        if (r.layout != nullptr) {
            details.push_back(r.layout->name + " id=" + std::to_string(r.id) + " library=" + std::to_string(r.libraryId));
        } else if (r.array != nullptr) {
            details.push_back("array id=" + std::to_string(r.id) + " of " + std::to_string(r.array->ElementCount()));
        } else if (!r.text.empty()) {
            details.push_back(std::string(r.text) + " id=" + std::to_string(r.id));
        } else if (r.nullCount > 0) {
            details.push_back("nulls " + std::to_string(r.nullCount));
        }
    }
    std::vector<std::string> lines;
    std::vector<std::string> details;
};

TEST(NrbfDecode, TheObserverIsToldOfEveryRecordWithWhereItSitsAndWhatItFills) {
    const Bytes stream = EveryOtherKind();
    Recorder recorder;
    DecodeOptions options;
    // The options hold a plain pointer, so the recorder must outlive the Decode call.
    options.observer = &recorder;
    const DecodeResult result = Decode(stream.v, options);
    ASSERT_TRUE(result) << result.error.Message();
    // Offsets count from the start of the stream: the header takes 17 bytes and the library record
    // 1 + 4 + 2, so the class starts at 24. Top-level records have depth 1, the members of Typed
    // 2, and x inside sys 3. The grid's four numbers get no lines, yet their 16 bytes are part of
    // the step from 110 to 154.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{
                                  "0 SerializationHeader 1",
                                  "17 BinaryLibrary 1",
                                  "24 ClassWithMembersAndTypes 1",
                                  "64 MemberPrimitiveTyped 2 n",
                                  "70 MemberReference 2 s",
                                  "75 SystemClassWithMembersAndTypes 2 sys",
                                  "91 MemberPrimitiveTyped 3 x",
                                  "94 MemberReference 2 objs",
                                  "99 BinaryObjectString 1",
                                  "110 BinaryArray 1",
                                  "154 ArraySingleObject 1",
                                  "163 ObjectNullMultiple 2 [0]",
                                  "168 BinaryLibrary 2 [300]",  // a library record before the element it serves
                                  "179 ClassWithMembersAndTypes 2 [300]",
                                  "206 ObjectNullMultiple256 2 [301]",
                                  "208 MessageEnd 1",
                              }));
    // A system class belongs to no library and reports library 0.
    EXPECT_EQ(recorder.details, (std::vector<std::string>{
                                    "L id=2", "Typed id=1 library=2", "Sys id=4 library=0", "later id=5",
                                    "array id=6 of 4", "array id=7 of 400", "nulls 300", "Other id=9",
                                    "Inner id=8 library=9", "nulls 99"}));

    // A damaged stream: the reports end before the record at fault.
    Recorder cut;
    options.observer = &cut;
    // Keeps offsets 0 to 99, so the string record that starts at 99 has its type byte and nothing
    // more. The reference at 94 is the last complete record.
    const std::vector<std::uint8_t> head(stream.v.begin(), stream.v.begin() + 100);
    EXPECT_FALSE(Decode(head, options));
    EXPECT_EQ(cut.lines.back(), "94 MemberReference 2 objs");
}

}  // namespace
