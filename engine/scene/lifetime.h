#pragma once
// Weak references to scene objects and components: Get() gives nullptr once
// the target has been destroyed (at the end of the frame its destroy was
// asked for), the way a destroyed object compares equal to null in common engines.
#include <memory>

namespace engine {

class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<bool>(true)) {}
    Lifetime(const Lifetime&) : alive_(std::make_shared<bool>(true)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() { *alive_ = false; }

    void End() { *alive_ = false; }
    bool Alive() const { return *alive_; }
    std::weak_ptr<bool> Token() const { return alive_; }
    // The flag the token guards; valid while the token has not expired.
    const bool* Flag() const { return alive_.get(); }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target)
        : target_(target),
          token_(target ? target->LifetimeToken() : std::weak_ptr<bool>()),
          flag_(target ? target->LifetimeFlag() : nullptr) {}

    // Scene objects and components live on one thread: while the token has
    // not expired its flag is still there, and reading it needs no lock.
    T* Get() const { return flag_ && !token_.expired() && *flag_ ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The address it was made from, alive or not (for identity only).
    const void* Address() const { return target_; }

private:
    T* target_ = nullptr;
    std::weak_ptr<bool> token_;
    const bool* flag_ = nullptr;
};

}  // namespace engine
