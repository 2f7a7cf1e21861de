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
// Value

Value Value::Raw(PrimitiveType type, std::uint64_t bits) {
    Value v;
    v.kind_ = Kind::Primitive;
    v.type_ = type;
    v.bits_ = bits;
    return v;
}

// Signed values keep their two's complement bits in the low bytes only, so
// equal values have equal bits whichever constructor made them.
Value Value::SByte(std::int8_t v) { return Raw(PrimitiveType::SByte, static_cast<std::uint8_t>(v)); }
Value Value::Int16(std::int16_t v) { return Raw(PrimitiveType::Int16, static_cast<std::uint16_t>(v)); }
Value Value::Int32(std::int32_t v) { return Raw(PrimitiveType::Int32, static_cast<std::uint32_t>(v)); }
Value Value::Int64(std::int64_t v) { return Raw(PrimitiveType::Int64, static_cast<std::uint64_t>(v)); }
Value Value::TimeSpan(std::int64_t ticks) {
    return Raw(PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks));
}
Value Value::Single(float v) { return Raw(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)); }
Value Value::Double(double v) { return Raw(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v)); }

Value Value::Reference(ObjectRef ref) {
    Value v;
    v.kind_ = Kind::Reference;
    v.bits_ = ref.index;
    return v;
}

Value Value::NullRun(std::uint64_t count) {
    assert(count > 0);
    Value v;
    v.kind_ = Kind::NullRun;
    v.bits_ = count;
    return v;
}

namespace {

template <class T>
std::optional<T> Read(const Value& v, PrimitiveType type) {
    if (!v.IsPrimitive() || v.Type() != type) {
        return std::nullopt;
    }
    if constexpr (std::is_signed_v<T>) {
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(v.Bits()));
    } else {
        return static_cast<T>(v.Bits());
    }
}

}  // namespace

std::optional<bool> Value::AsBoolean() const {
    if (!IsPrimitive() || type_ != PrimitiveType::Boolean) {
        return std::nullopt;
    }
    return bits_ != 0;
}
std::optional<std::uint8_t> Value::AsByte() const { return Read<std::uint8_t>(*this, PrimitiveType::Byte); }
std::optional<std::int8_t> Value::AsSByte() const { return Read<std::int8_t>(*this, PrimitiveType::SByte); }
std::optional<char32_t> Value::AsChar() const { return Read<char32_t>(*this, PrimitiveType::Char); }
std::optional<std::int16_t> Value::AsInt16() const { return Read<std::int16_t>(*this, PrimitiveType::Int16); }
std::optional<std::uint16_t> Value::AsUInt16() const {
    return Read<std::uint16_t>(*this, PrimitiveType::UInt16);
}
std::optional<std::int32_t> Value::AsInt32() const { return Read<std::int32_t>(*this, PrimitiveType::Int32); }
std::optional<std::uint32_t> Value::AsUInt32() const {
    return Read<std::uint32_t>(*this, PrimitiveType::UInt32);
}
std::optional<std::int64_t> Value::AsInt64() const { return Read<std::int64_t>(*this, PrimitiveType::Int64); }
std::optional<std::uint64_t> Value::AsUInt64() const {
    return Read<std::uint64_t>(*this, PrimitiveType::UInt64);
}
std::optional<std::int64_t> Value::AsTimeSpan() const {
    return Read<std::int64_t>(*this, PrimitiveType::TimeSpan);
}
std::optional<std::uint64_t> Value::AsDateTime() const {
    return Read<std::uint64_t>(*this, PrimitiveType::DateTime);
}
std::optional<float> Value::AsSingle() const {
    if (!IsPrimitive() || type_ != PrimitiveType::Single) {
        return std::nullopt;
    }
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits_));
}
std::optional<double> Value::AsDouble() const {
    if (!IsPrimitive() || type_ != PrimitiveType::Double) {
        return std::nullopt;
    }
    return std::bit_cast<double>(bits_);
}

std::optional<std::int64_t> Value::AsInteger() const {
    if (!IsPrimitive()) {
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

ObjectRef Value::AsReference() const {
    if (!IsReference()) {
        return {};
    }
    return ObjectRef{static_cast<std::uint32_t>(bits_)};
}

// ---------------------------------------------------------------------------
// Layouts and arrays

int ClassLayout::IndexOf(std::string_view member) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::uint64_t ArrayInfo::ElementCount() const {
    std::uint64_t count = 1;
    for (std::int32_t length : lengths) {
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
    for (std::size_t i = 0; i < layouts_.size(); ++i) {
        if (layouts_[i] == layout) {
            return LayoutRef{static_cast<std::uint32_t>(i)};
        }
    }
    layouts_.push_back(std::move(layout));
    return LayoutRef{static_cast<std::uint32_t>(layouts_.size() - 1)};
}

ObjectRef Graph::AddClass(LayoutRef layout, std::vector<Value> values) {
    assert(layout.index < layouts_.size());
    const std::size_t count = layouts_[layout.index].members.size();
    assert(values.empty() || values.size() == count);
    values.resize(count);
    Object object;
    object.kind = ObjectKind::Class;
    object.layout = layout;
    object.values = std::move(values);
    objects_.push_back(std::move(object));
    return ObjectRef{static_cast<std::uint32_t>(objects_.size() - 1)};
}

ObjectRef Graph::AddString(std::string text) {
    Object object;
    object.kind = ObjectKind::String;
    object.text = std::move(text);
    objects_.push_back(std::move(object));
    return ObjectRef{static_cast<std::uint32_t>(objects_.size() - 1)};
}

void Graph::AppendElement(std::vector<Value>& entries, Value value) {
    if (value.IsNull() && !entries.empty() && entries.back().IsNull()) {
        entries.back() = Value::NullRun(entries.back().Count() + value.Count());
        return;
    }
    entries.push_back(value);
}

ObjectRef Graph::AddArray(ArrayInfo info, std::vector<Value> elements) {
    std::vector<Value> entries;
    entries.reserve(elements.size());
    for (const Value& v : elements) {
        AppendElement(entries, v);
    }
    return AddArrayEntries(std::move(info), std::move(entries));
}

ObjectRef Graph::AddArrayEntries(ArrayInfo info, std::vector<Value> entries) {
    std::vector<std::uint64_t> starts;
    const bool runs = std::any_of(entries.begin(), entries.end(),
                                  [](const Value& v) { return v.GetKind() == Value::Kind::NullRun; });
    std::uint64_t total = 0;
    if (runs) {
        starts.reserve(entries.size());
    }
    for (const Value& v : entries) {
        if (runs) {
            starts.push_back(total);
        }
        total += v.Count();
    }
    assert(total == info.ElementCount());
    (void)total;
    Object object;
    object.kind = ObjectKind::Array;
    object.values = std::move(entries);
    object.arrayInfo = static_cast<std::uint32_t>(arrays_.size());
    arrays_.push_back(std::move(info));
    runStarts_.push_back(std::move(starts));
    objects_.push_back(std::move(object));
    return ObjectRef{static_cast<std::uint32_t>(objects_.size() - 1)};
}

bool Graph::SetMember(ObjectRef object, std::string_view member, Value value) {
    const ClassLayout* layout = LayoutOf(object);
    if (layout == nullptr) {
        return false;
    }
    const int index = layout->IndexOf(member);
    if (index < 0) {
        return false;
    }
    objects_[object.index].values[static_cast<std::size_t>(index)] = value;
    return true;
}

bool Graph::SetMember(ObjectRef object, std::size_t index, Value value) {
    if (LayoutOf(object) == nullptr || index >= objects_[object.index].values.size()) {
        return false;
    }
    objects_[object.index].values[index] = value;
    return true;
}

void Graph::SetInline(ObjectRef object, bool writeInline) {
    assert(Contains(object));
    objects_[object.index].writeInline = writeInline;
}

Value Graph::MakeDecimal(std::string text) {
    decimals_.push_back(std::move(text));
    return Value::Raw(PrimitiveType::Decimal, decimals_.size() - 1);
}

const Object& Graph::Get(ObjectRef ref) const {
    assert(Contains(ref));
    return objects_[ref.index];
}

const ClassLayout& Graph::Layout(LayoutRef ref) const {
    assert(ref.index < layouts_.size());
    return layouts_[ref.index];
}

const ArrayInfo& Graph::Array(ObjectRef array) const {
    const Object& object = Get(array);
    assert(object.kind == ObjectKind::Array);
    return arrays_[object.arrayInfo];
}

const ClassLayout* Graph::LayoutOf(ObjectRef ref) const {
    if (!Contains(ref) || objects_[ref.index].kind != ObjectKind::Class) {
        return nullptr;
    }
    return &layouts_[objects_[ref.index].layout.index];
}

const Value* Graph::Member(ObjectRef object, std::string_view member) const {
    const ClassLayout* layout = LayoutOf(object);
    if (layout == nullptr) {
        return nullptr;
    }
    const int index = layout->IndexOf(member);
    if (index < 0) {
        return nullptr;
    }
    return &objects_[object.index].values[static_cast<std::size_t>(index)];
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
    return &objects_[ref.index].text;
}

const std::string* Graph::String(const Value& value) const {
    return value.IsReference() ? String(value.AsReference()) : nullptr;
}

const std::string* Graph::DecimalText(const Value& value) const {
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
    if (layout == nullptr || layout->members.size() != 1 || layout->members[0].name != "value__") {
        return std::nullopt;
    }
    return objects_[value.AsReference().index].values[0].AsInteger();
}

std::uint64_t Graph::ElementCount(ObjectRef array) const {
    if (!Contains(array) || objects_[array.index].kind != ObjectKind::Array) {
        return 0;
    }
    return arrays_[objects_[array.index].arrayInfo].ElementCount();
}

Value Graph::Element(ObjectRef array, std::uint64_t index) const {
    if (!Contains(array) || objects_[array.index].kind != ObjectKind::Array) {
        return {};
    }
    const Object& object = objects_[array.index];
    const std::vector<std::uint64_t>& starts = runStarts_[object.arrayInfo];
    if (starts.empty()) {
        return index < object.values.size() ? object.values[index] : Value{};
    }
    if (index >= arrays_[object.arrayInfo].ElementCount()) {
        return {};
    }
    const auto it = std::upper_bound(starts.begin(), starts.end(), index);
    const Value& entry = object.values[static_cast<std::size_t>(it - starts.begin()) - 1];
    return entry.GetKind() == Value::Kind::NullRun ? Value{} : entry;
}

std::string Error::Message() const {
    std::string text = "byte " + std::to_string(offset);
    if (!recordType.empty()) {
        if (recordOffset == offset) {
            text += ", " + recordType + " record";
        } else {
            text += ", in the " + recordType + " record at byte " + std::to_string(recordOffset);
        }
    }
    return text + ": " + reason;
}

}  // namespace engine::nrbf
