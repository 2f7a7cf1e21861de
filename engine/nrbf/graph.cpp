/*
 * Stores an object graph in flat tables and answers queries on it. Each object is a Record in
 * objects_, and a reference is its position there. The record's kind tells which table aux indexes
 * (layouts_, strings_ or arrays_), while first and count mark the slice of values_ that holds a
 * class's members or an array's entries. A layout must be added before the objects that use it,
 * but members can be filled in later, which is how cycles are built. Arrays may hold runs of
 * nulls, and runStarts_ maps element indexes to entries for those.
 */
#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>
#include <utility>

#include "engine/nrbf/nrbf.h"

namespace engine::nrbf {

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::None: return "None";
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    }
    // Reached when the enum holds a number outside its named values; the switch has no default
    // case.
    return "unknown";
}

const char* BinaryTypeName(BinaryType type) {
    switch (type) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
    }
    return "unknown";
}

// ---------------------------------------------------------------------------
// Layouts and arrays

int ClassLayout::IndexOf(std::string_view member) const {
    // The match is exact, and the first one wins if a name occurs twice.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Multiplies the dimensions, so lengths 3 and 4 give 12. A product too large for 64 bits is
// reported as the largest value instead of wrapping to a small, plausible count.
std::uint64_t ArrayInfo::ElementCount() const {
    std::uint64_t count = 1;
    for (std::int32_t length : lengths) {
        // Leaving here also keeps n above zero for the division below.
        if (length <= 0) {
            return 0;
        }
        const auto n = static_cast<std::uint64_t>(length);
        if (count > std::numeric_limits<std::uint64_t>::max() / n) {
            return std::numeric_limits<std::uint64_t>::max();
        }
        count *= n;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Graph

LayoutRef Graph::AddLayout(ClassLayout layout) {
    // Equal layouts share one entry, so adding the same layout again returns the earlier
    // reference. The search is linear in the number of layouts.
    for (std::size_t i = 0; i < layouts_.size(); ++i) {
        if (layouts_[i] == layout) {
            return LayoutRef{static_cast<std::uint32_t>(i)};
        }
    }
    layouts_.push_back(std::move(layout));
    return LayoutRef{static_cast<std::uint32_t>(layouts_.size() - 1)};
}

// Both counts are in addition to what the graph already holds. Only capacity changes.
void Graph::Reserve(std::size_t objects, std::size_t values) {
    objects_.reserve(objects_.size() + objects);
    values_.reserve(values_.size() + values);
}

ObjectRef Graph::AddRecord(const Record& record) {
    objects_.push_back(record);
    return ObjectRef{static_cast<std::uint32_t>(objects_.size() - 1)};
}

// Returns where the new slice starts. The entries must not point into values_ itself, because a
// vector can't insert from its own range.
std::uint32_t Graph::AppendValues(std::span<const Value> entries) {
    const auto first = static_cast<std::uint32_t>(values_.size());
    values_.insert(values_.end(), entries.begin(), entries.end());
    return first;
}

// Takes either one value per layout member or none at all. With none, the members start as default
// values to be set through SetMember, so an object can exist before the objects it refers to.
ObjectRef Graph::AddClass(LayoutRef layout, std::span<const Value> values) {
    assert(layout.index < layouts_.size());
    const std::size_t count = layouts_[layout.index].members.size();
    assert(values.empty() || values.size() == count);
    Record record;
    record.kind = ObjectKind::Class;
    record.aux = layout.index;
    // Must be read before values_ grows, as the old size is where this object's slice begins.
    record.first = static_cast<std::uint32_t>(values_.size());
    record.count = static_cast<std::uint32_t>(count);
    if (values.empty()) {
        values_.resize(values_.size() + count);
    } else {
        values_.insert(values_.end(), values.begin(), values.end());
    }
    return AddRecord(record);
}

ObjectRef Graph::AddString(std::string text) {
    Record record;
    record.kind = ObjectKind::String;
    record.aux = static_cast<std::uint32_t>(strings_.size());
    strings_.push_back(std::move(text));
    return AddRecord(record);
}

// Elements x, null, null, null, y are stored as three entries: x, a run of 3, y. A lone null stays
// as it is, and runs already in the input are added up through their counts.
ObjectRef Graph::AddArray(ArrayInfo info, std::span<const Value> elements) {
    const bool nulls = std::any_of(elements.begin(), elements.end(), [](const Value& v) { return v.IsNull(); });
    if (!nulls) {
        return AddArrayEntries(std::move(info), elements);
    }
    // Consecutive nulls become one run.
    std::vector<Value> entries;
    entries.reserve(elements.size());
    for (const Value& v : elements) {
        if (v.IsNull() && !entries.empty() && entries.back().IsNull()) {
            entries.back() = Value::NullRun(entries.back().Count() + v.Count());
        } else {
            entries.push_back(v);
        }
    }
    return AddArrayEntries(std::move(info), entries);
}

// Stores entries as given, without merging nulls. Together they must cover exactly the element
// count that info's lengths imply; only debug builds check this.
ObjectRef Graph::AddArrayEntries(ArrayInfo info, std::span<const Value> entries) {
#ifndef NDEBUG
    std::uint64_t total = 0;
    for (const Value& v : entries) {
        total += v.Count();
    }
    assert(total == info.ElementCount());
#endif
    Record record;
    record.kind = ObjectKind::Array;
    record.aux = static_cast<std::uint32_t>(arrays_.size());
    record.count = static_cast<std::uint32_t>(entries.size());
    record.first = AppendValues(entries);
    arrays_.push_back(std::move(info));
    // runStarts_ grows in step with arrays_, so aux indexes both. IndexRuns needs this slot and
    // the appended values, hence the order.
    runStarts_.emplace_back();
    IndexRuns(record);
    return AddRecord(record);
}

// Records the element index at which each entry starts: x, a run of 3 and y give 0, 1, 4. Without
// runs the list stays empty, which tells Element that entry and element positions coincide.
void Graph::IndexRuns(const Record& record) {
    const std::span<const Value> entries = ValuesOf(record);
    const bool runs = std::any_of(entries.begin(), entries.end(),
                                  [](const Value& v) { return v.GetKind() == Value::Kind::NullRun; });
    if (!runs) {
        return;
    }
    std::vector<std::uint64_t>& starts = runStarts_[record.aux];
    starts.clear();
    starts.reserve(entries.size());
    std::uint64_t total = 0;
    for (const Value& v : entries) {
        starts.push_back(total);
        total += v.Count();
    }
}

// Returns false if the reference isn't a class object of this graph or the layout lacks the
// member. The value isn't checked against the member's declared type.
bool Graph::SetMember(ObjectRef object, std::string_view member, Value value) {
    const ClassLayout* layout = LayoutOf(object);
    if (layout == nullptr) {
        return false;
    }
    const int index = layout->IndexOf(member);
    if (index < 0) {
        return false;
    }
    MutableValues(objects_[object.index])[index] = value;
    return true;
}

bool Graph::SetMember(ObjectRef object, std::size_t index, Value value) {
    // Only class objects pass, so array entries can't change here and their run starts stay valid.
    if (LayoutOf(object) == nullptr || index >= objects_[object.index].count) {
        return false;
    }
    MutableValues(objects_[object.index])[index] = value;
    return true;
}

void Graph::SetInline(ObjectRef object, bool writeInline) {
    assert(Contains(object));
    objects_[object.index].writeInline = writeInline;
}

// The value carries just an index into decimals_, so it has meaning only in the graph that made
// it.
Value Graph::MakeDecimal(std::string text) {
    decimals_.push_back(std::move(text));
    return Value::Raw(PrimitiveType::Decimal, decimals_.size() - 1);
}

const ClassLayout& Graph::Layout(LayoutRef ref) const {
    assert(ref.index < layouts_.size());
    return layouts_[ref.index];
}

// Requires a valid array reference, checked by assertion only, whereas ElementCount and Element
// accept any reference.
const ArrayInfo& Graph::Array(ObjectRef array) const {
    assert(Contains(array) && objects_[array.index].kind == ObjectKind::Array);
    return arrays_[objects_[array.index].aux];
}

// Does the range and kind test that SetMember, Member and Integer rely on before they touch a
// record.
const ClassLayout* Graph::LayoutOf(ObjectRef ref) const {
    if (!Contains(ref) || objects_[ref.index].kind != ObjectKind::Class) {
        return nullptr;
    }
    return &layouts_[objects_[ref.index].aux];
}

// The pointer leads into values_, so adding objects may invalidate it.
const Value* Graph::Member(ObjectRef object, std::string_view member) const {
    const ClassLayout* layout = LayoutOf(object);
    if (layout == nullptr) {
        return nullptr;
    }
    const int index = layout->IndexOf(member);
    if (index < 0) {
        return nullptr;
    }
    return &values_[objects_[object.index].first + static_cast<std::size_t>(index)];
}

ObjectRef Graph::MemberObject(ObjectRef object, std::string_view member) const {
    const Value* value = Member(object, member);
    if (value == nullptr || !value->IsReference()) {
        return {};
    }
    return value->AsReference();
}

const std::string* Graph::String(ObjectRef ref) const {
    if (!Contains(ref) || objects_[ref.index].kind != ObjectKind::String) {
        return nullptr;
    }
    return &strings_[objects_[ref.index].aux];
}

const std::string* Graph::String(const Value& value) const {
    return value.IsReference() ? String(value.AsReference()) : nullptr;
}

const std::string* Graph::DecimalText(const Value& value) const {
    // The bits are range-checked because they serve as an index into decimals_.
    if (!value.IsPrimitive() || value.Type() != PrimitiveType::Decimal || value.Bits() >= decimals_.size()) {
        return nullptr;
    }
    return &decimals_[value.Bits()];
}

std::optional<std::int64_t> Graph::Integer(const Value& value) const {
    if (value.IsPrimitive()) {
        return value.AsInteger();
    }
    const ClassLayout* layout = LayoutOf(value.AsReference());
    // A class whose single member is value__ is how .NET represents a boxed enum, so its
    // underlying number is returned.
    if (layout == nullptr || layout->members.size() != 1 || layout->members[0].name != "value__") {
        return std::nullopt;
    }
    return values_[objects_[value.AsReference().index].first].AsInteger();
}

std::uint64_t Graph::ElementCount(ObjectRef array) const {
    if (!Contains(array) || objects_[array.index].kind != ObjectKind::Array) {
        return 0;
    }
    return arrays_[objects_[array.index].aux].ElementCount();
}

// Looks up an element by its flat index across all dimensions. A bad reference or an index past
// the end gives a default value, the same result as an element inside a null run.
Value Graph::Element(ObjectRef array, std::uint64_t index) const {
    if (!Contains(array) || objects_[array.index].kind != ObjectKind::Array) {
        return {};
    }
    const Record& record = objects_[array.index];
    const std::span<const Value> entries = ValuesOf(record);
    const std::vector<std::uint64_t>& starts = runStarts_[record.aux];
    if (starts.empty()) {
        return index < entries.size() ? entries[static_cast<std::size_t>(index)] : Value{};
    }
    // Without this check, an index past the end would land on the last entry in the search below.
    if (index >= arrays_[record.aux].ElementCount()) {
        return {};
    }
    // Finds the last entry starting at or before index. With starts 0, 1, 4, index 3 stops at
    // position 2 and steps back to entry 1, the run. The first start is 0, so stepping back never
    // leaves the list.
    const auto it = std::upper_bound(starts.begin(), starts.end(), index);
    const Value& entry = entries[static_cast<std::size_t>(it - starts.begin()) - 1];
    return entry.GetKind() == Value::Kind::NullRun ? Value{} : entry;
}

std::string Error::Message() const {
    std::string text = "byte " + std::to_string(offset);
    if (!recordType.empty()) {
        // With reason "bad length", a failure at byte 40 in an X record from byte 32 reads "byte
        // 40, in the X record at byte 32: bad length"; at byte 32 itself it reads "byte 32, X
        // record: bad length".
        if (recordOffset == offset) {
            text += ", " + recordType + " record";
        } else {
            text += ", in the " + recordType + " record at byte " + std::to_string(recordOffset);
        }
    }
    return text + ": " + reason;
}

}  // namespace engine::nrbf
