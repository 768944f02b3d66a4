/*
 * Keeps the window's size and pixel ratio and announces changes to them with one signal. Instances
 * push themselves on a shared stack and leave it from any position when destroyed, so Instance()
 * can answer with the newest one alive.
 */
#include "windowmetrics.h"

#include <QJSEngine>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gv {

namespace {

std::vector<WindowMetrics*>& Stack()
{
    static std::vector<WindowMetrics*> stack;
    return stack;
}

double Size(double v)
{
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

} // namespace

WindowMetrics::WindowMetrics(QObject* parent) : QObject(parent)
{
    Stack().push_back(this);
}

WindowMetrics::~WindowMetrics()
{
    auto& stack = Stack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

WindowMetrics& WindowMetrics::Instance()
{
    auto& stack = Stack();
    if (stack.empty())
        new WindowMetrics(); // the process-wide one: lives for the rest of the process
    return *stack.back();
}

WindowMetrics* WindowMetrics::create(QQmlEngine*, QJSEngine*)
{
    WindowMetrics* m = &Instance();
    // Without this the QML engine could delete a parentless instance that C++ still uses.
    QJSEngine::setObjectOwnership(m, QJSEngine::CppOwnership);
    return m;
}

void WindowMetrics::Report(double width, double height, double devicePixelRatio)
{
    width = Size(width);
    height = Size(height);
    if (!std::isfinite(devicePixelRatio) || devicePixelRatio <= 0.0)
        devicePixelRatio = 1.0;
    // Compared after clean-up: once Report(-5, 700, 0) is stored as 0, 700 and 1, Report(0, 700,
    // 1) emits nothing.
    if (width == width_ && height == height_ && devicePixelRatio == dpr_)
        return;
    width_ = width;
    height_ = height;
    dpr_ = devicePixelRatio;
    emit resized();
}

} // namespace gv
