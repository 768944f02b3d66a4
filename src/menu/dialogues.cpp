/*
 * Fades interaction groups in and out, switches the sub-panels of a popup, and moves scroll views
 * at the end of a frame. Each fade takes a ticket from the fader object parented to its group and
 * checks it again after every frame, so a later fade on the same group displaces it. Fades and
 * scrolls are coroutines that hold their targets in QPointer, because a target may be destroyed
 * while they are suspended.
 */
#include "dialogues.h"

#include "platform/easing.h"
#include "platform/engine.h"

#include <cmath>

namespace gv {

// --- CanvasGroupFader -------------------------------------------------------------------------

CanvasGroupFader::CanvasGroupFader(InteractionGroup* cg) : QObject(cg), targetVisible_(cg->IsActive()) {}

CanvasGroupFader* CanvasGroupFader::For(InteractionGroup* cg)
{
    if (!cg)
        return nullptr;
    // Direct children only: a recursive search could return the fader of a group nested inside
    // this one.
    if (auto* f = cg->findChild<CanvasGroupFader*>(QString(), Qt::FindDirectChildrenOnly))
        return f;
    return new CanvasGroupFader(cg);
}

bool CanvasGroupFader::IsFading(const InteractionGroup* cg)
{
    if (!cg)
        return false;
    // Searches without For(), so a mere query never creates a fader.
    auto* f = cg->findChild<CanvasGroupFader*>(QString(), Qt::FindDirectChildrenOnly);
    return f && f->running_;
}

bool CanvasGroupFader::TargetVisible(const InteractionGroup* cg)
{
    if (!cg)
        return false;
    auto* f = cg->findChild<CanvasGroupFader*>(QString(), Qt::FindDirectChildrenOnly);
    return f ? f->targetVisible_ : cg->IsActive();
}

std::uint64_t CanvasGroupFader::Begin(bool toVisible)
{
    running_ = true;
    targetVisible_ = toVisible;
    // With ticket 1 running, this returns 2, and the older fade fails its next IsCurrent(1) check.
    return ++current_;
}

void CanvasGroupFader::Finish(std::uint64_t ticket)
{
    // A replaced fade must not clear running_, which by then belongs to its successor.
    if (ticket == current_)
        running_ = false;
}

// --- panel fades ------------------------------------------------------------------------------

namespace Utility {

Routine AnimateCanvasGroup(InteractionGroup* group, double duration, bool toVisible)
{
    QPointer<InteractionGroup> cg(group);
    if (!cg || cg->IsDestroyed())
        co_return;
    QPointer<CanvasGroupFader> fader(CanvasGroupFader::For(cg));
    const std::uint64_t ticket = fader->Begin(toVisible);

    // A hidden group shows nothing: it starts from 0 whichever way it goes. A group that shows
    // (also one still fading the other way) goes on from the opacity it has now.
    const double from = cg->IsActive() ? cg->Alpha() : 0.0;
    const double to = toVisible ? 1.0 : 0.0;
    cg->SetInteractable(false);
    if (toVisible) {
        // Opacity is set before activation, so a hidden group cannot appear with an alpha left
        // over from earlier.
        cg->SetAlpha(from);
        cg->SetActive(true);
    }
    // The share of a full fade that is left to go, at the same speed.
    const double full = duration > 0.0 ? duration : 0.0;
    // Fading in from 0.4 with a duration of 0.25 gives 0.25 * 0.6 = 0.15 seconds.
    const double span = full * std::abs(to - from);
    double t = 0.0;
    // The test sees t from the previous pass, so the last pass hands Smoothstep a ratio above 1:
    // with span 0.15 and frames of 0.1, t goes 0.1, 0.2. Ending exactly on the target relies on
    // Smoothstep holding its end value there.
    while (t <= span) {
        t += Engine::FrameTime();
        cg->SetAlpha(span > 0.0 ? Smoothstep(from, to, t / span) : to);
        co_await NextFrame{};
        if (!cg || cg->IsDestroyed() || !fader || !fader->IsCurrent(ticket))
            co_return; // the group went, or a later fade took over
        // With a zero span and a frame time of 0, t would stay at 0 and the loop would not end.
        if (span <= 0.0)
            break;
    }
    if (toVisible)
        cg->SetInteractable(true);
    else
        cg->SetActive(false);
    fader->Finish(ticket);
}

RoutineHandle FadeCanvasGroup(GameObject* host, InteractionGroup* cg, double duration, bool toVisible)
{
    if (!host || host->IsDestroyed() || !cg || cg->IsDestroyed())
        return {};
    return host->StartRoutine(AnimateCanvasGroup(cg, duration, toVisible));
}

} // namespace Utility

// --- InfoPanelPopup ---------------------------------------------------------------------------

InfoPanelPopup::InfoPanelPopup(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

void InfoPanelPopup::ShowPanel(int indexToShow)
{
    for (const InfoPanelData& entry : data) {
        if (!entry.PanelGO)
            continue;
        if (entry.panelIndex == indexToShow) {
            entry.PanelGO->SetActive(true);
            if (entry.ScrollRect)
                entry.ScrollRect->ScrollToTop();
        } else {
            entry.PanelGO->SetActive(false);
        }
    }
}

// --- ScrollRectHelper -------------------------------------------------------------------------

RoutineHandle ScrollRectHelper::ScrollToTop(ScrollViewElement* scrollRect, GameObject* instance)
{
    if (!instance || instance->IsDestroyed())
        return {};
    return instance->StartRoutine(ForceScroll(scrollRect, 1.0));
}

RoutineHandle ScrollRectHelper::ScrollToBottom(ScrollViewElement* scrollRect, GameObject* instance)
{
    if (!instance || instance->IsDestroyed())
        return {};
    return instance->StartRoutine(ForceScroll(scrollRect, 0.0));
}

Routine ScrollRectHelper::ForceScroll(ScrollViewElement* scrollView, double value)
{
    QPointer<ScrollViewElement> scrollRect(scrollView);
    co_await EndOfFrame{};
    if (!scrollRect || scrollRect->IsDestroyed())
        co_return;
    // The normalized position is relative to the content's size, so sizes must be current before
    // it is set.
    LayoutElement::RefreshAll();
    scrollRect->SetVerticalNormalizedPosition(value);
    LayoutElement::RefreshAll();
}

} // namespace gv
