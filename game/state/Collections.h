#pragma once
// The shapes the game's state is made of. Records are shared by reference,
// never copied (a panel, the state and the save graph hold the same object),
// so every record, list and dictionary lives behind a shared pointer; a null
// pointer is a missing object.
#include <cassert>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace outpost {

template <class T>
using Ref = std::shared_ptr<T>;

// A list of shared records, in order of arrival.
template <class T>
using List = std::vector<Ref<T>>;

template <class T>
using Queue = std::deque<T>;

// A text that may be missing, as a string member of a .NET record may be
// null: a save keeps null and "" apart.
using NullableString = std::optional<std::string>;

// A dictionary that enumerates its entries the way the save file's
// dictionaries were always written and read back: in insertion order, except
// that an entry added after a removal takes the most recently freed place.
// Look-ups are linear: the game's dictionaries hold a handful of keys.
template <class K, class V>
class Dictionary {
public:
    struct Entry {
        K key{};
        V value{};
    };

    std::size_t Count() const { return count_; }
    bool ContainsKey(const K& key) const { return Find(key) != kNone; }

    // Adds a key that is not present yet. A present key leaves the
    // dictionary as it was and returns false: a key named twice by a save,
    // a content file or a designer value must not stop the game.
    bool Add(const K& key, V value) {
        if (ContainsKey(key)) return false;
        Insert(key, std::move(value));
        return true;
    }
    // Sets the value of `key`, adding it when missing.
    void Set(const K& key, V value) {
        const std::size_t i = Find(key);
        if (i != kNone) {
            slots_[i].entry.value = std::move(value);
        } else {
            Insert(key, std::move(value));
        }
    }
    // The value of a key known to be present: one just found or added. A
    // missing key is a programming error and asserts (in every build); a key
    // that comes from play or from a file is looked up with TryGetValue.
    V& At(const K& key) {
        const std::size_t i = Find(key);
        assert(i != kNone);
        return slots_[i].entry.value;
    }
    const V& At(const K& key) const {
        const std::size_t i = Find(key);
        assert(i != kNone);
        return slots_[i].entry.value;
    }
    bool TryGetValue(const K& key, V& out) const {
        const std::size_t i = Find(key);
        if (i == kNone) return false;
        out = slots_[i].entry.value;
        return true;
    }
    bool Remove(const K& key) {
        const std::size_t i = Find(key);
        if (i == kNone) return false;
        slots_[i].used = false;
        slots_[i].entry = Entry{};
        free_.push_back(i);
        --count_;
        return true;
    }
    // Room for `n` entries, so that adding them allocates once.
    void Reserve(std::size_t n) { slots_.reserve(n); }
    void Clear() {
        slots_.clear();
        free_.clear();
        count_ = 0;
    }

    // Entries in enumeration order.
    std::vector<Entry> Entries() const {
        std::vector<Entry> out;
        out.reserve(count_);
        for (const auto& s : slots_) {
            if (s.used) out.push_back(s.entry);
        }
        return out;
    }
    // Calls f(key, value) for each entry in enumeration order, without copies.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& s : slots_) {
            if (s.used) f(s.entry.key, s.entry.value);
        }
    }
    std::vector<K> Keys() const {
        std::vector<K> out;
        for (const auto& s : slots_) {
            if (s.used) out.push_back(s.entry.key);
        }
        return out;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Slot {
        Entry entry;
        bool used = false;
    };

    std::size_t Find(const K& key) const {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].used && slots_[i].entry.key == key) return i;
        }
        return kNone;
    }
    void Insert(const K& key, V value) {
        std::size_t i;
        if (!free_.empty()) {
            i = free_.back();
            free_.pop_back();
        } else {
            i = slots_.size();
            slots_.emplace_back();
        }
        slots_[i].entry = Entry{key, std::move(value)};
        slots_[i].used = true;
        ++count_;
    }

    std::vector<Slot> slots_;
    std::vector<std::size_t> free_;
    std::size_t count_ = 0;
};

}  // namespace outpost
