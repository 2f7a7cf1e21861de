/*
 * Prints a serialized binary stream as one line of text per record. ListRecords hands a Lister to
 * the decoder as its observer; OnRecord writes the offset, the indentation and the record's place
 * in its parent, and Describe adds the details that suit the record type. Names and strings from
 * the stream pass through Printable, so a control character in them does not break the line
 * layout. Lines go straight to the caller's stream and are not collected first.
 */
#include "apps/outpost-save/record_list.h"

#include <algorithm>
#include <iomanip>

#include "engine/core/printable.h"
#include "engine/nrbf/nrbf.h"
#include "engine/nrbf/wire.h"

namespace outpost::save_tool {
namespace {

namespace nrbf = engine::nrbf;
namespace wire = engine::nrbf::wire;
using engine::Printable;

// A string from the stream in quotes, cut after about 76 bytes (at a
// character boundary) so that one record keeps one line of modest length.
std::string Quote(std::string_view text) {
    constexpr std::size_t kLongest = 76;
    bool cut = false;
    // A text of exactly 76 bytes is kept whole, and a longer one makes text[76] below a valid
    // index.
    if (text.size() > kLongest) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character fills
        // bytes 75 and 76, end steps back from 76 to 75 and the whole character is dropped.
        std::size_t end = kLongest;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text = text.substr(0, end);
        cut = true;
    }
    // Escaping comes after the cut, so no escape sequence is split, but the printed text can be
    // longer than 76 characters.
    return "\"" + Printable(text) + (cut ? "..." : "") + "\"";
}

std::string ElementName(const nrbf::TypeInfo& element) {
    using nrbf::BinaryType;
    switch (element.type) {
        case BinaryType::Primitive: return nrbf::PrimitiveTypeName(element.primitive);
        case BinaryType::PrimitiveArray: return std::string(nrbf::PrimitiveTypeName(element.primitive)) + "[]";
        case BinaryType::SystemClass:
        case BinaryType::Class: return Printable(element.className);
        case BinaryType::String: return "String";
        case BinaryType::Object: return "Object";
        case BinaryType::ObjectArray: return "Object[]";
        case BinaryType::StringArray: return "String[]";
    }
    // Reached only when type holds a value that none of the cases names.
    return "?";
}

std::string Describe(const nrbf::RecordEvent& r) {
    const std::string type = r.typeName;
    const std::string id = " id=" + std::to_string(r.id);
    switch (r.type) {
        case wire::kHeader:
            return type + " root=" + std::to_string(r.id) + " header=" + std::to_string(r.headerId) +
                   " version=" + std::to_string(r.majorVersion) + "." + std::to_string(r.minorVersion);
        case wire::kClassWithId:
            // This record has no member list of its own: metadataId refers to the earlier record
            // whose layout it reuses.
            return type + id + " " + Printable(r.layout->name) + " (as " + std::to_string(r.metadataId) + ")";
        case wire::kSystemClassWithMembers:
        case wire::kSystemClassWithMembersAndTypes:
        case wire::kClassWithMembers:
        case wire::kClassWithMembersAndTypes: {
            std::string text = type + id + " " + Printable(r.layout->name) +
                               " members=" + std::to_string(r.layout->members.size());
            // System classes belong to no library record, so there is no id to show for them.
            if (!r.layout->system) text += " library=" + std::to_string(r.libraryId);
            return text;
        }
        case wire::kBinaryObjectString: return type + id + " " + Quote(r.text);
        case wire::kBinaryArray: {
            std::string lengths;
            // Lengths 2 and 3 become "2x3", printed as "[2x3]" after the element name.
            for (const std::int32_t n : r.array->lengths) lengths += (lengths.empty() ? "" : "x") + std::to_string(n);
            return type + id + " " + ElementName(r.array->element) + "[" + lengths + "]";
        }
        case wire::kArraySinglePrimitive:
        case wire::kArraySingleObject:
        case wire::kArraySingleString: {
            std::string text = type + id + " length=" + std::to_string(r.array->lengths[0]);
            // For the object and string arrays the record type already tells what the elements
            // are.
            if (r.type == wire::kArraySinglePrimitive) text += std::string(" ") + ElementName(r.array->element);
            return text;
        }
        case wire::kMemberPrimitiveTyped: return type + " " + nrbf::PrimitiveTypeName(r.primitive);
        case wire::kMemberReference: return type + " to " + std::to_string(r.id);
        case wire::kObjectNullMultiple256:
        case wire::kObjectNullMultiple: return type + " x" + std::to_string(r.nullCount);
        case wire::kBinaryLibrary: return type + id + " " + Quote(r.text);
        default: return type;  // ObjectNull, MessageEnd
    }
}

class Lister final : public nrbf::RecordObserver {
public:
    static constexpr std::size_t kMostIndented = 32;

    explicit Lister(std::ostream& out) : out_(out) {}

    void OnRecord(const nrbf::RecordEvent& r) override {
        // Records nest as deep as the decoder allows (kDefaultMaxDepth, the
        // one depth rule); past kMostIndented levels the depth is printed
        // instead of ever more indentation, so the listing stays in
        // proportion to the stream.
        const std::size_t level = r.depth - 1;
        // Depth 1 gets no indentation and depth 3 gets 4 spaces. Depth 40 is level 39, which is
        // held at 64 spaces and followed by "(depth 40)". The width of 8 applies to the offset
        // alone.
        out_ << std::setw(8) << r.offset << "  " << std::string(std::min(level, kMostIndented) * 2, ' ');
        if (level > kMostIndented) out_ << "(depth " << r.depth << ") ";
        // Tests whether an index is present, not its value, so element 0 is still printed as "[0]:
        // ".
        if (r.element) {
            out_ << "[" << *r.element << "]: ";
        } else if (!r.member.empty()) {
            out_ << Printable(r.member) << ": ";
        }
        out_ << Describe(r) << '\n';
    }

private:
    std::ostream& out_;
};

}  // namespace

// Lines already written stay in out when decoding fails, so a false return can follow a partial
// listing. error may be null and is left untouched on success.
bool ListRecords(std::span<const std::uint8_t> bytes, std::ostream& out, std::string* error) {
    Lister lister(out);
    nrbf::DecodeOptions options;
    options.observer = &lister;
    // Only the result's error is used; the listing itself comes from the observer calls made
    // during decoding.
    const nrbf::DecodeResult result = nrbf::Decode(bytes, options);
    if (result) return true;
    if (error) *error = result.error.Message();
    return false;
}

}  // namespace outpost::save_tool
