#pragma once
// An event: an ordered list of listeners called with a payload.
//
//   Event<int> infoPanel;
//   infoPanel.Subscribe(this, &InfoPanel::InfoPanelOf);   // a component's method
//   infoPanel.Subscribe(&StaticHandler);               // a plain function
//   infoPanel.Raise(42);
//
// Rules:
// - Listeners are called in the order they subscribed, within Raise.
// - A listener whose component has been destroyed is skipped (its entry
//   stays until it is unsubscribed or the event is cleared).
// - Subscribing the same method of the same component twice adds it twice;
//   Unsubscribe removes every entry of that method of that component.
// - Listeners added or removed while the event is being raised take effect
//   at the next raise: Raise works on the list as it was when it began.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

template <class... Args>
class Event {
public:
    template <class C>
    void Subscribe(C* owner, void (C::*method)(Args...)) {
        Entry e = MakeKey(owner, method);
        e.alive = owner->LifetimeToken();
        e.bound = true;
        e.call = [owner, method](Args... args) { (owner->*method)(args...); };
        entries_.push_back(std::move(e));
    }
    void Subscribe(void (*function)(Args...)) {
        Entry e = MakeKey(function);
        e.call = [function](Args... args) { function(args...); };
        entries_.push_back(std::move(e));
    }

    template <class C>
    void Unsubscribe(C* owner, void (C::*method)(Args...)) {
        Remove(MakeKey(owner, method));
    }
    void Unsubscribe(void (*function)(Args...)) { Remove(MakeKey(function)); }

    // Removes every listener.
    void Clear() { entries_.clear(); }
    // Removes every listener bound to `owner`.
    void UnsubscribeAll(const void* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }

    void Raise(Args... args) const {
        // A copy: changes made by listeners apply to the next raise.
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (Alive(e)) e.call(args...);
        }
    }

    // Every entry, those of destroyed components included.
    std::size_t ListenerCount() const { return entries_.size(); }
    // Whether a raise now would call anyone: a plain function, or a
    // component that has not been destroyed.
    bool HasListeners() const {
        return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return Alive(e); });
    }

private:
    struct Entry {
        const void* owner = nullptr;
        std::type_index methodType = std::type_index(typeid(void));
        std::array<unsigned char, 2 * sizeof(void*)> methodBytes{};
        bool bound = false;
        std::weak_ptr<bool> alive;
        std::function<void(Args...)> call;

        bool SameKey(const Entry& o) const {
            return owner == o.owner && methodType == o.methodType && methodBytes == o.methodBytes;
        }
    };

    template <class M>
    static Entry KeyOf(const void* owner, M m) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "unsupported member pointer size");
        Entry e;
        e.owner = owner;
        e.methodType = std::type_index(typeid(M));
        std::memcpy(e.methodBytes.data(), &m, sizeof(M));
        return e;
    }
    template <class C>
    static Entry MakeKey(C* owner, void (C::*method)(Args...)) {
        return KeyOf(static_cast<const void*>(owner), method);
    }
    static Entry MakeKey(void (*function)(Args...)) { return KeyOf(nullptr, function); }

    static bool Alive(const Entry& e) {
        if (!e.bound) return true;
        const auto alive = e.alive.lock();
        return alive && *alive;
    }

    void Remove(const Entry& key) {
        std::erase_if(entries_, [&key](const Entry& e) { return e.SameKey(key); });
    }

    std::vector<Entry> entries_;
};

}  // namespace engine
