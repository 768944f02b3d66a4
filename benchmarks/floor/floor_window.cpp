// floor_window: the smallest Qt Quick app that shows one text, the floor the app's start-up and
// memory are compared with (scripts/bench). It prints, once its window has shown its first frame,
//   shown ms=<milliseconds from main()> rss-peak-kib=<peak resident memory so far>
// then changes the text and prints, when that is on screen,
//   redrawn ms=<milliseconds from the change>
// (the floor of drawing something new), and quits, or stays open for --stay SECONDS (for
// measuring the open window from outside).
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build/X/bin/floor_window [--stay 5]
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace {

long PeakRssKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    double stay = 0.0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--stay") == 0)
            stay = std::atof(argv[i + 1]);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral(
        "import QtQuick\n"
        "Window { width: 390; height: 844; visible: true; color: \"#f6f1e7\"\n"
        "  Text { objectName: \"label\"; anchors.centerIn: parent; text: \"Genuvo\"; font.pixelSize: 32 } }\n"));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (window == nullptr)
        return 1;
    QObject* label = window->findChild<QObject*>(QStringLiteral("label"));
    int frames = 0;
    QElapsedTimer changed;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        ++frames;
        if (frames == 1) {
            std::printf("shown ms=%.1f rss-peak-kib=%ld\n", double(sinceStart.nsecsElapsed()) / 1e6, PeakRssKib());
            std::fflush(stdout);
            // The next event loop pass changes the text, as the app's controllers change theirs.
            QTimer::singleShot(0, &app, [&] {
                changed.start();
                if (label)
                    label->setProperty("text", QStringLiteral("Genuvo!"));
            });
        } else if (frames == 2) {
            std::printf("redrawn ms=%.3f\n", double(changed.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            QTimer::singleShot(int(stay * 1000.0), &app, &QCoreApplication::quit);
        }
    });
    return app.exec();
}
