// Encoding. Object ids and library ids come from one counter, handed out in
// the order things are first met, starting with the root (id 1); objects
// written nested get negative ids, as value types do in the runtime's own
// streams. The graph is checked while it is written: a value that the
// decoder would reject makes Encode fail instead of writing a bad stream.
#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <unordered_map>

#include "engine/nrbf/nrbf.h"
#include "engine/nrbf/wire.h"

namespace engine::nrbf {

// Turns one object graph into a byte stream without recursion, so deep graphs do not use up the
// call stack. Run takes objects from queue_, ObjectRecord writes the head of each, and anything
// with members or elements still to come gets a frame on stack_. Step then works on the innermost
// frame, and ValueRecord decides for each reference whether to write the target on the spot, point
// to it, or put it in the queue. All methods share the output buffer, the id tables and the first
// recorded error; a false return means stop.
class Encoder {
public:
    // Keeps a reference only, so the graph must outlive the encoder and stay unchanged while Run
    // works.
    explicit Encoder(const Graph& graph) : graph_(graph) {}

    // Call once per encoder: the id counters, size_ and the code tables are not reset, and a
    // successful run moves out_ away.
    EncodeResult Run();

private:
    // One unfinished object. next counts entries of the object's value list, not array elements,
    // so a run of nulls moves it by one.
    struct Frame {
        std::uint32_t object;
        std::size_t next;  // next member or element entry
    };
    // What writing needs of each member of a layout, kept flat so that
    // writing an object does not walk the layout's member records.
    struct MemberCode {
        PrimitiveType primitive;  // None unless a typed primitive member
        bool primitivesAllowed;   // a boxed primitive may stand here
    };
    struct LayoutCode {
        std::uint32_t first;  // into memberCodes_
        bool allPrimitive;    // typed, with members, every one a primitive
    };

    bool Fail(std::uint32_t object, std::string reason) {
        // Keeps only the first failure, whose offset is the number of bytes written up to then. It
        // returns false so that callers can write "return Fail(...)".
        if (!failed_) {
            failed_ = true;
            error_.offset = size_;
            error_.reason = "object " + std::to_string(object) + Describe(object) + ": " + reason;
        }
        return false;
    }
    std::string Describe(std::uint32_t object) const {
        const ClassLayout* layout = graph_.LayoutOf(ObjectRef{object});
        return layout != nullptr ? " (" + layout->name + ")" : "";
    }

    // Output goes to out_, which is sized ahead (doubling when short) and
    // trimmed to size_ at the end; writing through a local index keeps the
    // byte stores from reloading the vector after each one.
    std::uint8_t* Room(std::size_t n) {
        // size_ never exceeds out_.size(), so the subtraction cannot wrap. With 100 bytes held, 98
        // used and 5 asked for, 2 < 5 and the buffer grows to max(200, 167) = 200. Growth may move
        // the buffer, so a returned pointer holds only until the next call.
        if (out_.size() - size_ < n) {
            out_.resize(std::max(2 * out_.size(), size_ + n + 64));
        }
        std::uint8_t* at = out_.data() + size_;
        size_ += n;
        return at;
    }
    void Byte(std::uint8_t b) { *Room(1) = b; }
    void I32(std::int32_t v) { Le(static_cast<std::uint32_t>(v), 4); }
    static void Store32(std::uint8_t* at, std::uint32_t v) {
        at[0] = static_cast<std::uint8_t>(v);
        at[1] = static_cast<std::uint8_t>(v >> 8);
        at[2] = static_cast<std::uint8_t>(v >> 16);
        at[3] = static_cast<std::uint8_t>(v >> 24);
    }
    // A record type byte and one or two 32-bit fields.
    void Record(std::uint8_t type, std::int32_t a) {
        std::uint8_t* at = Room(5);
        at[0] = type;
        Store32(at + 1, static_cast<std::uint32_t>(a));
    }
    void Record(std::uint8_t type, std::int32_t a, std::int32_t b) {
        std::uint8_t* at = Room(9);
        at[0] = type;
        Store32(at + 1, static_cast<std::uint32_t>(a));
        Store32(at + 5, static_cast<std::uint32_t>(b));
    }
    // Writes the low bytes of v, least significant first. bytes must be at most 8, or the shift
    // would reach the width of v. Higher bytes of v are dropped silently.
    void Le(std::uint64_t v, std::size_t bytes) {
        std::uint8_t* at = Room(bytes);
        for (std::size_t i = 0; i < bytes; ++i) {
            at[i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    bool Text(std::string_view text, std::uint32_t object, const char* what);
    // A class name, checked as the decoder checks it.
    bool TypeName(const std::string& name, std::uint32_t object);
    bool Primitive(const Value& value, PrimitiveType expected, std::uint32_t object);
    bool TypeExtra(const TypeInfo& type, std::uint32_t object);
    bool LibrariesOf(const TypeInfo& type, std::uint32_t object);
    bool LibraryId(const std::string& name, std::uint32_t object, std::int32_t& id);

    bool CountReferences();
    std::int32_t IdOf(std::uint32_t object);
    // Writes the record of `object`; pushes a frame when members or elements follow.
    bool ObjectRecord(std::uint32_t object, bool nested);
    bool ClassRecord(std::uint32_t object, std::int32_t id);
    bool ArrayRecord(std::uint32_t object, std::int32_t id);
    // Writes a member or element value that is not a raw primitive.
    bool ValueRecord(const Value& value, bool primitivesAllowed, std::uint32_t owner);
    bool Step();
    bool PrimitiveMembers(std::uint32_t object, const Value* values, std::size_t from, std::size_t to,
                          const MemberCode* codes);

    const Graph& graph_;
    std::vector<std::uint8_t> out_;
    std::size_t size_ = 0;  // bytes written to out_
    bool failed_ = false;
    Error error_;

    // Shared by objects and libraries. The first IdOf call, made for the root in Run, takes the 1.
    std::int32_t nextId_ = 1;
    std::int32_t nextNestedId_ = -1;
    std::vector<std::int32_t> ids_;          // per object; 0 until first met
    // Set as soon as an object's record begins, so a member that refers back to its own object
    // finds it already marked.
    std::vector<std::uint8_t> written_;      // per object: 1 once written
    std::vector<std::uint32_t> references_;  // per object, from reachable objects
    // 0 means no object of the layout has been written yet. The id may be negative when the first
    // one was written nested.
    std::vector<std::int32_t> layoutIds_;    // per layout: id of its first object
    // Library name to id; an entry also means the library's own record is already in the stream.
    std::unordered_map<std::string, std::int32_t> libraries_;
    // Objects that were referred to by id but not written at that point, plus the root at the
    // start. Their ids are reserved before they are queued.
    std::deque<std::uint32_t> queue_;
    std::vector<Frame> stack_;
    std::vector<LayoutCode> layoutCodes_;  // parallel to the graph's layouts
    std::vector<MemberCode> memberCodes_;
};

bool Encoder::TypeName(const std::string& name, std::uint32_t object) {
    if (!wire::ValidTypeName(name)) {
        return Fail(object, "class name '" + name + "' is not a valid type name");
    }
    return Text(name, object, "class name");
}

bool Encoder::Text(std::string_view text, std::uint32_t object, const char* what) {
    std::size_t bad = 0;
    if (!wire::ValidUtf8(text, bad)) {
        return Fail(object, std::string(what) + " is not valid UTF-8");
    }
    // The length prefix is a signed 32-bit count in the format, so it takes at most five bytes.
    if (text.size() > 0x7FFFFFFFu) {
        return Fail(object, std::string(what) + " is too long");
    }
    auto length = static_cast<std::uint32_t>(text.size());
    // Seven bits per byte, low bits first, with the high bit set while more follow. A length of
    // 300 gives AC, then 300 >> 7 = 2 gives 02.
    while (length >= 0x80) {
        Byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!text.empty()) {
        std::memcpy(Room(text.size()), text.data(), text.size());
    }
    return true;
}

bool Encoder::Primitive(const Value& value, PrimitiveType expected, std::uint32_t object) {
    // The common cases, valid as they stand; the rest, and every error, take
    // the checked path below.
    if (value.IsPrimitive() && value.Type() == expected) {
        if (expected == PrimitiveType::Int32 || expected == PrimitiveType::Single) {
            Store32(Room(4), static_cast<std::uint32_t>(value.Bits()));
            return true;
        }
        if (expected == PrimitiveType::Boolean && value.Bits() <= 1) {
            Byte(static_cast<std::uint8_t>(value.Bits()));
            return true;
        }
    }
    if (!value.IsPrimitive() || !wire::IsValuePrimitive(static_cast<std::uint8_t>(value.Type()))) {
        return Fail(object, std::string("no ") + PrimitiveTypeName(expected) + " value where one is declared");
    }
    // None as the expected type accepts any value primitive. ValueRecord uses this for boxed
    // values, having written the type byte itself; for declared types no conversion is made, so an
    // Int32 does not pass for an Int64.
    if (expected != PrimitiveType::None && value.Type() != expected) {
        return Fail(object, std::string("a ") + PrimitiveTypeName(value.Type()) + " value where " +
                                PrimitiveTypeName(expected) + " is declared");
    }
    const std::uint64_t bits = value.Bits();
    switch (value.Type()) {
    case PrimitiveType::Boolean:
        if (bits > 1) {
            return Fail(object, "Boolean bits are neither 0 nor 1");
        }
        Byte(static_cast<std::uint8_t>(bits));
        return true;
    case PrimitiveType::Char: {
        // Surrogate halves are refused because a lone one has no UTF-8 form, and a Char is written
        // as UTF-8 below.
        if (bits > 0xFFFF || (bits >= 0xD800 && bits <= 0xDFFF)) {
            return Fail(object, "Char is not one UTF-16 unit");
        }
        const auto cp = static_cast<std::uint32_t>(bits);
        // One to three bytes by size. 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
        if (cp < 0x80) {
            Byte(static_cast<std::uint8_t>(cp));
        } else if (cp < 0x800) {
            Byte(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
            Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            Byte(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
            Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        }
        return true;
    }
    case PrimitiveType::Decimal: {
        // The value does not carry the digits itself; the graph holds them as text, which goes out
        // with a length prefix like any other string.
        const std::string* text = graph_.DecimalText(value);
        if (text == nullptr || !wire::ValidDecimalText(*text)) {
            return Fail(object, "Decimal value without valid decimal text");
        }
        return Text(*text, object, "Decimal text");
    }
    case PrimitiveType::DateTime:
        // Only the low 62 bits are ticks, the top two being the DateTime kind, so they are masked
        // for the range test but written with the rest.
        if ((bits & 0x3FFFFFFFFFFFFFFFull) > wire::kMaxDateTimeTicks) {
            return Fail(object, "DateTime ticks beyond the year 9999");
        }
        Le(bits, 8);
        return true;
    // The remaining types have a fixed width, so their minimum size is their exact size and the
    // low bytes of the bits are the value.
    default: Le(bits, wire::PrimitiveMinSize(value.Type())); return true;
    }
}

// Returns the id of a library and, on its first use, writes the library's record at the current
// position. A first use must therefore come between records, never inside one.
bool Encoder::LibraryId(const std::string& name, std::uint32_t object, std::int32_t& id) {
    const auto it = libraries_.find(name);
    if (it != libraries_.end()) {
        id = it->second;
        return true;
    }
    if (!wire::ValidLibraryName(name)) {
        return Fail(object, "library name '" + name + "' is not a valid assembly name");
    }
    id = nextId_++;
    libraries_.emplace(name, id);
    Byte(wire::kBinaryLibrary);
    I32(id);
    return Text(name, object, "library name");
}

// Gets the library record of a class type out of the way before the record that names it begins.
// Other types need nothing and succeed at once; the id is dropped because TypeExtra looks it up
// again.
bool Encoder::LibrariesOf(const TypeInfo& type, std::uint32_t object) {
    std::int32_t unused = 0;
    return type.type != BinaryType::Class || LibraryId(type.library, object, unused);
}

bool Encoder::TypeExtra(const TypeInfo& type, std::uint32_t object) {
    switch (type.type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        if (!wire::IsValuePrimitive(static_cast<std::uint8_t>(type.primitive))) {
            return Fail(object, "member or element type without a primitive type");
        }
        Byte(static_cast<std::uint8_t>(type.primitive));
        return true;
    case BinaryType::SystemClass: return TypeName(type.className, object);
    case BinaryType::Class: {
        std::int32_t library = 0;
        // The library was already written through LibrariesOf, so this lookup finds it and puts no
        // record in the middle of the current one. Callers must keep that order.
        if (!TypeName(type.className, object) || !LibraryId(type.library, object, library)) {
            return false;
        }
        I32(library);
        return true;
    }
    case BinaryType::String:
    case BinaryType::Object:
    case BinaryType::ObjectArray:
    case BinaryType::StringArray: return true;
    }
    // Reached only when type holds a number outside the enumeration, since each named case
    // returns.
    return Fail(object, "unknown member type");
}

// Counts, for every object reachable from the root, how often reachable
// objects refer to it. Only objects used once can be written nested.
bool Encoder::CountReferences() {
    const std::size_t n = graph_.objects_.size();
    references_.assign(n, 0);
    // An explicit work list instead of recursion, so long reference chains cost heap and not call
    // stack.
    std::vector<std::uint32_t> work{graph_.root_.index};
    references_[graph_.root_.index] = 1;  // the header refers to the root
    while (!work.empty()) {
        const std::uint32_t index = work.back();
        work.pop_back();
        for (const Value& v : graph_.ValuesOf(graph_.objects_[index])) {
            if (!v.IsReference()) {
                continue;
            }
            const std::uint32_t target = v.AsReference().index;
            // The check that lets ValueRecord index by target later without testing it again. It
            // covers reachable objects only; broken references in unreachable ones go unnoticed
            // and unwritten.
            if (target >= n) {
                return Fail(index, "reference to object " + std::to_string(target) + ", not in the graph");
            }
            // The count goes up on each reference, but an object is pushed only on the step from 0
            // to 1. Cycles therefore end, and an object referred to twice is counted 2 and walked
            // once.
            if (references_[target]++ == 0) {
                work.push_back(target);
            }
        }
    }
    return true;
}

// Reserves a positive id on the first call and returns the same one afterwards. ObjectRecord
// relies on this to give a queued object the id that earlier references already name.
std::int32_t Encoder::IdOf(std::uint32_t object) {
    if (ids_[object] == 0) {
        ids_[object] = nextId_++;
    }
    return ids_[object];
}

bool Encoder::ValueRecord(const Value& value, bool primitivesAllowed, std::uint32_t owner) {
    switch (value.GetKind()) {
    case Value::Kind::Null: Byte(wire::kObjectNull); return true;
    case Value::Kind::NullRun:
        // Short runs fit the count in one byte: 255 nulls take 2 bytes in all, 256 take 5.
        if (value.Count() <= 255) {
            Byte(wire::kObjectNullMultiple256);
            Byte(static_cast<std::uint8_t>(value.Count()));
        } else {
            Byte(wire::kObjectNullMultiple);
            I32(static_cast<std::int32_t>(value.Count()));
        }
        return true;
    case Value::Kind::Primitive:
        if (!primitivesAllowed) {
            return Fail(owner, "a primitive value where the declared type does not allow one");
        }
        Byte(wire::kMemberPrimitiveTyped);
        Byte(static_cast<std::uint8_t>(value.Type()));
        return Primitive(value, PrimitiveType::None, owner);
    case Value::Kind::Reference: break;
    }
    const std::uint32_t target = value.AsReference().index;
    const Graph::Record& object = graph_.objects_[target];
    // A nonzero id without the written mark means the object is the root or waits in the queue, so
    // pointing forward to it is enough. This also keeps an object from being queued twice.
    if (written_[target] || ids_[target] != 0) {
        Record(wire::kMemberReference, ids_[target]);
        return true;
    }
    // The frame being written is on the stack, so a nested record would sit
    // at depth size() + 1.
    const bool nest = object.writeInline && references_[target] == 1 && stack_.size() < kDefaultMaxDepth;
    // Strings are written where first met whatever their count, because they need no frame.
    // Passing false for nested gives them a positive id, which later uses refer to.
    if (object.kind == ObjectKind::String || nest) {
        return ObjectRecord(target, object.kind != ObjectKind::String);
    }
    // The id must be reserved before queueing, as both this reference and any later one name it
    // ahead of the record.
    Record(wire::kMemberReference, IdOf(target));
    queue_.push_back(target);
    return true;
}

bool Encoder::ObjectRecord(std::uint32_t index, bool nested) {
    // Marked before any content is written, so that a cycle back to this object becomes a
    // reference and not a second copy.
    written_[index] = 1;
    const std::int32_t id = nested ? nextNestedId_-- : IdOf(index);
    ids_[index] = id;
    const Object object = graph_.Get(ObjectRef{index});
    switch (object.kind) {
    case ObjectKind::String:
        Record(wire::kBinaryObjectString, id);
        return Text(object.text, index, "string");
    case ObjectKind::Class: return ClassRecord(index, id);
    case ObjectKind::Array: return ArrayRecord(index, id);
    }
    return Fail(index, "unknown object kind");
}

bool Encoder::ClassRecord(std::uint32_t index, std::int32_t id) {
    const Object object = graph_.Get(ObjectRef{index});
    // Checked before the layout is used, as is the value count below; Step and PrimitiveMembers
    // index values and member codes side by side and rely on the two being equal in number.
    if (object.layout.index >= graph_.layouts_.size()) {
        return Fail(index, "class object without a layout");
    }
    const ClassLayout& layout = graph_.layouts_[object.layout.index];
    if (object.values.size() != layout.members.size()) {
        return Fail(index, "class '" + layout.name + "' has " + std::to_string(layout.members.size()) +
                               " members but the object holds " + std::to_string(object.values.size()) + " values");
    }
    // The first object of a layout writes the full description and lends its id to later ones. If
    // the first has id 3, a later object with id 7 writes just 7 and 3 before its values.
    std::int32_t& metadata = layoutIds_[object.layout.index];
    if (metadata != 0) {
        Record(wire::kClassWithId, id, metadata);
    } else {
        metadata = id;
        // Untyped class records are refused by the decoder, so never written.
        if (!layout.typed) {
            return Fail(index, "class '" + layout.name + "' has no member types");
        }
        std::vector<std::string_view> names;
        // The views point into the layout's own strings, so the names are not copied for the
        // check.
        for (const Member& m : layout.members) {
            names.push_back(m.name);
        }
        if (const std::optional<std::string_view> twice = wire::DuplicateName(std::move(names))) {
            return Fail(index, "member name '" + std::string(*twice) + "' appears twice");
        }
        std::int32_t library = 0;
        // All library records this class needs, its own and those of its member types, go out
        // before the type byte below. Once that byte is written, the class record must run on
        // unbroken.
        if (!layout.system && !LibraryId(layout.library, index, library)) {
            return false;
        }
        if (layout.typed) {
            for (const Member& m : layout.members) {
                if (!LibrariesOf(m.type, index)) {
                    return false;
                }
            }
        }
        Byte(layout.typed ? (layout.system ? wire::kSystemClassWithMembersAndTypes : wire::kClassWithMembersAndTypes)
                          : (layout.system ? wire::kSystemClassWithMembers : wire::kClassWithMembers));
        I32(id);
        if (!TypeName(layout.name, index)) {
            return false;
        }
        I32(static_cast<std::int32_t>(layout.members.size()));
        for (const Member& m : layout.members) {
            if (!Text(m.name, index, "member name")) {
                return false;
            }
        }
        if (layout.typed) {
            // All type codes come first, then the extra data in the same member order. For an
            // Int32 and a String member that is two type codes, then one primitive code for the
            // first and nothing for the second.
            for (const Member& m : layout.members) {
                Byte(static_cast<std::uint8_t>(m.type.type));
            }
            for (const Member& m : layout.members) {
                if (!TypeExtra(m.type, index)) {
                    return false;
                }
            }
        }
        if (!layout.system) {
            I32(library);
        }
    }
    // With no members the record is already complete, so no frame is needed.
    if (layout.members.empty()) {
        return true;
    }
    // A class of primitives only is written here in one go, as its frame
    // would be written next anyway.
    const LayoutCode& code = layoutCodes_[object.layout.index];
    if (code.allPrimitive) {
        return PrimitiveMembers(index, object.values.data(), 0, object.values.size(),
                                memberCodes_.data() + code.first);
    }
    stack_.push_back({index, 0});
    return true;
}

// Writes values [from, to) raw, without type bytes, since the class description already gives
// their types. values and codes must both start at the object's first member; an empty range
// succeeds.
bool Encoder::PrimitiveMembers(std::uint32_t object, const Value* values, std::size_t from, std::size_t to,
                               const MemberCode* codes) {
    for (std::size_t i = from; i < to; ++i) {
        // Each value must stand for exactly one member: ClassRecord compared the number of entries
        // with the number of members, and a run would break that match.
        if (values[i].GetKind() == Value::Kind::NullRun) {
            return Fail(object, "null run in a class member");
        }
        if (!Primitive(values[i], codes[i].primitive, object)) {
            return false;
        }
    }
    return true;
}

bool Encoder::ArrayRecord(std::uint32_t index, std::int32_t id) {
    const Object object = graph_.Get(ObjectRef{index});
    if (object.arrayInfo >= graph_.arrays_.size()) {
        return Fail(index, "array object without array info");
    }
    const ArrayInfo& info = graph_.arrays_[object.arrayInfo];
    const std::size_t rank = info.lengths.size();
    const bool rectangular = info.shape == ArrayShape::Rectangular || info.shape == ArrayShape::RectangularOffset;
    const bool offset = info.shape == ArrayShape::SingleOffset || info.shape == ArrayShape::JaggedOffset ||
                        info.shape == ArrayShape::RectangularOffset;
    // Rectangular shapes may have rank 1 to 32, the others exactly 1. Lower bounds must be there
    // once per dimension for the offset shapes and absent for the rest.
    if (rank < 1 || rank > 32 || (!rectangular && rank != 1) || info.lowerBounds.size() != (offset ? rank : 0)) {
        return Fail(index, "array rank or lower bounds do not fit its shape");
    }
    for (std::int32_t length : info.lengths) {
        if (length < 0) {
            return Fail(index, "negative array length");
        }
    }
    for (std::int32_t bound : info.lowerBounds) {
        if (bound != 0) {
            return Fail(index, "array with a lower bound other than 0");
        }
    }
    if ((info.shape == ArrayShape::Jagged || info.shape == ArrayShape::JaggedOffset) &&
        info.element.type == BinaryType::Primitive) {
        return Fail(index, "jagged array whose elements are declared primitive");
    }
    const std::uint64_t count = info.ElementCount();
    if (count > wire::kMaxArrayElements) {
        return Fail(index, "array of " + std::to_string(count) + " elements exceeds the format's limit");
    }
    // A null run counts for its whole length. One reference, a run of 4 nulls and another
    // reference make 6, which fits an array of 6 although it holds only 3 entries.
    std::uint64_t held = 0;
    for (const Value& v : object.values) {
        held += v.Count();
    }
    if (held != count) {
        return Fail(index, "array holds " + std::to_string(held) + " elements, its lengths say " +
                               std::to_string(count));
    }

    const BinaryType element = info.element.type;
    const bool single = info.shape == ArrayShape::Single;
    // One-dimensional arrays of primitives, objects or strings have short records of their own.
    // Every other combination, single arrays of classes included, takes the general record, which
    // spells out shape, rank and element type.
    if (single && element == BinaryType::Primitive) {
        Byte(wire::kArraySinglePrimitive);
        I32(id);
        I32(static_cast<std::int32_t>(count));
        if (!TypeExtra(info.element, index)) {
            return false;
        }
    } else if (single && (element == BinaryType::Object || element == BinaryType::String)) {
        Byte(element == BinaryType::Object ? wire::kArraySingleObject : wire::kArraySingleString);
        I32(id);
        I32(static_cast<std::int32_t>(count));
    } else {
        // As for classes, the element type's library must be in the stream before the array record
        // starts.
        if (!LibrariesOf(info.element, index)) {
            return false;
        }
        Byte(wire::kBinaryArray);
        I32(id);
        Byte(static_cast<std::uint8_t>(info.shape));
        I32(static_cast<std::int32_t>(rank));
        for (std::int32_t length : info.lengths) {
            I32(length);
        }
        // Writes nothing for shapes without offsets, whose bounds were checked to be empty above.
        for (const std::int32_t bound : info.lowerBounds) {
            I32(bound);
        }
        Byte(static_cast<std::uint8_t>(element));
        if (!TypeExtra(info.element, index)) {
            return false;
        }
    }
    // Primitive elements are written at once, raw and for any rank, so such arrays never get a
    // frame. A null among them fails in Primitive.
    if (element == BinaryType::Primitive) {
        for (const Value& v : object.values) {
            if (!Primitive(v, info.element.primitive, index)) {
                return false;
            }
        }
        return true;
    }
    // Only arrays with entries need Step; an empty one ends with its header.
    if (!object.values.empty()) {
        stack_.push_back({index, 0});
    }
    return true;
}

// Writes members or elements of the innermost unfinished object until it is
// done or a nested object needs a frame of its own.
bool Encoder::Step() {
    const std::uint32_t index = stack_.back().object;
    const Graph::Record& record = graph_.objects_[index];
    const Value* values = graph_.values_.data() + record.first;
    const std::size_t count = record.count;
    const std::size_t depth = stack_.size();
    if (record.kind == ObjectKind::Class) {
        // aux is read as a layout index for class objects and as an array info index for arrays.
        const MemberCode* codes = memberCodes_.data() + layoutCodes_[record.aux].first;
        // The stack grows when ValueRecord starts a nested object with members or elements of its
        // own. The loop then ends, and Run calls Step again for the new top.
        while (stack_.size() == depth) {
            // Taken anew on each pass, since a push in ValueRecord may move the stack's storage.
            Frame& frame = stack_.back();
            // Runs of typed primitive members are written in one go.
            std::size_t end = frame.next;
            // With members Int32, Int32, String, Int32, the first pass stops at 2, writes two
            // values and passes the string to ValueRecord; the second runs from 3 to 4 and
            // finishes the object.
            while (end < count && codes[end].primitive != PrimitiveType::None) {
                ++end;
            }
            if (!PrimitiveMembers(index, values, frame.next, end, codes)) {
                return false;
            }
            frame.next = end;
            if (end == count) {
                stack_.pop_back();
                return true;
            }
            // next moves on before the value is written, because frame may dangle afterwards and
            // the object must resume behind a nested one. end still holds the index of this value.
            const Value& value = values[frame.next++];
            if (value.GetKind() == Value::Kind::NullRun) {
                return Fail(index, "null run in a class member");
            }
            if (!ValueRecord(value, codes[end].primitivesAllowed, index)) {
                return false;
            }
        }
        return true;
    }
    const TypeInfo& element = graph_.arrays_[record.aux].element;
    while (stack_.size() == depth) {
        Frame& frame = stack_.back();
        if (frame.next == count) {
            stack_.pop_back();
            return true;
        }
        const Value& value = values[frame.next++];
        // Unlike class members, elements may be null runs, and whether a boxed primitive is
        // allowed depends on its own type as well as on the declared element type.
        if (!ValueRecord(value, value.IsPrimitive() && wire::ElementAllowsBoxed(element, value.Type()), index)) {
            return false;
        }
    }
    return true;
}

EncodeResult Encoder::Run() {
    EncodeResult result;
    const std::size_t n = graph_.objects_.size();
    if (graph_.root_.index >= n) {
        result.error = Error{0, 0, {}, "the graph has no root object"};
        return result;
    }
    ids_.assign(n, 0);
    written_.assign(n, 0);
    // Most values take 1 to 5 bytes; a rough size spares most regrowth.
    std::size_t values = 0;
    for (const Graph::Record& record : graph_.objects_) {
        values += record.count;
    }
    // A graph of 10 objects with 100 values in all starts at 400 + 160 + 64 = 624 bytes. Room
    // grows the buffer if that falls short.
    out_.resize(4 * values + 16 * n + 64);
    layoutIds_.assign(graph_.layouts_.size(), 0);
    layoutCodes_.reserve(graph_.layouts_.size());
    for (const ClassLayout& layout : graph_.layouts_) {
        // Starts true only for a typed layout with members, and the first member that is not
        // primitive turns it off for good.
        LayoutCode code{static_cast<std::uint32_t>(memberCodes_.size()), layout.typed && !layout.members.empty()};
        for (const Member& m : layout.members) {
            const bool primitive = layout.typed && m.type.type == BinaryType::Primitive;
            code.allPrimitive = code.allPrimitive && primitive;
            // Each member gets an entry, so first plus the member's position finds its code.
            memberCodes_.push_back({primitive ? m.type.primitive : PrimitiveType::None,
                                    !layout.typed || m.type.type == BinaryType::Object});
        }
        layoutCodes_.push_back(code);
    }
    // Must finish before anything is written, as ValueRecord needs the final counts to decide on
    // nesting.
    if (CountReferences()) {
        Byte(wire::kHeader);
        I32(IdOf(graph_.root_.index));
        I32(-1);  // header id: the runtime writes -1 for plain object graphs
        I32(1);
        I32(0);
        queue_.push_back(graph_.root_.index);
        while (!failed_ && !queue_.empty()) {
            const std::uint32_t next = queue_.front();
            queue_.pop_front();
            if (written_[next]) {
                continue;
            }
            // A queued object starts with an empty stack, at the top level and under its reserved
            // positive id.
            if (!ObjectRecord(next, false)) {
                break;
            }
            // Finishes this object and all that is nested in it before the next one is taken from
            // the queue. A failed Step leaves frames behind, and failed_ then ends the outer loop.
            while (!stack_.empty() && Step()) {
            }
        }
        Byte(wire::kMessageEnd);
    }
    // On failure the bytes written so far are not handed out; the caller gets only the error.
    if (failed_) {
        result.error = std::move(error_);
    } else {
        out_.resize(size_);
        result.bytes = std::move(out_);
    }
    return result;
}

// Running out of memory is reported as an error result, in the same way as a graph that cannot be
// written. Any partial output goes with the temporary encoder.
EncodeResult Encode(const Graph& graph) {
    try {
        return Encoder(graph).Run();
    } catch (const std::bad_alloc&) {
        EncodeResult result;
        result.error = Error{0, 0, {}, "out of memory"};
        return result;
    }
}

}  // namespace engine::nrbf
