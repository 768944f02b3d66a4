#pragma once
// The frame loop. One main thread; each frame runs, in this order:
//   1. the update phase: objects created since the last frame are started (Start, once), then
//      Update runs on every live, active object that does per-frame work;
//   2. the routine phase: routines whose wait is over continue (NextFrame, WaitSeconds,
//      WaitUntil, WaitWhile, and routines waiting for another routine that has ended);
//   3. the end-of-frame phase: routines waiting in EndOfFrame continue, then the callbacks queued
//      with Engine::AtEndOfFrame run; objects destroyed during the frame are deleted.
//
// Time, readable everywhere:
//   gv::Engine::FrameTime()      seconds of the current (or last) frame
//   gv::Engine::TimeSinceStart() sum of all frame times so far
//   gv::Engine::FrameCount()     number of the current (or last) frame, 0 before the first
//
// Tests drive frames by hand:
//   gv::Engine engine;                         // becomes the current engine while it lives
//   gv::SteppedDriver frames(engine, 0.1);      // 0.1 s per frame
//   frames.Step();  frames.Step(5);  frames.StepSeconds(1.0);
//
// The app paces frames with a FrameDriver (a timer at the display's rate). When nothing is live
// (no per-frame object active, no routine waiting, no end-of-frame work) the driver stops ticking;
// any new work (an object created, a routine started, an object switched on) wakes it up.
//
// Unpaced frames: while an UnpacedFrames guard lives (the first screen's terms gate until it has
// decided, the loading sequence until it ends), a frame in which routines went on (or were begun)
// or end-of-frame work ran, and no object did per-frame work, is followed by the next frame at
// once instead of at the next display tick: such a frame has nothing moving to show, and its
// routines mostly wait for the next frame. Frames that only find their waits not yet over, or in
// which an object updates (an animation), keep the display's pace. The first frame after the
// driver starts or wakes comes at once too while a guard lives. The order of the frames and what
// each one does are the same; only the time between them is shorter.
//   {
//       gv::UnpacedFrames unpaced;      // in the routine: lives until it ends or is stopped
//       co_await Step1(); co_await gv::NextFrame{}; ...
//   }
#include "routine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace gv {

class GameObject;

class Engine : public QObject {
    Q_OBJECT
public:
    enum class Phase { Idle, Update, Routines, EndOfFrame };

    Engine();
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine new objects join: the most recently constructed one still alive, or a process-wide
    // default engine created on first use (the app uses that one).
    static Engine& Current();

    static double FrameTime() { return Current().frameTime_; }
    static double TimeSinceStart() { return Current().time_; }
    static std::uint64_t FrameCount() { return Current().frame_; }

    // Runs one frame of `frameTime` seconds. Ignored (with a log line) when called from inside a frame.
    void Tick(double frameTime);

    // Work for the end of the current frame (or of the next one when called between frames or
    // from the end-of-frame phase itself). Runs once.
    void AtEndOfFrame(std::function<void()> work);

    // True when the last frame did nothing and nothing is waiting: the app driver may sleep.
    bool HasWork() const;
    // True when the next frame may follow the last one at once (see "Unpaced frames" above).
    bool NextFrameUnpaced() const;
    // Guards that allow unpaced frames now (UnpacedFrames).
    int UnpacedHolds() const { return unpacedHolds_; }
    Phase CurrentPhase() const { return phase_; }
    bool InFrame() const { return phase_ != Phase::Idle; }

    // Every live object in creation order (destroyed ones excluded). For lookups, not per frame.
    std::vector<GameObject*> Objects() const;
    template <class F>
    void ForEachObject(F&& f) const
    {
        for (GameObject* o = first_; o; o = NextObject(o))
            f(o);
    }
    // Destroys every live object (shutdown of the app, or a clean slate in a test).
    void DestroyAllObjects();
    // Deletes objects whose Destroy() was called; the frame loop does this at the end of each frame.
    void FlushDestroyed();
    // Deletes any QObject together with the destroyed objects (end of frame; never mid-routine).
    void DeleteLater(QObject* object);

    // Objects created while a hold is active are not started until it is released (a screen that
    // is built in the background starts only when it becomes the active screen).
    using HeldObjects = std::vector<QPointer<GameObject>>;
    void BeginHold(HeldObjects* into) { hold_ = into; }
    void EndHold() { hold_ = nullptr; }
    void ReleaseHeld(HeldObjects& held);

    // Numbers for tests and benchmarks.
    std::size_t WaitingRoutineCount() const;
    std::size_t UpdatingObjectCount() const;

signals:
    // Emitted when work arrives while the engine was idle (the app driver wakes up on it).
    void workArrived();

private:
    friend class GameObject;
    friend class UnpacedFrames;
    friend void detail::SuspendOn(Routine::State&, std::coroutine_handle<>, detail::WaitKind, double,
                                  std::function<bool()>);
    friend void detail::SuspendOnRoutine(Routine::State&, std::coroutine_handle<>,
                                         const std::shared_ptr<Routine::State>&);
    friend struct RoutineOps;

    static GameObject* NextObject(GameObject* o);
    void NoteWork()
    {
        if (idle_) {
            idle_ = false;
            emit workArrived();
        }
    }
    void Link(GameObject* o);
    void Unlink(GameObject* o);
    void AddPendingStart(GameObject* o);
    void AddUpdater(GameObject* o);
    void RemoveFromLists(GameObject* o);
    void RemoveUpdater(GameObject* o);
    void QueueDestroy(GameObject* o);
    void QueueReady(const std::shared_ptr<Routine::State>& s);
    void DrainReady();
    void RunUpdatePhase();
    void RunRoutinePhase();
    void RunEndOfFramePhase();

    Engine* previous_ = nullptr;
    double frameTime_ = 0.0;
    double time_ = 0.0;
    std::uint64_t frame_ = 0;
    Phase phase_ = Phase::Idle;
    bool idle_ = false;
    bool updatedThisFrame_ = false;
    bool progressedThisFrame_ = false; // a routine went on or end-of-frame work ran
    int unpacedHolds_ = 0;

    GameObject* first_ = nullptr;
    GameObject* last_ = nullptr;
    std::vector<GameObject*> pendingStart_;
    std::vector<GameObject*> updaters_;
    std::size_t updaterHoles_ = 0;
    HeldObjects* hold_ = nullptr;
    std::vector<QPointer<QObject>> destroyQueue_;

    std::vector<std::shared_ptr<Routine::State>> frameWaits_;   // NextFrame, Seconds, Until, While
    std::vector<std::shared_ptr<Routine::State>> frameWaitsScratch_;
    std::vector<std::shared_ptr<Routine::State>> endWaits_;     // EndOfFrame
    std::vector<std::shared_ptr<Routine::State>> ready_;        // waited-for routine has ended
    struct EndWork {
        std::uint64_t frame;
        std::function<void()> work;
    };
    std::vector<EndWork> endWork_;
};

// Allows unpaced frames on the engine while it lives (see "Unpaced frames" above).
class UnpacedFrames {
public:
    explicit UnpacedFrames(Engine& engine = Engine::Current()) : engine_(&engine) { ++engine_->unpacedHolds_; }
    ~UnpacedFrames() { --engine_->unpacedHolds_; }
    UnpacedFrames(const UnpacedFrames&) = delete;
    UnpacedFrames& operator=(const UnpacedFrames&) = delete;

private:
    Engine* engine_;
};

// Test driver: each Step runs frames of a fixed frame time on the given engine.
class SteppedDriver {
public:
    explicit SteppedDriver(Engine& engine, double frameTime = 1.0 / 60.0)
        : engine_(engine), frameTime_(frameTime) {}
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            engine_.Tick(frameTime_);
    }
    void Step(int frames, double frameTime)
    {
        for (int i = 0; i < frames; ++i)
            engine_.Tick(frameTime);
    }
    // Runs frames until at least `seconds` of frame time have passed.
    void StepSeconds(double seconds);
    double FrameTime() const { return frameTime_; }
    void SetFrameTime(double frameTime) { frameTime_ = frameTime; }

private:
    Engine& engine_;
    double frameTime_;
};

// App driver: ticks the engine from a timer at the display's refresh rate with the measured time
// of each frame (capped, so a stall does not make one giant step). Stops its timer while the
// engine has no work and starts again when work arrives. After a frame that Engine::
// NextFrameUnpaced allows to be followed at once, the next tick comes as soon as the events
// waiting in the application (input, the window's drawing) have been handled; so does the first
// tick after Start or after a sleep while an UnpacedFrames guard lives and work is waiting.
class FrameDriver : public QObject {
    Q_OBJECT
public:
    explicit FrameDriver(Engine& engine, double refreshRate = 60.0, QObject* parent = nullptr);
    void Start();
    void Stop();
    bool Ticking() const { return timer_.isActive(); }
    // Frames run at once (after the previous one, or after Start or a wake-up) so far (for tests
    // and benchmarks).
    std::uint64_t UnpacedFrameCount() const { return unpacedFrames_; }
    static constexpr double kMaxFrameTime = 0.1;

private:
    void OnTimer();
    void Wake();
    int FirstInterval();
    Engine& engine_;
    QTimer timer_;
    QElapsedTimer clock_;
    double nominal_;
    int interval_ = 16;
    bool enabled_ = false;
    std::uint64_t unpacedFrames_ = 0;
};

} // namespace gv
