#pragma once
// TovikManager: the mascot Tovik celebrates a streak of right first picks (5, 10, 15).
//
//   tovik->TovikStreak(5);   // after 0.5 s: backdrop + mascot, "5 in Folge!", the "Show" animation;
//                            // after the animation + appearDuration: TovikHide
//   tovik->TovikHideQuick(); // a tap on the backdrop (its button's click)
//   tovik->CancelShow();     // the learner moved on: a pending show is dropped, a shown Tovik
//                            // leaves quickly, so he never covers the next word
//
// The animations are timelines on `animator` (states "Hidden", "Show", "Shown", "Hide",
// "HideQuick"); the hide states call TovikHiddenComplete when they end. The view draws the
// mascot from animator.state / animator.progress / animator.values ("scale", "offsetY", "alpha").
#include "platform/animator.h"
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "effects/vfx_effectspawner.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace gv {

class TovikManager : public GameObject, public SingleInstance<TovikManager> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Tovik belongs to the quiz")
    Q_PROPERTY(gv::InteractionGroup* tovikPanel READ TovikPanel CONSTANT)
    Q_PROPERTY(gv::ImageElement* tovikBackground READ TovikBackground CONSTANT)
    Q_PROPERTY(gv::ButtonElement* tovikBackgroundButton READ TovikBackgroundButton CONSTANT)
    Q_PROPERTY(gv::TextElement* streakText READ StreakText CONSTANT)
    Q_PROPERTY(gv::Animator* animator READ Anim CONSTANT)
    // The streak celebration ("StreakConfetti"), triggered when Tovik appears.
    Q_PROPERTY(gv::VFX_EffectSpawner* streakEffect READ StreakEffect CONSTANT)
    Q_PROPERTY(bool showPending READ ShowPending NOTIFY showPendingChanged)

public:
    explicit TovikManager(QObject* parent);

    InteractionGroup* TovikPanel() const { return tovikPanel_; }
    ImageElement* TovikBackground() const { return tovikBackground_; }
    ButtonElement* TovikBackgroundButton() const { return tovikBackgroundButton_; }
    TextElement* StreakText() const { return streakText_; }
    Animator* Anim() const { return animator_; }
    VFX_EffectSpawner* StreakEffect() const { return streakEffect_; }
    bool ShowPending() const { return show_.Running() && !tovikPanel_->IsActive(); }
    bool IsShown() const { return tovikPanel_->IsActive(); }

    void TovikStreak(int streak);
    void TovikHide();
    Q_INVOKABLE void TovikHideQuick();
    void TovikHiddenComplete();
    void CancelShow();

    double showDelay = 0.5;
    double appearDuration = 1.2;
    // Called once when the backdrop appears and once when it is gone (a modal for the clock).
    std::function<void(bool shown)> onBackdrop;

    static AnimationTimeline Timeline(TovikManager* receiver);

signals:
    void showPendingChanged();

protected:
    void Start() override;

private:
    Routine ShowSequence();
    InteractionGroup* tovikPanel_;
    ImageElement* tovikBackground_;
    ButtonElement* tovikBackgroundButton_;
    TextElement* streakText_;
    Animator* animator_;
    VFX_EffectSpawner* streakEffect_;
    RoutineHandle show_;
};

} // namespace gv
