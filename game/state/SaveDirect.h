#pragma once
// The direct save codec: a root record straight to the file's bytes and
// back, driven by the record descriptions, with no intermediate graph.
//
// Writing gives exactly the bytes of the general path (GraphBuilder, then
// engine::nrbf::Encode): objects in the same order, ids from the same
// counter, class declarations from layouts computed once per library and
// replayed. Reading takes the shapes this writer and the .NET runtime write
// (inline enumeration boxes, ClassWithId repeats, member references, null
// runs, spare list capacity, any comparer, unknown members) and checks the
// stream as the engine decoder does. On any other shape, and on anything the
// general path would refuse, it returns false without a message: the caller
// then takes the general path, which gives the result, or the error, of
// record. A true result is the state the general path reads.
//
// Index of this file (search for "[SECTION] Name"):
//   Writing: declarations, made once per library
//   Writing: the writer
//   Reading: the memory of a load's records
//   Reader: its entry and what its tables hold
//   Reader: bytes, texts and type names
//   Reader: ids and references
//   Reader: the header, libraries and the record loop
//   Reader: class records and their declarations
//   Reader: arrays and strings
//   Reader: members that are not read
//   Reader: binding a file's classes to the descriptions
//   Reader: filling records
//   Reader: filling lists and dictionaries
//   Reader: member values
//   Reader: its state, and the tables kept from one read to the next
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define OUTPOST_SAVE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OUTPOST_SAVE_ASAN 1
#endif
#endif
#ifdef OUTPOST_SAVE_ASAN
#include <sanitizer/asan_interface.h>
#endif

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define OUTPOST_SAVE_SINGLE_THREADED_FLAG 1
#else
#define OUTPOST_SAVE_SINGLE_THREADED_FLAG 0
#endif

#include "engine/nrbf/wire.h"
#include "game/state/SaveGraphCodec.h"

namespace outpost::save {

namespace wire = engine::nrbf::wire;

// [SECTION] Writing: declarations, made once per library

// A class declaration (or an array's element type) as bytes, with the places
// of library ids to fill in.
struct DeclarationCode {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> libraryAt;
    std::uint8_t recordType = 0;
    bool needsLibrary = false;
    bool valid = true;  // false when a name is not valid UTF-8
};

// Numbers each kind of declaration, for the per-save tables.
std::uint32_t NextDeclarationSlot();
template <class T>
[[gnu::always_inline]] inline std::uint32_t DeclarationSlot() {
    static const std::uint32_t slot = NextDeclarationSlot();
    return slot;
}
// Declarations made so far, for sizing per-save tables.
std::uint32_t DeclarationSlots();

DeclarationCode ClassDeclaration(const engine::nrbf::ClassLayout& layout);
DeclarationCode ElementDeclaration(const engine::nrbf::TypeInfo& element);

// The declarations of one library name, made when first needed.
class Declarations {
public:
    // The set for `library`, kept per thread while the name stays the same.
    static Declarations& For(const std::string& library);

    template <class T, class Make>
    const DeclarationCode& Get(Make&& make) {
        const std::uint32_t slot = DeclarationSlot<T>();
        if (slot >= codes_.size()) codes_.resize(slot + 1);
        if (!codes_[slot]) codes_[slot] = std::make_unique<DeclarationCode>(make());
        return *codes_[slot];
    }
    const std::string& Library() const { return library_; }

private:
    std::string library_;
    std::vector<std::unique_ptr<DeclarationCode>> codes_;
};

template <class R>
struct ListArrayOf;  // tag: the element declaration of a list's array
template <class V>
struct PairArrayOf;

// [SECTION] Writing: the writer

class DirectWriter {
public:
    explicit DirectWriter(const std::string& library) : decl_(Declarations::For(library)) {}

    // False when a text cannot be written (not valid UTF-8, too long).
    template <Record Root>
    bool Run(const Root& root, std::vector<std::uint8_t>& bytes) {
        static thread_local std::size_t lastSize = 0;
        out_.swap(bytes);
        out_.resize(lastSize + lastSize / 8 + 256);
        metadata_.assign(DeclarationSlots(), 0);
        Byte(wire::kHeader);
        I32(1);   // the root's id
        I32(-1);  // header id: the runtime writes -1 for plain object graphs
        I32(1);
        I32(0);
        nextId_ = 2;
        queue_.push_back({&root, &WriteRecord<Root>, 1});
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const Pending p = queue_[i];
            p.write(*this, p.object, p.id);
        }
        Byte(wire::kMessageEnd);
        out_.resize(size_);
        lastSize = size_;
        out_.swap(bytes);
        return !failed_;
    }

private:
    using WriteFn = void (*)(DirectWriter&, const void*, std::int32_t);
    struct Pending {
        const void* object;
        WriteFn write;
        std::int32_t id;
    };

    std::uint8_t* Room(std::size_t n) {
        if (out_.size() - size_ < n) out_.resize(std::max(2 * out_.size(), size_ + n + 64));
        std::uint8_t* at = out_.data() + size_;
        size_ += n;
        return at;
    }
    static void Store32(std::uint8_t* at, std::uint32_t v) {
        at[0] = static_cast<std::uint8_t>(v);
        at[1] = static_cast<std::uint8_t>(v >> 8);
        at[2] = static_cast<std::uint8_t>(v >> 16);
        at[3] = static_cast<std::uint8_t>(v >> 24);
    }
    void Byte(std::uint8_t b) { *Room(1) = b; }
    void I32(std::int32_t v) { Store32(Room(4), static_cast<std::uint32_t>(v)); }
    void TypeAndId(std::uint8_t type, std::int32_t a) {
        std::uint8_t* at = Room(5);
        at[0] = type;
        Store32(at + 1, static_cast<std::uint32_t>(a));
    }
    void Text(std::string_view text) {
        std::size_t bad = 0;
        if (text.size() > 0x7FFFFFFFu || !wire::ValidUtf8(text, bad)) {
            failed_ = true;
            return;
        }
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        if (!text.empty()) std::memcpy(Room(text.size()), text.data(), text.size());
    }

    // The library record, before the first declaration that names the library.
    void NeedLibrary() {
        if (libraryId_ != 0) return;
        libraryId_ = nextId_++;
        TypeAndId(wire::kBinaryLibrary, libraryId_);
        Text(decl_.Library());
    }
    void Declaration(const DeclarationCode& code) {
        if (!code.valid) failed_ = true;
        std::uint8_t* at = Room(code.bytes.size());
        std::memcpy(at, code.bytes.data(), code.bytes.size());
        for (std::uint32_t patch : code.libraryAt) Store32(at + patch, static_cast<std::uint32_t>(libraryId_));
    }
    // A class record's start: the whole declaration for the first object of
    // its class, a ClassWithId record after that.
    void ClassStart(std::uint32_t slot, const DeclarationCode& code, std::int32_t id) {
        if (slot >= metadata_.size()) metadata_.resize(slot + 1, 0);
        std::int32_t& metadata = metadata_[slot];
        if (metadata != 0) {
            std::uint8_t* at = Room(9);
            at[0] = wire::kClassWithId;
            Store32(at + 1, static_cast<std::uint32_t>(id));
            Store32(at + 5, static_cast<std::uint32_t>(metadata));
            return;
        }
        metadata = id;
        if (code.needsLibrary) NeedLibrary();
        TypeAndId(code.recordType, id);
        Declaration(code);
    }
    template <class T, class Make>
    void ClassStart(std::int32_t id, Make&& make) {
        ClassStart(DeclarationSlot<T>(), decl_.Get<T>(make), id);
    }
    // A one-dimensional array record of `n` elements.
    void ArrayStart(const DeclarationCode& element, std::int32_t id, std::size_t n) {
        if (element.needsLibrary) NeedLibrary();
        std::uint8_t* at = Room(14);
        at[0] = wire::kBinaryArray;
        Store32(at + 1, static_cast<std::uint32_t>(id));
        at[5] = static_cast<std::uint8_t>(engine::nrbf::ArrayShape::Single);
        Store32(at + 6, 1);
        Store32(at + 10, static_cast<std::uint32_t>(n));
        Declaration(element);
    }
    void Reference(const void* object, bool shared, WriteFn write) {
        if (shared) {
            auto [it, fresh] = ids_.try_emplace(object, nextId_);
            if (!fresh) {
                TypeAndId(wire::kMemberReference, it->second);
                return;
            }
        }
        const std::int32_t id = nextId_++;
        TypeAndId(wire::kMemberReference, id);
        queue_.push_back({object, write, id});
    }
    void Nulls(std::size_t n) {
        if (n == 1) {
            Byte(wire::kObjectNull);
        } else if (n <= 255) {
            Byte(wire::kObjectNullMultiple256);
            Byte(static_cast<std::uint8_t>(n));
        } else {
            Byte(wire::kObjectNullMultiple);
            I32(static_cast<std::int32_t>(n));
        }
    }

    void Put(bool v) { Byte(v ? 1 : 0); }
    void Put(int v) { I32(v); }
    void Put(float v) { Store32(Room(4), std::bit_cast<std::uint32_t>(v)); }
    void Put(const NullableString& s) {
        if (!s) {
            Byte(wire::kObjectNull);
            return;
        }
        TypeAndId(wire::kBinaryObjectString, nextId_++);
        Text(*s);
    }
    template <Enumeration E>
    void Put(E e) {
        ClassStart<E>(nextNested_--, [&] { return ClassDeclaration(EnumLayout<E>(decl_.Library())); });
        I32(static_cast<std::int32_t>(e));
    }
    template <Object T>
    void Put(const Ref<T>& ref) {
        if (!ref) {
            Byte(wire::kObjectNull);
            return;
        }
        Reference(ref.get(), ref.use_count() > 1, &WriteObject<T>);
    }

    template <Record R>
    static void WriteRecord(DirectWriter& w, const void* object, std::int32_t id) {
        w.ClassStart<R>(id, [&] { return ClassDeclaration(RecordLayout<R>(w.decl_.Library())); });
        VisitFields(*static_cast<const R*>(object), [&](const char*, const auto& member) { w.Put(member); });
    }
    template <Object T>
    static void WriteObject(DirectWriter& w, const void* object, std::int32_t id) {
        if constexpr (Record<T>) {
            WriteRecord<T>(w, object, id);
        } else {
            w.Body(*static_cast<const T*>(object), id);
        }
    }

    // List`1: `_items` (an array object of its own), `_size`, `_version`.
    template <Record R>
    void Body(const List<R>& list, std::int32_t id) {
        ClassStart<List<R>>(id, [&] { return ClassDeclaration(ListLayout<R>(decl_.Library())); });
        const std::int32_t array = nextId_++;
        TypeAndId(wire::kMemberReference, array);
        queue_.push_back({&list, &WriteListArray<R>, array});
        I32(static_cast<std::int32_t>(list.size()));
        I32(static_cast<std::int32_t>(list.size()));
    }
    template <Record R>
    static void WriteListArray(DirectWriter& w, const void* object, std::int32_t id) {
        const List<R>& list = *static_cast<const List<R>*>(object);
        const DeclarationCode& element =
            w.decl_.Get<ListArrayOf<R>>([&] { return ElementDeclaration(ListElementType<R>(w.decl_.Library())); });
        w.ArrayStart(element, id, list.size());
        std::size_t nulls = 0;
        for (const auto& x : list) {
            if (!x) {
                ++nulls;
                continue;
            }
            if (nulls) w.Nulls(nulls);
            nulls = 0;
            w.Put(x);
        }
        if (nulls) w.Nulls(nulls);
    }

    // Dictionary`2: the comparer is one object for all dictionaries, the
    // pairs an array object of their own, each pair inline.
    template <class V>
    void Body(const Dictionary<int, Ref<V>>& dict, std::int32_t id) {
        const std::size_t n = dict.Count();
        if (n == 0) {
            ClassStart<Dictionary<int, Ref<V>>>(
                id, [&] { return ClassDeclaration(DictionaryLayout<V>(decl_.Library(), false)); });
            I32(0);
            Comparer();
            I32(0);
            return;
        }
        ClassStart<FullDictionaryOf<V>>(id, [&] { return ClassDeclaration(DictionaryLayout<V>(decl_.Library(), true)); });
        I32(static_cast<std::int32_t>(n));
        Comparer();
        I32(HashSize(n));
        const std::int32_t array = nextId_++;
        TypeAndId(wire::kMemberReference, array);
        queue_.push_back({&dict, &WritePairs<V>, array});
    }
    template <class V>
    static void WritePairs(DirectWriter& w, const void* object, std::int32_t id) {
        const auto& dict = *static_cast<const Dictionary<int, Ref<V>>*>(object);
        const std::string& lib = w.decl_.Library();
        w.ArrayStart(w.decl_.Get<PairArrayOf<V>>([&] { return ElementDeclaration(PairElementType<V>(lib)); }), id,
                     dict.Count());
        dict.ForEach([&](int key, const Ref<V>& value) {
            w.ClassStart<PairOf<V>>(w.nextNested_--, [&] { return ClassDeclaration(PairLayout<V>(lib)); });
            w.I32(key);
            w.Put(value);
        });
    }
    void Comparer() {
        if (comparerId_ != 0) {
            TypeAndId(wire::kMemberReference, comparerId_);
            return;
        }
        comparerId_ = nextId_++;
        TypeAndId(wire::kMemberReference, comparerId_);
        queue_.push_back({nullptr, &WriteComparer, comparerId_});
    }
    static void WriteComparer(DirectWriter& w, const void*, std::int32_t id) {
        w.ClassStart<ComparerClass>(id, [] { return ClassDeclaration(ComparerLayout()); });
    }

    Declarations& decl_;
    std::vector<std::uint8_t> out_;
    std::size_t size_ = 0;
    bool failed_ = false;
    std::int32_t nextId_ = 1;
    std::int32_t nextNested_ = -1;
    std::int32_t libraryId_ = 0;
    std::int32_t comparerId_ = 0;
    std::vector<std::int32_t> metadata_;  // per declaration slot: id of its first object
    std::vector<Pending> queue_;          // objects referred to, written in this order
    std::unordered_map<const void*, std::int32_t> ids_;  // objects with several owners
};

// [SECTION] Reading: the memory of a load's records

// Memory for the records that one load makes, taken from a few large blocks
// rather than one allocation each. The records are shared and may outlive
// the reader and one another, so the arena counts what it has handed out and
// frees its blocks when the last piece comes back; a record freed early keeps
// its bytes until then. The reader holds the arena while it reads (only the
// reader allocates from it); pieces may come back on any thread.
class RecordArena {
public:
    // An arena whose first block suits an input of `inputSize` bytes.
    static RecordArena* Make(std::size_t inputSize);
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

    void* Allocate(std::size_t bytes) {
        bytes = (bytes + (kAlign - 1)) & ~(kAlign - 1);
        if (bytes > static_cast<std::size_t>(end_ - next_)) Grow(bytes);
        void* at = next_;
        next_ += bytes;
        ++handedOut_;
        Unpoison(at, bytes);
        return at;
    }
    void GiveBack(void* at, std::size_t bytes) {
        Poison(at, bytes);
#if OUTPOST_SAVE_SINGLE_THREADED_FLAG
        // While the process has one thread, nothing can count at the same
        // time: plain steps do, as the library's shared pointers do then.
        if (__libc_single_threaded) {
            const std::uint64_t left = live_.load(std::memory_order_relaxed) - 1;
            live_.store(left, std::memory_order_relaxed);
            if (left == 0) Free();
            return;
        }
#endif
        if (live_.fetch_sub(1, std::memory_order_acq_rel) == 1) Free();
    }
    // The reader's hold ends; the arena goes with its last piece.
    void Release() {
        const std::uint64_t drop = kHold - handedOut_;
        if (live_.fetch_sub(drop, std::memory_order_acq_rel) == drop) Free();
    }

    static constexpr std::size_t kAlign = 16;

private:
    // The reader's hold is a count larger than any number of pieces, so that
    // counting what is handed out needs no atomic step per piece.
    static constexpr std::uint64_t kHold = std::uint64_t{1} << 62;

    RecordArena() = default;
    ~RecordArena();
    void Grow(std::size_t bytes);
    void Free() { delete this; }
    // Under AddressSanitizer a piece is poisoned until handed out and again
    // once given back, so that a use after free is still reported.
    static void Poison([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) {
#ifdef OUTPOST_SAVE_ASAN
        ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
    }
    static void Unpoison([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) {
#ifdef OUTPOST_SAVE_ASAN
        ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
    }
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };

    std::atomic<std::uint64_t> live_{kHold};
    std::uint64_t handedOut_ = 0;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextBlock_ = 0;
    std::vector<Block> blocks_;
};

// An allocator of one load's records (std::allocate_shared).
template <class T>
struct RecordAllocator {
    using value_type = T;
    explicit RecordAllocator(RecordArena* a) : arena(a) {}
    template <class U>
    RecordAllocator(const RecordAllocator<U>& other) : arena(other.arena) {}  // rebinding: implicit by design
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= RecordArena::kAlign);
        return static_cast<T*>(arena->Allocate(n * sizeof(T)));
    }
    void deallocate(T* at, std::size_t n) { arena->GiveBack(at, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecordAllocator<U>& other) const {
        return arena == other.arena;
    }
    RecordArena* arena;
};

// [SECTION] Reader: its entry and what its tables hold

struct ListItemsOf;  // tag of a list's `_items` array
struct PairsOf;      // tag of a dictionary's KeyValuePairs array

class DirectReader {
public:
    explicit DirectReader(std::span<const std::uint8_t> bytes);
    ~DirectReader();
    DirectReader(const DirectReader&) = delete;
    DirectReader& operator=(const DirectReader&) = delete;

    // False when the stream is not one this reader takes (see above).
    template <Record Root>
    bool Run(Root& out) {
        Root root;
        std::int32_t rootId = 0;
        if (!Header(rootId)) return false;
        const std::uint32_t t = NewTarget(rootId);
        if (t == 0) return false;
        Target& target = targets_[t - 1];
        target.tag = Tag<Root>();
        target.raw = &root;
        target.fill = &FillRoot<Root>;
        if (!Records() || undefined_ != 0) return false;
        out = std::move(root);
        return true;
    }

private:
    using BinaryType = engine::nrbf::BinaryType;
    using PrimitiveType = engine::nrbf::PrimitiveType;
    // fill(reader, object, list size, class layout, array length)
    using FillFn = bool (*)(DirectReader&, void*, std::int64_t, std::uint32_t, std::uint64_t);

    enum Kind : std::uint8_t { kFree, kClass, kString, kArray };
    // What the stream defined under an id, and who refers to it.
    // Eight bytes, so that the tables of a large save stay small.
    struct Slot {
        std::uint32_t aux : 30 = 0;  // class: layout index; string: index into strings_ (below kMaxAux)
        std::uint32_t kind : 2 = kFree;
        std::uint32_t target = 0;  // index + 1 into targets_, 0 when nothing refers to it yet
    };
    static constexpr std::uint32_t kMaxAux = std::uint32_t{1} << 30;
    static_assert(sizeof(Slot) == 8);
    // An object referred to: to be filled when its record comes, or (no tag)
    // referred to only where nothing is read.
    struct Target {
        const void* tag = nullptr;
        // The first holder of the object, a Ref<T> that stays where it is
        // while the stream is read, or (held != 0) held_[held - 1].
        const void* owner = nullptr;
        void* raw = nullptr;  // what fill fills
        FillFn fill = nullptr;
        std::int64_t size = 0;  // a list's `_size`, for its array
        std::uint32_t held = 0;
        bool array = false;     // filled from an array record, else from a class record
        bool shared = false;    // an array of several owners
    };
    struct Tables;
    static Tables& Kept();

    struct FileMember {
        std::string_view name;
        BinaryType type;
        PrimitiveType primitive;
    };
    // A class declared in the stream. Each is allocated on its own and never
    // changed once bound, so that reading nested records never moves the one
    // being read.
    struct FileLayout {
        std::string_view name;
        std::vector<FileMember> members;
        std::uint32_t count = 0;
        bool allPrimitive = true;
        const void* bound = nullptr;  // the kind `bind` was made for
        std::vector<std::int16_t> bind;  // per member, the field it fills or -1
        bool inOrder = false;            // member i fills field i, and every field is filled
    };
    // A class declaration read before, as bytes from the class name to the
    // end of the declaration, and the layout they gave (names in `bytes`).
    struct KnownDeclaration {
        std::uint8_t type = 0;
        std::vector<std::uint8_t> bytes;
        std::uint32_t countEnd = 0;          // where the member count ends
        std::vector<std::uint32_t> libraryAt;  // where library ids are
        FileLayout layout;
    };
    static constexpr std::size_t kKnownDeclarations = 64;
    static std::vector<std::unique_ptr<KnownDeclaration>>& KnownDeclarations() {
        static thread_local std::vector<std::unique_ptr<KnownDeclaration>> known;
        return known;
    }
    struct Field {
        std::string name;
        std::size_t offset;
        bool (*read)(DirectReader&, void*, const FileMember&, bool required);
    };

    // [SECTION] Reader: bytes, texts and type names

    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    [[gnu::always_inline]] inline bool U8(std::uint8_t& out) {
        if (p_ == end_) return false;
        out = *p_++;
        return true;
    }
    [[gnu::always_inline]] inline bool I32(std::int32_t& out) {
        if (Left() < 4) return false;
        out = static_cast<std::int32_t>(Load32(p_));
        p_ += 4;
        return true;
    }
    static std::uint32_t Load32(const std::uint8_t* at) {
        return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
               (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
    }
    bool Count(std::int32_t& out) { return I32(out) && out >= 0; }
    bool Text(std::string_view& out) {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!U8(b) || (i == 4 && b > 0x07)) return false;
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (Left() < length) return false;
        out = std::string_view(reinterpret_cast<const char*>(p_), length);
        std::size_t bad = 0;
        if (!Ascii(p_, length) && !wire::ValidUtf8(out, bad)) return false;
        p_ += length;
        return true;
    }
    // Whether n bytes at `a` and `b` are the same; short runs in line.
    static bool SameBytes(const std::uint8_t* a, const char* b, std::size_t n) {
        if (n > 16) return std::memcmp(a, b, n) == 0;
        if (n >= 8) {  // two eight-byte words, overlapping when n < 16
            std::uint64_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
            std::memcpy(&a0, a, 8);
            std::memcpy(&b0, b, 8);
            std::memcpy(&a1, a + n - 8, 8);
            std::memcpy(&b1, b + n - 8, 8);
            return ((a0 ^ b0) | (a1 ^ b1)) == 0;
        }
        std::uint8_t diff = 0;
        for (std::size_t i = 0; i < n; ++i) diff |= static_cast<std::uint8_t>(a[i] ^ static_cast<std::uint8_t>(b[i]));
        return diff == 0;
    }
    // ASCII, the usual text, needs no further check; eight bytes at a time.
    // The last word overlaps the one before it rather than going byte by byte.
    static bool Ascii(const std::uint8_t* at, std::size_t n) {
        std::uint64_t high = 0;
        if (n >= 8) {
            const std::uint8_t* last = at + n - 8;
            for (; n >= 8; at += 8, n -= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, at, 8);
                high |= word;
            }
            if (n != 0) {
                std::uint64_t word = 0;
                std::memcpy(&word, last, 8);
                high |= word;
            }
        } else if (n >= 4) {
            std::uint32_t first = 0, end = 0;
            std::memcpy(&first, at, 4);
            std::memcpy(&end, at + n - 4, 4);
            high = first | end;
        } else {
            for (; n > 0; ++at, --n) high |= *at;
        }
        return (high & 0x8080808080808080ull) == 0;
    }
    bool Primitive(PrimitiveType type) {
        std::size_t size = 0;
        switch (type) {
            case PrimitiveType::Boolean:
                if (Left() < 1) return false;  // any byte but 0 is true
                ++p_;
                return true;
            case PrimitiveType::DateTime: {
                if (Left() < 8) return false;
                const std::uint64_t raw = Load32(p_) | (static_cast<std::uint64_t>(Load32(p_ + 4)) << 32);
                if ((raw & 0x3FFFFFFFFFFFFFFFull) > wire::kMaxDateTimeTicks) return false;
                p_ += 8;
                return true;
            }
            case PrimitiveType::Char:
            case PrimitiveType::Decimal: return false;  // not in saves; the general path reads them
            default: size = wire::PrimitiveMinSize(type); break;
        }
        if (size == 0 || Left() < size) return false;
        p_ += size;
        return true;
    }
    // A class name, refused where the general path refuses it. The lists of
    // a save name one element class after another, so a name with the same
    // bytes as the last one checked is taken without checking it again.
    bool TypeName() {
        const std::size_t last = lastTypeName_.size();
        if (hasLastTypeName_ && Left() > last && *p_ == last && SameBytes(p_ + 1, lastTypeName_.data(), last)) {
            p_ += 1 + last;
            return true;
        }
        std::string_view name;
        if (!Text(name) || !ValidTypeName(name)) return false;
        if (name.size() < 0x80) {  // a one-byte length, as the check above reads it
            lastTypeName_ = name;
            hasLastTypeName_ = true;
        }
        return true;
    }
    // The type-name grammar, run once per name and thread: the same names
    // (the game's classes and collections) come back in every save. At most
    // kKnownNames are remembered; any further name is checked every time.
    static bool ValidTypeName(std::string_view name) {
        static constexpr std::size_t kKnownNames = 64;
        static thread_local std::vector<std::string> known;
        for (const std::string& k : known) {
            if (k.size() == name.size() && k == name) return true;
        }
        if (!wire::ValidTypeName(name)) return false;
        if (known.size() < kKnownNames) known.emplace_back(name);
        return true;
    }
    bool PrimitiveTypeByte(PrimitiveType& out) {
        std::uint8_t b = 0;
        if (!U8(b) || !wire::IsValuePrimitive(b)) return false;
        out = static_cast<PrimitiveType>(b);
        return true;
    }

    // [SECTION] Reader: ids and references

    // The slot of `id`; ids up to the input size live in flat tables.
    [[gnu::always_inline]] inline Slot* Find(std::int32_t id) {
        const std::uint64_t magnitude = id < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(id))
                                               : static_cast<std::uint64_t>(id);
        if (magnitude > limit_) {
            auto it = sparse_.find(id);
            return it == sparse_.end() ? nullptr : &it->second;
        }
        std::vector<Slot>& table = id < 0 ? negative_ : positive_;
        return magnitude < table.size() ? &table[magnitude] : nullptr;
    }
    [[gnu::always_inline]] inline Slot& At(std::int32_t id) {
        const std::uint64_t magnitude = id < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(id))
                                               : static_cast<std::uint64_t>(id);
        if (magnitude > limit_) return sparse_[id];
        std::vector<Slot>& table = id < 0 ? negative_ : positive_;
        if (magnitude >= table.size()) table.resize(std::max<std::size_t>(magnitude + 1, 2 * table.size()));
        std::size_t& used = id < 0 ? negativeUsed_ : positiveUsed_;
        used = std::max<std::size_t>(used, magnitude + 1);
        return table[magnitude];
    }
    // A new untagged target for an id nothing referred to; 0 when taken.
    std::uint32_t NewTarget(std::int32_t id) {
        if (id == 0) return 0;
        Slot& s = At(id);
        return s.target != 0 ? 0 : NewTarget(s);
    }
    // The same for the slot of an id, looked up already, that has no target.
    [[gnu::always_inline]] inline std::uint32_t NewTarget(Slot& s) {
        if (targetCount_ == targets_.size()) [[unlikely]] MoreTargets();
        targets_[targetCount_] = Target{};
        s.target = static_cast<std::uint32_t>(++targetCount_);
        undefined_ += s.kind == kFree;
        return s.target;
    }
    // targets_ is kept at its full size, the first targetCount_ in use, so
    // that making a target is a store rather than a call.
    [[gnu::noinline]] void MoreTargets() { targets_.resize(std::max<std::size_t>(64, 2 * targets_.size())); }
    // Defines an object. Only a top-level class or array record (`fills`)
    // may be one that is expected to be read as an object of its own.
    [[gnu::always_inline]] inline bool Define(std::int32_t id, Kind kind, std::uint32_t aux, bool fills) {
        if (id == 0 || aux >= kMaxAux) return false;
        Slot& s = At(id);
        if (s.kind != kFree) return false;
        if (!fills && s.target != 0 && targets_[s.target - 1].tag != nullptr) return false;
        undefined_ -= s.target != 0;
        s.kind = kind;
        s.aux = aux;
        definedTarget_ = s.target;
        return true;
    }

    // A reference where an object of type T is read.
    template <Object T>
    bool Expect(std::int32_t id, Ref<T>& out) {
        if (id == 0) return false;
        Slot& s = At(id);
        if (s.target != 0) {
            Target& t = targets_[s.target - 1];
            if (t.tag == Tag<T>()) {
                out = t.held != 0 ? std::static_pointer_cast<T>(held_[t.held - 1])
                                  : *static_cast<const Ref<T>*>(t.owner);
                return true;
            }
            if (t.tag != nullptr || s.kind != kFree) return false;
            Claim<T>(t, out);
            return true;
        }
        if (s.kind != kFree) return false;  // defined before, and not read
        Claim<T>(targets_[NewTarget(s) - 1], out);
        return true;
    }
    // Makes the object of `t` in `out`. Holders that move while the stream
    // is read (dictionary values) leave a copy here.
    template <Object T>
    void Claim(Target& t, Ref<T>& out) {
        out = std::allocate_shared<T>(RecordAllocator<T>(arena_));
        t.tag = Tag<T>();
        t.raw = out.get();
        t.fill = &FillObject<T>;
        if (movingHolder_) {
            held_.push_back(out);
            t.held = static_cast<std::uint32_t>(held_.size());
        } else {
            t.owner = &out;
        }
    }
    // A reference to an array that `fill` reads into `owner`. The runtime
    // gives all empty lists of a type one empty array; an array of several
    // owners is read here only when it is empty (the general path reads the
    // others).
    template <class Tagged>
    bool ExpectArray(std::int32_t id, void* owner, std::int64_t size, FillFn fill) {
        if (id == 0) return false;
        Slot& s = At(id);
        if (s.target != 0 && s.kind == kFree && targets_[s.target - 1].tag == Tag<Tagged>()) {
            Target& t = targets_[s.target - 1];
            t.shared = true;
            t.size = std::max(t.size, size);
            return true;
        }
        if (s.target != 0 || s.kind != kFree) return false;
        Target& t = targets_[NewTarget(s) - 1];
        t.tag = Tag<Tagged>();
        t.raw = owner;
        t.fill = fill;
        t.size = size;
        t.array = true;
        return true;
    }
    // A reference where nothing is read: it must only resolve.
    bool Ignore(std::int32_t id) {
        if (id == 0) return false;
        Slot& s = At(id);
        if (s.target == 0) NewTarget(s);
        return true;
    }

    // [SECTION] Reader: the header, libraries and the record loop

    bool Header(std::int32_t& rootId) {
        std::uint8_t type = 0;
        std::int32_t headerId = 0, major = 0, minor = 0;
        return U8(type) && type == wire::kHeader && I32(rootId) && I32(headerId) && I32(major) && I32(minor) &&
               major == 1 && minor == 0 && rootId != 0;
    }
    bool Library() {
        std::int32_t id = 0;
        std::string_view name;
        if (!I32(id) || !Text(name) || !wire::ValidLibraryName(name)) return false;
        for (const auto& [known, length] : libraries_) {
            if (known == id) return false;
        }
        libraries_.emplace_back(id, name.size());
        return true;
    }
    bool LibraryId() {
        std::int32_t id = 0;
        return I32(id) && KnownLibrary(id);
    }
    bool KnownLibrary(std::int32_t id) {
        for (const auto& [known, length] : libraries_) {
            if (known != id) continue;
            if (length > libraryBudget_) return false;
            libraryBudget_ -= length;
            return true;
        }
        return false;
    }
    // The next record's type, past any library records.
    [[gnu::always_inline]] inline bool Next(std::uint8_t& type) {
        for (;;) {
            if (!U8(type)) return false;
            if (type != wire::kBinaryLibrary) return true;
            if (!Library()) return false;
        }
    }

    // Top-level records up to the end record.
    bool Records() {
        for (;;) {
            std::uint8_t type = 0;
            if (!Next(type)) return false;
            // Most records repeat a class: tested on its own, as the switch's
            // jump is predicted less well than one branch.
            if (type == wire::kClassWithId) {
                if (!ClassRecord(type)) return false;
                continue;
            }
            switch (type) {
                case wire::kMessageEnd: return p_ == end_;
                case wire::kSystemClassWithMembersAndTypes:
                case wire::kClassWithMembersAndTypes:
                    if (!ClassRecord(type)) return false;
                    break;
                case wire::kBinaryObjectString:
                    if (!String(nullptr)) return false;
                    break;
                case wire::kBinaryArray:
                case wire::kArraySingleObject: {
                    std::int32_t id = 0;
                    std::uint64_t length = 0;
                    if (!ArrayStart(type, id, length)) return false;
                    const Target* t = DefinedTarget();
                    if (t == nullptr || !t->array || (t->shared && length != 0)) return false;
                    const FillFn fill = t->fill;  // filling adds targets
                    if (!fill(*this, t->raw, t->size, 0, length)) return false;
                    break;
                }
                default: return false;
            }
        }
    }
    // [SECTION] Reader: class records and their declarations

    // A top-level class record (its type byte read), filled into the object
    // that expects it or, when nothing does, skipped.
    [[gnu::always_inline]] inline bool ClassRecord(std::uint8_t type) {
        std::int32_t id = 0;
        std::uint32_t layout = 0;
        if (!TopClassStart(type, id, layout)) return false;
        const Target* t = DefinedTarget();
        if (t == nullptr) return layouts_[layout]->allPrimitive && SkipMembers(layout);
        if (t->array) return false;
        const FillFn fill = t->fill;  // filling adds targets
        return fill(*this, t->raw, 0, layout, 0);
    }
    // The target of the object just defined, when something expects to read it.
    const Target* DefinedTarget() const {
        if (definedTarget_ == 0 || targets_[definedTarget_ - 1].tag == nullptr) return nullptr;
        return &targets_[definedTarget_ - 1];
    }

    // ClassStart for a top-level record. Top-level records come in runs of
    // one class (the writer writes the objects of a list one after the
    // other), so the class of the last ClassWithId record is kept: a record
    // of the same class id takes its layout without looking it up. A class
    // id, once defined, keeps its layout for the whole read.
    [[gnu::always_inline]] inline bool TopClassStart(std::uint8_t type, std::int32_t& id, std::uint32_t& layout) {
        if (type == wire::kClassWithId && lastTop_.metadata != 0 && Left() >= 8 &&
            static_cast<std::int32_t>(Load32(p_ + 4)) == lastTop_.metadata) {
            id = static_cast<std::int32_t>(Load32(p_));
            p_ += 8;
            layout = lastTop_.layout;
            if (lastTop_.count > Left()) return false;
            return Define(id, kClass, layout, true);
        }
        if (!ClassStart(type, id, layout, true)) return false;
        if (type == wire::kClassWithId) {
            lastTop_ = LastClass{static_cast<std::int32_t>(Load32(p_ - 4)), layout, layouts_[layout]->count};
        }
        return true;
    }
    // A class record's id and layout, the id defined. Untyped classes are
    // left to the general path.
    [[gnu::always_inline]] inline bool ClassStart(std::uint8_t type, std::int32_t& id, std::uint32_t& layout,
                                                  bool fills) {
        if (!I32(id)) return false;
        if (type == wire::kClassWithId) {
            std::int32_t metadata = 0;
            if (!I32(metadata)) return false;
            const Slot* s = Find(metadata);
            if (s == nullptr || s->kind != kClass) return false;
            layout = s->aux;
        } else if (!Declare(type, layout)) {
            return false;
        }
        if (layouts_[layout]->count > Left()) return false;
        return Define(id, kClass, layout, fills);
    }
    // A class declaration, after the record's id.
    [[gnu::noinline]] bool Declare(std::uint8_t type, std::uint32_t& layout) {
        if (type != wire::kSystemClassWithMembersAndTypes && type != wire::kClassWithMembersAndTypes) return false;
        // Saves of one game declare the same classes in the same order: the
        // k-th declaration is first compared with the k-th of the last read
        // on this thread, and the same bytes are not parsed again.
        std::vector<std::unique_ptr<KnownDeclaration>>& known = KnownDeclarations();
        const std::size_t k = declared_++;
        if (k < known.size()) {
            const KnownDeclaration& d = *known[k];
            if (d.type == type && Left() >= d.bytes.size() &&
                std::memcmp(p_, d.bytes.data(), d.bytes.size()) == 0) {
                return Redeclare(d, layout);
            }
        }
        const std::uint8_t* start = p_;
        std::vector<std::uint32_t> libraryAt;
        FileLayout l;
        std::int32_t count = 0;
        if (!Text(l.name) || !ValidTypeName(l.name) || !Count(count)) return false;
        const auto countEnd = static_cast<std::uint32_t>(p_ - start);
        if (static_cast<std::uint64_t>(count) * 3 > Left()) return false;
        l.count = static_cast<std::uint32_t>(count);
        l.members.resize(l.count, FileMember{{}, BinaryType::Object, PrimitiveType::None});
        for (FileMember& m : l.members) {
            if (!Text(m.name)) return false;
        }
        if (l.count > 1) {
            std::vector<std::string_view> names;
            names.reserve(l.count);
            for (const FileMember& m : l.members) names.push_back(m.name);
            if (wire::DuplicateName(std::move(names))) return false;
        }
        for (FileMember& m : l.members) {
            std::uint8_t b = 0;
            if (!U8(b) || b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) return false;
            m.type = static_cast<BinaryType>(b);
        }
        for (FileMember& m : l.members) {
            switch (m.type) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    if (!PrimitiveTypeByte(m.primitive)) return false;
                    break;
                case BinaryType::SystemClass:
                    if (!TypeName()) return false;
                    break;
                case BinaryType::Class:
                    if (!TypeName()) return false;
                    libraryAt.push_back(static_cast<std::uint32_t>(p_ - start));
                    if (!LibraryId()) return false;
                    break;
                default: break;
            }
            l.allPrimitive = l.allPrimitive && m.type == BinaryType::Primitive;
        }
        if (type == wire::kClassWithMembersAndTypes) {
            libraryAt.push_back(static_cast<std::uint32_t>(p_ - start));
            if (!LibraryId()) return false;
        }
        if (k <= known.size() && k < kKnownDeclarations) {
            auto d = std::make_unique<KnownDeclaration>();
            d->type = type;
            d->bytes.assign(start, p_);
            d->countEnd = countEnd;
            d->libraryAt = std::move(libraryAt);
            d->layout = l;  // unbound; its names are moved into d's bytes below
            auto into = [&](std::string_view& name) {
                name = std::string_view(reinterpret_cast<const char*>(d->bytes.data()) +
                                            (reinterpret_cast<const std::uint8_t*>(name.data()) - start),
                                        name.size());
            };
            into(d->layout.name);
            for (FileMember& m : d->layout.members) into(m.name);
            if (k == known.size()) {
                known.push_back(std::move(d));
            } else {
                known[k] = std::move(d);
            }
        }
        layouts_.push_back(std::make_unique<FileLayout>(std::move(l)));
        layout = static_cast<std::uint32_t>(layouts_.size() - 1);
        return true;
    }
    // A declaration with the bytes of `d`: its checks that depend on the
    // rest of the stream (the room left, the libraries) are made again.
    bool Redeclare(const KnownDeclaration& d, std::uint32_t& layout) {
        if (static_cast<std::uint64_t>(d.layout.count) * 3 > Left() - d.countEnd) return false;
        for (std::uint32_t at : d.libraryAt) {
            if (!KnownLibrary(static_cast<std::int32_t>(Load32(p_ + at)))) return false;
        }
        p_ += d.bytes.size();
        layouts_.push_back(std::make_unique<FileLayout>(d.layout));
        layout = static_cast<std::uint32_t>(layouts_.size() - 1);
        return true;
    }

    // [SECTION] Reader: arrays and strings

    bool ArrayStart(std::uint8_t type, std::int32_t& id, std::uint64_t& length) {
        std::int32_t n = 0;
        if (type == wire::kArraySingleObject) {
            if (!I32(id) || !Count(n)) return false;
        } else {
            std::uint8_t shape = 0, element = 0;
            std::int32_t rank = 0;
            if (!I32(id) || !U8(shape) || shape != static_cast<std::uint8_t>(engine::nrbf::ArrayShape::Single) ||
                !I32(rank) || rank != 1 || !Count(n) || !U8(element)) {
                return false;
            }
            switch (static_cast<BinaryType>(element)) {
                case BinaryType::SystemClass:
                    if (!TypeName()) return false;
                    break;
                case BinaryType::Class:
                    if (!TypeName() || !LibraryId()) return false;
                    break;
                case BinaryType::Object:
                case BinaryType::ObjectArray:
                case BinaryType::StringArray: break;
                default: return false;  // arrays of primitives or strings are no lists of records
            }
        }
        length = static_cast<std::uint64_t>(n);
        return Define(id, kArray, 0, true);
    }

    // A string record (its type byte read); `out` takes the text.
    bool String(NullableString* out) {
        std::int32_t id = 0;
        std::string_view text;
        if (!I32(id) || !Text(text)) return false;
        if (!Define(id, kString, static_cast<std::uint32_t>(strings_.size()), false)) return false;
        strings_.push_back(text);
        if (out) out->emplace(text);
        return true;
    }

    // [SECTION] Reader: members that are not read

    bool SkipMembers(std::uint32_t layout) {
        for (const FileMember& m : layouts_[layout]->members) {
            if (!Skip(m)) return false;
        }
        return true;
    }
    bool Skip(const FileMember& m) {
        if (m.type == BinaryType::Primitive) return Primitive(m.primitive);
        std::uint8_t type = 0;
        if (!Next(type)) return false;
        switch (type) {
            case wire::kObjectNull: return true;
            case wire::kMemberReference: {
                std::int32_t id = 0;
                return I32(id) && Ignore(id);
            }
            case wire::kBinaryObjectString: return String(nullptr);
            case wire::kMemberPrimitiveTyped: {
                PrimitiveType p = PrimitiveType::None;
                return m.type == BinaryType::Object && PrimitiveTypeByte(p) && Primitive(p);
            }
            case wire::kClassWithId:
            case wire::kSystemClassWithMembersAndTypes:
            case wire::kClassWithMembersAndTypes: {
                std::int32_t id = 0;
                std::uint32_t layout = 0;
                return ClassStart(type, id, layout, false) && layouts_[layout]->allPrimitive && SkipMembers(layout);
            }
            default: return false;
        }
    }

    // [SECTION] Reader: binding a file's classes to the descriptions

    // Per member of `layout`, the index of the name in `names` or -1; null
    // when the class is not named `className` or lacks a required name (the
    // first `required` of `names`).
    // Bind for kind T; `bind` makes the binding the first time.
    template <class T, class Make>
    [[gnu::always_inline]] inline const std::int16_t* BindAs(std::uint32_t layout, Make&& bind) {
        const FileLayout& l = *layouts_[layout];
        return l.bound == Tag<T>() ? l.bind.data() : bind();
    }
    const std::int16_t* Bind(std::uint32_t layout, const void* kind, const std::string& className,
                             std::span<const std::string_view> names, std::size_t required) {
        FileLayout& l = *layouts_[layout];
        if (l.bound == kind) return l.bind.data();
        if (l.bound != nullptr || !NamedAs(l.name, kind, className)) return nullptr;
        std::vector<std::int16_t> bind(l.count, -1);
        std::size_t found = 0;
        for (std::size_t n = 0; n < names.size(); ++n) {
            for (std::uint32_t i = 0; i < l.count; ++i) {
                if (l.members[i].name == names[n]) {
                    bind[i] = static_cast<std::int16_t>(n);
                    found += n < required;
                    break;  // names are unique (ClassStart refuses repeats)
                }
            }
        }
        if (found < required) return nullptr;
        l.inOrder = l.count == names.size();
        for (std::uint32_t i = 0; i < l.count && l.inOrder; ++i) l.inOrder = bind[i] == static_cast<std::int16_t>(i);
        l.bound = kind;
        l.bind = std::move(bind);
        return l.bind.data();
    }

    // Whether a file's class name, library names left out, is `className`.
    // Every save declares the same classes, so the names found to match are
    // remembered per thread (at most kKnownNames) and not taken apart again.
    static bool NamedAs(std::string_view fileName, const void* kind, const std::string& className) {
        static constexpr std::size_t kKnownNames = 64;
        struct Known {
            std::string fileName;
            const void* kind;
        };
        static thread_local std::vector<Known> known;
        for (const Known& k : known) {
            if (k.kind == kind && k.fileName == fileName) return true;
        }
        if (WithoutLibraries(fileName) != className) return false;
        if (known.size() < kKnownNames) known.push_back(Known{std::string(fileName), kind});
        return true;
    }

    template <Record R>
    static const std::vector<Field>& FieldsOf() {
        static const std::vector<Field> fields = [] {
            std::vector<Field> out;
            const R probe{};
            VisitFields(probe, [&](const char* name, const auto& member) {
                using T = std::remove_cvref_t<decltype(member)>;
                const auto offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&member) -
                                                             reinterpret_cast<const char*>(&probe));
                out.push_back(Field{name, offset, &ReadField<T>});
            });
            return out;
        }();
        return fields;
    }
    template <Record R>
    static const std::vector<std::string_view>& NamesOf() {
        static const std::vector<std::string_view> names = [] {
            std::vector<std::string_view> out;
            for (const Field& f : FieldsOf<R>()) out.emplace_back(f.name);
            return out;
        }();
        return names;
    }
    template <class T>
    static const std::string& ReadName() {
        static const std::string name = ClassName<T>({});
        return name;
    }

    // [SECTION] Reader: filling records

    template <Record R>
    bool Members(R& record, std::uint32_t layout, bool root) {
        const std::int16_t* bind =
            BindAs<R>(layout, [&] { return Bind(layout, Tag<R>(), ReadName<R>(), NamesOf<R>(), NamesOf<R>().size()); });
        if (!bind) return false;
        const FileLayout& l = *layouts_[layout];
        if (l.inOrder) {
            // The file's class is the description: one read per member, in line.
            const FileMember* m = l.members.data();
            bool ok = true;
            VisitFields(record, [&](const char*, auto& member) { ok = ok && Read(member, *m++, root); });
            return ok;
        }
        const std::vector<Field>& fields = FieldsOf<R>();
        auto* base = reinterpret_cast<char*>(&record);
        for (std::uint32_t i = 0; i < l.count; ++i) {
            const FileMember& m = l.members[i];
            if (bind[i] < 0) {
                if (!Skip(m)) return false;
                continue;
            }
            const Field& f = fields[static_cast<std::size_t>(bind[i])];
            if (!f.read(*this, base + f.offset, m, root)) return false;
        }
        return true;
    }
    template <Record Root>
    static bool FillRoot(DirectReader& r, void* object, std::int64_t, std::uint32_t layout, std::uint64_t) {
        return r.Members(*static_cast<Root*>(object), layout, true);
    }
    template <Object T>
    static bool FillObject(DirectReader& r, void* object, std::int64_t, std::uint32_t layout, std::uint64_t) {
        return r.Fill(*static_cast<T*>(object), layout);
    }
    template <Record R>
    bool Fill(R& record, std::uint32_t layout) {
        return Members(record, layout, false);
    }

    // [SECTION] Reader: filling lists and dictionaries

    template <Record R>
    bool Fill(List<R>& list, std::uint32_t layout) {
        static constexpr std::string_view names[] = {"_items", "_size"};
        const std::int16_t* bind =
            BindAs<List<R>>(layout, [&] { return Bind(layout, Tag<List<R>>(), ReadName<List<R>>(), names, 2); });
        if (!bind) return false;
        const FileLayout& l = *layouts_[layout];
        std::int32_t items = 0, size = 0;
        for (std::uint32_t i = 0; i < l.count; ++i) {
            const FileMember& m = l.members[i];
            if (bind[i] == 0) {
                if (m.type == BinaryType::Primitive || !ReferenceOrNull(items)) return false;
            } else if (bind[i] == 1) {
                if (m.type != BinaryType::Primitive || m.primitive != PrimitiveType::Int32 || !I32(size)) return false;
            } else if (!Skip(m)) {
                return false;
            }
        }
        if (items == 0) return size == 0;
        return size >= 0 && ExpectArray<ListItemsOf>(items, &list, size, &FillItems<R>);
    }
    template <Record R>
    static bool FillItems(DirectReader& r, void* object, std::int64_t size, std::uint32_t, std::uint64_t length) {
        List<R>& list = *static_cast<List<R>*>(object);
        const auto count = static_cast<std::uint64_t>(size);
        if (count > length || !r.Spend(count)) return false;
        list.reserve(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < length;) {
            std::uint8_t type = 0;
            if (!r.Next(type)) return false;
            std::uint64_t nulls = 0;
            if (type == wire::kObjectNull) {
                nulls = 1;
            } else if (type == wire::kObjectNullMultiple256) {
                std::uint8_t n = 0;
                if (!r.U8(n)) return false;
                nulls = n;
            } else if (type == wire::kObjectNullMultiple) {
                std::int32_t n = 0;
                if (!r.Count(n)) return false;
                nulls = static_cast<std::uint64_t>(n);
            } else if (type == wire::kMemberReference) {
                std::int32_t id = 0;
                if (!r.I32(id)) return false;
                if (i < count) {
                    list.emplace_back();  // reserved: the element stays where it is
                    if (!r.Expect(id, list.back())) return false;
                } else if (!r.Ignore(id)) {
                    return false;
                }
                ++i;
                continue;
            } else {
                return false;
            }
            if (nulls == 0 || nulls > length - i) return false;
            for (std::uint64_t k = i; k < count && k < i + nulls; ++k) list.emplace_back();
            i += nulls;
        }
        return true;
    }

    template <class V>
    bool Fill(Dictionary<int, Ref<V>>& dict, std::uint32_t layout) {
        static constexpr std::string_view names[] = {"KeyValuePairs"};
        const std::int16_t* bind =
            Bind(layout, Tag<Dictionary<int, Ref<V>>>(), ReadName<Dictionary<int, Ref<V>>>(), names, 0);
        if (!bind) return false;
        const FileLayout& l = *layouts_[layout];
        for (std::uint32_t i = 0; i < l.count; ++i) {
            const FileMember& m = l.members[i];
            if (bind[i] != 0) {
                if (!Skip(m)) return false;
                continue;
            }
            std::int32_t pairs = 0;
            if (m.type == BinaryType::Primitive || !ReferenceOrNull(pairs)) return false;
            if (pairs != 0 && !ExpectArray<PairsOf>(pairs, &dict, 0, &FillPairs<V>)) return false;
        }
        return true;
    }
    template <class V>
    static bool FillPairs(DirectReader& r, void* object, std::int64_t, std::uint32_t, std::uint64_t length) {
        static constexpr std::string_view names[] = {"key", "value"};
        static const std::string pairName = PairName<V>({});
        auto& dict = *static_cast<Dictionary<int, Ref<V>>*>(object);
        if (!r.Spend(length)) return false;
        dict.Reserve(static_cast<std::size_t>(length));
        for (std::uint64_t i = 0; i < length; ++i) {
            std::uint8_t type = 0;
            std::int32_t id = 0;
            std::uint32_t layout = 0;
            if (!r.Next(type) || !r.ClassStart(type, id, layout, false)) return false;
            const std::int16_t* bind =
                r.BindAs<PairOf<V>>(layout, [&] { return r.Bind(layout, Tag<PairOf<V>>(), pairName, names, 2); });
            if (!bind) return false;
            const FileLayout& l = *r.layouts_[layout];
            int key = 0;
            Ref<V> value;
            for (std::uint32_t k = 0; k < l.count; ++k) {
                const FileMember& m = l.members[k];
                r.movingHolder_ = bind[k] == 1;
                const bool ok = bind[k] == 0   ? r.Read(key, m, false)
                                : bind[k] == 1 ? r.Read(value, m, false)
                                               : r.Skip(m);
                r.movingHolder_ = false;
                if (!ok) return false;
            }
            if (!dict.Add(key, std::move(value))) return false;
        }
        return true;
    }

    // A reference member: its id, or 0 for null.
    bool ReferenceOrNull(std::int32_t& id) {
        std::uint8_t type = 0;
        if (!Next(type)) return false;
        if (type == wire::kObjectNull) {
            id = 0;
            return true;
        }
        return type == wire::kMemberReference && I32(id) && id != 0;
    }

    bool Spend(std::uint64_t elements) {
        if (elements > budget_) return false;
        budget_ -= elements;
        return true;
    }

    // [SECTION] Reader: member values

    template <class T>
    static bool ReadField(DirectReader& r, void* at, const FileMember& m, bool required) {
        return r.Read(*static_cast<T*>(at), m, required);
    }
    bool Read(bool& out, const FileMember& m, bool) {
        if (m.type != BinaryType::Primitive || m.primitive != PrimitiveType::Boolean || p_ == end_) {
            return false;
        }
        out = *p_++ != 0;
        return true;
    }
    bool Read(int& out, const FileMember& m, bool) {
        if (m.type != BinaryType::Primitive || m.primitive != PrimitiveType::Int32) return false;
        std::int32_t v = 0;
        if (!I32(v)) return false;
        out = v;
        return true;
    }
    bool Read(float& out, const FileMember& m, bool) {
        if (m.type != BinaryType::Primitive || m.primitive != PrimitiveType::Single || Left() < 4) return false;
        out = std::bit_cast<float>(Load32(p_));
        p_ += 4;
        return true;
    }
    bool Read(NullableString& out, const FileMember& m, bool) {
        std::uint8_t type = 0;
        if (m.type == BinaryType::Primitive || !Next(type)) return false;
        if (type == wire::kObjectNull) {
            out.reset();
            return true;
        }
        if (type == wire::kBinaryObjectString) return String(&out);
        std::int32_t id = 0;
        if (type != wire::kMemberReference || !I32(id)) return false;
        const Slot* s = Find(id);  // a string written before: shared text
        if (s == nullptr || s->kind != kString) return false;
        out.emplace(strings_[s->aux]);
        return true;
    }
    template <Enumeration E>
    [[gnu::always_inline]] inline bool Read(E& out, const FileMember& m, bool) {
        if (m.type == BinaryType::Primitive) {
            std::int32_t v = 0;
            if (m.primitive != PrimitiveType::Int32 || !I32(v)) return false;
            out = static_cast<E>(v);
            return true;
        }
        // A repeat of a plain box (one Int32 `value__`) read before: a
        // ClassWithId record of the same class, its id and its value, with
        // no look-ups. Anything else takes the general steps.
        const std::uint32_t kind = DeclarationSlot<E>();
        if (kind < plainBoxes_.size()) {
            const PlainBox seen = plainBoxes_[kind];
            if (seen.metadata != 0 && Left() >= 13 && p_[0] == wire::kClassWithId &&
                static_cast<std::int32_t>(Load32(p_ + 5)) == seen.metadata) {
                if (!Define(static_cast<std::int32_t>(Load32(p_ + 1)), kClass, seen.layout, false)) return false;
                out = static_cast<E>(static_cast<std::int32_t>(Load32(p_ + 9)));
                p_ += 13;
                return true;
            }
        }
        return ReadBox(out);
    }
    // An enumeration's box, the first of its class or in any other shape.
    template <Enumeration E>
    [[gnu::noinline]] bool ReadBox(E& out) {
        static constexpr std::string_view names[] = {"value__"};
        std::uint8_t type = 0;
        if (!Next(type)) return false;
        std::int32_t id = 0;
        std::uint32_t layout = 0;
        if (!ClassStart(type, id, layout, false)) return false;
        const std::int16_t* bind = BindAs<E>(layout, [&] { return Bind(layout, Tag<E>(), ReadName<E>(), names, 1); });
        if (!bind || !layouts_[layout]->allPrimitive) return false;
        const FileLayout& l = *layouts_[layout];
        if (type == wire::kClassWithId && l.inOrder && l.members[0].primitive == PrimitiveType::Int32) {
            const std::uint32_t kind = DeclarationSlot<E>();
            if (kind >= plainBoxes_.size()) plainBoxes_.resize(kind + 1);
            plainBoxes_[kind] = PlainBox{static_cast<std::int32_t>(Load32(p_ - 4)), layout};  // the class id, just read
        }
        for (std::uint32_t i = 0; i < l.count; ++i) {
            const FileMember& f = l.members[i];
            if (bind[i] == 0) {
                std::int32_t v = 0;
                if (f.primitive != PrimitiveType::Int32 || !I32(v)) return false;
                out = static_cast<E>(v);
            } else if (!Primitive(f.primitive)) {
                return false;
            }
        }
        return true;
    }
    template <Object T>
    bool Read(Ref<T>& out, const FileMember& m, bool required) {
        std::int32_t id = 0;
        if (m.type == BinaryType::Primitive || !ReferenceOrNull(id)) return false;
        if (id == 0) {
            out.reset();
            return !required;
        }
        return Expect(id, out);
    }

    // [SECTION] Reader: its state, and the tables kept from one read to the next

    const std::uint8_t* begin_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::size_t limit_;
    std::size_t libraryBudget_;  // as the engine decoder counts library names
    std::uint64_t budget_;       // list elements and dictionary entries
    std::vector<std::pair<std::int32_t, std::size_t>> libraries_;
    std::vector<std::unique_ptr<FileLayout>> layouts_;
    std::vector<Slot> positive_, negative_;
    std::unordered_map<std::int32_t, Slot> sparse_;
    std::vector<Target> targets_;
    std::size_t targetCount_ = 0;
    std::vector<std::shared_ptr<void>> held_;
    std::size_t undefined_ = 0;  // ids referred to and not defined yet
    std::uint32_t definedTarget_ = 0;  // Slot::target of the id Define defined last
    bool movingHolder_ = false;
    std::string_view lastTypeName_;  // in the input: the last class name TypeName checked
    bool hasLastTypeName_ = false;
    std::vector<std::string_view> strings_;
    // Per enumeration (by its declaration slot), the class id and layout of
    // its plain box once a repeat of it was read; 0 before.
    struct PlainBox {
        std::int32_t metadata = 0;
        std::uint32_t layout = 0;
    };
    std::vector<PlainBox> plainBoxes_;
    // The class of the last top-level ClassWithId record (see TopClassStart).
    struct LastClass {
        std::int32_t metadata = 0;
        std::uint32_t layout = 0;
        std::uint32_t count = 0;
    };
    LastClass lastTop_;
    std::size_t declared_ = 0;  // class declarations read so far
    std::size_t positiveUsed_ = 0, negativeUsed_ = 0;  // slots that may be taken: cleared at the end
    RecordArena* arena_;
};

struct DirectReader::Tables {
    std::vector<Slot> positive, negative;
    std::vector<Target> targets;
    std::vector<std::string_view> strings;
    std::vector<std::shared_ptr<void>> held;
};

inline DirectReader::Tables& DirectReader::Kept() {
    static thread_local Tables tables;
    return tables;
}

inline DirectReader::DirectReader(std::span<const std::uint8_t> bytes)
    : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()), limit_(bytes.size()),
      libraryBudget_(64 * bytes.size() + (16u << 20)), budget_(ElementBudget(bytes.size())),
      arena_(RecordArena::Make(bytes.size())) {
    // The tables of the last read on this thread are reused, so that a
    // load allocates little besides the state it makes; their sizes are
    // guesses from saves (an id per 40 bytes or so).
    Tables& kept = Kept();
    positive_.swap(kept.positive);
    negative_.swap(kept.negative);
    targets_.swap(kept.targets);
    strings_.swap(kept.strings);
    held_.swap(kept.held);
    // Kept tables are all free: each read clears the slots it used.
    const std::size_t ids = std::min<std::size_t>(limit_ + 1, bytes.size() / 32 + 16);
    if (positive_.size() < ids) positive_.resize(ids);
    if (negative_.size() < ids) negative_.resize(ids);
    targets_.reserve(bytes.size() / 32);  // room, not yet made: MoreTargets makes what a read needs
}

inline DirectReader::~DirectReader() {
    arena_->Release();
    Tables& kept = Kept();
    strings_.clear();
    held_.clear();  // kept empty: a later read must not hold this one's objects
    // A free slot is all zero bytes: cleared in bulk.
    static_assert(std::is_trivially_copyable_v<Slot> && kFree == 0);
    if (positiveUsed_ != 0) std::memset(static_cast<void*>(positive_.data()), 0, positiveUsed_ * sizeof(Slot));
    if (negativeUsed_ != 0) std::memset(static_cast<void*>(negative_.data()), 0, negativeUsed_ * sizeof(Slot));
    positive_.swap(kept.positive);
    negative_.swap(kept.negative);
    targets_.swap(kept.targets);
    strings_.swap(kept.strings);
    held_.swap(kept.held);
}

}  // namespace outpost::save
