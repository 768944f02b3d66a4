/*
 * Tells an element where the tracker's parent item lies in the window's scene. Geometry signals
 * from the ancestors and the window lead to Schedule, which queues a single ReportNow for a burst
 * of changes. A new parent in the chain or a new scene rebuilds the connections first.
 */
#include "windowrecttracker.h"

#include "ui.h"

#include <QQuickWindow>

namespace gv {

WindowRectTracker::WindowRectTracker(QQuickItem* parent) : QQuickItem(parent)
{
    setVisible(false);
    // The base constructor sets the parent before this class's itemChange can be called, so the
    // first wiring is done here.
    Rewire();
}

WindowRectTracker::~WindowRectTracker()
{
    Unwire();
}

void WindowRectTracker::SetElement(RectElement* element)
{
    if (element == element_)
        return;
    element_ = element;
    emit elementChanged();
    Schedule();
}

QRectF WindowRectTracker::CurrentRect() const
{
    const QQuickItem* target = parentItem();
    if (!target || !window())
        return {};
    // Yields the upright bounding box if an ancestor is rotated. Unscaled, a parent at x 10 inside
    // a root-level item at x 20 gives x 30.
    return target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
}

void WindowRectTracker::ReportNow()
{
    // Cleared before the early return and the report, so a later change, even one the report
    // causes, can queue again.
    pending_ = false;
    if (!element_ || !parentItem() || !window())
        return;
    ++reports_;
    element_->ReportWindowRect(CurrentRect());
}

void WindowRectTracker::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemParentHasChanged || change == ItemSceneChange)
        Rewire();
}

void WindowRectTracker::Unwire()
{
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
}

void WindowRectTracker::Rewire()
{
    Unwire();
    // Moving or scaling an ancestor shifts the rect without changing the parent's own x or width,
    // so the whole chain is watched.
    for (QQuickItem* item = parentItem(); item; item = item->parentItem()) {
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged, &QQuickItem::scaleChanged, &QQuickItem::rotationChanged})
            connections_.push_back(connect(item, signal, this, &WindowRectTracker::Schedule));
        connections_.push_back(connect(item, &QQuickItem::transformOriginChanged, this, &WindowRectTracker::Schedule));
        connections_.push_back(connect(item, &QQuickItem::parentChanged, this, &WindowRectTracker::Rewire));
    }
    if (QQuickWindow* w = window()) {
        connections_.push_back(connect(w, &QWindow::widthChanged, this, &WindowRectTracker::Schedule));
        connections_.push_back(connect(w, &QWindow::heightChanged, this, &WindowRectTracker::Schedule));
    }
    Schedule();
}

void WindowRectTracker::Schedule()
{
    if (pending_)
        return;
    pending_ = true;
    // Queued on this object: dropped if the tracker is destroyed first.
    QMetaObject::invokeMethod(this, &WindowRectTracker::ReportNow, Qt::QueuedConnection);
}

} // namespace gv
