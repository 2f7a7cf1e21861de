// Encoding graphs built in code, and round trips of real streams.
#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "engine/nrbf/nrbf.h"
#include "tests/engine/nrbf/stream_builder.h"

namespace {

using namespace engine::nrbf;

// Also embedded in kBonusList, so a stream holds this text once for the library record and again
// wherever the list's type name is written out. Changing its start means changing the "Game,
// Version" count below.
const std::string kLib = "Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The commas here stand inside brackets, as the type argument's own library name, and the encoder
// accepts them. A bare comma, as in the class name 'A, B' further down, is refused.
const std::string kBonusList = "System.Collections.Generic.List`1[[Bonus, " + kLib + "]]";

// Counts matches of text, overlapping ones included, because the search resumes one byte after the
// start of the last match: "aa" in "aaa" gives 2. The iterator is advanced only after a match
// before the end, so it cannot step past it.
std::size_t Occurrences(const std::vector<std::uint8_t>& bytes, std::string_view text) {
    std::size_t n = 0;
    for (auto it = bytes.begin();; ++it) {
        it = std::search(it, bytes.end(), text.begin(), text.end());
        if (it == bytes.end()) {
            return n;
        }
        ++n;
    }
}

// A graph shaped like a saved game: records with enumeration members, a
// bonus list shared by two items, a string used three times, an object
// array with a run of nulls and a boxed primitive.
struct Sample {
    // The references below are meaningful only together with this graph. They must not be used on
    // a decoded copy, whose objects have to be looked up again through its own members.
    Graph g;
    ObjectRef root, a, b, bonuses, icon;
};

// Builds the graph bottom-up, since a value can refer only to an object that has been added
// already. It holds 11 objects: two bonuses, their array, the list, the icon string, two slots,
// two items, the object array and the holder. The boxed 9 is a plain value and adds none.
Sample MakeSample() {
    Sample s;
    Graph& g = s.g;
    // The single member named value__ marks this class as an enumeration; Integer() relies on that
    // name to read the number through the reference.
    const LayoutRef slot = g.AddLayout({"Slot", kLib, false, true, {{"value__", TypeInfo::Primitive(PrimitiveType::Int32)}}});
    const LayoutRef bonus = g.AddLayout({"Bonus", kLib, false, true,
                                         {{"_point", TypeInfo::Primitive(PrimitiveType::Single)},
                                          {"_upgrade", TypeInfo::Primitive(PrimitiveType::Boolean)}}});
    // A system class, so its library name is empty. Its array type Bonus[] still belongs to kLib.
    const LayoutRef list = g.AddLayout({kBonusList, "", true, true,
                                        {{"_items", TypeInfo::Class("Bonus[]", kLib)},
                                         {"_size", TypeInfo::Primitive(PrimitiveType::Int32)},
                                         {"_version", TypeInfo::Primitive(PrimitiveType::Int32)}}});
    const LayoutRef item = g.AddLayout({"Item", kLib, false, true,
                                        {{"_nameItem", TypeInfo::Primitive(PrimitiveType::Int32)},
                                         {"_iconName", TypeInfo::String()},
                                         {"_slotItem", TypeInfo::Class("Slot", kLib)},
                                         {"_achivkaList", TypeInfo::SystemClass(kBonusList)}}});
    const LayoutRef holder = g.AddLayout({"Holder", kLib, false, true,
                                          {{"_a", TypeInfo::Class("Item", kLib)},
                                           {"_b", TypeInfo::Class("Item", kLib)},
                                           {"_all", TypeInfo::ObjectArray()},
                                           {"_flag", TypeInfo::Primitive(PrimitiveType::Boolean)},
                                           {"_name", TypeInfo::String()}}});

    const ObjectRef b1 = g.AddClass(bonus, {Value::Single(1.5f), Value::Boolean(true)});
    const ObjectRef b2 = g.AddClass(bonus, {Value::Single(-2.0f), Value::Boolean(false)});
    // The backing array has room for 4 while the list's _size is 2, so the array ends in two
    // nulls, which the encoder has to write and the decoder has to restore.
    const ObjectRef items = g.AddArray(ArrayInfo::OneDimensional(TypeInfo::Class("Bonus", kLib), 4),
                                       {Value::Reference(b1), Value::Reference(b2), Value::Null(), Value::Null()});
    s.bonuses = g.AddClass(list, {Value::Reference(items), Value::Int32(2), Value::Int32(2)});
    s.icon = g.AddString("sword");
    // Each call makes a fresh slot object but reuses the icon and the bonus list, so the two items
    // differ in name and slot and share the rest.
    const auto makeItem = [&](std::int32_t name, std::int32_t slotValue) {
        const ObjectRef e = g.AddClass(slot, {Value::Int32(slotValue)});
        // Asks for the slot to be nested in its item's record. That can be honoured because
        // exactly one item refers to it.
        g.SetInline(e, true);
        return g.AddClass(item, {Value::Int32(name), Value::Reference(s.icon), Value::Reference(e),
                                 Value::Reference(s.bonuses)});
    };
    s.a = makeItem(7, 3);
    s.b = makeItem(8, 5);
    // Element positions matter to the tests: a is 0, the nulls are 1 to 3, b is 4 and the boxed
    // Int32 is 5. Items a and b are also direct members of the holder, so the array must end up
    // referring to the same two objects.
    const ObjectRef all = g.AddArray(ArrayInfo::OneDimensional(TypeInfo::Object(), 6),
                                     {Value::Reference(s.a), Value::Null(), Value::Null(), Value::Null(),
                                      Value::Reference(s.b), Value::Int32(9)});
    // Values are matched to the layout's members by position: _a, _b, _all, _flag, _name. The icon
    // here is its third use, after the two items.
    s.root = g.AddClass(holder, {Value::Reference(s.a), Value::Reference(s.b), Value::Reference(all),
                                 Value::Boolean(true), Value::Reference(s.icon)});
    g.SetRoot(s.root);
    return s;
}

// Encodes and decodes g, and hands out the encoded bytes if asked. It uses EXPECT because the
// ASSERT macros need a function returning void, so after a failure it carries on and returns an
// empty graph. Callers that go on to look up objects should assert on the result first.
Graph RoundTrip(const Graph& g, std::vector<std::uint8_t>* bytes = nullptr) {
    const EncodeResult encoded = Encode(g);
    EXPECT_TRUE(encoded) << encoded.error->Message();
    DecodeResult decoded = Decode(encoded.bytes);
    EXPECT_TRUE(decoded) << decoded.error.Message();
    if (bytes != nullptr) {
        *bytes = encoded.bytes;
    }
    return decoded ? std::move(*decoded.graph) : Graph{};
}

TEST(NrbfEncode, RoundTripKeepsValuesAndSharingAndWritesSharedObjectsOnce) {
    const Sample s = MakeSample();
    std::vector<std::uint8_t> bytes;
    const Graph d = RoundTrip(s.g, &bytes);
    // Covers values and sharing as a whole; the checks below pin down single facts, so that a
    // fault in Equivalent itself would not go unnoticed.
    EXPECT_TRUE(Equivalent(s.g, d));

    const ObjectRef a = d.MemberObject(d.Root(), "_a");
    const ObjectRef b = d.MemberObject(d.Root(), "_b");
    EXPECT_EQ(d.Member(a, "_nameItem")->AsInt32(), 7);
    EXPECT_EQ(d.Integer(*d.Member(b, "_slotItem")), 5);
    // Equal references within one graph mean one object, so this shows that the list was not
    // duplicated for the second item.
    EXPECT_EQ(d.MemberObject(a, "_achivkaList"), d.MemberObject(b, "_achivkaList"));
    EXPECT_EQ(d.MemberObject(a, "_iconName"), d.MemberObject(d.Root(), "_name"));
    const ObjectRef all = d.MemberObject(d.Root(), "_all");
    // Element 4 is found although the three nulls before it may be stored as a single run: Element
    // counts logical positions, not stored entries.
    EXPECT_EQ(d.Element(all, 4).AsReference(), b);
    EXPECT_EQ(d.Element(all, 5).AsInt32(), 9);

    // Each object once (the shared list and string included), each class
    // declared once (later objects of a class refer to the first), the
    // library once.
    EXPECT_EQ(d.ObjectCount(), s.g.ObjectCount());
    // Five layouts go in. A class declared again for its second object would raise the decoded
    // count, for instance through Item or Slot, which have two objects each.
    EXPECT_EQ(d.LayoutCount(), s.g.LayoutCount());
    // The string has three users, so the other two must have been written as references to its id.
    EXPECT_EQ(Occurrences(bytes, "sword"), 1u);
    EXPECT_EQ(Occurrences(bytes, "Game, Version"), 3u);  // the library, and in the list's name twice

    // Enumerations are nested in their item (negative ids, as value types);
    // shared objects are separate records with positive ids.
    const ObjectRef slotA = d.MemberObject(a, "_slotItem");
    // The decoder sets the inline mark from the nesting it finds in the stream, which is how the
    // encoder's choice becomes visible here.
    EXPECT_TRUE(d.Get(slotA).writeInline);
    EXPECT_LT(d.Get(slotA).sourceId, 0);
    EXPECT_GT(d.Get(d.MemberObject(a, "_achivkaList")).sourceId, 0);
    // The encoder numbers the root 1, although MakeSample adds it last: ids do not follow the
    // order in which objects were added.
    EXPECT_EQ(d.Get(d.Root()).sourceId, 1);
}

TEST(NrbfEncode, SameGraphGivesSameBytes) {
    const Sample s = MakeSample();
    const EncodeResult first = Encode(s.g);
    // A second graph built from scratch, so equal bytes cannot come from reusing the first graph
    // or anything kept in it.
    const EncodeResult second = Encode(MakeSample().g);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.bytes, second.bytes);
    // And a decoded stream encodes back to the same bytes.
    const DecodeResult decoded = Decode(first.bytes);
    ASSERT_TRUE(decoded);
    // MakeSample passes its nulls one by one, while a decoded array holds a run as one entry.
    // Equal bytes therefore also show that both forms encode alike, and that decoding keeps what
    // decides nesting and order.
    EXPECT_EQ(Encode(*decoded.graph).bytes, first.bytes);
}

TEST(NrbfEncode, InlineObjectUsedTwiceIsWrittenOnceAndShared) {
    Sample s = MakeSample();
    s.g.SetInline(s.bonuses, true);  // used by both items: cannot be nested
    const Graph d = RoundTrip(s.g);
    EXPECT_TRUE(Equivalent(s.g, d));
    const ObjectRef list = d.MemberObject(d.MemberObject(d.Root(), "_a"), "_achivkaList");
    // A positive id means a record of its own. Nesting the list in the first item would have given
    // it a negative one.
    EXPECT_GT(d.Get(list).sourceId, 0);
    EXPECT_EQ(list, d.MemberObject(d.MemberObject(d.Root(), "_b"), "_achivkaList"));
}

TEST(NrbfEncode, CyclesAndSelfReferencesTerminate) {
    Graph g;
    const LayoutRef node = g.AddLayout({"Node", kLib, false, true,
                                        {{"_next", TypeInfo::Class("Node", kLib)}, {"_self", TypeInfo::Object()}}});
    // Both nodes are added without values because neither can name the other before it exists;
    // SetMember closes the cycle afterwards. The _self of two is never set and keeps its default,
    // which must encode as well.
    const ObjectRef one = g.AddClass(node);
    const ObjectRef two = g.AddClass(node);
    g.SetMember(one, "_next", Value::Reference(two));
    g.SetMember(two, "_next", Value::Reference(one));
    g.SetMember(one, "_self", Value::Reference(one));
    g.SetInline(one, true);  // inline marks on a cycle must not nest forever
    g.SetInline(two, true);
    g.SetRoot(one);
    const Graph d = RoundTrip(g);
    // An assertion, because RoundTrip returns an empty graph on failure and the lookups below need
    // a root.
    ASSERT_TRUE(Equivalent(g, d));
    // Following _next twice goes from one to two and back, so the result must be the root object
    // itself and not a copy of it.
    EXPECT_EQ(d.MemberObject(d.MemberObject(d.Root(), "_next"), "_next"), d.Root());
    EXPECT_EQ(d.MemberObject(d.Root(), "_self"), d.Root());
}

TEST(NrbfEncode, EquivalentComparesSharingAndExactBits) {
    // Makes a pair whose x and y hold equal values, and are either one object (share) or two. The
    // two forms differ in sharing alone, which comparing values would miss.
    const auto make = [](bool share, float point) {
        Graph g;
        const LayoutRef pair = g.AddLayout({"Pair", kLib, false, true, {{"x", TypeInfo::Object()}, {"y", TypeInfo::Object()}}});
        const LayoutRef leaf = g.AddLayout({"Leaf", kLib, false, true, {{"v", TypeInfo::Primitive(PrimitiveType::Single)}}});
        const ObjectRef x = g.AddClass(leaf, {Value::Single(point)});
        const ObjectRef y = share ? x : g.AddClass(leaf, {Value::Single(point)});
        g.SetRoot(g.AddClass(pair, {Value::Reference(x), Value::Reference(y)}));
        return g;
    };
    EXPECT_TRUE(Equivalent(make(true, 1.0f), make(true, 1.0f)));
    EXPECT_TRUE(Equivalent(make(false, 1.0f), make(false, 1.0f)));
    EXPECT_FALSE(Equivalent(make(true, 1.0f), make(false, 1.0f)));
    // The order of arguments matters. Pairing left objects with right ones in one direction would
    // let both separate leaves map to the single shared leaf, so this case needs the reverse check
    // too; the line above is caught by the forward one.
    EXPECT_FALSE(Equivalent(make(false, 1.0f), make(true, 1.0f)));
    // The two zeros compare equal as floats but differ in the sign bit, so the comparison has to
    // be on bits.
    EXPECT_FALSE(Equivalent(make(true, 0.0f), make(true, -0.0f)));
}

TEST(NrbfEncode, RefusesGraphsTheDecoderWouldReject) {
    struct Case {
        const char* what;
        // Changes a fresh sample in one way; it takes the whole Sample so that it can name its
        // objects as well as its graph.
        std::function<void(Sample&)> damage;
        // Must occur somewhere in the error's reason; the rest of the text is left open.
        const char* fragment;
    };
    const Case cases[] = {
        {"no root", [](Sample& s) { s.g.SetRoot({}); }, "no root object"},
        {"wrong primitive", [](Sample& s) { s.g.SetMember(s.a, "_nameItem", Value::Single(1)); },
         "a Single value where Int32 is declared"},
        {"null primitive", [](Sample& s) { s.g.SetMember(s.a, "_nameItem", Value::Null()); },
         "no Int32 value where one is declared"},
        {"primitive in string member", [](Sample& s) { s.g.SetMember(s.a, "_iconName", Value::Int32(1)); },
         "a primitive value where the declared type does not allow one"},
        {"null run in member", [](Sample& s) { s.g.SetMember(s.a, "_iconName", Value::NullRun(3)); },
         "null run in a class member"},
        {"reference outside the graph",
         [](Sample& s) { s.g.SetMember(s.a, "_iconName", Value::Reference(ObjectRef{999})); },
         "reference to object 999, not in the graph"},
        {"bad UTF-8 string", [](Sample& s) { s.g.SetMember(s.a, "_iconName", Value::Reference(s.g.AddString("\xC3"))); },
         "string is not valid UTF-8"},
        {"Boolean bits", [](Sample& s) { s.g.SetMember(s.root, "_flag", Value::Raw(PrimitiveType::Boolean, 2)); },
         "Boolean bits are neither 0 nor 1"},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, so that one damage cannot hide or cause the refusal expected of
        // the next.
        Sample s = MakeSample();
        c.damage(s);
        const EncodeResult result = Encode(s.g);
        ASSERT_FALSE(result) << c.what;
        EXPECT_NE(result.error->reason.find(c.fragment), std::string::npos) << c.what << ": " << result.error->reason;
    }

    // Values that only some positions hold: a boxed Char and Decimal in an object array.
    Graph g;
    // All calls share g: each adds an array and makes it the root, and the earlier arrays stay
    // behind. The Decimal accepted after the refused Char therefore also shows that a bad value
    // not reachable from the root does not stop the encoding.
    const auto boxed = [&g](Value v) {
        g.SetRoot(g.AddArray(ArrayInfo::OneDimensional(TypeInfo::Object(), 1), {v}));
        return Encode(g);
    };
    EXPECT_TRUE(boxed(Value::Char(U'Ж')));
    // Half of a surrogate pair, which has no valid UTF-8 form on its own.
    EXPECT_FALSE(boxed(Value::Char(0xD800)));
    EXPECT_TRUE(boxed(g.MakeDecimal("-0.5")));
    EXPECT_FALSE(boxed(g.MakeDecimal("1,5")));
    // This is 2 to the power 96, one more than the largest Decimal, whose digits are held in 96
    // bits. The case before it fails on the comma.
    EXPECT_FALSE(boxed(g.MakeDecimal("79228162514264337593543950336")));

    // Names, layouts and arrays the decoder refuses.
    const auto refusal = [](Graph& graph, ObjectRef root) {
        graph.SetRoot(root);
        const EncodeResult result = Encode(graph);
        // An accepted graph gives an empty string. Searching that for a fragment finds nothing, so
        // the checks below also fail when the encoder wrongly accepts.
        return result ? std::string() : result.error->reason;
    };
    const auto classRefusal = [&](ClassLayout layout) {
        Graph graph;
        // The object gets no values, so it is the layout's names and types that are on trial.
        return refusal(graph, graph.AddClass(graph.AddLayout(std::move(layout))));
    };
    const auto arrayRefusal = [&](ArrayInfo info, Value element) {
        Graph graph;
        return refusal(graph, graph.AddArray(std::move(info), {element}));
    };
    const Member a{"a", TypeInfo::Object()};
    EXPECT_NE(classRefusal({"A, B", "L", false, true, {}}).find("class name 'A, B' is not a valid type name"),
              std::string::npos);
    EXPECT_NE(classRefusal({"C", "L[", false, true, {}}).find("library name 'L[' is not a valid assembly name"),
              std::string::npos);
    EXPECT_NE(classRefusal({"C", "L", false, true, {a, a}}).find("member name 'a' appears twice"), std::string::npos);
    // The fourth field says whether the layout carries member types; it is false here although the
    // member has one.
    EXPECT_NE(classRefusal({"C", "L", false, false, {a}}).find("class 'C' has no member types"), std::string::npos);
    // The lists are lengths, then lower bounds: one element whose index starts at 3.
    EXPECT_NE(arrayRefusal({ArrayShape::SingleOffset, {1}, {3}, TypeInfo::Object()}, Value::Null())
                  .find("array with a lower bound other than 0"),
              std::string::npos);
    EXPECT_NE(arrayRefusal({ArrayShape::Jagged, {1}, {}, TypeInfo::Primitive(PrimitiveType::Int32)}, Value::Int32(1))
                  .find("jagged array whose elements are declared primitive"),
              std::string::npos);
    const TypeInfo nullable = TypeInfo::SystemClass("System.Nullable`1[[System.Int32, mscorlib]]");
    // A nullable is declared as a class, yet its boxed value is the bare Int32. The encoder must
    // look at the type argument to allow this one and refuse the Single below.
    EXPECT_EQ(arrayRefusal(ArrayInfo::OneDimensional(nullable, 1), Value::Int32(5)), "");
    EXPECT_NE(arrayRefusal(ArrayInfo::OneDimensional(nullable, 1), Value::Single(5))
                  .find("a primitive value where the declared type does not allow one"),
              std::string::npos);
}

// Every real stream decodes, encodes, decodes to the same graph, and
// encodes to the same bytes again.
TEST(NrbfEncode, RealStreamsRoundTrip) {
    // Falls back to the current directory, as ReadFixture does, so the directory listed here and
    // the files read below are the same ones.
    const char* root = std::getenv("OUTPOST_SOURCE_DIR");
    const std::filesystem::path corpus = std::filesystem::path(root ? root : ".") / "tests/fuzz/corpus";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("refused_")) {
            continue;  // seeds of the refusals
        }
        const std::vector<std::uint8_t> bytes =
            nrbf_test::ReadFixture("tests/fuzz/corpus/" + name);
        const DecodeResult first = Decode(bytes);
        ASSERT_TRUE(first) << name << ": " << first.error.Message();
        std::vector<std::uint8_t> encoded;
        const Graph second = RoundTrip(*first.graph, &encoded);
        EXPECT_TRUE(Equivalent(*first.graph, second)) << name;
        // Compared with our first encoding, not with the file's own bytes: another writer may
        // order or number the same graph differently.
        EXPECT_EQ(Encode(second).bytes, encoded) << name;
        ++files;
    }
    // Without a lower limit, a corpus directory that holds just refused_ files, or none, would
    // pass with nothing tested.
    EXPECT_GE(files, 6);
}

}  // namespace

namespace {

// Arrays written nested inside arrays, with nulls on both sides of the
// boundary: each array keeps its own entries and null runs, and a run of the
// outer array never swallows the inner array's nulls.
TEST(NrbfEncode, NestedArraysKeepTheirOwnNullRuns) {
    Graph g;
    const LayoutRef box = g.AddLayout({"Box", kLib, false, true, {{"v", TypeInfo::Primitive(PrimitiveType::Int32)}}});
    const ObjectRef boxed = g.AddClass(box, {Value::Int32(9)});
    g.SetInline(boxed, true);
    // Its last null is followed directly in the stream by the two nulls of the outer array. Joined
    // into one run of 3, they would overrun the inner array, which has room for one.
    const ObjectRef inner = g.AddArray(ArrayInfo::OneDimensional(TypeInfo::Object(), 5),
                                       {Value::Null(), Value::Null(), Value::Int32(5), Value::Reference(boxed), Value::Null()});
    g.SetInline(inner, true);
    const ObjectRef outer = g.AddArray(ArrayInfo::OneDimensional(TypeInfo::Object(), 5),
                                       {Value::Null(), Value::Reference(inner), Value::Null(), Value::Null(), Value::Int64(-3)});
    g.SetRoot(outer);

    const EncodeResult encoded = Encode(g);
    ASSERT_TRUE(encoded) << encoded.error->Message();
    const DecodeResult decoded = Decode(encoded.bytes);
    ASSERT_TRUE(decoded) << decoded.error.Message();
    const Graph& d = *decoded.graph;
    EXPECT_TRUE(Equivalent(g, d));

    const ObjectRef dOuter = d.Root();
    // ElementCount is the logical length, while values holds one entry per run, hence 5 here and 4
    // below.
    ASSERT_EQ(d.ElementCount(dOuter), 5u);
    EXPECT_EQ(d.Get(dOuter).values.size(), 4u);  // null, inner, run of 2, Int64
    EXPECT_TRUE(d.Element(dOuter, 0).IsNull());
    EXPECT_TRUE(d.Element(dOuter, 2).IsNull() && d.Element(dOuter, 3).IsNull());
    EXPECT_EQ(d.Element(dOuter, 4).AsInt64(), -3);
    const ObjectRef dInner = d.Element(dOuter, 1).AsReference();
    ASSERT_EQ(d.ElementCount(dInner), 5u);
    EXPECT_EQ(d.Get(dInner).values.size(), 4u);  // run of 2, 5, box, null
    EXPECT_EQ(d.Element(dInner, 2).AsInt32(), 5);
    EXPECT_EQ(d.Integer(d.Element(dInner, 3)), std::nullopt);  // not an enumeration: member is not value__
    EXPECT_EQ(d.Member(d.Element(dInner, 3).AsReference(), "v")->AsInt32(), 9);
    EXPECT_TRUE(d.Element(dInner, 4).IsNull());
    // Confirms that the inner array really was nested; written as a separate record, it would not
    // have put the two arrays' nulls side by side.
    EXPECT_TRUE(d.Get(dInner).writeInline);
}

}  // namespace
