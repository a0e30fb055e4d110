#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
class Engine;

// Waits a routine can co_await. Each resumes at a fixed point of the frame (see Engine.h):
// after Update for frames, seconds and predicates; after the physics step for fixed
// steps; after the GUI pass for the end of the frame.
struct WaitForSeconds {  // game time: stops while the time scale is 0
    float seconds;
};
struct WaitForSecondsRealtime {  // real time: ignores the time scale
    float seconds;
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

enum class RoutineState { Running, Done, Aborted };

struct RoutineStatus {
    RoutineState state = RoutineState::Running;
};

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Predicate };

// The scheduler's entry for a started routine: the outermost coroutine, the
// innermost one currently waiting, and what it waits for.
struct RoutineTask {
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    Behaviour* owner = nullptr;
    Engine* engine = nullptr;
    std::shared_ptr<RoutineStatus> status = std::make_shared<RoutineStatus>();
    WaitKind wait = WaitKind::None;
    double until = 0;
    long long frameSet = 0;
    unsigned long long passSet = 0;
    std::function<bool()> predicate;
    bool running = false;
    size_t slot = 0;

    void SetWait(WaitKind kind, double untilTime = 0);
};

// The return type of a routine: `Routine Blink() { co_await WaitForSeconds{0.2f}; }`.
// A routine does nothing until it is started with Behaviour::StartCoroutine or
// awaited by another routine, which then continues when it finishes.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Refers to a started routine; outlives it.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineStatus> s) : status_(std::move(s)) {}
    RoutineState state() const { return status_ ? status_->state : RoutineState::Done; }
    bool running() const { return state() == RoutineState::Running; }
    bool valid() const { return status_ != nullptr; }
    const std::shared_ptr<RoutineStatus>& status() const { return status_; }
    // Awaiting a handle waits until that routine ends (done or aborted).
    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<RoutineStatus> status_;
};

namespace detail {
template <WaitKind K>
struct SimpleWaitAwaiter {
    double until = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().task->SetWait(K, until); }
    void await_resume() const noexcept {}
};
struct PredicateAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
double ScaledNow();
double RealNow();
}  // namespace detail

inline auto operator co_await(NextFrame) {
    return detail::SimpleWaitAwaiter<WaitKind::NextFrame>{};
}
inline auto operator co_await(WaitForEndOfFrame) {
    return detail::SimpleWaitAwaiter<WaitKind::EndOfFrame>{};
}
inline auto operator co_await(WaitForFixedUpdate) {
    return detail::SimpleWaitAwaiter<WaitKind::FixedUpdate>{};
}
inline auto operator co_await(WaitForSeconds w) {
    return detail::SimpleWaitAwaiter<WaitKind::Seconds>{detail::ScaledNow() + w.seconds};
}
inline auto operator co_await(WaitForSecondsRealtime w) {
    return detail::SimpleWaitAwaiter<WaitKind::Realtime>{detail::RealNow() + w.seconds};
}
inline auto operator co_await(WaitUntil w) {
    return detail::PredicateAwaiter{std::move(w.predicate)};
}
inline auto operator co_await(WaitWhile w) {
    auto p = std::move(w.predicate);
    return detail::PredicateAwaiter{[p] { return !p(); }};
}

}  // namespace engine
