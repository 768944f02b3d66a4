/*
 * Fits a grid's cells to a width and keeps "SafeArea" rectangles anchored to the usable part of
 * the window. The grid helper works alone, driven by its rectangle's change signal. The canvas
 * helpers share one static record: the list of live helpers, the last seen window size and safe
 * area, and the event object. Each helper hears the window's resize signal, but only the first in
 * the list compares the window with that record and then updates them all.
 */
#include "layouthelpers.h"

#include "platform/engine.h"
#include "platform/windowmetrics.h"

#include <algorithm>

namespace gv {

// --- GridLayoutSetSize ------------------------------------------------------------------------

GridLayoutSetSize::GridLayoutSetSize(QObject* parent, GridLayoutElement* grid, RectElement* rect, QString tag)
    : GameObject(parent, std::move(tag)), grid_(grid), rect_(rect)
{
    if (rect) {
        // Reports before the start are ignored, since Start() does the first fit. Comparing widths
        // skips changes that only move the rectangle or alter its height.
        connect(rect, &RectElement::windowRectChanged, this, [this] {
            if (IsStarted() && Width() != appliedFor_)
                Apply();
        });
    }
}

// The n cells and n - 1 gaps add up to the width: 320 with 3 columns and spacing 10 gives 100, and
// 3 * 100 + 2 * 10 = 320. The negated comparison also turns away NaN, and gaps wider than the
// rectangle give 0 instead of a negative width.
double GridLayoutSetSize::CellWidth(double width, int columns, double spacing)
{
    if (columns < 1 || !(width > 0.0))
        return 0.0;
    const double n = columns;
    return std::max(0.0, width / n - (n - 1.0) / n * spacing);
}

double GridLayoutSetSize::Width() const
{
    return rect_ ? rect_->WindowRect().width() : 0.0;
}

void GridLayoutSetSize::Apply()
{
    if (!grid_ || grid_->IsDestroyed())
        return;
    const double w = CellWidth(Width(), grid_->Columns(), grid_->Spacing());
    // The old cell size stays and appliedFor_ is not touched, so the next report of a usable width
    // tries again.
    if (w <= 0.0)
        return;
    // Recorded before the cells change, so a report raised by SetCellSize with the same width does
    // not start another fit.
    appliedFor_ = Width();
    grid_->SetCellSize(QSizeF(w, grid_->CellSize().height()));
}

void GridLayoutSetSize::Start()
{
    Apply();
}


// --- CanvasHelper -----------------------------------------------------------------------------

namespace {

// The pointers in helpers are not owned; Leave() must take each one out before its object is gone.
// The two last values count only while initialized is true.
struct CanvasHelperShared {
    std::vector<CanvasHelper*> helpers;
    CanvasHelperEvents events;
    bool initialized = false;
    QSizeF lastResolution;
    QRectF lastSafeArea;
};

CanvasHelperShared& Shared()
{
    static CanvasHelperShared shared;
    return shared;
}

// The window's size and safe area (on the desktop the safe area is the whole window).
QSizeF CurrentResolution()
{
    const WindowMetrics& m = WindowMetrics::Instance();
    return QSizeF(m.Width(), m.Height());
}

QRectF CurrentSafeArea()
{
    return WindowMetrics::Instance().SafeArea();
}

// Looks at direct children only and returns the first match by object name or tag.
RectElement* FindSafeArea(RectElement* rect)
{
    if (!rect)
        return nullptr;
    for (QObject* child : rect->children()) {
        auto* r = qobject_cast<RectElement*>(child);
        if (r && (r->objectName() == QLatin1String("SafeArea") || r->Tag() == QLatin1String("SafeArea")))
            return r;
    }
    return nullptr;
}

} // namespace

// The "SafeArea" child is looked up once, here, so it must already be a child of the rectangle
// when the helper is built.
CanvasHelper::CanvasHelper(QObject* parent, CanvasElement* canvas, RectElement* rectTransform, QString tag)
    : GameObject(parent, std::move(tag)), canvas_(canvas), rectTransform_(rectTransform),
      safeAreaTransform_(FindSafeArea(rectTransform))
{
    CanvasHelperShared& s = Shared();
    if (std::find(s.helpers.begin(), s.helpers.end(), this) == s.helpers.end())
        s.helpers.push_back(this);
    // Only the first helper records the window. If later ones did so too, they could overwrite the
    // old values before a change had been compared with them.
    if (!s.initialized) {
        s.lastResolution = CurrentResolution();
        s.lastSafeArea = CurrentSafeArea();
        s.initialized = true;
    }
    // The window reports its changes (no per-frame polling); the first helper checks them.
    connect(&WindowMetrics::Instance(), &WindowMetrics::resized, this, [this] {
        // When the front helper leaves, the next in the list takes over without a new connection.
        const auto& helpers = Shared().helpers;
        if (!helpers.empty() && helpers.front() == this)
            CheckScreenChange();
    });
}

CanvasHelper::~CanvasHelper()
{
    Leave();
}

// Runs from both OnDestroy() and the destructor; the second call finds nothing to remove.
void CanvasHelper::Leave()
{
    CanvasHelperShared& s = Shared();
    s.helpers.erase(std::remove(s.helpers.begin(), s.helpers.end(), this), s.helpers.end());
    if (s.helpers.empty())
        s.initialized = false; // the next first helper records the window afresh
}

void CanvasHelper::Start()
{
    ApplySafeArea();
}

void CanvasHelper::OnDestroy()
{
    Leave();
}

// Example: in a window of 1000 x 2000 with an area from y 100 to 1950, bottom is 50, so the lower
// anchor's y is 50 / 2000 = 0.025 and the upper one's (50 + 1850) / 2000 = 0.95. Dividing by an
// empty size is avoided by returning the full range 0 to 1.
std::pair<QPointF, QPointF> CanvasHelper::AnchorsFor(const QRectF& area, const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    if (!(w > 0.0) || !(h > 0.0))
        return {QPointF(0, 0), QPointF(1, 1)};
    // Anchors have y up (0 = bottom), the safe area y down (0 = top).
    const double bottom = h - area.bottom();
    return {QPointF(area.left() / w, bottom / h), QPointF(area.right() / w, (bottom + area.height()) / h)};
}

void CanvasHelper::ApplySafeArea()
{
    if (!safeAreaTransform_ || safeAreaTransform_->IsDestroyed())
        return;
    const auto [lower, upper] = AnchorsFor(CurrentSafeArea(), CurrentResolution());
    safeAreaTransform_->SetAnchors(lower, upper);
}

const std::vector<CanvasHelper*>& CanvasHelper::Helpers() { return Shared().helpers; }
CanvasHelperEvents& CanvasHelper::OnResolutionOrOrientationChanged() { return Shared().events; }
bool CanvasHelper::ScreenChangeVarsInitialized() { return Shared().initialized; }
QSizeF CanvasHelper::LastResolution() { return Shared().lastResolution; }
QRectF CanvasHelper::LastSafeArea() { return Shared().lastSafeArea; }

// The safe area comes before the size, so subscribers to the size event find the anchors already
// updated. A change of the safe area alone raises no event.
void CanvasHelper::CheckScreenChange()
{
    CanvasHelperShared& s = Shared();
    const QRectF area = CurrentSafeArea();
    if (area != s.lastSafeArea) {
        s.lastSafeArea = area;
        // Loops over a copy, so the iteration stays valid if a helper joins or leaves the shared
        // list meanwhile.
        const std::vector<CanvasHelper*> helpers = s.helpers;
        for (CanvasHelper* h : helpers)
            h->ApplySafeArea();
    }
    const QSizeF size = CurrentResolution();
    if (size != s.lastResolution) {
        // Stored before the signal, so a subscriber that causes another check does not raise the
        // event again for the same size.
        s.lastResolution = size;
        emit s.events.resolutionOrOrientationChanged();
    }
}

} // namespace gv
