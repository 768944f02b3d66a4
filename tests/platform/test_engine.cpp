// Frame loop and objects: phase order, time, lifecycle hooks, hierarchy, lookups, idle detection.
#include "platform/engine.h"
#include "platform/gameobject.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace {

using gv::Engine;

// Points at the running test's log, or is null outside a test. The hooks write through it because
// objects may outlive the fixture's SetUp and TearDown window.
QStringList* g_log = nullptr;

void Note(const QString& line)
{
    if (g_log) // hooks also run when the engine ends after the test's log is gone
        *g_log << line;
}

// Writes each lifecycle hook to the log together with its name, and the frame number for start and
// update, so a test can compare the whole order of events with one list. Updates are logged only
// on request, to keep the lists short.
class Probe : public gv::GameObject {
public:
    explicit Probe(QString name, QObject* parent = nullptr, QString tag = {})
        : GameObject(parent, std::move(tag)), name_(std::move(name)) {}
    void Start() override { Note(name_ + " start " + QString::number(Engine::FrameCount())); }
    void Update() override
    {
        ++updates;
        if (logUpdates)
            Note(name_ + " update " + QString::number(Engine::FrameCount()));
        // Runs after the update has been counted and logged, so objects created or calls made here
        // come after this object's own entry.
        if (onUpdate)
            onUpdate(this);
    }
    void OnEnable() override { Note(name_ + " enable"); }
    void OnDisable() override { Note(name_ + " disable"); }
    void OnDestroy() override { Note(name_ + " destroy"); }
    // The flag is inverted: pausing switches per-frame updates off without changing whether the
    // object is active.
    void PauseUpdates(bool pause) { SetUpdateEnabled(!pause); }

    QString name_;
    int updates = 0;
    bool logUpdates = false;
    std::function<void(Probe*)> onUpdate;
};

// An element without per-frame work (like most interface elements).
class Quiet : public gv::GameObject {
public:
    using GameObject::GameObject;
    void Start() override { started = true; }
    bool started = false;
};

// Gives each test its own engine, stepped by hand with 0.1 seconds a frame, so no real time
// passes. Members are destroyed in reverse order: the driver, then the engine with its remaining
// objects, then the log. TearDown runs before that and clears the log pointer, so hooks called
// while the engine ends write nothing.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    QStringList log;
    Engine engine;
    gv::SteppedDriver frames{engine, 0.1};
};

// Has no end of its own; it stops when its host or the engine goes. It waits before it writes, so
// each line belongs to a frame that resumed it.
gv::Routine LogEachFrame(QStringList* log)
{
    for (;;) {
        co_await gv::NextFrame{};
        *log << QStringLiteral("routine %1").arg(Engine::FrameCount());
    }
}

TEST_F(EngineTest, FrameRunsUpdatesThenRoutinesThenEndOfFrameWork)
{
    auto* p = new Probe("p");
    p->logUpdates = true;
    p->StartRoutine(LogEachFrame(&log));
    // End-of-frame work runs once, which is why the expected list has "end 1" but no "end 2".
    engine.AtEndOfFrame([this] { log << QStringLiteral("end %1").arg(Engine::FrameCount()); });
    frames.Step(2);
    EXPECT_EQ(log, (QStringList{"p enable", "p start 1", "p update 1", "routine 1", "end 1", "p update 2",
                                "routine 2"}));
}

TEST_F(EngineTest, FrameTimeAndTimeSinceStartAreReadableEverywhere)
{
    EXPECT_EQ(Engine::FrameCount(), 0u);
    EXPECT_DOUBLE_EQ(Engine::TimeSinceStart(), 0.0);
    frames.Step(3);
    // The second argument sets the length of this frame only: 3 * 0.1 + 0.25 gives the 0.55
    // seconds checked below.
    frames.Step(1, 0.25);
    EXPECT_EQ(Engine::FrameCount(), 4u);
    EXPECT_DOUBLE_EQ(Engine::FrameTime(), 0.25);
    EXPECT_NEAR(Engine::TimeSinceStart(), 0.55, 1e-12);
    engine.Tick(-1.0); // a broken clock never runs time backwards
    EXPECT_DOUBLE_EQ(Engine::FrameTime(), 0.0);
    EXPECT_NEAR(Engine::TimeSinceStart(), 0.55, 1e-12);
}

TEST_F(EngineTest, LifecycleStartOnceBeforeFirstUpdateAndHooksOnActiveChanges)
{
    auto* p = new Probe("p");
    p->logUpdates = true;
    frames.Step();
    p->SetActive(false);
    frames.Step(); // no update while hidden
    p->SetActive(true);
    p->SetActive(true); // no change, no hook
    frames.Step();
    p->Destroy();
    frames.Step();
    // Frame 2 leaves no entry because the object is hidden, though the frame still counts: the
    // next update is number 3. Start is not repeated on showing again, and destroying a shown
    // object disables it first.
    EXPECT_EQ(log, (QStringList{"p enable", "p start 1", "p update 1", "p disable", "p enable", "p update 3",
                                "p disable", "p destroy"}));
}

TEST_F(EngineTest, ObjectCreatedInactiveStartsWhenFirstShown)
{
    auto* p = new Probe("p");
    // The enable hook is not called by the constructor but waits for the first frame, so hiding
    // the object before then leaves nothing to undo.
    p->SetActive(false); // no hook: it was never enabled
    frames.Step(2);
    EXPECT_TRUE(log.isEmpty());
    p->SetActive(true);
    frames.Step();
    // Two frames passed while it was hidden, so its start falls in frame 3.
    EXPECT_EQ(log, (QStringList{"p enable", "p start 3"}));
}

TEST_F(EngineTest, ObjectCreatedDuringUpdateStartsNextFrame)
{
    auto* spawner = new Probe("spawner");
    Probe* child = nullptr;
    spawner->onUpdate = [&](Probe* self) {
        // Creates the child once, in frame 1. Its start and first update are then both expected in
        // frame 2, not later in the frame that made it.
        if (!child) {
            child = new Probe("child", self);
            child->logUpdates = true;
        }
    };
    frames.Step(2);
    EXPECT_EQ(log, (QStringList{"spawner enable", "spawner start 1", "child enable", "child start 2",
                                "child update 2"}));
}

TEST_F(EngineTest, HidingAParentHidesTheWholeHierarchy)
{
    auto* panel = new Probe("panel");
    // Activity has to pass through this object even though it is not a game object and has no
    // active flag itself.
    auto* plain = new QObject(panel); // a plain object in between
    auto* row = new Probe("row", plain);
    auto* hiddenRow = new Probe("hiddenRow", panel);
    hiddenRow->SetActive(false);
    frames.Step();
    log.clear();
    panel->SetActive(false);
    EXPECT_FALSE(row->IsActiveInHierarchy());
    // IsActive reports the object's own flag, which hiding the parent leaves alone;
    // IsActiveInHierarchy also takes the ancestors into account. That is how rows return to their
    // own state when the panel is shown again.
    EXPECT_TRUE(row->IsActive());
    const int rowUpdates = row->updates;
    frames.Step();
    EXPECT_EQ(row->updates, rowUpdates);
    panel->SetActive(true);
    EXPECT_TRUE(row->IsActiveInHierarchy());
    EXPECT_FALSE(hiddenRow->IsActiveInHierarchy());
    // Parents come before children both ways. The hidden row has no entries, since its effective
    // state did not change.
    EXPECT_EQ(log, (QStringList{"panel disable", "row disable", "panel enable", "row enable"}));

    // Moving an object under a hidden parent hides it (the parent hears of its new child through
    // Qt's child events, which need the application object that every Qt program has).
    panel->SetActive(false);
    log.clear();
    auto* loose = new Probe("loose");
    frames.Step();
    loose->setParent(panel);
    EXPECT_FALSE(loose->IsActiveInHierarchy());
    // The disable entry comes from setParent itself; no frame is stepped between the move and this
    // check.
    EXPECT_EQ(log, (QStringList{"loose enable", "loose start 3", "loose disable"}));
}

TEST_F(EngineTest, DestroyEndsChildrenTooAndFreesAtFrameEnd)
{
    auto* parent = new Probe("parent", nullptr, "Tutorial");
    auto* child = new Probe("child", parent, "Tutorial");
    frames.Step();
    log.clear();
    // QPointer turns null when its object is deleted, so it tells destroyed but still allocated
    // from freed.
    QPointer<Probe> watchParent(parent), watchChild(child);
    parent->Destroy();
    EXPECT_TRUE(log.contains("parent destroy"));
    EXPECT_TRUE(log.contains("child destroy"));
    EXPECT_TRUE(log.contains("child disable"));
    // The tag lookup skips a destroyed object at once, even while its memory is still there.
    EXPECT_EQ(gv::GameObject::FindWithTag("Tutorial"), nullptr);
    EXPECT_FALSE(watchParent.isNull()) << "memory stays until the frame ends";
    // The hooks have already run and the deletion is already pending, so the second call must not
    // lead to a second deletion.
    parent->Destroy(); // twice is harmless
    frames.Step();
    EXPECT_TRUE(watchParent.isNull());
    EXPECT_TRUE(watchChild.isNull());
}

TEST_F(EngineTest, FindWithTagPrefersShownObjectsAndSkipsDestroyed)
{
    // Created first, so a lookup that simply took the first match would return this one instead of
    // the shown object below.
    auto* hidden = new Quiet(nullptr, "InputBlocker");
    hidden->SetActive(false);
    EXPECT_EQ(gv::GameObject::FindWithTag("InputBlocker"), hidden) << "a hidden one is found when alone";
    auto* shown = new Quiet(nullptr, "InputBlocker");
    EXPECT_EQ(gv::GameObject::FindWithTag("InputBlocker"), shown);
    EXPECT_EQ(gv::GameObject::FindAllWithTag("InputBlocker").size(), 2u);
    EXPECT_EQ(gv::GameObject::FindWithTag("Nothing"), nullptr);
    shown->Destroy();
    // With the shown object destroyed but not yet freed, the lookup falls back to the hidden one.
    EXPECT_EQ(gv::GameObject::FindWithTag("InputBlocker"), hidden);
}

class Manager : public gv::GameObject, public gv::SingleInstance<Manager> {
public:
    using GameObject::GameObject;
};

TEST_F(EngineTest, SingleInstanceFindsTheLiveObjectAndIsSafeAfterItIsGone)
{
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* m = new Manager();
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(Manager::Instance(), m); // cached
    m->Destroy();
    // The remembered pointer is still valid memory here, so the lookup has to check for
    // destruction and not just for null.
    EXPECT_EQ(Manager::Instance(), nullptr) << "destroyed, not yet freed";
    frames.Step();
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* again = new Manager();
    EXPECT_EQ(Manager::Instance(), again);
    // A direct delete bypasses Destroy, so the lookup must also notice an object that vanished
    // without it.
    delete again;
    EXPECT_EQ(Manager::Instance(), nullptr) << "deleted directly";
}

TEST_F(EngineTest, OnlyObjectsWithUpdateStayOnThePerFrameList)
{
    for (int i = 0; i < 100; ++i)
        new Quiet();
    auto* p = new Probe("p");
    frames.Step(2);
    // All 101 objects had to be started, but those without an Update of their own are off the list
    // after their first frames.
    EXPECT_EQ(engine.UpdatingObjectCount(), 1u);
    p->PauseUpdates(true);
    const int n = p->updates;
    frames.Step(2);
    EXPECT_EQ(p->updates, n);
    // A paused object leaves the list too, so the engine does not visit it each frame; switching
    // updates on again has to put it back.
    EXPECT_EQ(engine.UpdatingObjectCount(), 0u);
    p->PauseUpdates(false);
    frames.Step();
    EXPECT_EQ(p->updates, n + 1);
}

TEST_F(EngineTest, EngineGoesIdleWithNothingLiveAndReportsNewWork)
{
    new Quiet();
    frames.Step(3);
    EXPECT_FALSE(engine.HasWork());
    // Attached only once the engine is idle, so the signals counted below come from the new work
    // and not from the first object.
    QSignalSpy woke(&engine, &Engine::workArrived);

    auto* host = new Quiet(); // a new object is work: it must be started
    EXPECT_EQ(woke.size(), 1);
    frames.Step(3);
    EXPECT_FALSE(engine.HasWork());

    // Takes the counter as a parameter, not a capture: parameters are copied into the coroutine
    // and stay valid while it is suspended, whereas captures live in the lambda object.
    auto once = [](int* n) -> gv::Routine {
        co_await gv::WaitSeconds{0.2};
        ++*n;
    };
    int ran = 0;
    host->StartRoutine(once(&ran));
    EXPECT_EQ(woke.size(), 2);
    EXPECT_TRUE(engine.HasWork());
    // Two frames of 0.1 seconds cover the 0.2 second wait, so the routine finishes in the second
    // one.
    frames.Step(2);
    EXPECT_EQ(ran, 1);
    frames.Step();
    EXPECT_FALSE(engine.HasWork());

    auto* p = new Probe("p"); // per-frame work keeps the engine busy
    frames.Step(3);
    EXPECT_TRUE(engine.HasWork());
    // Hiding the only updating object is enough to let the engine go idle after the next frame,
    // though the object still exists.
    p->SetActive(false);
    frames.Step();
    EXPECT_FALSE(engine.HasWork());
    p->SetActive(true);
    // Four signals in all: the new host, its routine, the new probe and showing the probe again.
    // Each arrived while the engine was idle.
    EXPECT_EQ(woke.size(), 4);
}

TEST_F(EngineTest, NestedTickIsRefused)
{
    auto* p = new Probe("p");
    // Ticking from inside an update would start a frame within a frame. The inner call must do
    // nothing, so two steps still count as two frames.
    p->onUpdate = [this](Probe*) { engine.Tick(1.0); };
    frames.Step(2);
    EXPECT_EQ(Engine::FrameCount(), 2u);
}

TEST_F(EngineTest, EngineDestroysRemainingObjectsWhenItEnds)
{
    QPointer<Probe> survivor;
    {
        Engine inner; // becomes the current engine
        survivor = new Probe("inner");
        EXPECT_EQ(survivor->OwningEngine(), &inner);
    }
    EXPECT_TRUE(survivor.isNull());
    // The enclosing engine must be current again once the inner one has ended, or later objects
    // would attach to an engine that is gone.
    EXPECT_EQ(&Engine::Current(), &engine);
}


// --- Unpaced frames --------------------------------------------------------------------------------

gv::Routine Frames(int n, int* done)
{
    // Needs n frames: each wait ends in the next one, and the counter goes up in the frame that
    // ends the last wait. With n = 2 the routine is done after two steps.
    for (int i = 0; i < n; ++i)
        co_await gv::NextFrame{};
    ++*done;
}

// Which frames may be followed at once: only under a guard, only after a frame in which routines
// went on (or end-of-frame work ran), and never while an object does per-frame work.
TEST_F(EngineTest, NextFrameIsUnpacedOnlyAfterRoutineProgressUnderAGuard)
{
    // Each case starts its work through setUp on a fresh host; unpaced is the answer expected
    // three frames later.
    struct Case {
        const char* name;
        bool guard;
        std::function<void(gv::GameObject*)> setUp;
        bool unpaced;
    };
    int done = 0;
    int ticks = 0;
    // Queues itself again from inside end-of-frame work, up to ten runs, so there is such work in
    // each frame of the case. It captures itself by reference and so must outlive the queued
    // calls.
    std::function<void()> tick = [&] {
        if (++ticks < 10)
            engine.AtEndOfFrame(tick);
    };
    const Case cases[] = {
        {"routine going on, no guard", false, [&](gv::GameObject* h) { h->StartRoutine(Frames(10, &done)); }, false},
        {"routine going on", true, [&](gv::GameObject* h) { h->StartRoutine(Frames(10, &done)); }, true},
        {"end-of-frame work each frame", true,
         [&](gv::GameObject*) {
             ticks = 0;
             engine.AtEndOfFrame(tick);
         },
         true},
        {"waiting for seconds", true,
         [&](gv::GameObject* h) {
             h->StartRoutine([]() -> gv::Routine { co_await gv::WaitSeconds{100.0}; }());
         },
         false},
        {"waiting for a condition that does not hold", true,
         [&](gv::GameObject* h) {
             h->StartRoutine([]() -> gv::Routine { co_await gv::WaitUntil{[] { return false; }}; }());
         },
         false},
        {"routine going on beside an updating object", true,
         [&](gv::GameObject* h) {
             new Probe("animation");
             h->StartRoutine(Frames(10, &done));
         },
         false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Removes the previous host with its routines, so unfinished work such as the 100 second
        // wait cannot affect the next case.
        engine.DestroyAllObjects();
        // A call still queued from an earlier case raises this to 101, fails the limit of 10 and
        // does not queue itself again. The two steps below let that happen before the case begins.
        ticks = 100; // the end-of-frame chain of an earlier case stops
        auto* host = new Quiet();
        frames.Step(2); // the host has started; nothing else is going on
        // Held in an optional so that one loop body covers cases with and without a guard, and so
        // that it can be ended before the last check.
        std::optional<gv::UnpacedFrames> guard;
        if (tc.guard)
            guard.emplace(engine);
        tc.setUp(host);
        // Three steps are fewer than the ten frames of the routine and the ten runs of the chain,
        // so both still have work left when asked.
        frames.Step(3);
        EXPECT_EQ(engine.NextFrameUnpaced(), tc.unpaced);
        guard.reset();
        EXPECT_FALSE(engine.NextFrameUnpaced()) << "the guard is gone";
    }
}

// A routine begun inside a frame (an object's Start begins it) counts as one going on in that
// frame: the loading sequence begins in the frame that starts the loading screen's objects, and
// that frame is followed at once. Begun between frames (a click) it does not make the last frame
// one that went on; a frame whose routines only find their waits not over stays paced.
TEST_F(EngineTest, RoutineBegunInAFrameMakesItUnpaced)
{
    class Starter : public gv::GameObject {
    public:
        void Start() override
        {
            StartRoutine([]() -> gv::Routine { co_await gv::WaitUntil{[] { return false; }}; }());
        }
    };
    gv::UnpacedFrames guard(engine);
    frames.Step();
    new Starter();
    frames.Step(); // Start runs and begins the routine
    EXPECT_TRUE(engine.NextFrameUnpaced());
    frames.Step(); // the routine only checks its wait
    EXPECT_FALSE(engine.NextFrameUnpaced());

    (new Quiet())->StartRoutine([]() -> gv::Routine { co_await gv::WaitUntil{[] { return false; }}; }());
    EXPECT_FALSE(engine.NextFrameUnpaced()) << "begun between frames: the last frame did not go on";
}

// Nothing left to do: no unpaced frame, whatever the last frame did.
TEST_F(EngineTest, LastStepOfARoutineIsNotFollowedAtOnce)
{
    gv::UnpacedFrames guard(engine);
    int done = 0;
    (new Quiet())->StartRoutine(Frames(2, &done));
    frames.Step(2);
    ASSERT_EQ(done, 1);
    // The routine ended in the frame just run, so there was progress but nothing is pending.
    // Progress alone must not ask for another immediate frame.
    EXPECT_FALSE(engine.HasWork());
    EXPECT_FALSE(engine.NextFrameUnpaced());
}

// The app driver in a running event loop: a routine of 20 frames under a guard runs its frames
// back to back (the first comes at once after the driver starts, each of the first 19 is followed
// at once; after the last nothing is left), the same routine without the guard keeps the
// display's pace, and a wait for frame time is never turned into a busy loop (only its first
// frame, which begins the wait, comes at once).
TEST(FrameDriverTest, RunsFramesAtOnceOnlyWhereTheEngineAllowsIt)
{
    struct Case {
        const char* name;
        bool guard;
        bool secondsWait;
        std::uint64_t unpaced;
    };
    for (const Case& tc : {Case{"guarded frames", true, false, 20}, Case{"paced frames", false, false, 0},
                           Case{"guarded wait for seconds", true, true, 1}}) {
        SCOPED_TRACE(tc.name);
        Engine engine;
        gv::FrameDriver driver(engine, 60.0);
        std::optional<gv::UnpacedFrames> guard;
        if (tc.guard)
            guard.emplace(engine);
        int done = 0;
        auto* host = new Quiet();
        if (tc.secondsWait)
            host->StartRoutine([](int* d) -> gv::Routine { co_await gv::WaitSeconds{0.1}; ++*d; }(&done));
        else
            host->StartRoutine(Frames(20, &done));
        driver.Start();
        QElapsedTimer waited;
        waited.start();
        while (done == 0 && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        driver.Stop();
        ASSERT_EQ(done, 1);
        EXPECT_EQ(driver.UnpacedFrameCount(), tc.unpaced);
    }
}

} // namespace
