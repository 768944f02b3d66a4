/*
 * Celebrates a streak with an animated panel over a dimmed, clickable background. TovikStreak sets
 * the text and starts ShowSequence, which waits, shows both, plays "Show" and later asks for
 * "Hide"; a click on the background asks for "HideQuick" instead. Hiding only sets a trigger: the
 * panel and background go off in TovikHiddenComplete, called by an event at the end of either hide
 * animation. onBackdrop, if set, hears of the background going on or off.
 */
#include "quiz/tovikmanager.h"

namespace gv {

TovikManager::TovikManager(QObject* parent)
    : GameObject(parent)
    , tovikPanel_(new InteractionGroup(this))
    , tovikBackground_(new ImageElement(this))
    , tovikBackgroundButton_(new ButtonElement(tovikBackground_))
    , streakText_(new TextElement(tovikPanel_))
    , animator_(new Animator(this))
    , streakEffect_(new VFX_EffectSpawner(tovikPanel_, QStringLiteral("StreakConfetti")))
{
    streakEffect_->setObjectName(QStringLiteral("StreakConfetti"));
    // Confetti comes from TriggerSpawner in ShowSequence, which also works when a new streak
    // arrives while the panel is already active.
    streakEffect_->m_SpawnOnEnable = false;
    EffectSpawnerAttributeList confetti;
    confetti.m_EffectTemplate = QStringLiteral("StreakConfetti");
    confetti.m_Detached = true;
    streakEffect_->EffectList.push_back(confetti);
    animator_->SetTimeline(Timeline(this));
    QColor backdrop(0, 0, 0);
    backdrop.setAlphaF(0.3f);
    tovikBackground_->SetColor(backdrop);
    tovikBackgroundButton_->SetInteractable(false);
    connect(tovikBackgroundButton_, &ButtonElement::clicked, this, [this] { TovikHideQuick(); });
    tovikPanel_->SetActive(false);
    tovikBackground_->SetActive(false);
}

AnimationTimeline TovikManager::Timeline(TovikManager* receiver)
{
    AnimationTimeline t;
    t.initial = QStringLiteral("Hidden");
    // Holds a plain pointer, so the timeline must not outlive the receiver; here it goes to the
    // receiver's own child animator.
    auto hidden = [receiver] { receiver->TovikHiddenComplete(); };
    t.states = {
        {QStringLiteral("Hidden"), 0.0, false, {}, {}, {}},
        {QStringLiteral("Show"), 0.45, false, {},
         {{QStringLiteral("scale"), {{0.0, 0.4}, {0.3, 1.08}, {0.45, 1.0}}},
          {QStringLiteral("offsetY"), {{0.0, 80.0}, {0.3, -6.0}, {0.45, 0.0}}},
          {QStringLiteral("alpha"), {{0.0, 0.0}, {0.2, 1.0}}}},
         QStringLiteral("Shown")},
        {QStringLiteral("Shown"), 1.6, true, {},
         {{QStringLiteral("scale"), {{0.0, 1.0}, {0.8, 1.03}, {1.6, 1.0}}},
          {QStringLiteral("offsetY"), {{0.0, 0.0}, {0.8, -4.0}, {1.6, 0.0}}},
          {QStringLiteral("alpha"), {{0.0, 1.0}}}},
         {}},
        {QStringLiteral("Hide"), 0.35, false, {{0.35, {}, hidden}},
         {{QStringLiteral("scale"), {{0.0, 1.0}, {0.35, 0.6}}},
          {QStringLiteral("offsetY"), {{0.0, 0.0}, {0.35, 80.0}}},
          {QStringLiteral("alpha"), {{0.0, 1.0}, {0.35, 0.0}}}},
         QStringLiteral("Hidden")},
        {QStringLiteral("HideQuick"), 0.15, false, {{0.15, {}, hidden}},
         {{QStringLiteral("scale"), {{0.0, 1.0}, {0.15, 0.7}}},
          {QStringLiteral("offsetY"), {{0.0, 0.0}, {0.15, 40.0}}},
          {QStringLiteral("alpha"), {{0.0, 1.0}, {0.15, 0.0}}}},
         QStringLiteral("Hidden")},
    };
    const QString show = QStringLiteral("Show"), shown = QStringLiteral("Shown"), hide = QStringLiteral("Hide");
    // "Hide" can start from "Show" and "Shown". "HideQuick" can also cut a running "Hide" short,
    // which CancelShow uses while the panel is still active.
    t.transitions = {
        {hide, hide, show}, {hide, hide, shown},
        {QStringLiteral("HideQuick"), QStringLiteral("HideQuick"), show},
        {QStringLiteral("HideQuick"), QStringLiteral("HideQuick"), shown},
        {QStringLiteral("HideQuick"), QStringLiteral("HideQuick"), hide},
    };
    return t;
}

void TovikManager::Start()
{
    tovikPanel_->SetActive(false);
    tovikBackground_->SetActive(false);
}

void TovikManager::TovikStreak(int streak)
{
    streakText_->SetText(QString::number(streak) + QStringLiteral(" in Folge!"));
    // An earlier sequence must end first, or its pending TovikHide would cut the new show short.
    show_.Stop();
    show_ = StartRoutine(ShowSequence());
    emit showPendingChanged();
}

Routine TovikManager::ShowSequence()
{
    co_await WaitSeconds{showDelay};
    const bool wasShown = tovikBackground_->IsActive();
    tovikPanel_->SetActive(true);
    tovikBackground_->SetActive(true);
    tovikBackgroundButton_->SetInteractable(true);
    if (!wasShown && onBackdrop)
        onBackdrop(true);
    // A click hides Tovik but leaves ShowSequence running, so its TovikHide can set "Hide" when he
    // is already going or gone. A trigger still set here would send the new "Show" straight into
    // hiding.
    animator_->ResetTrigger(QStringLiteral("Hide"));
    animator_->ResetTrigger(QStringLiteral("HideQuick"));
    animator_->Play(QStringLiteral("Show"));
    streakEffect_->TriggerSpawner();
    emit showPendingChanged();
    // Lets the frame finish after Play before the state length is read. For "Show" that is 0.45,
    // so hiding starts 0.45 + appearDuration later.
    co_await EndOfFrame{};
    co_await WaitSeconds{animator_->CurrentStateLength() + appearDuration};
    TovikHide();
}

void TovikManager::TovikHide()
{
    animator_->SetTrigger(QStringLiteral("Hide"));
    // Stops further clicks while he leaves; ShowSequence turns the button on again for the next
    // streak.
    tovikBackgroundButton_->SetInteractable(false);
}

void TovikManager::TovikHideQuick()
{
    animator_->SetTrigger(QStringLiteral("HideQuick"));
    tovikBackgroundButton_->SetInteractable(false);
}

void TovikManager::TovikHiddenComplete()
{
    // Read before the background is switched off, so onBackdrop(false) is sent only if it was
    // really showing.
    const bool wasShown = tovikBackground_->IsActive();
    tovikPanel_->SetActive(false);
    tovikBackground_->SetActive(false);
    if (wasShown && onBackdrop)
        onBackdrop(false);
}

void TovikManager::CancelShow()
{
    // Pending means the sequence is still in its delay with the panel not yet active. It has to be
    // worked out before Stop, which ends that sequence.
    const bool pending = ShowPending() && !tovikPanel_->IsActive();
    show_.Stop();
    // With the sequence stopped nothing else would hide a panel already on screen, so the quick
    // way out is started here.
    if (tovikPanel_->IsActive())
        TovikHideQuick();
    if (pending)
        emit showPendingChanged();
}

} // namespace gv
