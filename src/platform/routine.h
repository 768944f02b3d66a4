#pragma once
// Step-wise routines as C++20 coroutines.
//
//   gv::Routine LoadAll() {
//       co_await gv::NextFrame{};                    // resumes on the next frame
//       co_await gv::WaitSeconds{0.5};               // seconds of frame time
//       co_await gv::WaitUntil{[&] { return ready; }};
//       co_await CopyFile();                         // run another routine and wait for its end
//   }
//   host->StartRoutine(LoadAll());                   // runs the first step inside this call
//
// A routine belongs to a host object (GameObject); when the host is destroyed its routines end
// without being resumed again (also in the middle of a wait, and with every child it awaits).
//
// When each wait is over (frame N is the frame during which the wait began, or the last frame
// when it began between frames):
//   NextFrame        routine phase of frame N+1
//   WaitSeconds{s}   routine phase of the first frame after N at which TimeSinceStart has grown
//                    by at least s (s <= 0 behaves like NextFrame)
//   EndOfFrame       end-of-frame phase of frame N if that phase has not begun yet, else of N+1
//   WaitUntil{c}     routine phase of the first frame after N at which c() is true (checked once
//   WaitWhile{c}     per frame from frame N+1 on; WaitWhile: until c() is false)
//   co_await child   no wait: the child's first step runs now; the parent goes on right after the
//                    child's last step, in the same phase
//   co_await handle  right after that routine ends (in the phase where it ended; the next routine
//                    phase if it was stopped between frames); no wait if it has already ended
// An exception escaping a routine ends the whole routine (with a log line); it never reaches
// the caller.
// moc cannot parse the standard coroutine headers; it needs none of this.
#ifndef Q_MOC_RUN
#include <coroutine>
#include <functional>
#include <memory>

namespace gv {

// Awaitables. Each suspends the routine; the frame loop resumes it when the wait is over.
struct NextFrame {};                                  // the next frame's routine phase
struct WaitSeconds { double seconds = 0.0; };         // once that much frame time has passed
struct EndOfFrame {};                                 // the end-of-frame phase of this frame
struct WaitUntil { std::function<bool()> condition; }; // checked once per frame, until true
struct WaitWhile { std::function<bool()> condition; }; // checked once per frame, while true

class RoutineHandle;

// The coroutine return type. Created suspended; StartRoutine (or co_await inside another routine)
// runs its first step at once.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return bool(state_); }

    // Awaiting a Routine inside another routine runs it as a child: its first step runs now, and
    // the parent continues after the child's last step.
    struct Awaiter;
    Awaiter operator co_await() &&;

    // Implementation detail shared with the frame loop.
    struct State;
    std::shared_ptr<State> state_;
    explicit Routine(std::shared_ptr<State> state) : state_(std::move(state)) {}
};

// A weak reference to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool Running() const;
    void Stop();

    // Awaiting a handle waits until that routine has ended (at once if it already has).
    struct Awaiter;
    Awaiter operator co_await() const;

    std::weak_ptr<Routine::State> state_;
};

} // namespace gv

#include "routine_impl.h"
#endif // Q_MOC_RUN
