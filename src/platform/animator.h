#pragma once
// State animations. A timeline (plain C++ data) lists named states, each with a length, optional
// looping, events at set times that call operations, and curves (named values over the state's
// time); transitions move between states when a named trigger is set. The Animator plays it on
// the frame loop; QML draws from `state`, `progress` (0..1 within the state) and `values`.
//
//   gv::AnimationTimeline t;
//   t.initial = "Idle";
//   t.states = {
//       {"Idle", 0.0},
//       {"Show", 0.5, false, {{0.5, "ShowDone"}}},                  // calls receiver->ShowDone()
//       {"Hide", 0.3, false, {{0.3, {}, [this] { TovikHiddenComplete(); }}}, {}, "Idle"},
//       {"Fly", 1.2, false, {{1.0, "SpawnReachEffect"}}, {{"flyLerp", {{0, 0}, {1.0, 1}}}}},
//   };
//   // curves ease between keys: {"alpha", {{0, 0}, {0.25, 1}}, gv::Interpolation::Smooth}
//   t.transitions = {{"Hide", "Hide"}, {"HideQuick", "Idle", "Show"}};  // trigger, to, [from]
//   auto* anim = new gv::Animator(this, t, this);                 // receiver for named operations
//   anim->ResetTrigger("Hide"); anim->Play("Show");                // from its start, at once
//   anim->CurrentStateLength();                                    // 0.5
//   anim->SetSpeed(0);  ...  anim->SetSpeed(1);                    // stop / go on
//   anim->SetTrigger("Hide");                                      // taken at the next frame
//   anim->Value("flyLerp");
//
// Each frame (update phase): first at most one transition whose trigger is set (the trigger is
// used up; a transition with `from` empty applies in every state, but not from a state into
// itself unless `allowSelf`; `atEnd` waits until the state has played to its end), then the
// state's time advances by frame time x speed and every event whose time was passed fires, in
// time order (an event at 0 fires on the first frame of the state). A stop is a stop: when an
// event sets the speed to 0, no later event fires in that frame and the state's time stays at
// the stopping event's time (also with long frames); when the speed goes up again, the events
// after it (those at the same time included) fire as their time is passed. A looping state wraps; a
// state that is not looping stops at its end and then enters `next` if it names one. A trigger
// that no transition takes stays set until it is reset. While nothing can change (stopped, or at
// the end with nothing to go to) the animator costs nothing per frame.
#include "easing.h"
#include "gameobject.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <utility>
#include <vector>

namespace gv {

struct AnimationEvent {
    double time = 0.0;
    QString operation;                   // called by name on the animator's receiver, if `call` is empty
    std::function<void()> call;
};

// A named value over the state's time. Between keys it moves as `interpolation` says (easing.h:
// Linear, Smooth = smoothstep between the two keys' values, Step = holds the left key's value);
// outside the keys it holds the end value.
//   {"alpha", {{0, 0}, {0.25, 1}}, gv::Interpolation::Smooth}
struct AnimationCurve {
    QString name;
    std::vector<std::pair<double, double>> keys; // (time, value), by time
    Interpolation interpolation = Interpolation::Linear;
    double ValueAt(double time) const;
};

struct AnimationState {
    QString name;
    double length = 0.0;                 // seconds at speed 1
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<AnimationCurve> curves;
    QString next;                        // entered when a non-looping state reaches its end
};

struct AnimationTransition {
    QString trigger;
    QString to;
    QString from;                        // empty: from any state
    bool atEnd = false;                  // only once the current state has reached its end
    bool allowSelf = false;              // a from-any transition may restart the state it leads to
};

struct AnimationTimeline {
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    QString initial;                     // state at creation (the first state if empty)
};

class Animator : public GameObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ CurrentState NOTIFY stateChanged)
    Q_PROPERTY(double progress READ Progress NOTIFY progressChanged)
    Q_PROPERTY(double time READ StateTime NOTIFY progressChanged)
    Q_PROPERTY(double length READ CurrentStateLength NOTIFY stateChanged)
    Q_PROPERTY(double speed READ Speed WRITE SetSpeed NOTIFY speedChanged)
    Q_PROPERTY(QVariantMap values READ Values NOTIFY progressChanged)

public:
    explicit Animator(QObject* parent = nullptr, AnimationTimeline timeline = {}, QObject* receiver = nullptr,
                      QString tag = {});

    void SetTimeline(AnimationTimeline timeline);  // enters its initial state
    const AnimationTimeline& Timeline() const { return timeline_; }
    void SetReceiver(QObject* receiver) { receiver_ = receiver; }

    Q_INVOKABLE void SetTrigger(const QString& name);
    Q_INVOKABLE void ResetTrigger(const QString& name);
    bool IsTriggerSet(const QString& name) const { return triggers_.contains(name); }
    // Enters `state` now at `normalizedTime` (0 = its start). Unknown names are logged and ignored.
    Q_INVOKABLE void Play(const QString& state, double normalizedTime = 0.0);
    void SetSpeed(double speed);
    double Speed() const { return speed_; }

    QString CurrentState() const;
    bool IsInState(const QString& name) const { return CurrentState() == name; }
    double CurrentStateLength() const;
    double StateTime() const { return time_; }
    double Progress() const;                       // StateTime / length, 0..1 (1 for a zero-length state)
    bool AtEnd() const;                            // a non-looping state that has played to its end
    Q_INVOKABLE double Value(const QString& curve) const { return values_.value(curve, 0.0); }
    QVariantMap Values() const;

signals:
    void stateChanged();
    void progressChanged();
    void speedChanged();
    void eventFired(const QString& operation);

protected:
    void Update() override;

private:
    const AnimationState* State() const { return current_ >= 0 ? &timeline_.states[current_] : nullptr; }
    int IndexOf(const QString& name) const;
    void Enter(int index, double time);
    bool TryTransition();
    void Advance(double dt);
    enum class Fired { All, StateChanged, Stopped };
    // Fires the events in (from, to] ([from, to] when inclusiveFrom), in time order. Stopped: an
    // event set the speed to 0; the time now stands at that event.
    Fired FireEvents(double from, double to, bool inclusiveFrom);
    void ApplyCurves();
    void Wake();
    bool CanSleep() const;

    AnimationTimeline timeline_;
    QObject* receiver_ = nullptr;
    QHash<QString, bool> triggers_;
    QHash<QString, double> values_;
    int current_ = -1;
    double time_ = 0.0;
    double speed_ = 1.0;
    bool fresh_ = true;                           // no time has passed in this state yet
    bool endHandled_ = false;
    int stoppedAt_ = -1;                          // index of the event that stopped the state, or -1
    std::uint64_t serial_ = 0;                    // grows with every state entry
};

} // namespace gv
