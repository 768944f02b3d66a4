// The frame loop and its drivers.
#include "engine.h"

#include "gameobject.h"
#include "log.h"
#include "routine_ops.h"

#include <algorithm>
#include <cmath>

namespace gv {

namespace {

// Engines in order of construction; the newest one alive is the current one.
std::vector<Engine*>& EngineStack()
{
    // A function-local static is built on first use, so an engine constructed during static
    // initialization finds it ready. The pointers are not owned: the Engine constructor and
    // destructor add and remove them.
    static std::vector<Engine*> stack;
    return stack;
}

// Time comparisons tolerate the rounding of summed frame times (10 x 0.1 s is 0.9999999999999999).
constexpr double kTimeSlack = 1e-9;

} // namespace

Engine::Engine()
{
    EngineStack().push_back(this);
}

Engine::~Engine()
{
    phase_ = Phase::Idle;
    DestroyAllObjects();
    // Routines of objects that were deleted directly are already gone; drop what is left.
    frameWaits_.clear();
    endWaits_.clear();
    ready_.clear();
    endWork_.clear();
    auto& stack = EngineStack();
    // Erased by value, not popped, because engines may die in a different order than they were
    // made. Whichever is then last becomes current.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

// The constructor puts the process-wide engine on the stack itself, and engines constructed later
// sit above it, so they take over while they live.
Engine& Engine::Current()
{
    auto& stack = EngineStack();
    if (stack.empty()) {
        // The process-wide engine; it lives until the process ends.
        static Engine* processEngine = new Engine();
        if (stack.empty())
            stack.push_back(processEngine);
    }
    return *stack.back();
}

// The header only forward-declares GameObject, so its ForEachObject template reaches next_ through
// this function.
GameObject* Engine::NextObject(GameObject* o) { return o->next_; }

std::vector<GameObject*> Engine::Objects() const
{
    std::vector<GameObject*> out;
    for (GameObject* o = first_; o; o = o->next_)
        out.push_back(o);
    return out;
}

void Engine::Link(GameObject* o)
{
    o->prev_ = last_;
    o->next_ = nullptr;
    if (last_)
        last_->next_ = o;
    else
        first_ = o;
    last_ = o;
    o->linked_ = true;
}

// Does nothing for an unlinked object. Without that check a second call would find both neighbours
// null and set first_ and last_ to null, losing the whole list.
void Engine::Unlink(GameObject* o)
{
    if (!o->linked_)
        return;
    if (o->prev_)
        o->prev_->next_ = o->next_;
    else
        first_ = o->next_;
    if (o->next_)
        o->next_->prev_ = o->prev_;
    else
        last_ = o->prev_;
    o->prev_ = o->next_ = nullptr;
    o->linked_ = false;
}

// The slot index marks the object as queued, which prevents duplicates and lets RemoveFromLists
// find the entry without a search. A held object is refused here and comes back through
// ReleaseHeld.
void Engine::AddPendingStart(GameObject* o)
{
    if (o->pendingSlot_ >= 0 || o->started_ || o->held_ || o->destroyed_)
        return;
    o->pendingSlot_ = int(pendingStart_.size());
    pendingStart_.push_back(o);
    NoteWork();
}

void Engine::AddUpdater(GameObject* o)
{
    if (!o->wantsUpdate_ || !o->updateEnabled_ || o->updateSlot_ >= 0 || !o->started_ || o->destroyed_)
        return;
    o->updateSlot_ = int(updaters_.size());
    updaters_.push_back(o);
    if (o->shown_)
        NoteWork();
}

// Clears the slot instead of erasing it, because RunUpdatePhase may be walking the list by index
// and every later object's updateSlot_ would go stale. The holes are closed at the end of the
// update phase.
void Engine::RemoveUpdater(GameObject* o)
{
    if (o->updateSlot_ >= 0) {
        if (std::size_t(o->updateSlot_) < updaters_.size() && updaters_[o->updateSlot_] == o) {
            updaters_[o->updateSlot_] = nullptr;
            ++updaterHoles_;
        }
        o->updateSlot_ = -1;
    }
}

void Engine::RemoveFromLists(GameObject* o)
{
    RemoveUpdater(o);
    if (o->pendingSlot_ >= 0) {
        if (std::size_t(o->pendingSlot_) < pendingStart_.size() && pendingStart_[o->pendingSlot_] == o)
            pendingStart_[o->pendingSlot_] = nullptr;
        o->pendingSlot_ = -1;
    }
}

void Engine::QueueDestroy(GameObject* o)
{
    destroyQueue_.emplace_back(o);
    NoteWork();
}

void Engine::DeleteLater(QObject* object)
{
    if (!object)
        return;
    // The queue holds a QPointer, which turns null when the object dies early, so an object queued
    // twice or already deleted by its parent is not deleted again.
    destroyQueue_.emplace_back(object);
    NoteWork();
}

void Engine::QueueReady(const std::shared_ptr<Routine::State>& s)
{
    ready_.push_back(s);
    NoteWork();
}

void Engine::DrainReady()
{
    while (!ready_.empty()) {
        std::vector<std::shared_ptr<Routine::State>> batch;
        // Resuming a routine can add to ready_, so a batch is swapped out before it is walked. The
        // outer loop then takes the new entries, which lets a chain of waiting routines unwind
        // within one frame.
        batch.swap(ready_);
        for (auto& s : batch) {
            if (!s->Ended() && s->wait == detail::WaitKind::Routine) {
                progressedThisFrame_ = true;
                RoutineOps::Resume(*s);
            }
        }
    }
}

void Engine::AtEndOfFrame(std::function<void()> work)
{
    if (!work)
        return;
    // During frame 7, work queued in the update or routine phase is tagged 7 and runs in that
    // frame. Queued from the end-of-frame phase or between frames it is tagged 8, so work that
    // queues itself again runs once per frame instead of looping.
    const bool beforeEnd = phase_ == Phase::Update || phase_ == Phase::Routines;
    endWork_.push_back({beforeEnd ? frame_ : frame_ + 1, std::move(work)});
    NoteWork();
}

bool Engine::NextFrameUnpaced() const
{
    return unpacedHolds_ > 0 && progressedThisFrame_ && !updatedThisFrame_ && HasWork();
}

// Updating objects count only through updatedThisFrame_, so a list of hidden updaters does not
// keep the driver awake. A routine that ended while in frameWaits_ still counts until the next
// routine phase drops it.
bool Engine::HasWork() const
{
    if (updatedThisFrame_ || !frameWaits_.empty() || !endWaits_.empty() || !ready_.empty()
        || !endWork_.empty() || !destroyQueue_.empty())
        return true;
    return std::any_of(pendingStart_.begin(), pendingStart_.end(), [](GameObject* o) { return o != nullptr; });
}

std::size_t Engine::WaitingRoutineCount() const
{
    std::size_t n = 0;
    for (auto* list : {&frameWaits_, &endWaits_})
        for (auto& s : *list)
            n += s->Ended() ? 0 : 1;
    return n;
}

std::size_t Engine::UpdatingObjectCount() const
{
    return std::size_t(std::count_if(updaters_.begin(), updaters_.end(),
                                     [](GameObject* o) { return o && o->shown_; }));
}

void Engine::Tick(double frameTime)
{
    if (phase_ != Phase::Idle) {
        Log::Debug(QStringLiteral("Frame skipped: a frame was started from inside a frame"));
        return;
    }
    // A NaN added to time_ would stay there and make every later timed wait compare false. A zero
    // frame still advances the frame number.
    if (!std::isfinite(frameTime) || frameTime < 0.0)
        frameTime = 0.0;
    ++frame_;
    frameTime_ = frameTime;
    time_ += frameTime;
    updatedThisFrame_ = false;
    progressedThisFrame_ = false;

    phase_ = Phase::Update;
    RunUpdatePhase();
    phase_ = Phase::Routines;
    RunRoutinePhase();
    phase_ = Phase::EndOfFrame;
    RunEndOfFramePhase();
    phase_ = Phase::Idle;

    // Must follow the return to Idle, since FlushDestroyed does nothing inside a frame.
    FlushDestroyed();
    // NoteWork emits workArrived only while idle_ is true, so work queued during the frame sends
    // no signal; FrameDriver asks HasWork after the tick instead.
    idle_ = !HasWork();
}

void Engine::RunUpdatePhase()
{
    // Start what was created (or first shown) since the last frame; objects created by a Start
    // are started in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        GameObject* o = pendingStart_[i];
        if (!o)
            continue;
        // The slot is released before any callback runs. A hidden object therefore leaves the
        // queue here and needs a new AddPendingStart to be started later.
        pendingStart_[i] = nullptr;
        o->pendingSlot_ = -1;
        if (o->destroyed_ || o->started_ || o->held_ || !o->shown_)
            continue;
        if (!o->enabledSent_) {
            o->enabledSent_ = true;
            o->OnEnable();
            // OnEnable may itself have destroyed or hidden the object, in which case Start must
            // not run.
            if (o->destroyed_ || !o->shown_)
                continue;
        }
        o->started_ = true;
        o->Start();
        if (!o->destroyed_)
            AddUpdater(o);
    }
    pendingStart_.clear();

    // The count is fixed here: objects started above get their first Update in this same frame,
    // while updaters added by an Update wait for the next one.
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* o = updaters_[i];
        if (!o || !o->shown_)
            continue;
        o->Update();
        // The flag is read after the call. Such an object does not set updatedThisFrame_, so it
        // cannot keep the engine awake. The slot check avoids counting a hole twice if the object
        // was removed during its own Update.
        if (!o->wantsUpdate_) {
            // The class has no per-frame work: take it off the list for good.
            if (updaters_[i] == o) {
                updaters_[i] = nullptr;
                ++updaterHoles_;
            }
            o->updateSlot_ = -1;
        } else {
            updatedThisFrame_ = true;
        }
    }
    // Closes the gaps in order and renumbers the slots: A, null, C becomes A in slot 0 and C in
    // slot 1.
    if (updaterHoles_ > 0) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < updaters_.size(); ++r) {
            if (GameObject* o = updaters_[r]) {
                o->updateSlot_ = int(w);
                updaters_[w++] = o;
            }
        }
        updaters_.resize(w);
        updaterHoles_ = 0;
    }
}

void Engine::RunRoutinePhase()
{
    DrainReady();
    frameWaitsScratch_.clear();
    // Routines that wait again after being resumed go into the emptied frameWaits_ and are not
    // examined until the next frame. Swapping with a member reuses both buffers from frame to
    // frame.
    frameWaitsScratch_.swap(frameWaits_);
    for (auto& sp : frameWaitsScratch_) {
        Routine::State& s = *sp;
        if (s.Ended() || !s.resumeAt)
            continue;
        bool go = false;
        bool keep = true;
        switch (s.wait) {
        case detail::WaitKind::NextFrame:
            go = frame_ >= s.untilFrame;
            break;
        case detail::WaitKind::Seconds:
            go = frame_ >= s.untilFrame && time_ + kTimeSlack >= s.untilTime;
            break;
        case detail::WaitKind::Until:
            // The condition is not called before untilFrame is reached. With no condition set,
            // Until keeps waiting, whereas While goes on.
            go = frame_ >= s.untilFrame && s.condition && s.condition();
            break;
        case detail::WaitKind::While:
            go = frame_ >= s.untilFrame && !(s.condition && s.condition());
            break;
        default:
            keep = false; // not a frame wait any more
            break;
        }
        // Evaluating the condition runs outside code that may have ended this routine, so that is
        // checked again.
        if (s.Ended() || !keep)
            continue;
        if (go) {
            progressedThisFrame_ = true;
            RoutineOps::Resume(s);
            // Draining here lets a routine that waited for the one just resumed continue before
            // the next entry is examined.
            DrainReady();
        } else {
            frameWaits_.push_back(std::move(sp));
        }
    }
    frameWaitsScratch_.clear();
}

void Engine::RunEndOfFramePhase()
{
    DrainReady();
    if (!endWaits_.empty()) {
        std::vector<std::shared_ptr<Routine::State>> due;
        due.swap(endWaits_);
        for (auto& sp : due) {
            Routine::State& s = *sp;
            if (s.Ended() || s.wait != detail::WaitKind::EndOfFrame || !s.resumeAt)
                continue;
            if (s.untilFrame <= frame_) {
                progressedThisFrame_ = true;
                RoutineOps::Resume(s);
                DrainReady();
            } else {
                // Not due until a later frame, so it goes back on the list.
                endWaits_.push_back(std::move(sp));
            }
        }
    }
    if (!endWork_.empty()) {
        std::vector<EndWork> work;
        work.swap(endWork_);
        for (auto& w : work) {
            if (w.frame <= frame_) {
                progressedThisFrame_ = true;
                w.work();
            } else
                endWork_.push_back(std::move(w));
        }
        // The callbacks may have made routines ready; this lets them continue in this frame.
        DrainReady();
    }
}

void Engine::FlushDestroyed()
{
    if (phase_ != Phase::Idle)
        return;
    // Destructors may queue further objects, so batches are taken until the queue stays empty.
    while (!destroyQueue_.empty()) {
        std::vector<QPointer<QObject>> queue;
        queue.swap(destroyQueue_);
        for (auto& p : queue) {
            if (QObject* o = p.data())
                delete o;
        }
    }
}

void Engine::DestroyAllObjects()
{
    // Destroy can change the linked list, so the walk uses a copy, whose QPointers turn null for
    // objects deleted along the way.
    std::vector<QPointer<GameObject>> all;
    for (GameObject* o = first_; o; o = o->next_)
        all.emplace_back(o);
    for (auto& p : all) {
        if (GameObject* o = p.data(); o && !o->destroyed_)
            o->Destroy();
    }
    const Phase phase = phase_;
    phase_ = Phase::Idle;
    FlushDestroyed();
    phase_ = phase;
}

void Engine::ReleaseHeld(HeldObjects& held)
{
    for (auto& p : held) {
        GameObject* o = p.data();
        if (!o || !o->held_)
            continue;
        // Cleared first, because AddPendingStart refuses held objects. Hidden ones only lose the
        // hold.
        o->held_ = false;
        if (!o->destroyed_ && o->shown_)
            AddPendingStart(o);
    }
    held.clear();
}

void SteppedDriver::StepSeconds(double seconds)
{
    double passed = 0.0;
    // At 0.1 s per frame, 0.25 s takes three frames. For 1.0 s the sum after ten frames is just
    // under 1, and the slack prevents an eleventh. A frame time of zero or less stops after one
    // frame.
    while (passed + kTimeSlack < seconds) {
        engine_.Tick(frameTime_);
        passed += frameTime_;
        if (frameTime_ <= 0.0)
            break;
    }
}

FrameDriver::FrameDriver(Engine& engine, double refreshRate, QObject* parent)
    : QObject(parent), engine_(engine)
{
    // Written as a negated range so that NaN also falls back to 60.
    if (!(refreshRate >= 1.0 && refreshRate <= 480.0))
        refreshRate = 60.0;
    nominal_ = 1.0 / refreshRate;
    timer_.setTimerType(Qt::PreciseTimer);
    // Whole milliseconds: 60 Hz gives 17, 144 Hz gives 7.
    interval_ = std::max(1, int(std::lround(1000.0 / refreshRate)));
    timer_.setInterval(interval_);
    connect(&timer_, &QTimer::timeout, this, &FrameDriver::OnTimer);
    connect(&engine_, &Engine::workArrived, this, &FrameDriver::Wake);
}

int FrameDriver::FirstInterval()
{
    // Under a guard the first frame need not wait for a display tick either (see UnpacedFrames).
    if (engine_.UnpacedHolds() > 0 && engine_.HasWork()) {
        ++unpacedFrames_;
        return 0;
    }
    return interval_;
}

void FrameDriver::Start()
{
    enabled_ = true;
    clock_.start();
    timer_.start(FirstInterval());
}

void FrameDriver::Stop()
{
    enabled_ = false;
    timer_.stop();
}

void FrameDriver::OnTimer()
{
    double dt = clock_.isValid() ? double(clock_.nsecsElapsed()) / 1e9 : nominal_;
    clock_.restart();
    // After a stall of 3 s the engine advances by 0.1 s, so engine time falls behind real time.
    dt = std::min(dt, kMaxFrameTime);
    engine_.Tick(dt);
    if (!engine_.HasWork()) {
        timer_.stop(); // sleep until work arrives (Wake)
        timer_.setInterval(interval_);
        return;
    }
    // A zero interval: the next tick follows the events already waiting, not the display.
    const bool unpaced = engine_.NextFrameUnpaced();
    if (unpaced)
        ++unpacedFrames_;
    const int interval = unpaced ? 0 : interval_;
    // Starting the timer with 0 also changed its stored interval, so the normal one is restored
    // here. Setting an unchanged interval would needlessly restart the running timer.
    if (timer_.interval() != interval)
        timer_.setInterval(interval);
}

void FrameDriver::Wake()
{
    // After Stop, new work does not restart the timer, and a running timer keeps its current
    // countdown.
    if (enabled_ && !timer_.isActive()) {
        clock_.restart(); // the first frame after a sleep lasts one timer interval, not the sleep
        timer_.start(FirstInterval());
    }
}

} // namespace gv
