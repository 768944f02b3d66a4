// State animations: play, speed, triggers and transitions, timed events, curves, sleeping.
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>

namespace {

using gv::Engine;

// The screen side: operations that animation events call by name.
class Screen : public QObject {
    Q_OBJECT
public:
    // Each entry holds the operation's name and the frame it ran on, so tests check when an event
    // fired as well as that it did.
    QStringList calls;
    // Q_INVOKABLE puts the method into the meta-object; without it the animator could not find it
    // by its name as a string.
    Q_INVOKABLE void AnimateExperience() { calls << QStringLiteral("AnimateExperience %1").arg(Engine::FrameCount()); }
    Q_INVOKABLE void AchievementCheckLevel() { calls << QStringLiteral("AchievementCheckLevel %1").arg(Engine::FrameCount()); }
};

// Holds one animator with a small set of states, stepped by 0.1 s a frame. The animator comes last
// because its initialiser needs the engine and the screen to exist, and its callbacks write to
// log.
class AnimatorTest : public ::testing::Test {
protected:
    gv::AnimationTimeline Timeline()
    {
        gv::AnimationTimeline t;
        t.initial = "Idle";
        // Each state gives its name, length in seconds, whether it loops, its timed events, its
        // curves and the state that follows. An event names an operation of the screen or carries
        // a callback.
        t.states = {
            {"Idle", 0.0, false, {}, {}, {}},
            {"EndRound", 1.0, false, {{0.25, "AnimateExperience", {}}, {0.5, "AchievementCheckLevel", {}}}, {}, {}},
            {"Show", 0.5, false, {{0.0, {}, [this] { log << QStringLiteral("show begins %1").arg(Engine::FrameCount()); }}}, {}, {}},
            {"Hide", 0.3, false, {{0.3, {}, [this] { log << QStringLiteral("hidden %1").arg(Engine::FrameCount()); }}}, {}, "Idle"},
            {"Pulse", 0.2, true, {{0.1, {}, [this] { log << QStringLiteral("pulse %1").arg(Engine::FrameCount()); }}}, {}, {}},
            {"Fly", 1.0, false, {}, {{"flyLerp", {{0.0, 0.0}, {0.8, 1.0}}}}, {}},
        };
        // Each transition gives the trigger, the state it leads to and the state it starts from;
        // an empty start means any state. The first flag makes it wait for the end of the state.
        t.transitions = {
            {"Hide", "Hide", {}, false, false},
            {"HideQuick", "Idle", "Show", false, false},
            {"Again", "Show", "Show", true, false},
        };
        return t;
    }

    QStringList log;
    Engine engine;
    gv::SteppedDriver frames{engine, 0.1};
    Screen screen;
    gv::Animator* anim = new gv::Animator(nullptr, Timeline(), &screen);
};

TEST_F(AnimatorTest, PlayRunsTheTimelineAndFiresEventsOnTheFrameTheyArePassed)
{
    EXPECT_EQ(anim->CurrentState(), "Idle");
    anim->Play("EndRound");
    EXPECT_EQ(anim->CurrentState(), "EndRound");
    EXPECT_DOUBLE_EQ(anim->CurrentStateLength(), 1.0);
    frames.Step(6);
    // The event at 0.25 fires on frame 3, when the time goes from 0.2 to 0.3; the one at 0.5 fires
    // on frame 5.
    EXPECT_EQ(screen.calls, (QStringList{"AnimateExperience 3", "AchievementCheckLevel 5"}));
    EXPECT_NEAR(anim->Progress(), 0.6, 1e-9);
    frames.Step(10);
    // 1.6 s have passed in a state of 1.0 s: the time stops at the end instead of running on.
    EXPECT_DOUBLE_EQ(anim->Progress(), 1.0);
    EXPECT_TRUE(anim->AtEnd());
    EXPECT_EQ(screen.calls.size(), 2) << "each event fires once";
}

TEST_F(AnimatorTest, SpeedZeroStopsAndOneGoesOn)
{
    anim->Play("EndRound");
    frames.Step(3); // 0.3: AnimateExperience has fired
    anim->SetSpeed(0.0);
    frames.Step(10);
    EXPECT_NEAR(anim->StateTime(), 0.3, 1e-9);
    EXPECT_EQ(screen.calls.size(), 1);
    anim->SetSpeed(1.0);
    frames.Step(2);
    // The ten stopped frames count as frames but add no time, so 0.5 is reached on frame 3 + 10 +
    // 2 = 15.
    EXPECT_EQ(screen.calls, (QStringList{"AnimateExperience 3", "AchievementCheckLevel 15"}));
}

TEST_F(AnimatorTest, EventThatStopsTheAnimationHoldsTheTimelineAtThatPoint)
{
    // The round-over pattern: an event stops the animation, a routine lets it go on later.
    gv::AnimationTimeline t = Timeline();
    // Replaces the call at 0.25 of "EndRound", so AnimateExperience no longer runs and only the
    // later event reaches the screen.
    t.states[1].events[0].call = [this] { anim->SetSpeed(0.0); };
    anim->SetTimeline(t);
    anim->Play("EndRound");
    frames.Step(10);
    // Frame 3 had moved the time to 0.3; the stop sets it back to the event. Otherwise an event
    // between 0.25 and 0.3 would be skipped on going on.
    EXPECT_NEAR(anim->StateTime(), 0.25, 1e-9) << "the time stands at the stopping event";
    EXPECT_TRUE(screen.calls.isEmpty());
    anim->SetSpeed(1.0);
    frames.Step(3); // 0.35, 0.45, 0.55
    EXPECT_EQ(screen.calls, (QStringList{"AchievementCheckLevel 13"}));
}

TEST_F(AnimatorTest, AStopIsAStopAlsoWithLongFrames)
{
    // Steps at 0.50 s and 0.55 s, each stopping the timeline while it runs; frames of 0.12 s pass
    // both in one frame. Only the first may fire; the second waits for the first to go on.
    QStringList steps;
    gv::AnimationTimeline t = Timeline();
    t.states[1].events = {
        {0.50, {}, [&] { steps << QStringLiteral("bar %1").arg(Engine::FrameCount()); anim->SetSpeed(0.0); }},
        {0.55, {}, [&] { steps << QStringLiteral("badge %1").arg(Engine::FrameCount()); anim->SetSpeed(0.0); }},
        {0.55, {}, [&] { steps << QStringLiteral("popup %1").arg(Engine::FrameCount()); }},
    };
    t.states[1].curves = {{"alpha", {{0.0, 0.0}, {1.0, 1.0}}}};
    t.states[1].next = "Idle";
    anim->SetTimeline(t);
    anim->Play("EndRound");
    // The fifth frame goes from 0.48 to 0.60 and passes both steps; the first one stops it at
    // 0.50.
    frames.Step(5, 0.12); // 0.12 ... 0.60
    EXPECT_EQ(steps, (QStringList{"bar 5"}));
    EXPECT_DOUBLE_EQ(anim->StateTime(), 0.50);
    EXPECT_DOUBLE_EQ(anim->Value("alpha"), 0.50) << "curves stand at the stopping event too";
    frames.Step(4, 0.12);
    EXPECT_EQ(steps, (QStringList{"bar 5"}));
    EXPECT_DOUBLE_EQ(anim->StateTime(), 0.50);
    anim->SetTrigger("Unmatched"); // waking the animator while stopped fires nothing
    frames.Step(1, 0.12);
    EXPECT_EQ(steps, (QStringList{"bar 5"}));

    anim->SetSpeed(1.0);
    frames.Step(1, 0.12);
    // Frames 5 + 4 + 1 + 1 make 11. From 0.50 the frame would reach 0.62 but is held at 0.55 by
    // the second stop.
    EXPECT_EQ(steps, (QStringList{"bar 5", "badge 11"}));
    EXPECT_DOUBLE_EQ(anim->StateTime(), 0.55);
    anim->SetSpeed(1.0);
    frames.Step(1, 0.12);
    EXPECT_EQ(steps, (QStringList{"bar 5", "badge 11", "popup 12"})) << "an event at the same time follows the stop";
    // 0.55 + 0.12: time runs on from the stop, not from where the earlier frame would have ended.
    EXPECT_NEAR(anim->StateTime(), 0.67, 1e-9);
    // Three more frames pass 1.0, which leads to "Idle"; the fired events do not run again.
    frames.Step(3, 0.12);
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_EQ(steps.size(), 3);
}

TEST_F(AnimatorTest, AStopAtTheEndOfAStateHoldsItThere)
{
    gv::AnimationTimeline t = Timeline();
    t.states[1].events = {{1.0, {}, [&] { anim->SetSpeed(0.0); }}};
    t.states[1].next = "Idle";
    anim->SetTimeline(t);
    anim->Play("EndRound");
    // Frame 10 reaches the end, where the stop takes hold; the two frames after it must not change
    // the state.
    frames.Step(12);
    EXPECT_EQ(anim->CurrentState(), "EndRound") << "stopped, it does not go on to its next state";
    anim->SetSpeed(1.0);
    frames.Step();
    EXPECT_EQ(anim->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, TriggersAreTakenOnTheNextFrameAndUsedUp)
{
    anim->Play("Show");
    frames.Step();
    EXPECT_EQ(log, (QStringList{"show begins 1"})) << "an event at 0 fires on the state's first frame";
    anim->SetTrigger("Hide");
    // Setting a trigger only marks it; the state changes when the next frame looks at the
    // transitions.
    EXPECT_EQ(anim->CurrentState(), "Show");
    frames.Step();
    EXPECT_EQ(anim->CurrentState(), "Hide");
    EXPECT_FALSE(anim->IsTriggerSet("Hide"));
    frames.Step(3);
    // The frame that takes the trigger already counts for the new state: "Hide" stands at 0.1 on
    // frame 2 and at 0.3 on frame 4.
    EXPECT_EQ(log, (QStringList{"show begins 1", "hidden 4"}));
    EXPECT_EQ(anim->CurrentState(), "Idle") << "the hide state goes on to its next state";
}

TEST_F(AnimatorTest, ResetTriggerCancelsAndUnmatchedTriggerWaits)
{
    anim->Play("Show");
    anim->SetTrigger("Hide");
    // Both calls come before a frame, so no transition ever sees the trigger.
    anim->ResetTrigger("Hide");
    frames.Step(2);
    EXPECT_EQ(anim->CurrentState(), "Show");

    // "HideQuick" applies only from "Show": set in "Idle" it stays set until "Show" comes.
    anim->Play("Idle");
    anim->SetTrigger("HideQuick");
    frames.Step(2);
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_TRUE(anim->IsTriggerSet("HideQuick"));
    anim->Play("Show");
    frames.Step();
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_FALSE(anim->IsTriggerSet("HideQuick"));
}

TEST_F(AnimatorTest, FromAnyTransitionDoesNotRestartTheStateItLeadsTo)
{
    anim->Play("Hide");
    frames.Step();
    anim->SetTrigger("Hide");
    frames.Step();
    // A restart on the second frame would give 0.1. The trigger is also not used up, since no
    // transition was taken.
    EXPECT_NEAR(anim->StateTime(), 0.2, 1e-9);
    EXPECT_TRUE(anim->IsTriggerSet("Hide"));
}

TEST_F(AnimatorTest, AtEndTransitionWaitsForTheEnd)
{
    anim->Play("Show");
    anim->SetTrigger("Again");
    // At 0.4 of 0.5 s the trigger is set but has to wait, so "Show" has begun only once.
    frames.Step(4);
    EXPECT_EQ(log.size(), 1);
    frames.Step(3); // reaches 0.5 at frame 5, taken at frame 6 and begins again
    EXPECT_EQ(log, (QStringList{"show begins 1", "show begins 6"}));
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventsEveryLoop)
{
    anim->Play("Pulse");
    frames.Step(6);
    // The loop is 0.2 s long with its event at 0.1, so it fires on each second frame. A looping
    // state is never at its end.
    EXPECT_EQ(log, (QStringList{"pulse 1", "pulse 3", "pulse 5"}));
    EXPECT_FALSE(anim->AtEnd());
}

TEST_F(AnimatorTest, CurvesGiveValuesAlongTheState)
{
    anim->Play("Fly");
    EXPECT_DOUBLE_EQ(anim->Value("flyLerp"), 0.0);
    frames.Step(4);
    // 0.4 s lies halfway between the keys at 0.0 and 0.8, and the value runs in a straight line
    // from 0 to 1.
    EXPECT_NEAR(anim->Value("flyLerp"), 0.5, 1e-9);
    EXPECT_NEAR(anim->Values().value("flyLerp").toDouble(), 0.5, 1e-9);
    frames.Step(10);
    // After the last key at 0.8 the curve keeps its final value. A curve the state does not have
    // gives 0.
    EXPECT_DOUBLE_EQ(anim->Value("flyLerp"), 1.0);
    EXPECT_DOUBLE_EQ(anim->Value("unknown"), 0.0);
}

TEST_F(AnimatorTest, FinishedAnimatorCostsNothingUntilTriggered)
{
    anim->Play("Show");
    frames.Step(8);
    // "Show" ends after 0.5 s with no following state, so the animator leaves the engine's update
    // list; setting a trigger has to put it back.
    EXPECT_EQ(engine.UpdatingObjectCount(), 0u);
    EXPECT_FALSE(engine.HasWork());
    anim->SetTrigger("Hide");
    frames.Step();
    EXPECT_EQ(anim->CurrentState(), "Hide");
}

TEST_F(AnimatorTest, BadInputIsLoggedAndIgnored)
{
    gv::LogCapture capture;
    anim->Play("Nowhere");
    // An unknown state is logged and the current one goes on.
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_TRUE(capture.Contains("Animation state not found: Nowhere"));
    gv::AnimationTimeline t = Timeline();
    t.states[1].events = {{0.1, "NoSuchOperation", {}}};
    anim->SetTimeline(t);
    anim->Play("EndRound");
    frames.Step(2);
    EXPECT_TRUE(capture.Contains("Animation event calls an unknown operation: NoSuchOperation"));
    anim->SetSpeed(std::nan(""));
    // NaN is ignored and the old speed kept; taken over, it would turn the state time into NaN as
    // well.
    EXPECT_DOUBLE_EQ(anim->Speed(), 1.0);
}

TEST_F(AnimatorTest, AnimatorDestroyedByItsOwnEventStopsCleanly)
{
    gv::AnimationTimeline t = Timeline();
    // The animator is destroyed while it is still working through its own events, so it must not
    // touch itself after the call. The event at 0.5 must not fire either.
    t.states[1].events[0].call = [this] { anim->Destroy(); };
    anim->SetTimeline(t);
    // Becomes null when the object is deleted, which lets the test ask about it without using a
    // dangling pointer.
    QPointer<gv::Animator> watch(anim);
    anim->Play("EndRound");
    frames.Step(10);
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(screen.calls.isEmpty());
}

// The mascot's show sequence: play, wait for the end of the frame, then as long as the state lasts.
gv::Routine ShowSequence(gv::Animator* anim, QStringList* log)
{
    // A "Hide" left over from earlier would end the state on its first frame. The routine keeps
    // only the two pointers, so animator and log must outlive it.
    anim->ResetTrigger("Hide");
    anim->Play("Show");
    co_await gv::EndOfFrame{};
    // 0.5 + 0.2 s is seven frames; counted from the end of frame 1, the routine goes on in frame
    // 8.
    co_await gv::WaitSeconds{anim->CurrentStateLength() + 0.2};
    *log << QStringLiteral("hide at %1").arg(Engine::FrameCount());
    anim->SetTrigger("Hide");
}

TEST_F(AnimatorTest, RoutineWaitsForTheLengthOfTheCurrentState)
{
    auto* host = new gv::GameObject();
    host->StartRoutine(ShowSequence(anim, &log));
    // One frame more than the routine needs, since the trigger set on frame 8 is taken on frame 9.
    frames.Step(9);
    EXPECT_EQ(log, (QStringList{"show begins 1", "hide at 8"}));
    EXPECT_EQ(anim->CurrentState(), "Hide");
}

} // namespace

#include "test_animator.moc"
