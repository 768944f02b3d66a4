#pragma once
// Follows where an item is drawn and reports it to a RectElement (RectElement::windowRect).
// Views use it through GeometryReporter.qml, placed inside the item to follow:
//
//   Rectangle { id: crownSlot; ...
//       GeometryReporter { element: view.crownRect } }        // reports crownSlot's rectangle
//
// The tracked item is the tracker's parent item. The rectangle is in window coordinates
// (QQuickItem::mapRectToScene of the item's own bounds). It is reported once the item is in a
// window, and again whenever the item or any item above it moves, resizes, scales or rotates (a
// Flickable's content moving included), when an item above it gets a new parent, when the
// element changes and when the window resizes. Changes within one event-loop turn give one
// report (queued; dropped when the tracker goes first). The tracker listens to change signals
// only; nothing runs per frame. Transforms set through `transform:` lists are not followed.
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

#include <vector>

namespace gv {

class RectElement;

class WindowRectTracker : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(gv::RectElement* element READ Element WRITE SetElement NOTIFY elementChanged)

public:
    explicit WindowRectTracker(QQuickItem* parent = nullptr);
    ~WindowRectTracker() override;

    RectElement* Element() const { return element_; }
    void SetElement(RectElement* element);

    // Where the tracked item is now (empty when it is not in a window).
    QRectF CurrentRect() const;
    // Reports now instead of at the end of the event-loop turn.
    Q_INVOKABLE void ReportNow();
    // Number of reports made (for tests: changes in one turn give one report).
    int ReportCount() const { return reports_; }

signals:
    void elementChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void Rewire();
    void Unwire();
    void Schedule();

    QPointer<RectElement> element_;
    std::vector<QMetaObject::Connection> connections_;
    bool pending_ = false;
    int reports_ = 0;
};

} // namespace gv
