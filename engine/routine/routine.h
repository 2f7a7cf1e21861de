#pragma once
// Timed routines on C++20 coroutines.
//
//   engine::Routine Door::OpenSlowly() {
//       while (_angle < 90) { _angle += 1; co_await engine::NextFrame(); }
//       co_await engine::RealSeconds(2);   // counts while the game is paused
//       Close();
//   }
//   StartRoutine(OpenSlowly());            // runs up to its first wait at once
//
// Waits: GameSeconds(n) (scaled game time; never ends while the game-speed
// factor is 0), RealSeconds(n), NextFrame(), Until(pred), While(pred), and
// co_await of another Routine, which runs inline and returns when it ends.
// Every wait lasts at least until the next frame's routine pass. Routines are
// resumed once per frame, after the per-frame callbacks, in the order they
// were started; a routine started during that pass waits for the next frame.
// A routine belongs to a component and stops when the component stops it, or
// when the component's object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Clock;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    // Gives up ownership of the coroutine frame.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a routine runs it inline as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind { Frame, GameSeconds, RealSeconds, Until, While };

struct WaitRequest {
    WaitKind kind = WaitKind::Frame;
    double seconds = 0.0;
    std::function<bool()> condition;
};

// The awaitables. Each records its wait in the running routine's state.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return WaitAwaiter{{WaitKind::Frame, 0.0, {}}}; }
inline WaitAwaiter GameSeconds(double seconds) { return WaitAwaiter{{WaitKind::GameSeconds, seconds, {}}}; }
inline WaitAwaiter RealSeconds(double seconds) { return WaitAwaiter{{WaitKind::RealSeconds, seconds, {}}}; }
// Resumes at the first routine pass at which `condition` holds.
inline WaitAwaiter Until(std::function<bool()> condition) {
    return WaitAwaiter{{WaitKind::Until, 0.0, std::move(condition)}};
}
// Resumes at the first routine pass at which `condition` no longer holds.
inline WaitAwaiter While(std::function<bool()> condition) {
    return WaitAwaiter{{WaitKind::While, 0.0, std::move(condition)}};
}

using RoutineId = std::uint64_t;

class RoutineScheduler;

struct RoutineState {
    RoutineId id = 0;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    Routine::Handle current;  // innermost running routine of the chain
    WaitRequest wait;
    double target = 0.0;             // for timed waits
    std::uint64_t suspendedFrame = 0;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine over and runs it up to its first wait. Returns 0 when
    // the routine is empty or finished without waiting.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    // The routine pass of a frame.
    void ResumeDue();

    // Called by the awaitables.
    void Suspend(RoutineState& state, WaitRequest request);

private:
    bool Due(const RoutineState& state) const;
    void Run(RoutineState& state);
    void Sweep();

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    RoutineId nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace engine
