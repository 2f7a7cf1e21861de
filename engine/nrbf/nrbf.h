#pragma once
// The .NET Remoting Binary Format: a safe decoder and a deterministic encoder
// of object graphs. No type is ever instantiated from a name in the stream;
// decoding only fills a Graph, which the caller then reads by member name.
//
// A Graph holds three kinds of objects, addressed by ObjectRef:
//   - class objects: a ClassLayout (class name, library, member names and
//     member types) and one Value per member, in layout order;
//   - strings (strings are objects in this format and may be shared);
//   - arrays: shape, lengths, element type and the elements, where runs of
//     nulls are kept as one NullRun entry, so a huge all-null array is small.
// A Value is null, a primitive (Boolean, Int32, Single, ...) or a reference to
// an object of the same graph. Shared objects stay shared, cycles are allowed.
//
// Encoding writes the root first, then every object reachable from it, each
// once: strings in place at their first use, objects marked inline (value
// types such as boxed enumerations) nested at their single use, every other
// object as a later top-level record referred to by id. Nesting stops at
// kDefaultMaxDepth, so whatever Encode writes, Decode reads with its default
// options. The same graph always gives the same bytes.
//
// What Decode reads and refuses follows the reference decoder of the format
// (see wire.h): negative object ids may repeat, any Boolean byte but 0 is
// true, boxed primitives may stand in arrays of a nullable value type; names
// that are not valid type or library names, repeated member names, Decimal
// text out of range, arrays not indexed from 0, jagged arrays of primitives
// and class records without member types are refused.
//
// Decoding trusts nothing in the stream: it reads nothing beyond the input,
// checks every count against the bytes left before reserving anything, keeps
// null runs as runs, walks nested records with its own stack, and resolves
// references (forward ones and cycles included) after the end record. What it
// allocates is counted against a limit proportional to the input size.
//
// Neither Decode nor Encode throws: both return a result carrying either the
// output or an Error naming the byte at fault (and, when decoding, its record).
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::nrbf {

// Wire values of the format's primitive type enumeration.
enum class PrimitiveType : std::uint8_t {
    None = 0,  // no primitive type (members and elements that are not primitives)
    Boolean = 1,
    Byte = 2,
    Char = 3,     // one UTF-16 unit, written as UTF-8; kept as a code point
    Decimal = 5,  // written as its decimal text; see Graph::MakeDecimal
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,  // 64-bit tick count (100 ns)
    DateTime = 13,  // raw 64 bits: 62 bits of ticks, 2 bits of kind
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// Wire values of the member and element type enumeration.
enum class BinaryType : std::uint8_t {
    Primitive = 0,       // with a PrimitiveType
    String = 1,
    Object = 2,          // anything, including boxed primitives
    SystemClass = 3,     // with a class name, from the system library
    Class = 4,           // with a class name and a library name
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,  // with a PrimitiveType
};

// Wire values of the array shape enumeration.
enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

const char* PrimitiveTypeName(PrimitiveType type);
const char* BinaryTypeName(BinaryType type);

// Index of an object in its Graph.
struct ObjectRef {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::uint32_t index = kNone;

    bool Valid() const { return index != kNone; }
    friend bool operator==(ObjectRef, ObjectRef) = default;
};

// Index of a class layout in its Graph.
struct LayoutRef {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::uint32_t index = kNone;

    bool Valid() const { return index != kNone; }
    friend bool operator==(LayoutRef, LayoutRef) = default;
};

// A member value or array element. Small and trivially copyable: primitives
// are kept as raw bits (floating point values bit for bit, NaNs included).
class Value {
public:
    enum class Kind : std::uint8_t {
        Null,
        Primitive,
        Reference,
        NullRun,  // only inside array element lists: Count() nulls in a row
    };

    Value() = default;

    static Value Null() { return {}; }
    static Value Boolean(bool v) { return Raw(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Byte(std::uint8_t v) { return Raw(PrimitiveType::Byte, v); }
    static Value SByte(std::int8_t v);
    static Value Char(char32_t v) { return Raw(PrimitiveType::Char, v); }
    static Value Int16(std::int16_t v);
    static Value UInt16(std::uint16_t v) { return Raw(PrimitiveType::UInt16, v); }
    static Value Int32(std::int32_t v);
    static Value UInt32(std::uint32_t v) { return Raw(PrimitiveType::UInt32, v); }
    static Value Int64(std::int64_t v);
    static Value UInt64(std::uint64_t v) { return Raw(PrimitiveType::UInt64, v); }
    static Value Single(float v);
    static Value Double(double v);
    static Value TimeSpan(std::int64_t ticks);
    static Value DateTime(std::uint64_t raw) { return Raw(PrimitiveType::DateTime, raw); }
    static Value Reference(ObjectRef ref);
    static Value NullRun(std::uint64_t count);
    // A primitive from its raw bits, as the accessors below return them.
    static Value Raw(PrimitiveType type, std::uint64_t bits);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null || kind_ == Kind::NullRun; }
    bool IsPrimitive() const { return kind_ == Kind::Primitive; }
    bool IsReference() const { return kind_ == Kind::Reference; }
    PrimitiveType Type() const { return type_; }
    std::uint64_t Bits() const { return bits_; }
    // Number of nulls a NullRun stands for; 1 for Null.
    std::uint64_t Count() const { return kind_ == Kind::NullRun ? bits_ : 1; }

    // Typed reads: empty unless the value is a primitive of exactly that type.
    std::optional<bool> AsBoolean() const;
    std::optional<std::uint8_t> AsByte() const;
    std::optional<std::int8_t> AsSByte() const;
    std::optional<char32_t> AsChar() const;
    std::optional<std::int16_t> AsInt16() const;
    std::optional<std::uint16_t> AsUInt16() const;
    std::optional<std::int32_t> AsInt32() const;
    std::optional<std::uint32_t> AsUInt32() const;
    std::optional<std::int64_t> AsInt64() const;
    std::optional<std::uint64_t> AsUInt64() const;
    std::optional<float> AsSingle() const;
    std::optional<double> AsDouble() const;
    std::optional<std::int64_t> AsTimeSpan() const;
    std::optional<std::uint64_t> AsDateTime() const;
    // Any integral primitive (Byte ... UInt64, Char excluded) widened; empty
    // for UInt64 values above the signed range.
    std::optional<std::int64_t> AsInteger() const;
    // The referenced object; invalid unless IsReference().
    ObjectRef AsReference() const;

    // Same kind, type and bits (bitwise for floating point).
    friend bool operator==(const Value&, const Value&) = default;

private:
    template <class T>
    std::optional<T> Read(PrimitiveType type) const;

    Kind kind_ = Kind::Null;
    PrimitiveType type_ = PrimitiveType::None;
    std::uint64_t bits_ = 0;
};

// The accessors are read once per member when a graph is walked, so they
// live here where every caller can inline them.
inline Value Value::Raw(PrimitiveType type, std::uint64_t bits) {
    Value v;
    v.kind_ = Kind::Primitive;
    v.type_ = type;
    v.bits_ = bits;
    return v;
}

// Signed values keep their two's complement bits in the low bytes only, so
// equal values have equal bits whichever constructor made them.
inline Value Value::SByte(std::int8_t v) { return Raw(PrimitiveType::SByte, static_cast<std::uint8_t>(v)); }
inline Value Value::Int16(std::int16_t v) { return Raw(PrimitiveType::Int16, static_cast<std::uint16_t>(v)); }
inline Value Value::Int32(std::int32_t v) { return Raw(PrimitiveType::Int32, static_cast<std::uint32_t>(v)); }
inline Value Value::Int64(std::int64_t v) { return Raw(PrimitiveType::Int64, static_cast<std::uint64_t>(v)); }
inline Value Value::TimeSpan(std::int64_t ticks) {
    return Raw(PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks));
}
inline Value Value::Single(float v) { return Raw(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)); }
inline Value Value::Double(double v) { return Raw(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v)); }

inline Value Value::Reference(ObjectRef ref) {
    Value v;
    v.kind_ = Kind::Reference;
    v.bits_ = ref.index;
    return v;
}

inline Value Value::NullRun(std::uint64_t count) {
    assert(count > 0);
    Value v;
    v.kind_ = Kind::NullRun;
    v.bits_ = count;
    return v;
}

template <class T>
std::optional<T> Value::Read(PrimitiveType type) const {
    if (kind_ != Kind::Primitive || type_ != type) {
        return std::nullopt;
    }
    if constexpr (std::is_signed_v<T>) {
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(bits_));
    } else {
        return static_cast<T>(bits_);
    }
}

inline std::optional<bool> Value::AsBoolean() const {
    if (kind_ != Kind::Primitive || type_ != PrimitiveType::Boolean) {
        return std::nullopt;
    }
    return bits_ != 0;
}
inline std::optional<std::uint8_t> Value::AsByte() const { return Read<std::uint8_t>(PrimitiveType::Byte); }
inline std::optional<std::int8_t> Value::AsSByte() const { return Read<std::int8_t>(PrimitiveType::SByte); }
inline std::optional<char32_t> Value::AsChar() const { return Read<char32_t>(PrimitiveType::Char); }
inline std::optional<std::int16_t> Value::AsInt16() const { return Read<std::int16_t>(PrimitiveType::Int16); }
inline std::optional<std::uint16_t> Value::AsUInt16() const { return Read<std::uint16_t>(PrimitiveType::UInt16); }
inline std::optional<std::int32_t> Value::AsInt32() const { return Read<std::int32_t>(PrimitiveType::Int32); }
inline std::optional<std::uint32_t> Value::AsUInt32() const { return Read<std::uint32_t>(PrimitiveType::UInt32); }
inline std::optional<std::int64_t> Value::AsInt64() const { return Read<std::int64_t>(PrimitiveType::Int64); }
inline std::optional<std::uint64_t> Value::AsUInt64() const { return Read<std::uint64_t>(PrimitiveType::UInt64); }
inline std::optional<std::int64_t> Value::AsTimeSpan() const { return Read<std::int64_t>(PrimitiveType::TimeSpan); }
inline std::optional<std::uint64_t> Value::AsDateTime() const { return Read<std::uint64_t>(PrimitiveType::DateTime); }
inline std::optional<float> Value::AsSingle() const {
    if (kind_ != Kind::Primitive || type_ != PrimitiveType::Single) {
        return std::nullopt;
    }
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits_));
}
inline std::optional<double> Value::AsDouble() const {
    if (kind_ != Kind::Primitive || type_ != PrimitiveType::Double) {
        return std::nullopt;
    }
    return std::bit_cast<double>(bits_);
}

inline std::optional<std::int64_t> Value::AsInteger() const {
    if (kind_ != Kind::Primitive) {
        return std::nullopt;
    }
    switch (type_) {
    case PrimitiveType::Byte: return *AsByte();
    case PrimitiveType::SByte: return *AsSByte();
    case PrimitiveType::Int16: return *AsInt16();
    case PrimitiveType::UInt16: return *AsUInt16();
    case PrimitiveType::Int32: return *AsInt32();
    case PrimitiveType::UInt32: return *AsUInt32();
    case PrimitiveType::Int64: return *AsInt64();
    case PrimitiveType::UInt64:
        if (bits_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(bits_);
    default: return std::nullopt;
    }
}

inline ObjectRef Value::AsReference() const {
    if (kind_ != Kind::Reference) {
        return {};
    }
    return ObjectRef{static_cast<std::uint32_t>(bits_)};
}

// Type of one class member (or of array elements).
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::string library;                            // Class

    static TypeInfo Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static TypeInfo Object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static TypeInfo SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
    }
    static TypeInfo Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
    }
    static TypeInfo ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }
    static TypeInfo StringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
    static TypeInfo PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }

    friend bool operator==(const TypeInfo&, const TypeInfo&) = default;
};

struct Member {
    std::string name;
    TypeInfo type;  // ignored when the layout is untyped

    friend bool operator==(const Member&, const Member&) = default;
};

// What a class record declares about its class.
struct ClassLayout {
    std::string name;
    // Library (assembly) name; empty for system classes.
    std::string library;
    bool system = false;
    // Untyped layouts (ClassWithMembers) carry member names only. Streams
    // holding them are refused, as the reference decoder of the format
    // refuses them (such members cannot be decoded safely), and Encode
    // refuses graphs holding them.
    bool typed = true;
    std::vector<Member> members;

    // Index of the member with this name, or -1.
    int IndexOf(std::string_view member) const;
    friend bool operator==(const ClassLayout&, const ClassLayout&) = default;
};

// Shape, dimensions and element type of an array.
struct ArrayInfo {
    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths;      // one per dimension (rank = size)
    std::vector<std::int32_t> lowerBounds;  // empty, or one per dimension (offset shapes)
    TypeInfo element = TypeInfo::Object();

    // Product of the lengths.
    std::uint64_t ElementCount() const;
    friend bool operator==(const ArrayInfo&, const ArrayInfo&) = default;

    static ArrayInfo OneDimensional(TypeInfo element, std::int32_t length) {
        return {ArrayShape::Single, {length}, {}, std::move(element)};
    }
};

enum class ObjectKind : std::uint8_t { Class, String, Array };

// A read-only view of one object. Its spans point into the graph's shared
// pools, so they stay valid only until the graph is next modified.
struct Object {
    ObjectKind kind = ObjectKind::Class;
    // Written nested at its single use (value types); otherwise, and when used
    // more than once, written as its own record and referred to by id.
    bool writeInline = false;
    // The id it carried in the decoded stream (0 for objects built in code).
    std::int32_t sourceId = 0;
    LayoutRef layout;                // Class
    std::span<const Value> values;   // Class: one per member; Array: elements, null runs merged
    std::string_view text;           // String: UTF-8
    std::uint32_t arrayInfo = 0;     // Array: index into Graph's array infos
};

class Graph {
public:
    // --- building -----------------------------------------------------------
    // Returns the existing index when an equal layout was added before.
    LayoutRef AddLayout(ClassLayout layout);
    // Members start null; `values` may give them all at once (in layout order).
    ObjectRef AddClass(LayoutRef layout, std::span<const Value> values = {});
    ObjectRef AddClass(LayoutRef layout, std::initializer_list<Value> values) {
        return AddClass(layout, std::span<const Value>(values.begin(), values.size()));
    }
    ObjectRef AddString(std::string text);
    // Consecutive nulls in `elements` are merged into null runs; Value::NullRun
    // entries may be given directly. The element count must match the info.
    ObjectRef AddArray(ArrayInfo info, std::span<const Value> elements);
    ObjectRef AddArray(ArrayInfo info, std::initializer_list<Value> elements) {
        return AddArray(std::move(info), std::span<const Value>(elements.begin(), elements.size()));
    }
    // Room for this many more objects and member or element values, to spare
    // regrowth when the size of a graph is known beforehand.
    void Reserve(std::size_t objects, std::size_t values);
    // Returns false when the object is not a class or has no such member.
    bool SetMember(ObjectRef object, std::string_view member, Value value);
    bool SetMember(ObjectRef object, std::size_t index, Value value);
    void SetInline(ObjectRef object, bool writeInline);
    void SetRoot(ObjectRef root) { root_ = root; }
    // A Decimal primitive holding `text` (for example "-12.50"). The text lives
    // in this graph and the value holds its index, so compare decimals of two
    // graphs by DecimalText, not by Value ==.
    Value MakeDecimal(std::string text);

    // --- reading ------------------------------------------------------------
    ObjectRef Root() const { return root_; }
    std::size_t ObjectCount() const { return objects_.size(); }
    std::size_t LayoutCount() const { return layouts_.size(); }
    // Member and element entries of all objects together.
    std::size_t ValueCount() const { return values_.size(); }
    bool Contains(ObjectRef ref) const { return ref.index < objects_.size(); }
    // The object; asserts that the ref belongs to this graph.
    Object Get(ObjectRef ref) const;
    const ClassLayout& Layout(LayoutRef ref) const;
    const ArrayInfo& Array(ObjectRef array) const;

    // Null unless the ref is a class object.
    const ClassLayout* LayoutOf(ObjectRef ref) const;
    // The named member of a class object, or null.
    const Value* Member(ObjectRef object, std::string_view member) const;
    // The member's object when the member is a reference, else invalid.
    ObjectRef MemberObject(ObjectRef object, std::string_view member) const;
    // The text of a string object, or of the string a value refers to; null
    // for anything else (null values included).
    const std::string* String(ObjectRef ref) const;
    const std::string* String(const Value& value) const;
    // The text of a Decimal value; null for other values.
    const std::string* DecimalText(const Value& value) const;
    // An integral primitive, or a boxed enumeration: a class object whose only
    // member is `value__` with an integral value.
    std::optional<std::int64_t> Integer(const Value& value) const;

    // Number of elements of an array (nulls in runs counted one by one).
    std::uint64_t ElementCount(ObjectRef array) const;
    // Element `index` in storage order (row-major for rectangular arrays);
    // null beyond the end and inside null runs.
    Value Element(ObjectRef array, std::uint64_t index) const;

private:
    friend class Decoder;
    friend class Encoder;

    // How an object is stored: its values are `count` entries of values_
    // from `first`, so building or decoding a graph allocates per pool, not
    // per object.
    struct Record {
        ObjectKind kind = ObjectKind::Class;
        bool writeInline = false;
        std::int32_t sourceId = 0;
        // Class: layout index; String: index into strings_; Array: index into arrays_.
        std::uint32_t aux = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    std::span<const Value> ValuesOf(const Record& r) const { return {values_.data() + r.first, r.count}; }
    Value* MutableValues(const Record& r) { return values_.data() + r.first; }
    ObjectRef AddRecord(const Record& record);
    // Appends a run of entries to the value pool; returns where it starts.
    std::uint32_t AppendValues(std::span<const Value> entries);
    ObjectRef AddArrayEntries(ArrayInfo info, std::span<const Value> entries);
    // Fills runStarts_ for an array whose entries hold null runs.
    void IndexRuns(const Record& record);

    std::vector<Record> objects_;
    std::vector<Value> values_;
    std::vector<std::string> strings_;
    std::vector<ClassLayout> layouts_;
    std::vector<ArrayInfo> arrays_;
    std::vector<std::string> decimals_;
    // Parallel to arrays_: the first element index of each entry, for arrays
    // holding null runs (empty when entries and elements coincide).
    std::vector<std::vector<std::uint64_t>> runStarts_;
    ObjectRef root_;
};

inline Object Graph::Get(ObjectRef ref) const {
    assert(Contains(ref));
    const Record& r = objects_[ref.index];
    Object object;
    object.kind = r.kind;
    object.writeInline = r.writeInline;
    object.sourceId = r.sourceId;
    object.values = ValuesOf(r);
    switch (r.kind) {
    case ObjectKind::Class: object.layout = LayoutRef{r.aux}; break;
    case ObjectKind::String: object.text = strings_[r.aux]; break;
    case ObjectKind::Array: object.arrayInfo = r.aux; break;
    }
    return object;
}

struct Error {
    std::size_t offset = 0;        // the byte at fault
    std::size_t recordOffset = 0;  // start of the record it belongs to
    std::string recordType;        // that record's name; empty when there is none
    std::string reason;

    // "byte 40, in the ClassWithMembersAndTypes record at byte 17: DateTime
    // ticks beyond the year 9999", or "byte 17, ClassWithId record: ..." when
    // the fault is at the record's start.
    std::string Message() const;
};

// The one depth rule of every reader of these streams (the decoder, the
// record listing, the save loaders): records nest at most this deep. Decoding
// keeps its own stack, so a chain this deep costs memory in proportion to
// its input (about 10 bytes a byte, within the default budget), never
// recursion.
inline constexpr std::size_t kDefaultMaxDepth = 100000;

// What a decode may allocate by default: 12 bytes for each byte of input
// plus 16 MiB. Streams of saved games need 7 to 10 bytes a byte (every growth
// of a pool counted whole); a stream that would need more than the limit is
// refused before the allocation that passes it.
inline constexpr std::size_t kDefaultMemoryPerInputByte = 12;
inline constexpr std::size_t kDefaultMemoryBase = std::size_t{16} << 20;

// One record as a decode meets it, in stream order, for tools that show the
// structure of a stream (see DecodeOptions::observer). A record is reported
// once its own header is read, before the members or elements it holds, so
// a record inside another follows its parent. Fields that a record type does
// not have keep their defaults. Views and pointers are valid during the call
// only.
struct RecordEvent {
    std::size_t offset = 0;  // the record's first byte
    std::uint8_t type = 0;   // the record type byte
    const char* typeName = "";
    std::size_t depth = 1;   // 1 at the top level, one more inside each object
    // What the record fills in the object around it: a member, by name, or
    // an array element, by index; neither at the top level.
    std::string_view member;
    std::optional<std::uint64_t> element;

    // Object id of class, string and array records; library id of
    // BinaryLibrary; the id a MemberReference refers to; the header's root id.
    std::int32_t id = 0;
    std::int32_t headerId = 0;  // SerializationHeader
    std::int32_t majorVersion = 0;
    std::int32_t minorVersion = 0;
    std::int32_t metadataId = 0;  // ClassWithId: the object whose layout it shares
    std::int32_t libraryId = 0;   // class records of classes outside the system library
    const ClassLayout* layout = nullptr;  // class records
    const ArrayInfo* array = nullptr;     // array records
    std::string_view text;                // BinaryObjectString: the string; BinaryLibrary: the name
    std::uint64_t nullCount = 0;          // ObjectNull (1), ObjectNullMultiple256, ObjectNullMultiple
    PrimitiveType primitive = PrimitiveType::None;  // MemberPrimitiveTyped
};

class RecordObserver {
public:
    virtual ~RecordObserver() = default;
    virtual void OnRecord(const RecordEvent& record) = 0;
};

struct DecodeOptions {
    // Deepest nesting of records written inside other records (a top-level
    // record is depth 1). Decoding does not recurse, so the limit only guards
    // the caller's own walks of the graph.
    std::size_t maxDepth = kDefaultMaxDepth;
    // Most bytes the decode may allocate, in all: memoryPerInputByte times
    // the input size plus memoryBase. Counted before each allocation, so the
    // decode stops with an error naming the limit instead of passing it.
    std::size_t memoryPerInputByte = kDefaultMemoryPerInputByte;
    std::size_t memoryBase = kDefaultMemoryBase;
    // Told of every record as it is read, when set; the decode goes on as
    // without it, and an error ends the reports at the record at fault.
    RecordObserver* observer = nullptr;
};

struct DecodeResult {
    std::optional<Graph> graph;  // set on success
    Error error;                 // set on failure
    // Bytes the decode allocated in all, its result included (each growth
    // of a pool counted whole, nothing subtracted for what was freed).
    std::size_t allocated = 0;

    explicit operator bool() const { return graph.has_value(); }
};

struct EncodeResult {
    std::vector<std::uint8_t> bytes;  // complete stream on success
    std::optional<Error> error;       // offset: bytes written before the fault

    explicit operator bool() const { return !error.has_value(); }
};

DecodeResult Decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});
EncodeResult Encode(const Graph& graph);

// True when both graphs, seen from their roots, have the same shape: same
// layouts, values, strings and arrays, and the same sharing of objects.
// Object ids, inline marks and unreachable objects are not compared.
bool Equivalent(const Graph& a, const Graph& b);

}  // namespace engine::nrbf
