// Decoding of untrusted streams. Everything is read through bounds-checked
// helpers and every count is checked against the bytes left before anything
// is reserved. Every allocation is counted against the decode's memory limit
// before it is made (Room, Charge), so memory stays proportional to the
// input. Nested records are decoded with an explicit stack (no recursion),
// and references are resolved after the end record, which allows forward
// references and cycles.
//
// Index of this file (search for "[SECTION] Name"):
//   Object ids and the decoder's state
//   Fields: counts, strings, primitives and type names
//   Records: header, libraries, classes, arrays
//   Driver: the record loop and the references
#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/core/printable.h"
#include "engine/nrbf/nrbf.h"
#include "engine/nrbf/wire.h"

namespace engine::nrbf {

// [SECTION] Object ids and the decoder's state

namespace {

// Object id -> object index. Streams number their objects densely (the
// runtime counts up from 1, and down from -1 for nested value types), so ids
// up to the input size live in flat tables; any other id goes to a map.
class IdTable {
public:
    // A node of a hash map and its share of the bucket array, about.
    static constexpr std::size_t kSparseEntryBytes = 64;

    // `limit` is the largest magnitude kept in the flat tables. The decoder passes a quarter of
    // the input size plus 16, so a 400-byte input gives 116: ids from -116 to 116 get flat slots,
    // and 117 goes to the map.
    explicit IdTable(std::size_t limit) : limit_(limit) {}

    // Bytes that inserting this id may allocate.
    std::size_t Cost(std::int32_t id) const {
        // Cost must follow the same branches as Insert, because Register charges this amount just
        // before inserting. A limit test or growth rule changed in one of them has to change in
        // the other too.
        const std::uint64_t magnitude = Magnitude(id);
        // An upper bound: a negative id that repeats is charged again although its map entry is
        // reused.
        if (magnitude > limit_) {
            return kSparseEntryBytes;
        }
        const std::vector<std::uint32_t>& table = id < 0 ? negative_ : positive_;
        if (magnitude < table.size()) {
            return 0;
        }
        // Growth is charged as the whole new table, not the difference, since the old table is
        // still alive while the entries are copied. From an empty table, id 1 gives size 2 and
        // costs 8 bytes; id 2 then gives size 4 and costs 16.
        return NewSize(table, magnitude) * sizeof(std::uint32_t);
    }

    // False when a positive id is taken. Negative ids (the runtime's ids of
    // nested value types, never the target of a reference) may repeat: the
    // latest object defined under one is the one it names.
    bool Insert(std::int32_t id, std::uint32_t index) {
        // A null slot means the id lies beyond the flat range; with `grow` set, Slot makes room
        // for any id within it.
        std::uint32_t* slot = Slot(id, true);
        if (slot == nullptr) {
            if (id < 0) {
                // insert_or_assign replaces the earlier object for a repeated negative id, while
                // the emplace below keeps the first entry and reports the repeat of a positive
                // one.
                sparse_.insert_or_assign(id, index);
                return true;
            }
            return sparse_.emplace(id, index).second;
        }
        // Slots hold index + 1, so 0 can mean free even though 0 is a valid object index. An id of
        // 0 does not get here, as Register refuses it first.
        if (*slot != 0 && id > 0) {
            return false;
        }
        *slot = index + 1;
        return true;
    }
    // Inlined: called for every reference and every ClassWithId record.
    [[gnu::always_inline]] std::optional<std::uint32_t> Find(std::int32_t id) {
        // Looking up does not grow a table, so Find allocates nothing and its callers need no
        // Charge.
        const std::uint32_t* slot = Slot(id, false);
        if (slot != nullptr) {
            // A slot inside the flat range settles the answer even when it is free; the map is
            // asked only about ids beyond the limit.
            return *slot != 0 ? std::optional<std::uint32_t>(*slot - 1) : std::nullopt;
        }
        const auto it = sparse_.find(id);
        return it != sparse_.end() ? std::optional<std::uint32_t>(it->second) : std::nullopt;
    }

private:
    static std::uint64_t Magnitude(std::int32_t id) {
        // The id is widened to 64 bits before it is negated, because the lowest 32-bit value has
        // no positive counterpart in 32 bits. It comes out as 2147483648.
        return static_cast<std::uint64_t>(id < 0 ? -static_cast<std::int64_t>(id) : id);
    }
    std::size_t NewSize(const std::vector<std::uint32_t>& table, std::uint64_t magnitude) const {
        // Doubles the table, or goes straight to the id if that is further, but stops at limit_ +
        // 1 entries so that index limit_ itself fits. With limit 116, a table of 64 and id 70,
        // this is min(max(71, 128), 117) = 117. The magnitude must not exceed limit_.
        return std::min<std::size_t>(std::max<std::size_t>(magnitude + 1, 2 * table.size()), limit_ + 1);
    }
    // Three outcomes: null for an id that belongs in the map, the shared empty slot for a flat id
    // whose table is still too short, or the real slot. The pointer holds only until the table
    // next grows, so callers use it at once.
    std::uint32_t* Slot(std::int32_t id, bool grow) {
        const std::uint64_t magnitude = Magnitude(id);
        if (magnitude > limit_) {
            return nullptr;
        }
        std::vector<std::uint32_t>& table = id < 0 ? negative_ : positive_;
        if (magnitude >= table.size()) {
            if (!grow) {
                // Returning a slot that reads as free, rather than null, keeps Find from searching
                // the map for an id that cannot be there.
                return &empty_;
            }
            table.resize(NewSize(table, magnitude), 0);
        }
        return &table[magnitude];
    }

    std::size_t limit_;
    std::vector<std::uint32_t> positive_;  // index + 1 by id; 0 = free
    std::vector<std::uint32_t> negative_;  // by -id
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
    // Must stay 0. Slot hands it out only when `grow` is false, and Find, the one caller that does
    // so, just reads it.
    std::uint32_t empty_ = 0;
};

}  // namespace

class Decoder {
public:
    // The budget grows with the input: 10 bytes per input byte, 1000 bytes of input and a base of
    // 5000 would allow 15000 bytes in total.
    Decoder(std::span<const std::uint8_t> bytes, const DecodeOptions& options)
        : data_(bytes), options_(options), observer_(options.observer),
          budget_(Saturated(options.memoryPerInputByte, bytes.size(), options.memoryBase)) {}

    DecodeResult Run();

private:
    // One object whose members or elements are still being read.
    struct Frame {
        // An index rather than a pointer, because graph_.objects_ may move whenever a nested
        // record adds an object.
        std::uint32_t object;
        bool array;
        std::uint32_t next;       // class: index of the next member
        std::uint64_t remaining;  // array: elements still to read
        std::size_t start;        // the object's record, for messages
        // Kept so that Step can call Enter for the container again after a nested record has
        // replaced the current one in the error context.
        std::uint8_t type;
        // array: where its entries begin in scratch_ (set when pushed)
        std::size_t scratch = 0;
        // Decides whether the finished array is also charged for the index of entry starts that
        // Resolve builds.
        bool runs = false;  // array: holds a null run
    };
    // What the driver needs of each member of a layout, kept flat so that
    // reading an object does not walk the layout's member records.
    struct MemberCode {
        // None sends the member through ValueRecord, which reads a record type byte first;
        // anything else is read directly as a bare value by Primitive.
        PrimitiveType primitive;  // None unless a typed primitive member
        bool primitivesAllowed;   // a boxed primitive may stand here
    };
    struct LayoutCode {
        // The codes of one layout are contiguous, in member order, so member i is at first + i.
        std::uint32_t first;  // into memberCodes_
        bool allPrimitive;    // typed, and every member a primitive
    };
    // A member or element that refers to an id, resolved at the end.
    struct Pending {
        std::uint32_t object;
        // Relative to the object's first value, not a position in the pool. An array's place in
        // the pool is known only when it finishes, which is after its references have been noted.
        std::uint32_t slot;
        std::int32_t id;
        std::size_t offset;
    };

    // Only the first failure is kept, so the message describes the cause and not what followed
    // from it. The result is always false, which lets callers write `return Fail(...)`.
    bool Fail(std::size_t offset, std::string reason) {
        if (!failed_) {
            failed_ = true;
            error_.offset = offset;
            error_.reason = std::move(reason);
            const std::string_view name = wire::RecordName(recordType_);
            // The record is named only when one has been entered and its type is known. Otherwise
            // the error carries just the offset and the reason.
            if (haveRecord_ && name != "unknown") {
                error_.recordOffset = recordStart_;
                error_.recordType = name;
            }
        }
        return false;
    }
    // The record that later messages refer to.
    void Enter(std::size_t start, std::uint8_t type) {
        // Shared state that Fail reads. Step calls this again for a container each time it goes on
        // with it, since nested records overwrite all three fields.
        haveRecord_ = true;
        recordStart_ = start;
        recordType_ = type;
    }
    std::size_t Left() const { return data_.size() - pos_; }

    static std::size_t Saturated(std::size_t perByte, std::size_t size, std::size_t base) {
        constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
        // Dividing the headroom instead of multiplying first avoids wrapping around to a small
        // budget. When it would overflow, the limit becomes the largest size_t.
        if (perByte != 0 && size > (kMax - base) / perByte) {
            return kMax;
        }
        return perByte * size + base;
    }
    // Counts `bytes` about to be allocated; false, with the error, when they
    // would pass the limit.
    bool Charge(std::size_t bytes) {
        // allocated_ stays at or below budget_, so the subtraction cannot wrap, and comparing this
        // way round keeps a huge `bytes` from overflowing a sum. With a budget of 1000 and 900
        // counted, 100 passes and 101 fails.
        if (bytes <= budget_ - allocated_) {
            allocated_ += bytes;
            return true;
        }
        return OverBudget();
    }
    // Kept out of line so that building the message does not weigh on the many inlined calls of
    // Charge.
    [[gnu::cold, gnu::noinline]] bool OverBudget() {
        return Fail(pos_, "decoding needs more than " + std::to_string(budget_) + " bytes of memory, the limit for " +
                              std::to_string(data_.size()) + " bytes of input");
    }
    // Room for `extra` more entries in a pool, charged when it must grow.
    template <class T>
    bool Room(std::vector<T>& pool, std::size_t extra) {
        // After Room succeeds, `extra` entries can be added without reallocation. It changes only
        // the capacity, not the size. A call that does grow the pool invalidates pointers and
        // references into it.
        return pool.capacity() - pool.size() >= extra || Grow(pool, extra);
    }
    template <class T>
    [[gnu::noinline]] bool Grow(std::vector<T>& pool, std::size_t extra) {
        // Doubling, but no further than the rest of the input could fill:
        // every entry of every pool stands for at least one byte of it.
        const std::size_t need = pool.size() + extra;
        // For a full pool of 100 and one extra entry, need is 101. With 1000 bytes left the
        // capacity becomes 200; with 30 left it becomes 131. The outer max covers an empty pool,
        // whose doubled capacity is 0.
        const std::size_t capacity = std::max(need, std::min(2 * pool.capacity(), need + Left()));
        // The full new capacity is charged, and the old storage stays counted, so repeated growth
        // keeps adding to the total.
        if (!Charge(capacity * sizeof(T))) {
            return false;
        }
        pool.reserve(capacity);
        return true;
    }
    // Heap bytes of a string of this length (short strings live inline).
    static std::size_t StringBytes(std::size_t length) { return length < 16 ? 0 : length + 1; }
    // Reports a record to the observer; `event` holds the record's own fields.
    void Report(RecordEvent& event, std::size_t start, std::uint8_t type) {
        // Callers must have checked that observer_ is set. Depth counts unfinished containers plus
        // the record itself, so a top-level record has depth 1 and a member of a top-level object
        // has depth 2.
        event.offset = start;
        event.type = type;
        event.typeName = wire::RecordName(type);
        event.depth = stack_.size() + 1;
        event.member = contextMember_;
        event.element = contextElement_;
        observer_->OnRecord(event);
    }
    // Compares with the bytes left instead of adding n to the position, so a large n cannot
    // overflow. It checks only; the caller moves pos_.
    bool Need(std::size_t n, const char* what) { return Left() >= n || Truncated(n, what); }
    [[gnu::cold, gnu::noinline]] bool Truncated(std::size_t n, const char* what) {
        return Fail(pos_, std::string("truncated: ") + what + " needs " + std::to_string(n) + " byte" +
                              (n == 1 ? "" : "s") + ", " + std::to_string(Left()) + " left");
    }
    template <class T>
    bool ReadLe(T& out, const char* what) {
        // On failure neither `out` nor the position changes, so the error offset is the first byte
        // of the field.
        if (!Need(sizeof(T), what)) {
            return false;
        }
        // The value is put together byte by byte in an unsigned type, so the result does not
        // depend on the host's byte order and the shifts stay clear of the sign. Bytes 01 02 00 00
        // read as an Int32 give 1 + 2 * 256 = 513.
        std::make_unsigned_t<T> v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            v = static_cast<decltype(v)>(v | (static_cast<decltype(v)>(data_[pos_ + i]) << (8 * i)));
        }
        pos_ += sizeof(T);
        out = static_cast<T>(v);
        return true;
    }
    bool U8(std::uint8_t& out, const char* what) { return ReadLe(out, what); }
    bool I32(std::int32_t& out, const char* what) { return ReadLe(out, what); }
    bool Count(std::int32_t& out, const char* what);
    bool Text(std::string& out, const char* what);
    bool Primitive(PrimitiveType type, Value& out);
    bool PrimitiveTypeByte(PrimitiveType& out, const char* what);
    // `owner` names what the type belongs to, for messages ("member 'x'").
    bool TypeInfoOf(BinaryType type, TypeInfo& out, const std::string& owner);
    bool TypeName(std::string& out, const std::string& owner);
    bool Library(std::int32_t id, std::size_t start, std::string& out);

    bool Header();
    bool BinaryLibrary(std::size_t start);
    // Reads the record at the current position as a member or element value.
    // `element` is the element type when an array's elements are read.
    bool ValueRecord(bool primitivesAllowed, bool runsAllowed, Value& out, std::int32_t& refId,
                     std::optional<Frame>& push, const TypeInfo* element = nullptr);
    // Reads an object record (class, string or array) whose type byte is read.
    bool ObjectRecord(std::uint8_t type, std::size_t start, bool nested, Value& out,
                      std::optional<Frame>& push);
    bool ClassRecord(std::uint8_t type, std::size_t start, bool nested, Value& out, std::optional<Frame>& push);
    bool ArrayRecord(std::uint8_t type, std::size_t start, bool nested, Value& out, std::optional<Frame>& push);
    bool PrimitiveElements(std::uint32_t object, PrimitiveType type, std::uint64_t count, std::size_t start);
    bool Register(std::int32_t id, std::uint32_t index, std::size_t start);
    bool Push(const Frame& frame, std::size_t start);
    bool Step();
    bool TopLevelRecord();
    bool ClassMembers(Frame& frame);
    bool ArrayElements(Frame& frame);
    bool Resolve();
    bool NewObject(ObjectKind kind, bool nested, std::uint32_t& index);

    std::span<const std::uint8_t> data_;
    DecodeOptions options_;
    // Next unread byte. It must never pass data_.size(), or Left() would wrap; each advance
    // therefore follows a check of the bytes left.
    std::size_t pos_ = 0;
    // False before the header and again when the input runs out between records, so that such an
    // error is not blamed on the record before it.
    bool haveRecord_ = false;
    std::size_t recordStart_ = 0;
    std::uint8_t recordType_ = 0;
    bool failed_ = false;
    Error error_;
    // May be null; every report is guarded by a test for that.
    RecordObserver* observer_;
    // What the next record fills, for the observer.
    std::string_view contextMember_;
    std::optional<std::uint64_t> contextElement_;
    std::size_t budget_;
    // A running total that is never lowered when storage is freed. It is also returned to the
    // caller as DecodeResult::allocated.
    std::size_t allocated_ = 0;

    Graph graph_;
    // Read from the header, but looked up only in Resolve, since the object it names comes later
    // in the stream.
    std::int32_t rootId_ = 0;
    // Dense ids reach at most the object count, below a quarter of the input
    // size (every object record takes more than four bytes).
    IdTable ids_{data_.size() / 4 + 16};
    // Libraries have their own ids, apart from those in ids_, so a library and an object may share
    // a number.
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::vector<Frame> stack_;
    // Their slots hold placeholder references until Resolve has run over this list.
    std::vector<Pending> pending_;
    // Entries of the arrays being read, innermost last. Nested arrays finish
    // before their parents go on, so each array's entries are the tail of
    // this stack when it finishes and move to the graph's pool in one piece.
    std::vector<Value> scratch_;
    // ClassRecord adds to both together, so one layout index serves for either; adding a layout
    // anywhere else would break that.
    std::vector<LayoutCode> layoutCodes_;  // parallel to the graph's layouts
    std::vector<MemberCode> memberCodes_;
};

// [SECTION] Fields: counts, strings, primitives and type names

bool Decoder::Count(std::int32_t& out, const char* what) {
    // Remembered before reading, so that the error for a negative count points at its first byte
    // and not past it.
    const std::size_t at = pos_;
    if (!I32(out, what)) {
        return false;
    }
    if (out < 0) {
        return Fail(at, std::string("negative ") + what + " " + std::to_string(out));
    }
    return true;
}

// A length-prefixed UTF-8 string: the length in 7-bit groups, low first, at
// most 5 bytes and below 2^31.
bool Decoder::Text(std::string& out, const char* what) {
    // Length bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. Errors in the length are reported
    // at its first byte.
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        std::uint8_t b = 0;
        if (!U8(b, what)) {
            return false;
        }
        // The fifth group lands at bit 28, where only three more bits fit in 31. The test also
        // refuses a set continuation bit, so the loop ends at the fifth byte at the latest.
        if (i == 4 && b > 0x07) {
            return Fail(at, std::string("length of ") + what + " does not fit 31 bits");
        }
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            break;
        }
    }
    // The declared length is compared with the input before anything is charged or copied, so a
    // short stream cannot ask for a huge string.
    if (!Need(length, what)) {
        return false;
    }
    std::string_view text(reinterpret_cast<const char*>(data_.data() + pos_), length);
    std::size_t bad = 0;
    // The text is checked in place and copied only once it is valid. `bad` counts from the start
    // of the text, hence pos_ + bad for the exact byte.
    if (!wire::ValidUtf8(text, bad)) {
        return Fail(pos_ + bad, std::string(what) + " is not valid UTF-8");
    }
    if (!Charge(StringBytes(length))) {
        return false;
    }
    out.assign(text);
    pos_ += length;
    return true;
}

bool Decoder::PrimitiveTypeByte(PrimitiveType& out, const char* what) {
    const std::size_t at = pos_;
    std::uint8_t b = 0;
    if (!U8(b, what)) {
        return false;
    }
    // The byte is checked before the cast, so later switches on the type do not meet a value the
    // wire rules refuse.
    if (!wire::IsValuePrimitive(b)) {
        return Fail(at, std::string("bad primitive type ") + std::to_string(b) + " in " + what);
    }
    out = static_cast<PrimitiveType>(b);
    return true;
}

bool Decoder::Primitive(PrimitiveType type, Value& out) {
    // The common cases, valid and in bounds; anything else takes the checked
    // path below, which also words the errors.
    if ((type == PrimitiveType::Int32 || type == PrimitiveType::Single) && Left() >= 4) {
        const std::uint8_t* p = data_.data() + pos_;
        // The bits are stored as they are, without conversion: bytes 00 00 80 3F become
        // 0x3F800000, which read as a Single is 1.0.
        const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        pos_ += 4;
        out = Value::Raw(type, bits);
        return true;
    }
    if (type == PrimitiveType::Boolean && Left() >= 1) {
        out = Value::Boolean(data_[pos_++] != 0);
        return true;
    }
    const std::size_t at = pos_;
    const char* name = PrimitiveTypeName(type);
    switch (type) {
    case PrimitiveType::Boolean: {
        std::uint8_t b = 0;
        if (!U8(b, name)) {
            return false;
        }
        out = Value::Boolean(b != 0);  // any byte but 0 is true
        return true;
    }
    case PrimitiveType::Char: {
        // One UTF-16 unit as UTF-8: one to three bytes, no surrogates.
        std::uint8_t lead = 0;
        if (!U8(lead, name)) {
            return false;
        }
        // Number of bytes after the lead: 41 has none, C3 has one, E2 has two. The value 3 covers
        // four-byte sequences, which need two UTF-16 units, and also stray continuation bytes such
        // as 80.
        const std::size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
        if (extra == 3 || !Need(extra, name)) {
            // If Need has just failed, the truncation is already recorded and must stand;
            // otherwise the sequence is too long for one unit and gets its own message.
            return failed_ ? false : Fail(at, "Char is not one UTF-16 unit in UTF-8");
        }
        std::size_t bad = 0;
        // Starts at `at`, not at pos_, because U8 has already moved past the lead byte.
        std::string_view bytes(reinterpret_cast<const char*>(data_.data() + at), extra + 1);
        if (!wire::ValidUtf8(bytes, bad)) {
            return Fail(at, "Char is not valid UTF-8");
        }
        // Strips the length marker from the lead, then takes six bits from each following byte. E2
        // 82 AC starts as 2, becomes 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : (lead & 0x0F);
        for (std::size_t k = 1; k <= extra; ++k) {
            cp = (cp << 6) | (data_[at + k] & 0x3F);
        }
        pos_ += extra;
        out = Value::Char(cp);
        return true;
    }
    case PrimitiveType::Decimal: {
        std::string text;
        if (!Text(text, "Decimal")) {
            return false;
        }
        // Checked before MakeDecimal, so the graph takes in only text that passed. The message
        // quotes at most 40 characters, since the text can be as long as the input allows.
        if (!wire::ValidDecimalText(text)) {
            return Fail(at, "Decimal text \"" + Printable(text.substr(0, 40)) +
                                "\" is not a number within the Decimal range");
        }
        if (!Room(graph_.decimals_, 1)) {
            return false;
        }
        out = graph_.MakeDecimal(std::move(text));
        return true;
    }
    case PrimitiveType::DateTime: {
        std::uint64_t raw = 0;
        if (!ReadLe(raw, name)) {
            return false;
        }
        // The low 62 bits are the ticks. The top two are masked out for the range check only and
        // stay in the stored value.
        if ((raw & 0x3FFFFFFFFFFFFFFFull) > wire::kMaxDateTimeTicks) {
            return Fail(at, "DateTime ticks beyond the year 9999");
        }
        out = Value::DateTime(raw);
        return true;
    }
    default: break;
    }
    // What is left are the fixed-width types. Their size must be at most 8, as the loop below
    // shifts each byte into a 64-bit word; 0 marks a type that cannot be read here.
    const std::size_t size = wire::PrimitiveMinSize(type);
    if (size == 0) {
        return Fail(at, "bad primitive type");
    }
    if (!Need(size, name)) {
        return false;
    }
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < size; ++i) {
        bits |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    }
    pos_ += size;
    out = Value::Raw(type, bits);
    return true;
}

// Looked up at once, unlike object references, so a BinaryLibrary record must come before the
// first class that names its id.
bool Decoder::Library(std::int32_t id, std::size_t start, std::string& out) {
    const auto it = libraries_.find(id);
    if (it == libraries_.end()) {
        return Fail(start, "unknown library id " + std::to_string(id));
    }
    // Library names are copied into every layout and member type that names
    // them, so a stream repeating a long name runs into the memory limit here.
    if (!Charge(StringBytes(it->second.size()))) {
        return false;
    }
    out = it->second;
    return true;
}

bool Decoder::TypeName(std::string& out, const std::string& owner) {
    const std::size_t at = pos_;
    if (!Text(out, "class name")) {
        return false;
    }
    if (!wire::ValidTypeName(out)) {
        // `owner` goes into the message after the quoted name, so callers pass it with its leading
        // space. The name is cut to 80 characters to keep the message short.
        return Fail(at, "class name \"" + Printable(out.substr(0, 80)) + "\"" + owner + " is not a valid type name");
    }
    return true;
}

// Reads only what follows a type byte the caller already has: one byte for primitives and their
// arrays, a name for a system class, a name and library id for any other class, nothing for the
// rest. The split is needed because class records list all type bytes before any of these details.
bool Decoder::TypeInfoOf(BinaryType type, TypeInfo& out, const std::string& owner) {
    out.type = type;
    switch (type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: return PrimitiveTypeByte(out.primitive, "member type");
    case BinaryType::SystemClass: return TypeName(out.className, owner);
    case BinaryType::Class: {
        std::int32_t library = 0;
        const std::size_t at = pos_;
        return TypeName(out.className, owner) && I32(library, "library id") && Library(library, at, out.library);
    }
    default: return true;
    }
}

// [SECTION] Records: header, libraries, classes, arrays

bool Decoder::Header() {
    // Tested before data_[0] is read, which would be out of range on empty input.
    if (data_.empty()) {
        return Fail(0, "empty input");
    }
    if (data_[0] != wire::kHeader) {
        return Fail(0, "stream does not start with a SerializationHeader record");
    }
    // The type byte has been checked directly, so the position steps over it by hand; Enter then
    // lets a truncated header be reported as such.
    pos_ = 1;
    Enter(0, wire::kHeader);
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    // The order of the four reads is the order in the stream; the chain stops at the first one
    // that fails.
    if (!I32(rootId_, "root id") || !I32(headerId, "header id") || !I32(major, "major version") ||
        !I32(minor, "minor version")) {
        return false;
    }
    // Reported before the version and root checks, so an observer also sees the header of a stream
    // that is then refused.
    if (observer_ != nullptr) {
        RecordEvent event;
        event.id = rootId_;
        event.headerId = headerId;
        event.majorVersion = major;
        event.minorVersion = minor;
        Report(event, 0, wire::kHeader);
    }
    if (major != 1 || minor != 0) {
        return Fail(0, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    // Register refuses id 0 for every object, so such a root could never be found. Failing here
    // says so before the rest is read.
    if (rootId_ == 0) {
        return Fail(0, "root id 0");
    }
    return true;
}

bool Decoder::BinaryLibrary(std::size_t start) {
    std::int32_t id = 0;
    std::string name;
    // Skips the four bytes of the id, so that a bad name is reported where the name begins.
    const std::size_t at = pos_ + 4;
    if (!I32(id, "library id") || !Text(name, "library name") || !Charge(IdTable::kSparseEntryBytes)) {
        return false;
    }
    if (!wire::ValidLibraryName(name)) {
        return Fail(at, "library name \"" + Printable(name.substr(0, 80)) + "\" is not a valid assembly name");
    }
    // Comes before the emplace below, which moves the name away.
    if (observer_ != nullptr) {
        RecordEvent event;
        event.id = id;
        event.text = name;
        Report(event, start, wire::kBinaryLibrary);
    }
    // A repeated id is an error even if both names agree.
    if (!libraries_.emplace(id, std::move(name)).second) {
        return Fail(start, "duplicate library id " + std::to_string(id));
    }
    return true;
}

bool Decoder::Register(std::int32_t id, std::uint32_t index, std::size_t start) {
    if (id == 0) {
        return Fail(start, "object id 0");
    }
    // Charged first, because Insert may grow a table or add a map node.
    if (!Charge(ids_.Cost(id))) {
        return false;
    }
    if (!ids_.Insert(id, index)) {
        return Fail(start, "duplicate object id " + std::to_string(id));
    }
    // Called after NewObject, so the index exists. If this method fails, the object stays in the
    // pool without an id, which does no harm because Run drops the graph of a failed decode.
    graph_.objects_[index].sourceId = id;
    return true;
}

// May move graph_.objects_, so a reference to a record must be taken after this call, not before.
// `nested` tells an object standing inside another's member or element from a top-level one.
bool Decoder::NewObject(ObjectKind kind, bool nested, std::uint32_t& index) {
    if (!Room(graph_.objects_, 1)) {
        return false;
    }
    Graph::Record record;
    record.kind = kind;
    record.writeInline = nested;
    // For a class this is where its members go, provided the caller adds them before anything else
    // is appended to values_. Arrays that hold entries set `first` again once those are placed.
    record.first = static_cast<std::uint32_t>(graph_.values_.size());
    graph_.objects_.push_back(record);
    index = static_cast<std::uint32_t>(graph_.objects_.size() - 1);
    return true;
}

bool Decoder::Push(const Frame& frame, std::size_t start) {
    // With a maximum depth of 3, three containers may be open at once and a fourth is refused.
    if (stack_.size() >= options_.maxDepth) {
        return Fail(start, "records nested deeper than " + std::to_string(options_.maxDepth));
    }
    if (!Room(stack_, 1)) {
        return false;
    }
    stack_.push_back(frame);
    // Everything above this mark belongs to the new frame or to frames nested in it. The parent
    // must have stored its own entry for the child before this point.
    stack_.back().scratch = scratch_.size();
    return true;
}

bool Decoder::ValueRecord(bool primitivesAllowed, bool runsAllowed, Value& out, std::int32_t& refId,
                          std::optional<Frame>& push, const TypeInfo* element) {
    // On success `out` holds the value. A nonzero `refId` means it is a placeholder for that id,
    // and a set `push` means a new container whose contents the caller must have read next. The
    // loop is there for library records, which fill no slot.
    for (;;) {
        const std::size_t start = pos_;
        std::uint8_t type = 0;
        if (!U8(type, "record type")) {
            return false;
        }
        Enter(start, type);
        switch (type) {
        case wire::kBinaryLibrary:
            if (!BinaryLibrary(start)) {
                return false;
            }
            // A library may be declared just ahead of the value that needs it, so reading goes on
            // with the next record for the same slot.
            continue;
        case wire::kObjectNull:
            if (observer_ != nullptr) {
                RecordEvent event;
                event.nullCount = 1;
                Report(event, start, type);
            }
            out = Value::Null();
            return true;
        case wire::kObjectNullMultiple256:
        case wire::kObjectNullMultiple: {
            // Step passes false for class members, since one member takes one value; only array
            // elements may be filled by a run.
            if (!runsAllowed) {
                return Fail(start, std::string(wire::RecordName(type)) + " record outside an array");
            }
            std::int32_t count = 0;
            if (type == wire::kObjectNullMultiple256) {
                std::uint8_t small = 0;
                if (!U8(small, "null count")) {
                    return false;
                }
                // The short form holds its count in one byte, so it reaches 255 at most and needs
                // no sign check.
                count = small;
            } else if (!Count(count, "null count")) {
                return false;
            }
            if (observer_ != nullptr) {
                RecordEvent event;
                event.nullCount = static_cast<std::uint64_t>(count);
                Report(event, start, type);
            }
            // Each array entry has to stand for at least one element; a run of 0 would add an
            // entry without bringing the array nearer its end.
            if (count == 0) {
                return Fail(start, "null run of length 0");
            }
            out = Value::NullRun(static_cast<std::uint64_t>(count));
            return true;
        }
        case wire::kMemberReference: {
            if (!I32(refId, "reference id")) {
                return false;
            }
            if (observer_ != nullptr) {
                RecordEvent event;
                event.id = refId;
                Report(event, start, type);
            }
            // Besides being no valid id, 0 is what Step takes to mean that no reference was read,
            // so it must not get through.
            if (refId == 0) {
                return Fail(start, "reference to object id 0");
            }
            // The index 0 is only a placeholder. The caller adds the slot to pending_, and Resolve
            // writes the real target.
            out = Value::Reference(ObjectRef{0});
            return true;
        }
        case wire::kMemberPrimitiveTyped: {
            if (!primitivesAllowed) {
                return Fail(start, "boxed primitive where the member type does not allow one");
            }
            PrimitiveType primitive = PrimitiveType::None;
            if (!PrimitiveTypeByte(primitive, "MemberPrimitiveTyped")) {
                return false;
            }
            // `element` is given only for arrays of a system class; for object arrays it is null
            // and any primitive type may be boxed.
            if (element != nullptr && !wire::ElementAllowsBoxed(*element, primitive)) {
                return Fail(start, std::string("boxed ") + PrimitiveTypeName(primitive) + " in an array of '" +
                                       Printable(element->className.substr(0, 80)) + "'");
            }
            // The event goes out before the value is read, so it carries the type only, and it is
            // sent even if the value then turns out to be truncated.
            if (observer_ != nullptr) {
                RecordEvent event;
                event.primitive = primitive;
                Report(event, start, type);
            }
            return Primitive(primitive, out);
        }
        default: break;
        }
        // Whatever is left either opens or forms a nested object, marked by the `true` passed on,
        // or is an error here.
        switch (type) {
        case wire::kClassWithId:
        case wire::kSystemClassWithMembers:
        case wire::kClassWithMembers:
        case wire::kSystemClassWithMembersAndTypes:
        case wire::kClassWithMembersAndTypes:
        case wire::kBinaryObjectString:
        case wire::kBinaryArray:
        case wire::kArraySinglePrimitive:
        case wire::kArraySingleObject:
        case wire::kArraySingleString: return ObjectRecord(type, start, true, out, push);
        case wire::kMethodCall:
        case wire::kMethodReturn:
            return Fail(start, std::string(wire::RecordName(type)) + " records are not supported");
        // An end record at this point means that the container being read still has unfilled
        // slots.
        case wire::kHeader:
        case wire::kMessageEnd:
            return Fail(start, std::string(wire::RecordName(type)) + " record where a value was expected");
        default: return Fail(start, "unknown record type " + std::to_string(type));
        }
    }
}

bool Decoder::ObjectRecord(std::uint8_t type, std::size_t start, bool nested, Value& out,
                           std::optional<Frame>& push) {
    // A string is complete once its record is read, so this branch leaves `push` unset.
    if (type == wire::kBinaryObjectString) {
        std::int32_t id = 0;
        std::string text;
        if (!I32(id, "object id") || !Text(text, "string")) {
            return false;
        }
        if (observer_ != nullptr) {
            RecordEvent event;
            event.id = id;
            event.text = text;
            Report(event, start, type);
        }
        std::uint32_t index = 0;
        if (!NewObject(ObjectKind::String, nested, index) || !Room(graph_.strings_, 1)) {
            return false;
        }
        // `aux` points into a pool that depends on the kind: strings_ here, layouts_ for a class,
        // arrays_ for an array. Check the kind before using it.
        graph_.objects_[index].aux = static_cast<std::uint32_t>(graph_.strings_.size());
        graph_.strings_.push_back(std::move(text));
        out = Value::Reference(ObjectRef{index});
        return Register(id, index, start);
    }
    // Relies on the class record types being consecutive numbers. What falls through is taken for
    // an array, so callers must have sorted out all other types.
    if (type >= wire::kClassWithId && type <= wire::kClassWithMembersAndTypes) {
        return ClassRecord(type, start, nested, out, push);
    }
    return ArrayRecord(type, start, nested, out, push);
}

bool Decoder::ClassRecord(std::uint8_t type, std::size_t start, bool nested, Value& out,
                          std::optional<Frame>& push) {
    if (type == wire::kClassWithMembers || type == wire::kSystemClassWithMembers) {
        return Fail(start, std::string(wire::RecordName(type)) +
                               " records are not read: members without types cannot be decoded safely");
    }
    std::int32_t id = 0;
    if (!I32(id, "object id")) {
        return false;
    }
    std::uint32_t layoutIndex = 0;
    std::int32_t metadata = 0;
    std::int32_t library = 0;
    if (type == wire::kClassWithId) {
        if (!I32(metadata, "metadata id")) {
            return false;
        }
        // The metadata id names an object already read or still being read, and its layout is
        // shared, not copied. If object 2 uses layout 0, a record with id 5 and metadata 2 uses
        // layout 0 as well. A later object cannot be named here.
        const std::optional<std::uint32_t> found = ids_.Find(metadata);
        if (!found) {
            return Fail(start, "ClassWithId refers to unknown object id " + std::to_string(metadata));
        }
        const Graph::Record& source = graph_.objects_[*found];
        // Without this check the `aux` of a string or an array would be used as a layout index.
        if (source.kind != ObjectKind::Class) {
            return Fail(start, "ClassWithId refers to object id " + std::to_string(metadata) + ", not a class");
        }
        layoutIndex = source.aux;
    } else {
        ClassLayout layout;
        layout.system = type == wire::kSystemClassWithMembersAndTypes;
        std::int32_t count = 0;
        if (!TypeName(layout.name, "") || !Count(count, "member count")) {
            return false;
        }
        // Every member takes at least a byte for its name, one for its type
        // and one for its value.
        const std::uint64_t least = static_cast<std::uint64_t>(count) * 3;
        // Checked before the member records are allocated: a count of 1000 needs 3000 more bytes.
        // The product is 64 bits wide, so the largest 32-bit count does not overflow it.
        if (least > Left()) {
            return Fail(start, "truncated: " + std::to_string(count) + " members need at least " +
                                   std::to_string(least) + " bytes, " + std::to_string(Left()) + " left");
        }
        if (!Charge(static_cast<std::size_t>(count) * sizeof(Member))) {
            return false;
        }
        layout.members.resize(static_cast<std::size_t>(count));
        // The stream stores members by column: all names, then all type bytes, then the details of
        // the types that have any. Hence three passes that cannot be merged.
        for (Member& m : layout.members) {
            if (!Text(m.name, "member name")) {
                return false;
            }
        }
        if (count > 1) {
            std::vector<std::string_view> names;
            // The temporary list of views is charged like any other allocation. The views point
            // into the names in layout.members, which stay where they are until the check is done.
            if (!Charge(layout.members.size() * sizeof(std::string_view))) {
                return false;
            }
            names.reserve(layout.members.size());
            for (const Member& m : layout.members) {
                names.push_back(m.name);
            }
            if (const std::optional<std::string_view> twice = wire::DuplicateName(std::move(names))) {
                return Fail(start, "member name '" + Printable(*twice) + "' appears twice in class '" +
                                       Printable(layout.name) + "'");
            }
        }
        // One check covers the type bytes of all members, which is why the loop below may index
        // data_ directly.
        if (!Need(layout.members.size(), "member types")) {
            return false;
        }
        for (Member& m : layout.members) {
            const std::uint8_t b = data_[pos_];
            if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                return Fail(pos_, "unknown member type " + std::to_string(b) + " for member '" + Printable(m.name) + "'");
            }
            m.type.type = static_cast<BinaryType>(b);
            ++pos_;
        }
        for (Member& m : layout.members) {
            if (!TypeInfoOf(m.type.type, m.type, " of member '" + Printable(m.name) + "'")) {
                return false;
            }
        }
        // A system class has no library field in the stream, so reading one here would take bytes
        // of the first member.
        if (!layout.system) {
            const std::size_t at = pos_;
            if (!I32(library, "library id") || !Library(library, at, layout.library)) {
                return false;
            }
        }
        // Room is made in all three pools before anything is added to one of them, so the
        // additions below cannot leave the parallel pools with different lengths.
        if (!Room(graph_.layouts_, 1) || !Room(layoutCodes_, 1) || !Room(memberCodes_, layout.members.size())) {
            return false;
        }
        LayoutCode code{static_cast<std::uint32_t>(memberCodes_.size()), layout.typed};
        for (const Member& m : layout.members) {
            const bool primitive = layout.typed && m.type.type == BinaryType::Primitive;
            code.allPrimitive = code.allPrimitive && primitive;
            // In a typed layout an Int32 member becomes {Int32, false}, an Object member {None,
            // true} and a String member {None, false}.
            memberCodes_.push_back({primitive ? m.type.primitive : PrimitiveType::None,
                                    !layout.typed || m.type.type == BinaryType::Object});
        }
        layoutCodes_.push_back(code);
        graph_.layouts_.push_back(std::move(layout));
        layoutIndex = static_cast<std::uint32_t>(graph_.layouts_.size() - 1);
    }
    // The reference stays valid through the rest of this method, because from here on only the
    // object, value, id and decimal storage can grow.
    const ClassLayout& layout = graph_.layouts_[layoutIndex];
    if (observer_ != nullptr) {
        RecordEvent event;
        event.id = id;
        event.metadataId = metadata;
        event.libraryId = library;
        event.layout = &layout;
        Report(event, start, type);
    }
    const std::size_t members = layout.members.size();
    // Every member value takes at least one byte.
    if (members > Left()) {
        return Fail(start, "truncated: class '" + Printable(layout.name) + "' has " + std::to_string(members) +
                               " members but only " + std::to_string(Left()) + " bytes are left");
    }
    std::uint32_t index = 0;
    if (!NewObject(ObjectKind::Class, nested, index) || !Room(graph_.values_, members)) {
        return false;
    }
    Graph::Record& object = graph_.objects_[index];
    object.aux = layoutIndex;
    object.count = static_cast<std::uint32_t>(members);
    // The whole block is claimed before any member is read, so values of nested objects land
    // behind it. With 10 values in the pool, a class of 3 members gets slots 10 to 12 and the next
    // object starts at 13.
    graph_.values_.resize(graph_.values_.size() + members);
    out = Value::Reference(ObjectRef{index});
    // Done before the members are read, so a nested ClassWithId record can take its layout from
    // this still unfinished object, as the nodes of a chain do.
    if (!Register(id, index, start)) {
        return false;
    }
    // Nothing is left to read, so the object is complete without a frame.
    if (members == 0) {
        return true;
    }
    // Classes of primitives only (boxed enumerations and the like) are read
    // here in one go; their frame would sit at depth size() + 1, so one that
    // deep still takes the frame path and its depth error.
    const LayoutCode& code = layoutCodes_[layoutIndex];
    if (code.allPrimitive && stack_.size() < options_.maxDepth) {
        // The raw pointer holds through the loop because primitives open no nested records and so
        // leave the value pool alone.
        Value* values = graph_.values_.data() + graph_.objects_[index].first;
        const MemberCode* codes = memberCodes_.data() + code.first;
        for (std::size_t i = 0; i < members; ++i) {
            if (!Primitive(codes[i].primitive, values[i])) {
                return false;
            }
        }
        return true;
    }
    // The frame is handed back instead of being pushed here, because the caller must first store
    // the reference to this object in its own slot.
    push = Frame{index, false, 0, 0, start, type};
    return true;
}

bool Decoder::ArrayRecord(std::uint8_t type, std::size_t start, bool nested, Value& out,
                          std::optional<Frame>& push) {
    std::int32_t id = 0;
    if (!I32(id, "object id")) {
        return false;
    }
    ArrayInfo info;
    if (type == wire::kBinaryArray) {
        std::uint8_t shape = 0;
        std::int32_t rank = 0;
        if (!U8(shape, "array shape")) {
            return false;
        }
        if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
            return Fail(start, "unknown array shape " + std::to_string(shape));
        }
        info.shape = static_cast<ArrayShape>(shape);
        if (!I32(rank, "array rank")) {
            return false;
        }
        const bool rectangular = info.shape == ArrayShape::Rectangular || info.shape == ArrayShape::RectangularOffset;
        // Rank 32 is the most the runtime's arrays support.
        if (rank < 1 || rank > 32 || (!rectangular && rank != 1)) {
            return Fail(start, "bad rank " + std::to_string(rank) + " for a " +
                                   (rectangular ? "rectangular" : "single-dimensional or jagged") + " array");
        }
        // Counts both lists even if the shape turns out to have no bounds: rank 2 is charged 2 * 2
        // * 4 = 16 bytes.
        if (!Charge(2 * static_cast<std::size_t>(rank) * sizeof(std::int32_t))) {  // lengths and bounds
            return false;
        }
        info.lengths.resize(static_cast<std::size_t>(rank));
        for (std::int32_t& length : info.lengths) {
            if (!Count(length, "array length")) {
                return false;
            }
        }
        const bool offset = info.shape == ArrayShape::SingleOffset || info.shape == ArrayShape::JaggedOffset ||
                            info.shape == ArrayShape::RectangularOffset;
        if (offset) {
            info.lowerBounds.resize(static_cast<std::size_t>(rank));
            for (std::size_t d = 0; d < info.lowerBounds.size(); ++d) {
                const std::size_t boundAt = pos_;
                if (!I32(info.lowerBounds[d], "lower bound")) {
                    return false;
                }
                // The bounds are still read for each dimension, since they take up bytes in the
                // stream, but any value other than 0 ends the decode at that bound.
                if (info.lowerBounds[d] != 0) {
                    return Fail(boundAt, "array with lower bound " + std::to_string(info.lowerBounds[d]) +
                                             ": only arrays indexed from 0 are read");
                }
            }
        }
        std::uint8_t element = 0;
        const std::size_t at = pos_;
        if (!U8(element, "element type")) {
            return false;
        }
        if (element > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail(at, "unknown element type " + std::to_string(element));
        }
        if (!TypeInfoOf(static_cast<BinaryType>(element), info.element, " of the array elements")) {
            return false;
        }
        const bool jagged = info.shape == ArrayShape::Jagged || info.shape == ArrayShape::JaggedOffset;
        if (jagged && info.element.type == BinaryType::Primitive) {
            return Fail(at, "jagged array whose elements are declared primitive (a jagged array holds arrays)");
        }
    } else {
        std::int32_t length = 0;
        if (!Count(length, "array length")) {
            return false;
        }
        if (!Charge(sizeof(std::int32_t))) {
            return false;
        }
        // The three short array records have no shape, rank or bounds; they are described as one
        // dimension, so the code below treats all arrays alike.
        info.lengths = {length};
        if (type == wire::kArraySinglePrimitive) {
            info.element.type = BinaryType::Primitive;
            if (!PrimitiveTypeByte(info.element.primitive, "array element type")) {
                return false;
            }
        } else {
            info.element.type = type == wire::kArraySingleString ? BinaryType::String : BinaryType::Object;
        }
    }
    if (observer_ != nullptr) {
        RecordEvent event;
        event.id = id;
        // Points at a local that is moved into the graph further down, so an observer may use it
        // only during the call.
        event.array = &info;
        Report(event, start, type);
    }
    // All dimensions are read as one flat sequence: lengths 2 and 3 give 6 elements.
    const std::uint64_t count = info.ElementCount();
    if (count > wire::kMaxArrayElements) {
        return Fail(start, "array of " + std::to_string(count) + " elements exceeds the format's limit");
    }
    std::uint32_t index = 0;
    // arrays_ and runStarts_ grow together, one entry each per array, so one index serves both.
    if (!NewObject(ObjectKind::Array, nested, index) || !Room(graph_.arrays_, 1) || !Room(graph_.runStarts_, 1)) {
        return false;
    }
    // These two are copied out now because `info` is moved into the pool before they are needed.
    const bool primitive = info.element.type == BinaryType::Primitive;
    const PrimitiveType primitiveType = info.element.primitive;
    graph_.objects_[index].aux = static_cast<std::uint32_t>(graph_.arrays_.size());
    graph_.arrays_.push_back(std::move(info));
    graph_.runStarts_.emplace_back();
    out = Value::Reference(ObjectRef{index});
    if (!Register(id, index, start)) {
        return false;
    }
    if (primitive) {
        return PrimitiveElements(index, primitiveType, count, start);
    }
    // An empty array needs no frame and is finished here.
    if (count > 0) {
        push = Frame{index, true, 0, count, start, type};
    }
    return true;
}

bool Decoder::PrimitiveElements(std::uint32_t object, PrimitiveType type, std::uint64_t count, std::size_t start) {
    const std::size_t size = wire::PrimitiveMinSize(type);
    // Dividing the bytes left avoids an overflow of count * size: 40 bytes left hold at most 10
    // Int32 elements. For types of varying length this is only a lower bound, and Primitive still
    // checks each element.
    if (count > Left() / size) {
        return Fail(start, "truncated: " + std::to_string(count) + " " + PrimitiveTypeName(type) + " elements need at least " +
                               std::to_string(count * size) + " bytes, " + std::to_string(Left()) + " left");
    }
    if (!Room(graph_.values_, static_cast<std::size_t>(count))) {
        return false;
    }
    Graph::Record& record = graph_.objects_[object];
    // Set together with the resize below, so that the array's elements form one block at the end
    // of the pool.
    record.first = static_cast<std::uint32_t>(graph_.values_.size());
    record.count = static_cast<std::uint32_t>(count);
    graph_.values_.resize(graph_.values_.size() + static_cast<std::size_t>(count));
    Value* values = graph_.values_.data() + record.first;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (!Primitive(type, values[i])) {
            return false;
        }
    }
    return true;
}

// [SECTION] Driver: the record loop and the references

// Reads one member or element of the innermost unfinished object, or one
// top-level record when there is none. False on failure or at the end.
bool Decoder::Step() {
    if (stack_.empty()) return TopLevelRecord();
    Frame& frame = stack_.back();
    return frame.array ? ArrayElements(frame) : ClassMembers(frame);
}

// One record outside any object: a library, an object, or the end.
bool Decoder::TopLevelRecord() {
    Value value;
    std::optional<Frame> push;
    const std::size_t start = pos_;
    if (Left() == 0) {
        haveRecord_ = false;
        return Fail(pos_, "truncated: stream ends without a MessageEnd record");
    }
    const std::uint8_t type = data_[pos_++];
    Enter(start, type);
    if (observer_ != nullptr) {
        contextMember_ = {};
        contextElement_.reset();
        if (type == wire::kMessageEnd) {
            RecordEvent event;
            Report(event, start, type);
        }
    }
    switch (type) {
    case wire::kMessageEnd: return false;
    case wire::kBinaryLibrary: return BinaryLibrary(start);
    case wire::kClassWithId:
    case wire::kSystemClassWithMembers:
    case wire::kClassWithMembers:
    case wire::kSystemClassWithMembersAndTypes:
    case wire::kClassWithMembersAndTypes:
    case wire::kBinaryObjectString:
    case wire::kBinaryArray:
    case wire::kArraySinglePrimitive:
    case wire::kArraySingleObject:
    case wire::kArraySingleString:
        if (!ObjectRecord(type, start, false, value, push)) {
            return false;
        }
        return !push || Push(*push, start);
    case wire::kHeader: return Fail(start, "second SerializationHeader record");
    case wire::kMemberPrimitiveTyped:
    case wire::kMemberReference:
    case wire::kObjectNull:
    case wire::kObjectNullMultiple256:
    case wire::kObjectNullMultiple:
        return Fail(start, std::string(wire::RecordName(type)) + " record outside any object");
    case wire::kMethodCall:
    case wire::kMethodReturn:
        return Fail(start, std::string(wire::RecordName(type)) + " records are not supported");
    default: return Fail(start, "unknown record type " + std::to_string(type));
    }
}

// The members of the class in `frame` up to the next one that needs a frame
// of its own (a nested record), or to its end.
bool Decoder::ClassMembers(Frame& frame) {
    Value value;
    std::int32_t refId = 0;
    std::optional<Frame> push;
    const std::uint32_t object = frame.object;
    const Graph::Record& record = graph_.objects_[object];
    const std::uint32_t first = record.first;
    const std::uint32_t count = record.count;
    const std::uint32_t codesFirst = layoutCodes_[record.aux].first;
    // Members that need no new frame are read in this loop; it returns
    // when the object is done or a nested record needs a frame.
    for (;;) {
        Enter(frame.start, frame.type);
        // Nested records may add layouts, so the codes are found anew.
        const MemberCode* codes = memberCodes_.data() + codesFirst;
        // Runs of typed primitive members, the bulk of most classes.
        while (frame.next < count && codes[frame.next].primitive != PrimitiveType::None) {
            if (!Primitive(codes[frame.next].primitive, graph_.values_[first + frame.next])) {
                return false;
            }
            ++frame.next;
        }
        if (frame.next == count) {
            stack_.pop_back();
            return true;
        }
        const std::uint32_t slot = frame.next++;
        refId = 0;
        if (observer_ != nullptr) {
            contextMember_ = graph_.layouts_[record.aux].members[slot].name;
            contextElement_.reset();
        }
        if (!ValueRecord(codes[slot].primitivesAllowed, false, value, refId, push)) {
            return false;
        }
        graph_.values_[first + slot] = value;
        if (refId != 0) {
            if (!Room(pending_, 1)) {
                return false;
            }
            pending_.push_back({object, slot, refId, recordStart_});
        }
        if (push) {
            return Push(*push, recordStart_);
        }
    }
}

// The elements of the array in `frame` up to the next one that needs a frame
// of its own, or to its end, when the array's values are stored.
bool Decoder::ArrayElements(Frame& frame) {
    Value value;
    std::int32_t refId = 0;
    std::optional<Frame> push;
    const std::uint32_t object = frame.object;
    const std::size_t infoIndex = graph_.objects_[object].aux;
    // Boxed primitives stand in object arrays and in arrays of a nullable
    // value type (checked against the boxed type when one comes).
    const BinaryType elementType = graph_.arrays_[infoIndex].element.type;
    const bool primitivesAllowed = elementType == BinaryType::Object || elementType == BinaryType::SystemClass;
    while (frame.remaining != 0) {
        Enter(frame.start, frame.type);
        // Nested records may add array infos, so the element type is found anew.
        const TypeInfo* element =
            elementType == BinaryType::SystemClass ? &graph_.arrays_[infoIndex].element : nullptr;
        refId = 0;
        if (observer_ != nullptr) {
            contextMember_ = {};
            contextElement_ = graph_.arrays_[infoIndex].ElementCount() - frame.remaining;
        }
        if (!ValueRecord(primitivesAllowed, true, value, refId, push, element)) {
            return false;
        }
        if (value.Count() > frame.remaining) {
            return Fail(recordStart_, "null run of " + std::to_string(value.Count()) + " exceeds the " +
                                          std::to_string(frame.remaining) + " elements left in the array");
        }
        frame.remaining -= value.Count();
        // A null merges into a null or null run just before it in this array.
        if (value.IsNull() && scratch_.size() > frame.scratch && scratch_.back().IsNull()) {
            scratch_.back() = Value::NullRun(scratch_.back().Count() + value.Count());
            frame.runs = true;
        } else {
            if (!Room(scratch_, 1)) {
                return false;
            }
            frame.runs = frame.runs || value.GetKind() == Value::Kind::NullRun;
            scratch_.push_back(value);
        }
        if (refId != 0) {
            if (!Room(pending_, 1)) {
                return false;
            }
            pending_.push_back(
                {object, static_cast<std::uint32_t>(scratch_.size() - 1 - frame.scratch), refId, recordStart_});
        }
        if (push) {
            return Push(*push, recordStart_);
        }
    }
    const std::size_t entryCount = scratch_.size() - frame.scratch;
    // The element index of an array with null runs (Graph::IndexRuns), built
    // when the references are resolved, holds one start per entry.
    if (!Room(graph_.values_, entryCount) || (frame.runs && !Charge(entryCount * sizeof(std::uint64_t)))) {
        return false;
    }
    Graph::Record& record = graph_.objects_[object];
    const std::span<const Value> entries(scratch_.data() + frame.scratch, entryCount);
    record.count = static_cast<std::uint32_t>(entries.size());
    record.first = graph_.AppendValues(entries);
    scratch_.resize(frame.scratch);
    stack_.pop_back();
    return true;
}

// Runs once, after the end record, when every object has its id and every array its final place in
// the pool.
bool Decoder::Resolve() {
    for (const Pending& p : pending_) {
        const std::optional<std::uint32_t> found = ids_.Find(p.id);
        if (!found) {
            // Makes the message name the reference record itself instead of the end record read
            // last.
            Enter(p.offset, wire::kMemberReference);
            return Fail(p.offset, "reference to undefined object id " + std::to_string(p.id));
        }
        // Adds the slot to where the object's values finally lie, and replaces the placeholder
        // that ValueRecord left there.
        graph_.values_[graph_.objects_[p.object].first + p.slot] = Value::Reference(ObjectRef{*found});
    }
    const std::optional<std::uint32_t> root = ids_.Find(rootId_);
    if (!root) {
        Enter(0, wire::kHeader);
        return Fail(0, "root object id " + std::to_string(rootId_) + " is not in the stream");
    }
    graph_.root_ = ObjectRef{*root};
    // Element lookup needs the start of each entry in arrays with null runs.
    for (const Graph::Record& record : graph_.objects_) {
        if (record.kind == ObjectKind::Array) {
            // The memory for this index was charged in Step when an array with runs was finished.
            graph_.IndexRuns(record);
        }
    }
    return true;
}

DecodeResult Decoder::Run() {
    DecodeResult result;
    // A guess from typical streams (an object per 20 bytes or so), to spare
    // most regrowth, made only where the memory limit allows it.
    const auto guess = [this](auto& pool, std::size_t entries) {
        const std::size_t bytes = entries * sizeof(pool[0]);
        // Tests the budget itself instead of calling Charge, which would fail the decode. A guess
        // that does not fit is skipped, and the pool grows on demand.
        if (bytes <= budget_ - allocated_) {
            allocated_ += bytes;
            pool.reserve(entries);
        }
    };
    // An input of 6000 bytes reserves 300 objects, 1000 values and 93 pending references. Being
    // wrong costs only memory or some regrowth.
    guess(graph_.objects_, data_.size() / 20);
    guess(graph_.values_, data_.size() / 6);
    guess(pending_, data_.size() / 64);
    guess(graph_.strings_, data_.size() / 256);
    guess(graph_.arrays_, data_.size() / 256);
    guess(graph_.runStarts_, data_.size() / 256);
    if (Header()) {
        while (Step()) {
        }
        // The end record must be the last thing in the input, so leftover bytes are an error and
        // are counted in the message.
        if (!failed_ && pos_ != data_.size()) {
            const std::size_t extra = data_.size() - pos_;
            Fail(pos_, std::to_string(extra) + (extra == 1 ? " byte" : " bytes") + " after the MessageEnd record");
        }
        if (!failed_) {
            // Its result is not needed here, because a failure is recorded in failed_, which is
            // tested next.
            Resolve();
        }
    }
    // Exactly one of the two is filled: a failed decode hands out no partial graph.
    if (failed_) {
        result.error = std::move(error_);
    } else {
        result.graph = std::move(graph_);
    }
    // Set on failure too, so callers can see how much was counted before the decode stopped.
    result.allocated = allocated_;
    return result;
}

DecodeResult Decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    try {
        // Each call makes its own Decoder, so no state passes from one stream to the next.
        return Decoder(bytes, options).Run();
    } catch (const std::bad_alloc&) {
        DecodeResult result;
        // The budget limits what is counted, not what the system can provide, so an allocation may
        // still fail. That becomes an ordinary error result with no record named.
        result.error = Error{0, 0, {}, "out of memory"};
        return result;
    }
}

}  // namespace engine::nrbf
