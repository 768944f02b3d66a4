#include "layouthelpers.h"

#include "platform/engine.h"

#include <algorithm>

namespace gv {

// --- GridLayoutSetSize ------------------------------------------------------------------------

GridLayoutSetSize::GridLayoutSetSize(QObject* parent, GridLayoutElement* grid, RectElement* rect, QString tag)
    : GameObject(parent, std::move(tag)), grid_(grid), rect_(rect)
{
}

double GridLayoutSetSize::CellWidth(double width, int columns, double spacing)
{
    if (columns < 1 || !(width > 0.0))
        return 0.0;
    const double n = columns;
    return std::max(0.0, width / n - (n - 1.0) / n * spacing);
}

double GridLayoutSetSize::Width() const
{
    return width_;
}

void GridLayoutSetSize::SetWidth(double width)
{
    width_ = width;
    if (IsStarted())
        Apply();
}

void GridLayoutSetSize::Apply()
{
    if (!grid_ || grid_->IsDestroyed())
        return;
    const double w = CellWidth(Width(), grid_->Columns(), grid_->Spacing());
    if (w <= 0.0)
        return;
    grid_->SetCellSize(QSizeF(w, grid_->CellSize().height()));
}

void GridLayoutSetSize::Start()
{
    Apply();
}


// --- CanvasHelper -----------------------------------------------------------------------------

namespace {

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

// The window's size and safe area. On the desktop the safe area is the whole window.
QSizeF CurrentResolution()
{
    return {};
}

QRectF CurrentSafeArea()
{
    return QRectF(QPointF(0, 0), CurrentResolution());
}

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

CanvasHelper::CanvasHelper(QObject* parent, GameObject* canvas, RectElement* rectTransform, QString tag)
    : GameObject(parent, std::move(tag)), canvas_(canvas), rectTransform_(rectTransform),
      safeAreaTransform_(FindSafeArea(rectTransform))
{
    CanvasHelperShared& s = Shared();
    if (std::find(s.helpers.begin(), s.helpers.end(), this) == s.helpers.end())
        s.helpers.push_back(this);
    if (!s.initialized) {
        s.lastResolution = CurrentResolution();
        s.lastSafeArea = CurrentSafeArea();
        s.initialized = true;
    }
}

CanvasHelper::~CanvasHelper()
{
    Leave();
}

void CanvasHelper::Leave()
{
    auto& helpers = Shared().helpers;
    helpers.erase(std::remove(helpers.begin(), helpers.end(), this), helpers.end());
}

void CanvasHelper::Start()
{
    ApplySafeArea();
}

void CanvasHelper::OnDestroy()
{
    Leave();
}

void CanvasHelper::ApplySafeArea()
{
    if (!safeAreaTransform_ || safeAreaTransform_->IsDestroyed())
        return;
    const QSizeF size = CurrentResolution();
    const QRectF area = CurrentSafeArea();
    if (!(size.width() > 0.0) || !(size.height() > 0.0)) {
        safeAreaTransform_->SetAnchors(QPointF(0, 0), QPointF(1, 1));
        return;
    }
    // Anchors have y up (0 = bottom), the safe area y down (0 = top).
    const double w = size.width();
    const double h = size.height();
    const double bottom = h - area.bottom();
    safeAreaTransform_->SetAnchors(QPointF(area.left() / w, bottom / h),
                                   QPointF(area.right() / w, (bottom + area.height()) / h));
}

const std::vector<CanvasHelper*>& CanvasHelper::Helpers() { return Shared().helpers; }
CanvasHelperEvents& CanvasHelper::OnResolutionOrOrientationChanged() { return Shared().events; }
bool CanvasHelper::ScreenChangeVarsInitialized() { return Shared().initialized; }
QSizeF CanvasHelper::LastResolution() { return Shared().lastResolution; }
QRectF CanvasHelper::LastSafeArea() { return Shared().lastSafeArea; }

void CanvasHelper::CheckScreenChange()
{
    CanvasHelperShared& s = Shared();
    const QRectF area = CurrentSafeArea();
    if (area != s.lastSafeArea) {
        s.lastSafeArea = area;
        const std::vector<CanvasHelper*> helpers = s.helpers;
        for (CanvasHelper* h : helpers)
            h->ApplySafeArea();
    }
    const QSizeF size = CurrentResolution();
    if (size != s.lastResolution) {
        s.lastResolution = size;
        emit s.events.resolutionOrOrientationChanged();
    }
}

} // namespace gv
