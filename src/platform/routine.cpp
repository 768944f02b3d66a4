// Scheduling of routines: starting, suspending on waits, resuming, and ending them.
#include "routine.h"

#include "engine.h"
#include "gameobject.h"
#include "log.h"
#include "routine_ops.h"

#include <exception>
#include <stdexcept>

namespace gv {

// Covers a routine that was never started, whose frame nobody else destroys. DestroyFrame clears
// the pointer, so the frame is not destroyed twice.
Routine::State::~State()
{
    if (frame)
        frame.destroy();
}

// The handle holds a weak reference: once the state is gone, or for a default handle, this is
// false and Stop() does nothing.
bool RoutineHandle::Running() const
{
    auto s = state_.lock();
    return s && s->started && !s->Ended();
}

void RoutineHandle::Stop()
{
    if (auto s = state_.lock())
        RoutineOps::Stop(*s);
}

void RoutineOps::Resume(Routine::State& s)
{
    if (s.Ended() || !s.resumeAt)
        return;
    // Finishing or stopping removes the host's shared pointer, which may be the last one; this
    // copy keeps s valid until the function returns.
    auto keep = s.shared_from_this();
    std::coroutine_handle<> at = s.resumeAt;
    // The wait is cleared before resuming because the body may suspend again during resume() and
    // fill these same fields with its next wait.
    s.resumeAt = {};
    s.wait = detail::WaitKind::None;
    s.condition = nullptr;
    s.running = true;
    at.resume();
    s.running = false;
    if (s.stopped) {
        DestroyFrame(s);
        return;
    }
    // resumeAt may belong to a child, so completion is judged by the top frame.
    if (s.frame.done())
        Finish(s);
}

void RoutineOps::DestroyFrame(Routine::State& s)
{
    // Destroying the top frame also destroys every child frame awaited inside it.
    if (Routine::Handle f = s.frame) {
        // Cleared before destroy(), since destructors of the routine's locals run inside it and
        // may come back to this state.
        s.frame = {};
        f.destroy();
    }
    s.resumeAt = {};
    s.condition = nullptr;
}

void RoutineOps::Detach(Routine::State& s)
{
    GameObject* host = s.host;
    if (!host)
        return;
    s.host = nullptr;
    auto& list = host->routines_;
    const std::size_t i = s.hostIndex;
    if (i < list.size() && list[i].get() == &s) {
        // The last entry fills the gap, so removal takes constant time but does not keep order.
        // Removing index 1 of 4 moves entry 3 to index 1 and updates its hostIndex; a stale index
        // would make its own removal miss.
        if (i + 1 != list.size()) {
            list[i] = std::move(list.back());
            list[i]->hostIndex = i;
        }
        list.pop_back();
    }
}

void RoutineOps::NotifyWaiters(Routine::State& s)
{
    if (s.waiters.empty())
        return;
    std::vector<std::weak_ptr<Routine::State>> waiters;
    // Taking the list first means each waiter is notified once, and additions made meanwhile
    // cannot disturb the loop. Waiters are queued with their engine, not resumed from inside the
    // routine that ended.
    waiters.swap(s.waiters);
    for (auto& w : waiters) {
        auto waiter = w.lock();
        if (waiter && !waiter->Ended() && waiter->wait == detail::WaitKind::Routine && waiter->engine)
            waiter->engine->QueueReady(waiter);
    }
}

void RoutineOps::Finish(Routine::State& s)
{
    auto keep = s.shared_from_this();
    s.done = true;
    // The frame goes before the waiters are notified, so the routine's locals are already
    // destroyed when waiters are queued. Stop() notifies first.
    DestroyFrame(s);
    Detach(s);
    NotifyWaiters(s);
}

void RoutineOps::Stop(Routine::State& s)
{
    if (!s.started || s.Ended())
        return;
    auto keep = s.shared_from_this();
    s.stopped = true;
    Detach(s);
    NotifyWaiters(s);
    if (!s.running)
        DestroyFrame(s); // a running routine is destroyed when it next suspends (see Resume)
}

RoutineHandle RoutineOps::Start(GameObject& host, Routine routine)
{
    RoutineHandle handle;
    std::shared_ptr<Routine::State> s = std::move(routine.state_);
    if (!s || !s->frame || s->started)
        return handle;
    if (host.destroyed_) {
        Log::Debug(QStringLiteral("Routine not started: its object is destroyed"));
        return handle;
    }
    s->started = true;
    s->host = &host;
    s->engine = host.engine_;
    s->frame.promise().root = s.get();
    s->resumeAt = s->frame;
    s->hostIndex = host.routines_.size();
    host.routines_.push_back(s);
    handle.state_ = s;
    // A routine begun inside a frame counts as one going on in it (its first step runs now).
    if (s->engine && s->engine->InFrame())
        s->engine->progressedThisFrame_ = true;
    Resume(*s);
    return handle;
}

namespace detail {

void SuspendOn(Routine::State& root, std::coroutine_handle<> at, WaitKind kind, double seconds,
               std::function<bool()> condition)
{
    if (root.stopped)
        return; // the resumer destroys the routine as soon as this suspension returns to it
    Engine* e = root.engine;
    if (!e)
        return;
    // This is the coroutine that awaited, possibly a child deep inside the root, so resuming
    // continues exactly there.
    root.resumeAt = at;
    root.wait = kind;
    // For a wait asked for in frame 10, these two phases give an end-of-frame target of 10 and
    // other phases give 11.
    const bool beforeEnd = e->phase_ == Engine::Phase::Update || e->phase_ == Engine::Phase::Routines;
    switch (kind) {
    case WaitKind::EndOfFrame:
        // This frame's end when the frame has not reached it yet, else the next frame's end.
        root.untilFrame = beforeEnd ? e->frame_ : e->frame_ + 1;
        e->endWaits_.push_back(root.shared_from_this());
        break;
    case WaitKind::Seconds:
        root.untilFrame = e->frame_ + 1;
        // Zero, negative and NaN durations all count as 0, but untilFrame still holds the routine
        // until the next frame.
        root.untilTime = e->time_ + (seconds > 0.0 ? seconds : 0.0);
        e->frameWaits_.push_back(root.shared_from_this());
        break;
    case WaitKind::Until:
    case WaitKind::While:
        if (!condition) { // no condition: nothing to wait for beyond this frame
            root.wait = WaitKind::NextFrame;
        }
        root.condition = std::move(condition);
        root.untilFrame = e->frame_ + 1;
        e->frameWaits_.push_back(root.shared_from_this());
        break;
    default:
        root.wait = WaitKind::NextFrame;
        root.untilFrame = e->frame_ + 1;
        e->frameWaits_.push_back(root.shared_from_this());
        break;
    }
    e->NoteWork();
}

void SuspendOnRoutine(Routine::State& root, std::coroutine_handle<> at,
                      const std::shared_ptr<Routine::State>& target)
{
    if (root.stopped)
        return;
    root.resumeAt = at;
    root.wait = WaitKind::Routine;
    // The weak reference keeps a waiting routine from being held alive by its target;
    // NotifyWaiters skips those that are gone.
    target->waiters.push_back(root.weak_from_this());
}

void ReportRoutineFailure(Routine::State& root, std::exception_ptr error)
{
    QString what = QStringLiteral("unknown error");
    try {
        // Rethrowing is how the message is read from an exception_ptr. A null pointer or a type
        // not derived from std::exception keeps "unknown error".
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        what = QString::fromUtf8(ex.what());
    } catch (...) {
    }
    Log::Debug(QStringLiteral("Routine ended by an error: ") + what);
    // The whole routine ends, like code after a throw; its resumer destroys the frames.
    if (!root.stopped) {
        root.stopped = true;
        RoutineOps::Detach(root);
        RoutineOps::NotifyWaiters(root);
    }
}

} // namespace detail

} // namespace gv
