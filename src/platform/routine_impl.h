#pragma once
// Internals of routine.h: the promise type, the awaiters and the per-routine state that the frame
// loop schedules. Include routine.h, not this file.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace gv {

class GameObject;
class Engine;

namespace detail {

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, EndOfFrame, Until, While, Routine };

// Registers the running routine `root` as waiting; `at` is the frame to resume when the wait is over.
void SuspendOn(Routine::State& root, std::coroutine_handle<> at, WaitKind kind, double seconds,
               std::function<bool()> condition);
void SuspendOnRoutine(Routine::State& root, std::coroutine_handle<> at,
                      const std::shared_ptr<Routine::State>& target);
void ReportRoutineFailure(Routine::State& root, std::exception_ptr error);

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h)
    {
        SuspendOn(*h.promise().root, h, kind, seconds, std::move(condition));
    }
    void await_resume() const noexcept {}
};

} // namespace detail

// Per-coroutine record. Every Routine object owns one (and through it the coroutine frame); the
// record of a started routine is also what the frame loop schedules and what handles point to.
struct Routine::State : std::enable_shared_from_this<Routine::State> {
    Handle frame;                          // the coroutine frame owned by this record
    // The fields below are used only for a started (top-level) routine.
    GameObject* host = nullptr;
    Engine* engine = nullptr;
    std::coroutine_handle<> resumeAt;      // innermost suspended frame of the routine's tree
    detail::WaitKind wait = detail::WaitKind::None;
    std::uint64_t untilFrame = 0;
    double untilTime = 0.0;
    std::function<bool()> condition;
    std::vector<std::weak_ptr<State>> waiters; // routines waiting for this one to end
    std::size_t hostIndex = 0;
    bool started = false;
    bool running = false;                  // inside a resume right now
    bool done = false;                     // ran to its end
    bool stopped = false;                  // ended from outside (host gone, Stop) or by a failure

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();
    bool Ended() const { return done || stopped; }
};

struct Routine::promise_type {
    State* root = nullptr;                 // the started routine whose tree this frame belongs to
    std::coroutine_handle<> continuation;  // the parent frame when run as a child

    Routine get_return_object()
    {
        auto state = std::make_shared<State>();
        state->frame = Handle::from_promise(*this);
        return Routine(std::move(state));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept
        {
            promise_type& p = h.promise();
            // A child continues its parent, unless the whole routine was ended meanwhile.
            if (p.continuation && p.root && !p.root->stopped)
                return p.continuation;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept
    {
        if (root)
            detail::ReportRoutineFailure(*root, std::current_exception());
    }

    detail::WaitAwaiter await_transform(NextFrame) { return {detail::WaitKind::NextFrame, 0.0, {}}; }
    detail::WaitAwaiter await_transform(WaitSeconds w) { return {detail::WaitKind::Seconds, w.seconds, {}}; }
    detail::WaitAwaiter await_transform(EndOfFrame) { return {detail::WaitKind::EndOfFrame, 0.0, {}}; }
    detail::WaitAwaiter await_transform(WaitUntil w)
    {
        return {detail::WaitKind::Until, 0.0, std::move(w.condition)};
    }
    detail::WaitAwaiter await_transform(WaitWhile w)
    {
        return {detail::WaitKind::While, 0.0, std::move(w.condition)};
    }
    Routine::Awaiter await_transform(Routine&& child);
    RoutineHandle::Awaiter await_transform(const RoutineHandle& handle);
};

// co_await child: the child's first step runs at once (symmetric transfer), and the parent
// continues after the child's last step. The child's frame lives in this awaiter, so destroying
// the parent's frame destroys the child too.
struct Routine::Awaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.state_ || !child.state_->frame || child.state_->frame.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept
    {
        State* root = parent.promise().root;
        if (!root || root->stopped)
            return std::noop_coroutine();
        promise_type& cp = child.state_->frame.promise();
        cp.root = root;
        cp.continuation = parent;
        return child.state_->frame;
    }
    void await_resume() const noexcept {}
};

// co_await handle: waits until that started routine has ended (no wait if it already has).
struct RoutineHandle::Awaiter {
    std::shared_ptr<Routine::State> target;
    bool await_ready() const noexcept { return !target || !target->started || target->Ended(); }
    void await_suspend(Routine::Handle h)
    {
        Routine::State* root = h.promise().root;
        if (root == target.get()) { // waiting for itself would never end: go on next frame instead
            detail::SuspendOn(*root, h, detail::WaitKind::NextFrame, 0.0, {});
            return;
        }
        detail::SuspendOnRoutine(*root, h, target);
    }
    void await_resume() const noexcept {}
};

inline Routine::Awaiter Routine::promise_type::await_transform(Routine&& child)
{
    return Routine::Awaiter{std::move(child)};
}
inline RoutineHandle::Awaiter Routine::promise_type::await_transform(const RoutineHandle& handle)
{
    return RoutineHandle::Awaiter{handle.state_.lock()};
}

inline Routine::Routine(Routine&& other) noexcept : state_(std::move(other.state_)) {}
inline Routine& Routine::operator=(Routine&& other) noexcept
{
    state_ = std::move(other.state_);
    return *this;
}
inline Routine::~Routine() = default;
inline Routine::Awaiter Routine::operator co_await() && { return Routine::Awaiter{std::move(*this)}; }
inline RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{state_.lock()}; }

} // namespace gv
