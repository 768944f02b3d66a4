#pragma once
// Loads a QML view offscreen for smoke tests, collects every QML warning and saves screenshots.
//
//   gv::test::QmlHarness qml;                                   // before loading anything
//   ASSERT_TRUE(qml.Load(QUrl("qrc:/Genuvo/menu/MenuView.qml"), {{"controller", QVariant::fromValue(ctrl)}}));
//   ASSERT_TRUE(qml.WaitFor([&] { return qml.Find("card") != nullptr; }));   // until it holds
//   ASSERT_TRUE(qml.WaitForFrame());                            // a new frame has been drawn
//   ASSERT_TRUE(qml.WaitForShown("dialogueCard"));              // its pop-in has ended
//   EXPECT_TRUE(qml.WaitForStill());                            // nothing moves any more
//   EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText();
//   qml.SaveScreenshot("menu.png");                             // under GENUVO_TEST_BINARY_DIR/screenshots
//
// The harness imports the "Genuvo" QML module (do not repeat Q_IMPORT_QML_PLUGIN in the test),
// loads the packaged fonts, and catches warnings both from QQmlEngine::warnings and from Qt's
// message handler (binding errors, TypeErrors, console.warn, missing files). Link the test with
// genuvo_test_support and genuvo_test_gui_main (a main() that creates a QGuiApplication).
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <ostream>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QObject;

// View tests take window sizes as parameters: failure messages show "390x844", not bytes.
inline void PrintTo(const QSize& size, std::ostream* os) { *os << size.width() << 'x' << size.height(); }

namespace gv::test {

// Runs the event loop (deferred deletes included) until `condition` holds or `timeoutMs` have
// passed; true when it held. The condition is checked first, so a condition that already holds
// returns at once without running the loop. Use it for anything that takes wall-clock time
// (animations, pop-ins, background loading) instead of a fixed wait.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

class QmlHarness {
public:
    explicit QmlHarness(QSize windowSize = QSize(390, 844));
    ~QmlHarness();
    QmlHarness(const QmlHarness&) = delete;
    QmlHarness& operator=(const QmlHarness&) = delete;

    // Creates the file's root object with these initial properties (required properties
    // included) and shows it in an offscreen window: an Item goes into a window of the harness's
    // size, a Window is shown as it is. False when the component has errors (they are in
    // Warnings()).
    bool Load(const QUrl& url, const QVariantMap& initialProperties = {});

    // Runs the event loop for a fixed while. Prefer WaitFor / WaitForFrame: a fixed wait is
    // either longer than needed or, on a loaded machine, too short.
    void Settle(int milliseconds = 50);

    // gv::test::WaitFor for this harness's view.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
    // Asks the window for a frame and runs the event loop until it has been drawn (pending
    // polish, layouts and bindings done); false after timeoutMs or without a window.
    bool WaitForFrame(int timeoutMs = 5000);
    // Waits until the item with this objectName is visible, fully opaque and at scale 1 (its
    // appear animation, such as a dialogue card's pop-in, has ended) and that frame is drawn;
    // false after timeoutMs or when there is no such item.
    bool WaitForShown(const QString& objectName, int timeoutMs = 5000);
    // Waits until the window shows the same picture in three grabs over `stillMs` (every
    // pop-in, fade and scroll has ended: the moment for a screenshot); false after timeoutMs,
    // as for a view that animates without end.
    bool WaitForStill(int stillMs = 120, int timeoutMs = 5000);

    QQmlEngine& Engine();
    QQuickWindow* Window() const { return window_; }
    QObject* Root() const { return root_; }
    // The first object below the root with this objectName, or nullptr.
    QObject* Find(const QString& objectName) const;

    // Every warning or error seen since the harness was made (or since ClearWarnings).
    const QStringList& Warnings() const { return warnings_; }
    QString WarningsText() const { return warnings_.join(QLatin1Char('\n')); }
    void ClearWarnings() { warnings_.clear(); }
    // Messages containing this text are not counted (platform noise that is not the view's).
    void IgnoreMessage(const QString& part) { ignored_.append(part); }

    // What the window shows now.
    QImage Grab();
    // Saves Grab() as PNG. A relative path goes under <build>/screenshots. Returns the full path,
    // or an empty text on failure.
    QString SaveScreenshot(const QString& path);

    // Counts a message as a warning (unless ignored); the message handlers call this.
    void RecordWarning(const QString& message);

private:

    QSize size_;
    std::unique_ptr<QQmlEngine> engine_;
    QQuickWindow* window_ = nullptr;
    std::unique_ptr<QQuickWindow> ownWindow_;
    QObject* root_ = nullptr;
    QStringList warnings_;
    QStringList ignored_;
};

} // namespace gv::test
