// State animations played on the frame loop.
#include "animator.h"

#include "engine.h"
#include "log.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace gv {

// Needs keys in ascending time, which SetTimeline sees to. Outside the keys the nearest end value
// holds, and a curve without keys gives 0.
double AnimationCurve::ValueAt(double time) const
{
    if (keys.empty())
        return 0.0;
    if (time <= keys.front().first)
        return keys.front().second;
    if (time >= keys.back().first)
        return keys.back().second;
    // The end checks above leave only times strictly between the first and last key, so there is
    // always a key on both sides. Where keys share a time, the last of them is the starting point,
    // which makes a jump.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](double t, const std::pair<double, double>& k) { return t < k.first; });
    auto before = after - 1;
    const double span = after->first - before->first;
    if (span <= 0.0)
        return after->second;
    // Share of the way between the two keys: with keys at 0 and 2, time 0.5 gives 0.25, which Ease
    // then shapes.
    const double u = (time - before->first) / span;
    return before->second + (after->second - before->second) * Ease(interpolation, u);
}

Animator::Animator(QObject* parent, AnimationTimeline timeline, QObject* receiver, QString tag)
    : GameObject(parent, std::move(tag)), receiver_(receiver)
{
    // Enters the first state already here, so its signals go out before anyone outside can connect
    // to them.
    SetTimeline(std::move(timeline));
}

// Brings the timeline into the form the other methods rely on: finite lengths of at least 0, and
// events and keys in time order. Pending triggers are dropped, but curve values already in values_
// stay until a curve of the same name overwrites them.
void Animator::SetTimeline(AnimationTimeline timeline)
{
    for (AnimationState& s : timeline.states) {
        if (!std::isfinite(s.length) || s.length < 0.0)
            s.length = 0.0;
        // Stable, so events at the same time fire in the order they were given.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        for (AnimationCurve& c : s.curves)
            std::stable_sort(c.keys.begin(), c.keys.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    timeline_ = std::move(timeline);
    triggers_.clear();
    current_ = -1;
    int start = IndexOf(timeline_.initial);
    if (start < 0 && !timeline_.states.empty())
        start = 0;
    if (start >= 0)
        Enter(start, 0.0);
    else
        emit stateChanged();
}

// The first state wins if a name occurs twice; -1 means not found.
int Animator::IndexOf(const QString& name) const
{
    for (std::size_t i = 0; i < timeline_.states.size(); ++i) {
        if (timeline_.states[i].name == name)
            return int(i);
    }
    return -1;
}

QString Animator::CurrentState() const
{
    const AnimationState* s = State();
    return s ? s->name : QString();
}

double Animator::CurrentStateLength() const
{
    const AnimationState* s = State();
    return s ? s->length : 0.0;
}

double Animator::Progress() const
{
    const AnimationState* s = State();
    if (!s)
        return 0.0;
    // A state without length counts as complete, which also avoids dividing by zero.
    if (s->length <= 0.0)
        return 1.0;
    return std::clamp(time_ / s->length, 0.0, 1.0);
}

bool Animator::AtEnd() const
{
    const AnimationState* s = State();
    if (!s)
        return true;
    // A looping state has no end, so transitions marked atEnd do not leave it; a loop of length 0
    // is treated as an ordinary state.
    if (s->loop && s->length > 0.0)
        return false;
    return time_ >= s->length;
}

QVariantMap Animator::Values() const
{
    QVariantMap out;
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// The trigger stays set until a transition uses it or ResetTrigger removes it, and keeps the
// updates running meanwhile.
void Animator::SetTrigger(const QString& name)
{
    triggers_.insert(name, true);
    Wake();
}

void Animator::ResetTrigger(const QString& name)
{
    triggers_.remove(name);
}

// normalizedTime is a share of the length: 0.5 in a state of length 4 starts at 2. Playing the
// current state restarts it, and an unknown name leaves everything as it was.
void Animator::Play(const QString& state, double normalizedTime)
{
    const int index = IndexOf(state);
    if (index < 0) {
        Log::Debug(QStringLiteral("Animation state not found: ") + state);
        return;
    }
    if (!std::isfinite(normalizedTime))
        normalizedTime = 0.0;
    Enter(index, std::clamp(normalizedTime, 0.0, 1.0) * timeline_.states[index].length);
}

void Animator::SetSpeed(double speed)
{
    if (!std::isfinite(speed) || speed == speed_)
        return;
    speed_ = speed;
    emit speedChanged();
    // A speed of 0 may have put the updates to sleep, so a new speed has to start them again.
    Wake();
}

// Every change of state passes through here. Values are set before the signals, so listeners
// already see those of the new state.
void Animator::Enter(int index, double time)
{
    current_ = index;
    time_ = std::clamp(time, 0.0, timeline_.states[index].length);
    // Lets the next Advance include events exactly at the starting time, which it would otherwise
    // take as already passed.
    fresh_ = true;
    endHandled_ = false;
    stoppedAt_ = -1;
    // Changes even when the same state is entered again, so a running FireEvents notices the
    // restart.
    ++serial_;
    ApplyCurves();
    emit stateChanged();
    emit progressChanged();
    Wake();
}

void Animator::Wake()
{
    SetUpdateEnabled(true);
}

bool Animator::CanSleep() const
{
    if (!State())
        return true;
    // A fresh state stays awake even at speed 0, because the events at its start have not fired
    // yet.
    if (!triggers_.isEmpty() || fresh_)
        return false;
    return speed_ == 0.0 || (AtEnd() && endHandled_);
}

// Takes the first transition in list order that fits, at most one per call. A trigger whose
// transition does not fit yet is kept for later frames.
bool Animator::TryTransition()
{
    const QString current = CurrentState();
    for (const AnimationTransition& t : timeline_.transitions) {
        if (!triggers_.contains(t.trigger))
            continue;
        if (!t.from.isEmpty() && t.from != current)
            continue;
        // Only transitions from any state are held back from re-entering the current one; one that
        // names its source may lead back to itself.
        if (t.from.isEmpty() && t.to == current && !t.allowSelf)
            continue;
        if (t.atEnd && !AtEnd())
            continue;
        const int index = IndexOf(t.to);
        if (index < 0)
            continue;
        // Removed before Enter, so a listener that sets the same trigger again during the signals
        // does not lose it.
        triggers_.remove(t.trigger);
        Enter(index, 0.0);
        return true;
    }
    return false;
}

void Animator::ApplyCurves()
{
    if (const AnimationState* s = State()) {
        for (const AnimationCurve& c : s->curves)
            values_.insert(c.name, c.ValueAt(time_));
    }
}

// Fires the events after from, up to and including to. Leaving out from keeps an event on a frame
// border from firing twice: one at 1.0 fires in the step from 0.5 to 1.0 and not in the next.
Animator::Fired Animator::FireEvents(double from, double to, bool inclusiveFrom)
{
    const std::uint64_t serial = serial_;
    const int index = current_;
    // Copy what is needed: an event may replace the timeline.
    const std::vector<AnimationEvent> events = timeline_.states[index].events;
    // After a stop the time stands at the stopping event: the events after it in the list go on
    // from there (those at the very same time included).
    const int resumeAfter = stoppedAt_;
    stoppedAt_ = -1;
    for (int i = 0; i < int(events.size()); ++i) {
        const AnimationEvent& e = events[size_t(i)];
        if (resumeAfter >= 0) {
            if (i <= resumeAfter)
                continue;
        } else {
            const bool after = inclusiveFrom ? e.time >= from : e.time > from;
            if (!after)
                continue;
        }
        if (e.time > to)
            continue;
        emit eventFired(e.operation);
        if (e.call) {
            e.call();
        } else if (receiver_ && !e.operation.isEmpty()) {
            if (!QMetaObject::invokeMethod(receiver_, e.operation.toUtf8().constData()))
                Log::Debug(QStringLiteral("Animation event calls an unknown operation: ") + e.operation);
        }
        // The call may have destroyed the animator or entered another state; the remaining copied
        // events then no longer apply.
        if (IsDestroyed() || serial_ != serial)
            return Fired::StateChanged;
        if (speed_ == 0.0) {
            // The event stopped the animation: nothing after it fires this frame, and the time
            // does not run on past it.
            time_ = std::clamp(e.time, 0.0, timeline_.states[index].length);
            stoppedAt_ = i;
            ApplyCurves();
            return Fired::Stopped;
        }
    }
    return Fired::All;
}

void Animator::Advance(double dt)
{
    const AnimationState* s = State();
    if (!s)
        return;
    if (stoppedAt_ >= 0 && dt == 0.0)
        return; // still stopped: the events after the stopping one wait for the speed
    const double from = time_;
    const bool inclusive = fresh_;
    fresh_ = false;
    if (dt < 0.0) { // playing backwards only moves the time; events belong to forward play
        stoppedAt_ = -1;
        time_ = std::max(0.0, time_ + dt);
        ApplyCurves();
        emit progressChanged();
        return;
    }
    const std::uint64_t serial = serial_;
    if (s->loop && s->length > 0.0) {
        double start = from;
        bool incl = inclusive;
        double to = time_ + dt;
        // One pass per completed round. With length 2, time 1.5 and dt 3, to is 4.5: the passes
        // cover 1.5 to 2 and 0 to 2, and 0.5 is left for the code below.
        while (to >= s->length) {
            time_ = s->length;
            ApplyCurves();
            const Fired fired = FireEvents(start, s->length, incl);
            // s may point into a replaced timeline by now, so it must not be read again.
            if (fired == Fired::StateChanged)
                return;
            if (fired == Fired::Stopped) {
                emit progressChanged();
                return;
            }
            to -= s->length;
            start = 0.0;
            // Later rounds start at 0 inclusive, or an event at time 0 would fire only in the
            // first round.
            incl = true;
        }
        time_ = to;
        ApplyCurves();
        if (FireEvents(start, to, incl) == Fired::StateChanged)
            return;
        emit progressChanged();
        return;
    }
    time_ = std::min(time_ + dt, s->length);
    ApplyCurves();
    const Fired fired = FireEvents(from, time_, inclusive);
    if (fired == Fired::StateChanged || serial != serial_)
        return;
    emit progressChanged();
    if (fired == Fired::Stopped)
        return; // a stopped state does not go on to its next state either
    // The end is handled once per entry. If no next state is found, the animator rests at the end
    // and CanSleep lets it stop.
    if (time_ >= s->length && !endHandled_) {
        endHandled_ = true;
        if (!s->next.isEmpty()) {
            const int next = IndexOf(s->next);
            if (next >= 0)
                Enter(next, 0.0);
        }
    }
}

void Animator::Update()
{
    if (!State()) {
        SetUpdateEnabled(false);
        return;
    }
    // Before Advance, so a state entered now gets this frame's time and fires its starting events
    // at once.
    TryTransition();
    if (IsDestroyed())
        return;
    Advance(Engine::FrameTime() * speed_);
    if (IsDestroyed())
        return;
    if (CanSleep())
        SetUpdateEnabled(false);
}

} // namespace gv
