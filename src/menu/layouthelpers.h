#pragma once
// Two layout helpers that act by themselves once their objects start.
//
// GridLayoutSetSize: n columns of a grid and their n - 1 gaps fill the width of its rectangle.
//
//   new gv::GridLayoutSetSize(panel, crownGrid, crownGridRect);
//   // QML: the grid's item reports its rectangle: GeometryReporter { element: view.crownGridRect }
//   // on start, and whenever the reported width changes (the window was resized):
//   // cell width = W / n - (n - 1) / n * spacing; the cell height stays
//
// CanvasHelper: keeps a layout's "SafeArea" child on the part of the window free of notches and
// rounded corners (on the desktop: the whole window) and tells subscribers when the window's size
// changes (WindowMetrics::resized; there is no per-frame polling).
//
//   auto* helper = new gv::CanvasHelper(screenRoot, canvas, rootRect);   // rootRect may hold a
//   QObject::connect(&gv::CanvasHelper::OnResolutionOrOrientationChanged(), // RectElement child
//                    &gv::CanvasHelperEvents::resolutionOrOrientationChanged, // named "SafeArea"
//                    ctx, [] { ... });
#include "platform/gameobject.h"
#include "platform/ui.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <utility>
#include <vector>

namespace gv {

class GridLayoutSetSize : public GameObject {
    Q_OBJECT

public:
    GridLayoutSetSize(QObject* parent, GridLayoutElement* grid, RectElement* rect, QString tag = {});

    // W / n - (n - 1) / n * s; 0 for fewer than one column or a width of 0 or less.
    static double CellWidth(double width, int columns, double spacing);

    GridLayoutElement* Grid() const { return grid_; }
    RectElement* Rect() const { return rect_; }
    // The width of the rectangle as the view last reported it (RectElement::windowRect).
    double Width() const;
    // Sets the grid's cell width for the current width (nothing while no width is known or the
    // grid has no fixed column count).
    void Apply();

protected:
    void Start() override;

private:
    QPointer<GridLayoutElement> grid_;
    QPointer<RectElement> rect_;
    double appliedFor_ = -1.0;
};

// The event shared by every CanvasHelper.
class CanvasHelperEvents : public QObject {
    Q_OBJECT
signals:
    void resolutionOrOrientationChanged();
};

class CanvasHelper : public GameObject {
    Q_OBJECT

public:
    // `canvas`: the drawing layer the helper belongs to; `rectTransform`: its rectangle, whose
    // direct RectElement child named (objectName or tag) "SafeArea" is kept on the safe area.
    CanvasHelper(QObject* parent, CanvasElement* canvas, RectElement* rectTransform, QString tag = {});
    ~CanvasHelper() override;

    CanvasElement* Canvas() const { return canvas_; }
    RectElement* RectTransform() const { return rectTransform_; }
    RectElement* SafeAreaTransform() const { return safeAreaTransform_; }

    // Anchors the "SafeArea" child to the window's safe area (nothing without one).
    void ApplySafeArea();
    // The lower and upper anchors (y up) that cover `safeArea` (window coordinates, y down) of a
    // window of `size`; the whole window for an empty size.
    static std::pair<QPointF, QPointF> AnchorsFor(const QRectF& safeArea, const QSizeF& size);

    // Shared by all instances.
    static const std::vector<CanvasHelper*>& Helpers();
    static CanvasHelperEvents& OnResolutionOrOrientationChanged();
    static bool ScreenChangeVarsInitialized();
    static QSizeF LastResolution();
    static QRectF LastSafeArea();

    // The check the first helper runs when the window reports a change: a new safe area is
    // applied to every helper, a new size raises OnResolutionOrOrientationChanged.
    static void CheckScreenChange();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Leave();

    QPointer<CanvasElement> canvas_;
    QPointer<RectElement> rectTransform_;
    QPointer<RectElement> safeAreaTransform_;
};

} // namespace gv
