#pragma once
// Panel fades, the info popup with its sub-panels, and the scroll helpers that dialogues use.
//
// Fading a panel in or out (its InteractionGroup carries the opacity and the touch state; the
// group object's active state is whether the panel shows):
//
//   gv::Utility::FadeCanvasGroup(this, cgDialogue, 0.25, true);    // fade in on this host
//   gv::Utility::FadeCanvasGroup(this, cgDialogue, 0.25, false);   // fade out, then hide
//   co_await gv::Utility::AnimateCanvasGroup(cgDialogue, 0.25, true); // the same inside a routine
//
// A fade takes `duration` seconds from fully hidden to fully shown (smoothstep curve); while it
// runs the group is not interactable (the view still eats touches on it). One fade per group: a
// new fade of a group ends the one still running (whatever host runs it) and starts from the
// opacity the group shows now, over the share of `duration` that is left to go, so the speed is
// the same; the group always ends in the state the last call asked for (shown, opacity 1 and
// interactable; or hidden at opacity 0). A fade that another fade replaced ends at once, without
// touching the group again; a routine that awaits a fade and does more afterwards can ask
// CanvasGroupFader::TargetVisible(cg) for the state the group is heading to.
//
// Scrolling once the frame's layout is done (content built this frame is measured first):
//
//   gv::ScrollRectHelper::ScrollToTop(chapterScroll, this);   // top at the end of this frame
//   gv::ScrollRectHelper::ScrollToBottom(wordScroll, this);
#include "layouthelpers.h"
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "platform/ui.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace gv {

// The fade state of one InteractionGroup: which fade is current and where it is heading. Made on
// first use as a child of the group (so it goes with it).
class CanvasGroupFader : public QObject {
    Q_OBJECT

public:
    // The group's fader, made if it has none yet. nullptr for a null group.
    static CanvasGroupFader* For(InteractionGroup* cg);

    // Whether a fade of `cg` is running, and the state the last fade asked for (a group that
    // was never faded: its own active state).
    static bool IsFading(const InteractionGroup* cg);
    static bool TargetVisible(const InteractionGroup* cg);

    // Used by the fade routine: Begin() makes a new current fade (ending the previous one) and
    // returns its ticket; a fade goes on only while IsCurrent(ticket).
    std::uint64_t Begin(bool toVisible);
    bool IsCurrent(std::uint64_t ticket) const { return ticket == current_ && running_; }
    void Finish(std::uint64_t ticket);

private:
    explicit CanvasGroupFader(InteractionGroup* cg);
    std::uint64_t current_ = 0;
    bool running_ = false;
    bool targetVisible_ = false;
};

namespace Utility {

// The panel fade as a routine, for the caller to run on a host of its own that lives for the
// duration (or to await inside a routine). See the top of this file.
Routine AnimateCanvasGroup(InteractionGroup* cg, double duration, bool toVisible);

// Starts AnimateCanvasGroup on `host` (its first step runs now). A null host or group does
// nothing and gives an empty handle.
RoutineHandle FadeCanvasGroup(GameObject* host, InteractionGroup* cg, double duration, bool toVisible);

} // namespace Utility

// One sub-panel of an info popup.
struct InfoPanelData {
    int panelIndex = -1;
    QPointer<GameObject> PanelGO;          // the sub-panel (shown = active)
    QPointer<ScrollViewElement> ScrollRect; // its scroll view (may be null)
};

// A popup with several sub-panels of which at most one shows.
class InfoPanelPopup : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Info popups are made by their screens")

public:
    explicit InfoPanelPopup(QObject* parent = nullptr, QString tag = {});

    QList<InfoPanelData> data;

    // Shows the sub-panel(s) whose panelIndex is `indexToShow`, each scrolled to its top, and
    // hides every other; -1 (or an index no entry has) hides them all.
    void ShowPanel(int indexToShow);
};

class ScrollRectHelper {
public:
    // Runs ForceScroll on `instance` with 1 (top) / 0 (bottom). Nothing for a null host.
    static RoutineHandle ScrollToTop(ScrollViewElement* scrollRect, GameObject* instance);
    static RoutineHandle ScrollToBottom(ScrollViewElement* scrollRect, GameObject* instance);
    // Waits for the end of the current frame, refreshes every layout, sets the vertical normalized
    // position to `value` (1 = top, 0 = bottom) and refreshes every layout again.
    static Routine ForceScroll(ScrollViewElement* scrollRect, double value);
};

} // namespace gv
