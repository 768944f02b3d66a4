/*
 * Shows one QML view in a window and lets a test wait on it, search it and photograph it. The
 * constructor hooks Qt's message handler and creates the engine, Load creates the root object and
 * its window, and the waits then pump the event loop by hand. Warnings from the engine's signal,
 * the message handler and failed loads all meet in RecordWarning. The hook goes through two
 * file-wide pointers, so one harness may live at a time.
 */
#include "qmlharness.h"

#include "platform/files.h"
#include "platform/windowmetrics.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QElapsedTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(GenuvoPlugin)

namespace gv::test {

namespace {

QmlHarness* g_current = nullptr;
QtMessageHandler g_previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_current && type != QtDebugMsg && type != QtInfoMsg)
        g_current->RecordWarning(message);
    if (g_previous)
        g_previous(type, context, message);
}

// Fonts are registered for the whole application, so the first harness does it and later ones
// return at once, even if the packaged data path has changed since.
void loadFontsOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Tests often point the packaged data folder at a temporary copy without fonts; the build
    // tree's share folder always has them.
    const QStringList folders = {
        gv::Files::Join(gv::Files::PackagedDataPath(), QStringLiteral("fonts")),
        qEnvironmentVariable("GENUVO_TEST_BINARY_DIR") + QStringLiteral("/share/genuvo/fonts"),
    };
    for (const QString& folder : folders) {
        const QDir fonts(folder);
        for (const QString& file : fonts.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(fonts.absoluteFilePath(file));
    }
}

} // namespace

QmlHarness::QmlHarness(QSize windowSize) : size_(windowSize)
{
    g_current = this;
    g_previous = qInstallMessageHandler(handler);
    loadFontsOnce();
    engine_ = std::make_unique<QQmlEngine>();
    // The module's QML files (Theme among them) live under qrc:/Genuvo, as in the app.
    engine_->addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(engine_.get(), &QQmlEngine::warnings, engine_.get(),
                     [this](const QList<QQmlError>& errors) {
                         for (const QQmlError& e : errors)
                             RecordWarning(e.toString());
                     });
}

// The engine goes after the objects it created, and the message handler after the engine, so
// warnings raised during teardown still find a live harness.
QmlHarness::~QmlHarness()
{
    // An Item root goes before its window; a Window root is the window itself.
    delete root_;
    root_ = nullptr;
    ownWindow_.reset();
    window_ = nullptr;
    // Objects that called deleteLater() are destroyed here, while their engine still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine_.reset();
    qInstallMessageHandler(g_previous);
    g_current = nullptr;
}

// Drops a repeat only when it directly follows its twin: A, A, B, A is kept as A, B, A. Ignored
// texts match anywhere in the message, case included.
void QmlHarness::RecordWarning(const QString& message)
{
    for (const QString& part : ignored_)
        if (message.contains(part))
            return;
    // The engine reports each warning through its signal and then through the message handler.
    if (!warnings_.isEmpty() && warnings_.constLast() == message)
        return;
    warnings_.append(message);
}

QQmlEngine& QmlHarness::Engine() { return *engine_; }

bool QmlHarness::Load(const QUrl& url, const QVariantMap& initialProperties)
{
    QQmlComponent component(engine_.get(), url, QQmlComponent::PreferSynchronous);
    if (component.isLoading()) {
        QElapsedTimer t;
        t.start();
        while (component.isLoading() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (component.isError()) {
        for (const QQmlError& e : component.errors())
            RecordWarning(e.toString());
        return false;
    }
    // A required property left out of initialProperties shows up here as a null object, not in the
    // isError() check above.
    QObject* object = component.createWithInitialProperties(initialProperties);
    if (!object) {
        for (const QQmlError& e : component.errors())
            RecordWarning(e.toString());
        return false;
    }
    // Kept before the type check, so the destructor also deletes a root that is neither Item nor
    // Window.
    root_ = object;
    if (auto* window = qobject_cast<QQuickWindow*>(object)) {
        window_ = window;
    } else if (auto* item = qobject_cast<QQuickItem*>(object)) {
        ownWindow_ = std::make_unique<QQuickWindow>();
        window_ = ownWindow_.get();
        window_->resize(size_);
        item->setParentItem(window_->contentItem());
        item->setSize(QSizeF(size_));
    } else {
        RecordWarning(QStringLiteral("QmlHarness: root of %1 is neither an Item nor a Window").arg(url.toString()));
        return false;
    }
    window_->show();
    // The window's size goes to WindowMetrics, as the app's window reports it.
    auto report = [window = window_] {
        gv::WindowMetrics::Instance().Report(window->width(), window->height(), window->devicePixelRatio());
    };
    report();
    QObject::connect(window_, &QWindow::widthChanged, window_, report);
    QObject::connect(window_, &QWindow::heightChanged, window_, report);
    Settle();
    return true;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    QElapsedTimer t;
    t.start();
    // The loop polls without sleeping. The condition is tested after each pass, even one that
    // outlasts the timeout; a timeout of 0 leaves just the first check.
    while (t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents() does not deliver deferred deletes when no event loop is running, so they
        // are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condition())
            return true;
    }
    return false;
}

bool QmlHarness::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // Qualified, because the plain name would find this member and recurse.
    return gv::test::WaitFor(condition, timeoutMs);
}

bool QmlHarness::WaitForFrame(int timeoutMs)
{
    if (!window_)
        return false;
    bool drawn = false;
    // Connected before update() so the swap cannot be missed; with the window as context the
    // lambda runs in the window's thread, even if rendering has its own.
    const QMetaObject::Connection c =
        QObject::connect(window_, &QQuickWindow::frameSwapped, window_, [&drawn] { drawn = true; });
    window_->update();
    const bool ok = gv::test::WaitFor([&drawn] { return drawn; }, timeoutMs);
    // The lambda refers to the local flag, so it must not outlive this call after a timeout.
    QObject::disconnect(c);
    return ok;
}

bool QmlHarness::WaitForShown(const QString& objectName, int timeoutMs)
{
    // Looks the item up afresh on each pass, as it may not exist yet. The frame wait gets its own
    // timeoutMs, so the whole call can take about twice that.
    const bool shown = WaitFor([this, &objectName] {
        auto* item = qobject_cast<QQuickItem*>(Find(objectName));
        return item && item->isVisible() && item->opacity() >= 1.0 && qFuzzyCompare(item->scale(), 1.0);
    }, timeoutMs);
    return shown && WaitForFrame(timeoutMs);
}

bool QmlHarness::WaitForStill(int stillMs, int timeoutMs)
{
    if (!window_)
        return false;
    QElapsedTimer total;
    total.start();
    QImage last = window_->grabWindow();
    int sameGrabs = 0;
    QElapsedTimer still;
    still.start();
    while (total.elapsed() < timeoutMs) {
        // Let the animation timers and the render loop run between two grabs.
        QElapsedTimer t;
        t.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } while (t.elapsed() < stillMs / 3);
        const QImage now = window_->grabWindow();
        // Any change restarts both the count and the clock, and stillness needs both. With stillMs
        // 120 the grabs are at least 40 ms apart, so two equal ones may come after 80 ms, which is
        // too early; and one slow grab could use up the 120 ms by itself.
        if (now != last) {
            last = now;
            sameGrabs = 0;
            still.restart();
        } else if (++sameGrabs >= 2 && still.elapsed() >= stillMs) {
            return true;
        }
    }
    return false;
}

void QmlHarness::Settle(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (t.elapsed() < milliseconds);
}

QObject* QmlHarness::Find(const QString& objectName) const
{
    if (!root_)
        return nullptr;
    if (root_->objectName() == objectName)
        return root_;
    if (QObject* found = root_->findChild<QObject*>(objectName))
        return found;
    // Items placed inside other items are children in the visual tree only.
    if (auto* item = qobject_cast<QQuickItem*>(root_)) {
        // The last child is popped first, so among equal names this walk returns the later
        // sibling's item.
        QList<QQuickItem*> stack{item};
        while (!stack.isEmpty()) {
            QQuickItem* cur = stack.takeLast();
            if (cur->objectName() == objectName)
                return cur;
            stack.append(cur->childItems());
        }
    } else if (window_) {
        QList<QQuickItem*> stack{window_->contentItem()};
        while (!stack.isEmpty()) {
            QQuickItem* cur = stack.takeLast();
            if (cur->objectName() == objectName)
                return cur;
            stack.append(cur->childItems());
        }
    }
    return nullptr;
}

QImage QmlHarness::Grab()
{
    if (!window_)
        return {};
    Settle(20);
    return window_->grabWindow();
}

QString QmlHarness::SaveScreenshot(const QString& path)
{
    // An absolute path is used as it is; "menu.png" with the base /build becomes
    // /build/screenshots/menu.png.
    QString full = path;
    if (QDir::isRelativePath(path)) {
        QString base = qEnvironmentVariable("GENUVO_TEST_BINARY_DIR");
        if (base.isEmpty())
            base = QDir::currentPath();
        full = QDir(base).filePath(QStringLiteral("screenshots/") + path);
    }
    QDir().mkpath(QFileInfo(full).absolutePath());
    const QImage image = Grab();
    if (image.isNull() || !image.save(full, "PNG"))
        return {};
    return full;
}

} // namespace gv::test
