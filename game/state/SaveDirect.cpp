#include "game/state/SaveDirect.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace outpost::save {
namespace {

std::atomic<std::uint32_t>& SlotCounter() {
    static std::atomic<std::uint32_t> counter{0};
    return counter;
}

class CodeWriter {
public:
    explicit CodeWriter(DeclarationCode& code) : code_(code) {}

    void Byte(std::uint8_t b) { code_.bytes.push_back(b); }
    void I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    // The id is known only while a save is written, so four zero bytes hold its place and
    // DirectWriter::Declaration overwrites them at the noted offset.
    void LibraryId() {
        code_.needsLibrary = true;
        code_.libraryAt.push_back(static_cast<std::uint32_t>(code_.bytes.size()));
        I32(0);
    }
    void Text(std::string_view text) {
        std::size_t bad = 0;
        if (text.size() > 0x7FFFFFFFu || !wire::ValidUtf8(text, bad)) code_.valid = false;
        auto length = static_cast<std::uint32_t>(text.size());
        // Seven bits a byte, lowest first, the high bit meaning more follow: 300 becomes 0xAC,
        // 0x02.
        while (length >= 0x80) {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        code_.bytes.insert(code_.bytes.end(), text.begin(), text.end());
    }
    // What follows a member's or an array's type byte.
    void TypeExtra(const engine::nrbf::TypeInfo& type) {
        using engine::nrbf::BinaryType;
        switch (type.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitive)); break;
            case BinaryType::SystemClass: Text(type.className); break;
            case BinaryType::Class:
                Text(type.className);
                LibraryId();
                break;
            default: break;
        }
    }

private:
    DeclarationCode& code_;
};

}  // namespace

std::uint32_t NextDeclarationSlot() { return SlotCounter()++; }
std::uint32_t DeclarationSlots() { return SlotCounter().load(); }

// As the engine encoder writes a class record after its type byte and id.
DeclarationCode ClassDeclaration(const engine::nrbf::ClassLayout& layout) {
    DeclarationCode code;
    code.recordType = layout.system ? wire::kSystemClassWithMembersAndTypes : wire::kClassWithMembersAndTypes;
    CodeWriter w(code);
    w.Text(layout.name);
    w.I32(static_cast<std::int32_t>(layout.members.size()));
    // The format groups names, then type bytes, then extras; DirectReader::Declare reads the same
    // three runs, so these loops cannot be merged.
    for (const auto& m : layout.members) w.Text(m.name);
    for (const auto& m : layout.members) w.Byte(static_cast<std::uint8_t>(m.type.type));
    for (const auto& m : layout.members) w.TypeExtra(m.type);
    if (!layout.system) w.LibraryId();
    return code;
}

DeclarationCode ElementDeclaration(const engine::nrbf::TypeInfo& element) {
    DeclarationCode code;
    CodeWriter w(code);
    w.Byte(static_cast<std::uint8_t>(element.type));
    w.TypeExtra(element);
    return code;
}

Declarations& Declarations::For(const std::string& library) {
    static thread_local Declarations declarations;
    // A thread keeps one set, and another library name discards it, so writers with different
    // names must not overlap on a thread.
    if (declarations.codes_.empty() || declarations.library_ != library) {
        declarations.library_ = library;
        declarations.codes_.clear();
        declarations.codes_.resize(DeclarationSlots());
    }
    return declarations;
}

namespace {
constexpr std::size_t kBlock = 64 * 1024;  // below the C library's threshold for mapping pages

// Full-size blocks of arenas that are gone, for the next load: a load then
// takes its blocks without the C library, and freeing a state does not make
// the C library merge its free lists (it does on each freed chunk this
// large). A few loads' worth are kept; any more go back to the C library.
// Arenas end on any thread, hence the lock; it is taken once per block.
class BlockPool {
public:
    static BlockPool& Get() {
        static BlockPool* pool = new BlockPool();  // never destroyed: arenas may end at exit, after statics
        return *pool;
    }
    std::unique_ptr<char[]> Take() {
        std::lock_guard lock(mutex_);
        if (count_ == 0) return nullptr;
        return std::move(blocks_[--count_]);
    }
    // False when the pool is full; the block is then the caller's still.
    bool Keep(std::unique_ptr<char[]>& block) {
        std::lock_guard lock(mutex_);
        if (count_ == kKept) return false;
        blocks_[count_++] = std::move(block);
        return true;
    }

private:
    static constexpr std::size_t kKept = 16;
    std::mutex mutex_;
    std::unique_ptr<char[]> blocks_[kKept];
    std::size_t count_ = 0;
};
}  // namespace

// The first block takes about twice the input (what a save's records need),
// up to one block size.
RecordArena* RecordArena::Make(std::size_t inputSize) {
    auto* arena = new RecordArena();
    // Rounded down to a multiple of 16 after adding 15: 1000 input bytes give 3024, while 40000
    // reach the cap of 65536.
    arena->nextBlock_ = std::min(kBlock, (2 * inputSize + 1024 + kAlign - 1) & ~(kAlign - 1));
    return arena;
}

RecordArena::~RecordArena() {
    for (Block& block : blocks_) {
        // A kept block stays poisoned: nothing may touch it until a later
        // arena hands it out again.
        if (block.size == kBlock && BlockPool::Get().Keep(block.bytes)) continue;
        Unpoison(block.bytes.get(), block.size);
    }
}

void RecordArena::Grow(std::size_t bytes) {
    const std::size_t size = std::max(nextBlock_, bytes);
    std::unique_ptr<char[]> block = size == kBlock ? BlockPool::Get().Take() : nullptr;
    if (!block) block = std::make_unique_for_overwrite<char[]>(size);
    blocks_.push_back(Block{std::move(block), size});
    next_ = blocks_.back().bytes.get();
    end_ = next_ + size;
    nextBlock_ = kBlock;
    Poison(next_, size);
}

}  // namespace outpost::save
