// Routines: the exact frame and phase on which each wait resumes, nesting, and ending with the host.
#include "platform/engine.h"
#include "platform/gameobject.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>

#include <ostream>
#include <stdexcept>

namespace {

using gv::Engine;

// The 999 stands for a first step that did not run, as frame 0 is a real start frame. The last
// test relies on it.
struct Resumed {
    std::uint64_t startFrame = 999;
    std::uint64_t frame = 0;
    Engine::Phase phase = Engine::Phase::Idle;
    bool done = false;
};

enum class Wait { NextFrame, Seconds, EndOfFrame, Until, While };

struct WaitCase {
    const char* name;
    Wait wait;
    double seconds;
    std::uint64_t expectFrame; // started between frames, before frame 1; 0.1 s per frame
    Engine::Phase expectPhase;
};
// Failure messages name the case instead of printing its bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// Condition read by the Until and While waits. It is shared by all tests here, so SetUp clears it.
bool g_flag = false;

// Everything up to the co_await runs inside StartRoutine, the rest on resumption. The result is
// written through a pointer, so the Resumed must outlive the routine or the routine must be ended
// first.
gv::Routine WaitOnce(Wait wait, double seconds, Resumed* out)
{
    out->startFrame = Engine::FrameCount();
    switch (wait) {
    case Wait::NextFrame: co_await gv::NextFrame{}; break;
    case Wait::Seconds: co_await gv::WaitSeconds{seconds}; break;
    case Wait::EndOfFrame: co_await gv::EndOfFrame{}; break;
    case Wait::Until: co_await gv::WaitUntil{[] { return g_flag; }}; break;
    case Wait::While: co_await gv::WaitWhile{[] { return !g_flag; }}; break;
    }
    out->frame = Engine::FrameCount();
    out->phase = Engine::Current().CurrentPhase();
    out->done = true;
}

// Sets g_flag in its Update of the given frame (the update phase comes before the routine phase).
class FlagSetter : public gv::GameObject {
public:
    explicit FlagSetter(std::uint64_t frame) : frame_(frame) {}
    void Update() override
    {
        if (Engine::FrameCount() == frame_)
            g_flag = true;
    }
    std::uint64_t frame_;
};

// Members are built in the order written: the engine has to exist before the driver that refers to
// it and before the host object.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { g_flag = false; }
    Engine engine;
    gv::SteppedDriver frames{engine, 0.1};
    gv::GameObject* host = new gv::GameObject();
};

class WaitResumeTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitResumeTest, ResumesOnExactFrameAndPhase)
{
    const WaitCase& c = GetParam();
    // The flag turns in frame 3's update phase, and the routine phase follows in the same frame,
    // so Until and While are expected at 3 and not 4.
    new FlagSetter(3); // conditions turn at frame 3
    Resumed r;
    host->StartRoutine(WaitOnce(c.wait, c.seconds, &r));
    EXPECT_EQ(r.startFrame, 0u) << "first step runs inside StartRoutine";
    EXPECT_FALSE(r.done);
    // Stops at the first frame in which the routine is done. The limit of 12 leaves room beyond
    // the latest expected frame, 10, and ends the loop if a wait does not resume.
    for (std::uint64_t f = 1; f <= 12 && !r.done; ++f) {
        frames.Step();
        if (f < c.expectFrame) {
            EXPECT_FALSE(r.done) << "resumed early, at frame " << f;
        }
    }
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.frame, c.expectFrame);
    EXPECT_EQ(r.phase, c.expectPhase);
    EXPECT_EQ(host->RoutineCount(), 0u) << "an ended routine leaves its host";
}

// With 0.1 s per frame, 0.25 s is not over at frame 2 (0.2) and resumes at frame 3 (0.3). A wait
// of 0 s still takes one frame. Ten steps of 0.1 add up to slightly less than 1.0 in doubles, yet
// SecondsTenFrames must resume at 10 and not 11.
INSTANTIATE_TEST_SUITE_P(Waits, WaitResumeTest,
    ::testing::Values(
        WaitCase{"NextFrame", Wait::NextFrame, 0, 1, Engine::Phase::Routines},
        WaitCase{"Seconds0", Wait::Seconds, 0.0, 1, Engine::Phase::Routines},
        WaitCase{"SecondsExact", Wait::Seconds, 0.3, 3, Engine::Phase::Routines},
        WaitCase{"SecondsBetween", Wait::Seconds, 0.25, 3, Engine::Phase::Routines},
        WaitCase{"SecondsTenFrames", Wait::Seconds, 1.0, 10, Engine::Phase::Routines},
        WaitCase{"EndOfFrame", Wait::EndOfFrame, 0, 1, Engine::Phase::EndOfFrame},
        WaitCase{"UntilFlagAtFrame3", Wait::Until, 0, 3, Engine::Phase::Routines},
        WaitCase{"WhileNotFlag", Wait::While, 0, 3, Engine::Phase::Routines}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts a routine from inside a given phase of frame 2.
class StarterInUpdate : public gv::GameObject {
public:
    StarterInUpdate(Wait w, double s, Resumed* r) : wait_(w), seconds_(s), r_(r) {}
    void Update() override
    {
        // Frame 2's routine phase is still to come at this point, which is what makes the start
        // frame matter.
        if (Engine::FrameCount() == 2)
            StartRoutine(WaitOnce(wait_, seconds_, r_));
    }
    Wait wait_;
    double seconds_;
    Resumed* r_;
};

struct InFrameCase {
    const char* name;
    Wait wait;
    double seconds;
    bool fromEndOfFrame; // started by end-of-frame work, else by an Update
    std::uint64_t expectFrame;
    Engine::Phase expectPhase;
};
void PrintTo(const InFrameCase& c, std::ostream* os) { *os << c.name; }

class InFrameStartTest : public RoutineTest, public ::testing::WithParamInterface<InFrameCase> {};

// A wait counts from the frame in which it began, even if the phase it waits for is still ahead in
// that frame.
TEST_P(InFrameStartTest, ResumesRelativeToTheFrameItBeganIn)
{
    const InFrameCase& c = GetParam();
    Resumed r;
    if (c.fromEndOfFrame) {
        // Frame 2's Update queues work for frame 2's end; that work starts the routine.
        struct Queuer : gv::GameObject {
            Queuer(GameObject* h, Wait w, double s, Resumed* r) : h_(h), w_(w), s_(s), r_(r) {}
            void Update() override
            {
                // The work runs later in the same frame and uses this object through its captured
                // pointer, so the Queuer must still exist then.
                if (Engine::FrameCount() == 2)
                    Engine::Current().AtEndOfFrame([this] { h_->StartRoutine(WaitOnce(w_, s_, r_)); });
            }
            GameObject* h_;
            Wait w_;
            double s_;
            Resumed* r_;
        };
        new Queuer(host, c.wait, c.seconds, &r);
    } else {
        new StarterInUpdate(c.wait, c.seconds, &r);
    }
    frames.Step(8);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.frame, c.expectFrame);
    EXPECT_EQ(r.phase, c.expectPhase);
}

// Started in frame 2's Update, a NextFrame wait must skip that frame's routine phase and resume in
// 3, while EndOfFrame can still use frame 2's end. A wait of 0.2 s is two frames, so 4. Work
// already running in frame 2's end has begun too late for that end and gets frame 3's.
INSTANTIATE_TEST_SUITE_P(Waits, InFrameStartTest,
    ::testing::Values(
        InFrameCase{"UpdateNextFrame", Wait::NextFrame, 0, false, 3, Engine::Phase::Routines},
        InFrameCase{"UpdateEndOfFrame", Wait::EndOfFrame, 0, false, 2, Engine::Phase::EndOfFrame},
        InFrameCase{"UpdateSeconds", Wait::Seconds, 0.2, false, 4, Engine::Phase::Routines},
        InFrameCase{"EndWorkEndOfFrame", Wait::EndOfFrame, 0, true, 3, Engine::Phase::EndOfFrame},
        InFrameCase{"EndWorkNextFrame", Wait::NextFrame, 0, true, 3, Engine::Phase::Routines}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts live frames: each level of a nested routine holds one.
int g_liveFrames = 0;
// As a local of a coroutine it is destroyed when the body ends, when an exception leaves it, and
// when a suspended coroutine is destroyed. SetUp does not reset the counter, so a frame left alive
// in one test would disturb the counts of later ones.
struct FrameGuard {
    FrameGuard() { ++g_liveFrames; }
    ~FrameGuard() { --g_liveFrames; }
};

// With waits = 2 and a start at frame 0 the last line is logged at frame 2. With 0 there is no
// suspension and both lines fall in one step.
gv::Routine Child(QStringList* log, int waits)
{
    FrameGuard g;
    *log << QStringLiteral("child first %1").arg(Engine::FrameCount());
    for (int i = 0; i < waits; ++i)
        co_await gv::NextFrame{};
    *log << QStringLiteral("child last %1").arg(Engine::FrameCount());
}

gv::Routine Parent(QStringList* log, int childWaits)
{
    FrameGuard g;
    *log << QStringLiteral("parent first %1").arg(Engine::FrameCount());
    // The child's first step runs at once, and this frame stays alive beneath it until the child
    // ends. No extra frame passes before the next line.
    co_await Child(log, childWaits);
    *log << QStringLiteral("parent after child %1").arg(Engine::FrameCount());
    co_await gv::NextFrame{};
    *log << QStringLiteral("parent last %1").arg(Engine::FrameCount());
}

gv::Routine GrandParent(QStringList* log)
{
    FrameGuard g;
    // Adds a third level, so that ending the host has to unwind more than one parent.
    co_await Parent(log, 2);
    *log << QStringLiteral("grandparent last %1").arg(Engine::FrameCount());
}

TEST_F(RoutineTest, ChildRunsFirstStepAtOnceAndParentContinuesAfterItsLastStep)
{
    QStringList log;
    host->StartRoutine(Parent(&log, 2));
    EXPECT_EQ(log, (QStringList{"parent first 0", "child first 0"}));
    frames.Step(4);
    // The child's two waits end at frame 2, where the parent goes on in the same step; its own
    // wait then ends at 3. The fourth step must add nothing.
    EXPECT_EQ(log, (QStringList{"parent first 0", "child first 0", "child last 2", "parent after child 2",
                                "parent last 3"}));
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, ChildWithoutWaitsRunsWholeInsideTheParentsStep)
{
    QStringList log;
    host->StartRoutine(Parent(&log, 0));
    EXPECT_EQ(log, (QStringList{"parent first 0", "child first 0", "child last 0", "parent after child 0"}));
}

TEST_F(RoutineTest, AwaitingAHandleContinuesInTheFrameTheOtherRoutineEnds)
{
    Resumed a;
    gv::RoutineHandle ha = host->StartRoutine(WaitOnce(Wait::Seconds, 0.3, &a));
    EXPECT_TRUE(ha.Running());
    struct Out { std::uint64_t frame = 0; bool done = false; } out;
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine's own frame, while captures would stay in the lambda object and be lost if it went
    // first.
    auto waiter = [](gv::RoutineHandle h, Out* o) -> gv::Routine {
        co_await h;
        o->frame = Engine::FrameCount();
        o->done = true;
    };
    auto* other = new gv::GameObject();
    other->StartRoutine(waiter(ha, &out));
    // The awaited routine needs 0.3 s, so after two frames both must still be waiting; frame 3
    // ends both.
    frames.Step(2);
    EXPECT_FALSE(out.done);
    frames.Step();
    EXPECT_TRUE(a.done);
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.frame, 3u);
    EXPECT_FALSE(ha.Running());

    // A handle of a routine that has already ended does not wait at all.
    Out again;
    other->StartRoutine(waiter(ha, &again));
    // Checked without another Step: the whole body ran inside StartRoutine, so the frame is still
    // 3.
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.frame, 3u);
}

TEST_F(RoutineTest, DestroyingTheHostMidWaitEndsEveryKindOfWaitWithoutResuming)
{
    for (Wait w : {Wait::NextFrame, Wait::Seconds, Wait::EndOfFrame, Wait::Until, Wait::While}) {
        auto* h = new gv::GameObject();
        Resumed r;
        // A wait of 0.05 s is shorter than one frame, so the timed routine would resume on the
        // first step if it were still alive.
        gv::RoutineHandle handle = h->StartRoutine(WaitOnce(w, 0.05, &r));
        ASSERT_TRUE(handle.Running());
        // Makes both conditions true before the host goes. Without this, Until and While would
        // stay suspended anyway and the check would prove nothing.
        g_flag = true;
        h->Destroy();
        EXPECT_FALSE(handle.Running());
        frames.Step(3);
        EXPECT_FALSE(r.done) << "wait kind " << int(w);
        g_flag = false;
    }
    // The engine's own waiting lists must be clear too, not just the handles.
    EXPECT_EQ(engine.WaitingRoutineCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheHostEndsNestedChildrenAndFreesTheirFrames)
{
    QStringList log;
    host->StartRoutine(GrandParent(&log));
    // One frame each for grandparent, parent and child, since all three are entered during the
    // first step.
    EXPECT_EQ(g_liveFrames, 3);
    frames.Step(); // child is between its two waits
    // QPointer turns null when the object is deleted. That separates the two stages: routines end
    // inside Destroy(), while the object itself lasts until the end of a frame.
    QPointer<gv::GameObject> watch(host);
    host->Destroy();
    EXPECT_EQ(g_liveFrames, 0) << "all three levels are gone at once";
    frames.Step(5);
    EXPECT_EQ(log, (QStringList{"parent first 0", "child first 0"}));
    EXPECT_TRUE(watch.isNull()) << "destroyed object is freed at the end of the frame";
}

TEST_F(RoutineTest, DeletingTheHostDirectlyAlsoEndsItsRoutines)
{
    QStringList log;
    host->StartRoutine(Parent(&log, 3));
    // Skips Destroy() and its delayed freeing, so the destructor has to end the routines itself.
    delete host;
    host = nullptr;
    EXPECT_EQ(g_liveFrames, 0);
    frames.Step(5);
    // Just the two lines from the first step; nothing was resumed after the delete.
    EXPECT_EQ(log.size(), 2);
}

gv::Routine DestroysOwnHost(gv::GameObject* self, QStringList* log)
{
    FrameGuard g;
    co_await gv::NextFrame{};
    *log << "before destroy";
    // This call comes from inside the running coroutine, whose frame cannot be freed while it
    // executes. It is therefore released at the next co_await, and the guard's count falls to 0
    // there.
    self->Destroy();
    *log << "still in this step"; // the current step runs to its next wait
    co_await gv::NextFrame{};
    *log << "never";
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnHostStopsAtItsNextWait)
{
    QStringList log;
    host->StartRoutine(DestroysOwnHost(host, &log));
    frames.Step(3);
    EXPECT_EQ(log, (QStringList{"before destroy", "still in this step"}));
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, WaitersOfADestroyedHostsRoutineGoOn)
{
    Resumed a;
    // Ten seconds are far more than the two frames run here, so this routine can end only through
    // its host.
    gv::RoutineHandle ha = host->StartRoutine(WaitOnce(Wait::Seconds, 10.0, &a));
    bool resumed = false;
    auto waiter = [](gv::RoutineHandle h, bool* flag) -> gv::Routine {
        co_await h;
        *flag = true;
    };
    auto* other = new gv::GameObject();
    other->StartRoutine(waiter(ha, &resumed));
    frames.Step();
    host->Destroy(); // between frames
    // Destroy() does not resume waiters from within the call. They go on in the next frame, though
    // the awaited routine was cut off and did not finish.
    EXPECT_FALSE(resumed);
    frames.Step();
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(a.done);
}

TEST_F(RoutineTest, StopAndStopAllEndRoutines)
{
    Resumed a, b, c;
    gv::RoutineHandle ha = host->StartRoutine(WaitOnce(Wait::NextFrame, 0, &a));
    host->StartRoutine(WaitOnce(Wait::NextFrame, 0, &b));
    ha.Stop();
    EXPECT_FALSE(ha.Running());
    // Stopping by handle takes out that one routine and leaves the other on the host.
    EXPECT_EQ(host->RoutineCount(), 1u);
    frames.Step();
    EXPECT_FALSE(a.done);
    EXPECT_TRUE(b.done);
    host->StartRoutine(WaitOnce(Wait::NextFrame, 0, &c));
    host->StopAllRoutines();
    frames.Step();
    EXPECT_FALSE(c.done);
    ha.Stop(); // stopping again is harmless
    // A handle that was not given a routine counts as not running, and Stop on it does nothing.
    gv::RoutineHandle empty;
    empty.Stop();
    EXPECT_FALSE(empty.Running());
}

gv::Routine Throws()
{
    FrameGuard g;
    co_await gv::NextFrame{};
    throw std::runtime_error("boom");
}

gv::Routine CallsThrower(QStringList* log)
{
    FrameGuard g;
    // The exception passes through this co_await and ends the parent as well, so the line below
    // must not be logged.
    co_await Throws();
    *log << "parent went on";
}

TEST_F(RoutineTest, ExceptionEndsTheWholeRoutineWithALogLine)
{
    gv::LogCapture capture;
    QStringList log;
    gv::RoutineHandle h = host->StartRoutine(CallsThrower(&log));
    // The throw happens at frame 1, when the inner wait resumes. The second step shows that the
    // engine keeps running after it.
    frames.Step(2);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(h.Running());
    EXPECT_TRUE(capture.Contains("Routine ended by an error: boom"));
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, ConditionIsCheckedOncePerFrame)
{
    int checks = 0;
    // The condition counts its own calls and turns true on the fourth, at frame 4. The other six
    // of the ten steps must not call it again.
    auto r = [](int* n) -> gv::Routine { co_await gv::WaitUntil{[n] { return ++*n >= 4; }}; };
    host->StartRoutine(r(&checks));
    // Starting the wait does not test the condition; the first check comes with the first frame.
    EXPECT_EQ(checks, 0);
    frames.Step(10);
    EXPECT_EQ(checks, 4);
}

TEST_F(RoutineTest, RoutineStartedOnDestroyedObjectDoesNotRun)
{
    gv::LogCapture capture;
    host->Destroy();
    Resumed r;
    gv::RoutineHandle h = host->StartRoutine(WaitOnce(Wait::NextFrame, 0, &r));
    // Still the initial value, so not even the part before the first wait has run.
    EXPECT_EQ(r.startFrame, 999u);
    EXPECT_FALSE(h.Running());
}

} // namespace
