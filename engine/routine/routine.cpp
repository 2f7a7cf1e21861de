/*
 * Runs coroutines in steps driven by the frame clock. Start takes over a routine's frame and
 * resumes it at once; each wait stores its request in the shared RoutineState and returns control,
 * and ResumeDue later resumes the innermost routine of each chain whose wait is over. Stopping and
 * finishing only set flags, and Sweep frees the frames once no pass is in progress.
 */
#include "engine/routine/routine.h"

#include <exception>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace engine {

// A routine whose wait ends within this margin of its target counts as due,
// so that 60 frames of 1/60 s end a one-second wait.
static constexpr double kTimeEpsilon = 1e-6;

// Returning a handle makes it the next coroutine to resume, so a parent carries on in the same
// pass its child ends. A stopped chain never goes back to its parent: it is marked finished and
// control returns to Run.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    const bool stopped = p.state && p.state->stopped;
    if (p.parent && !stopped) {
        if (p.state) p.state->current = p.parent;
        return p.parent;
    }
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine", std::string("a routine threw and was stopped: ") + e.what());
    } catch (...) {
        Log::Error("routine", "a routine threw and was stopped");
    }
    // The state is shared by the whole chain, so a throw in a child also ends the routines
    // awaiting it; they don't see the exception.
    if (state) state->stopped = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    RoutineState* state = parent.promise().state;
    child.promise().state = state;
    child.promise().parent = parent;
    // Later resumes must enter the child directly, since the parent stays suspended until the
    // child ends.
    if (state) state->current = child;
    return child;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* state = h.promise().state;
    if (state && state->scheduler) state->scheduler->Suspend(*state, std::move(request));
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : routines_) {
        if (r->root) r->root.destroy();
    }
}

void RoutineScheduler::Suspend(RoutineState& state, WaitRequest request) {
    state.wait = std::move(request);
    // Due compares this with the current frame, so a wait begun in frame 10 can't end before frame
    // 11, even one of zero seconds.
    state.suspendedFrame = clock_.FrameCount();
    switch (state.wait.kind) {
        case WaitKind::GameSeconds: state.target = clock_.GameTime() + state.wait.seconds; break;
        case WaitKind::RealSeconds: state.target = clock_.RealTimeSinceStart() + state.wait.seconds; break;
        default: state.target = 0.0; break;
    }
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = owner;
    state->scheduler = this;
    state->root = routine.Release();
    state->current = state->root;
    state->root.promise().state = state.get();
    // The reference stays good if the routine starts others and routines_ grows, because each
    // state has its own heap allocation.
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    Run(s);
    // Read before Sweep, which may free the state.
    const RoutineId id = s.id;
    const bool over = s.finished || s.stopped;
    if (over && passDepth_ == 0) Sweep();
    return over ? 0 : id;
}

void RoutineScheduler::Run(RoutineState& state) {
    state.running = true;
    // A count, not a flag: a running routine can start another, and the inner Run must not let
    // Sweep erase entries while the outer one is still working.
    ++passDepth_;
    state.current.resume();
    --passDepth_;
    state.running = false;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& r : routines_) {
        // Only marked here, so a routine can stop itself: it runs on to its next suspension and
        // isn't resumed after that.
        if (r->id == id) r->stopped = true;
    }
    if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& r : routines_) {
        if (r->owner == owner) r->stopped = true;
    }
    if (passDepth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const auto& r : routines_) {
        if (r->id == id) return !r->finished && !r->stopped;
    }
    return false;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (const auto& r : routines_) n += (!r->finished && !r->stopped) ? 1 : 0;
    return n;
}

bool RoutineScheduler::Due(const RoutineState& state) const {
    if (state.suspendedFrame >= clock_.FrameCount()) return false;
    switch (state.wait.kind) {
        case WaitKind::Frame: return true;
        case WaitKind::GameSeconds: return clock_.GameTime() + kTimeEpsilon >= state.target;
        case WaitKind::RealSeconds: return clock_.RealTimeSinceStart() + kTimeEpsilon >= state.target;
        // An empty condition ends the wait, as calling an empty std::function would throw.
        case WaitKind::Until: return !state.wait.condition || state.wait.condition();
        case WaitKind::While: return !state.wait.condition || !state.wait.condition();
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during the pass are appended and wait for the next one.
    const std::size_t count = routines_.size();
    ++passDepth_;
    // Indexed because a resumed routine may append to routines_ and invalidate iterators. Nothing
    // is erased during the loop, as passDepth_ is above zero.
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished || s.stopped) continue;
        if (!Due(s)) continue;
        Run(s);
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) {
        if (!(r->finished || r->stopped) || r->running) return false;
        // Destroying the root also destroys the objects living in its frame, including an awaited
        // temporary Routine and so its child's frame. The erase keeps the remaining routines in
        // start order.
        if (r->root) r->root.destroy();
        return true;
    });
}

}  // namespace engine
