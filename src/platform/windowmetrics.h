#pragma once
// The size of the app's window, for C++ code that lays out or places things by window size
// (canvas scaling, effect positions, dialogues that pick a layout by width).
//
//   gv::WindowMetrics metrics;                        // one per app (main.cpp) or per test
//   auto& m = gv::WindowMetrics::Instance();          // anywhere
//   m.Width(); m.Height(); m.DevicePixelRatio();      // logical pixels; physical = logical x dpr
//   m.SafeArea();                                     // QRectF(0, 0, width, height) on the desktop
//   QObject::connect(&m, &gv::WindowMetrics::resized, this, [this] { Relayout(); });
//
//   // QML (the window reports; views may read the singleton):
//   Window { onWidthChanged: WindowMetrics.Report(width, height, Screen.devicePixelRatio) ... }
//   Text { text: WindowMetrics.width }
//
//   // Tests report sizes directly:
//   metrics.Report(340, 700, 2.0);                    // resized() fires once
//
// Report() stores the size and emits `resized()` (and the property change signal) only when
// width, height or pixel ratio really changed. Negative or non-finite sizes count as 0, a pixel
// ratio that is not positive and finite as 1. Before the first report everything is 0 (ratio 1).
//
// Instance() is the most recently created WindowMetrics that is still alive; when there is none,
// a process-wide one made on first use (so callers never get null). QML sees the instance as the
// singleton `WindowMetrics` (module Genuvo, registered in platformqml.h); make the app's (or the
// test's) own instance before a QML engine first uses the singleton, which each engine keeps.
#include <QObject>
#include <QRectF>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace gv {

class WindowMetrics : public QObject {
    Q_OBJECT
    Q_PROPERTY(double width READ Width NOTIFY resized)
    Q_PROPERTY(double height READ Height NOTIFY resized)
    Q_PROPERTY(double devicePixelRatio READ DevicePixelRatio NOTIFY resized)
    Q_PROPERTY(QRectF safeArea READ SafeArea NOTIFY resized)

public:
    explicit WindowMetrics(QObject* parent = nullptr);
    ~WindowMetrics() override;
    WindowMetrics(const WindowMetrics&) = delete;
    WindowMetrics& operator=(const WindowMetrics&) = delete;

    static WindowMetrics& Instance();
    // QML singleton factory: hands QML the C++-owned instance (see WindowMetricsForeign in platformqml.h).
    static WindowMetrics* create(QQmlEngine*, QJSEngine*);

    double Width() const { return width_; }
    double Height() const { return height_; }
    double DevicePixelRatio() const { return dpr_; }
    // The part of the window free of system bars and cut-outs: the whole window on the desktop.
    QRectF SafeArea() const { return QRectF(0, 0, width_, height_); }

    Q_INVOKABLE void Report(double width, double height, double devicePixelRatio = 1.0);

signals:
    void resized();

private:
    double width_ = 0.0;
    double height_ = 0.0;
    double dpr_ = 1.0;
};

} // namespace gv
