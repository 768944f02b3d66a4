// Smoke test of the whole window: Main.qml over the app's real screens, from the first screen
// through the terms gate and the loading screen to the menu. Every step must show its view with
// no QML warning at all; each state is saved as a screenshot under <build>/screenshots.
#include "content/test_startup_support.h"
#include "content/datacontroller.h"
#include "menu/menuscreencontroller.h"
#include "platform/audio.h"

#include "qmlharness.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <link.h>

#include <cstring>

namespace gv::test {
namespace {

// Whether the process has loaded the QML plugin of Qt's control templates (QtQuick.Templates,
// which also brings its library): an import of it anywhere in a loaded view loads it.
bool TemplatesPluginLoaded()
{
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "qtquicktemplates2plugin"))
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

const QUrl kMainWindow(QStringLiteral("qrc:/Genuvo/app/Main.qml"));

class AppWindow : public ::testing::Test {
protected:
    AppFolders folders;
    AppRun app{folders};
    QmlHarness qml;

    // The item the window's Loader shows now.
    QQuickItem* ShownView() const
    {
        QObject* loader = qml.Find(QStringLiteral("screenView"));
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    QUrl ShownSource() const
    {
        QObject* loader = qml.Find(QStringLiteral("screenView"));
        return loader ? loader->property("source").toUrl() : QUrl();
    }
    void ExpectClean(const char* state)
    {
        SCOPED_TRACE(state);
        qml.Settle();
        EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
        ASSERT_NE(ShownView(), nullptr);
        EXPECT_EQ(ShownSource(), app.screens.ViewUrl());
        EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("app_%1.png").arg(QLatin1String(state))).isEmpty());
    }
};

TEST_F(AppWindow, FirstStartShowsEveryScreenWithoutWarnings)
{
    ASSERT_TRUE(qml.Load(kMainWindow)) << qml.WarningsText().toStdString();
    ASSERT_NE(qml.Window(), nullptr);
    EXPECT_EQ(qml.Window()->title(), QStringLiteral("Genuvo"));

    app.Start();
    app.frames.Step(3);
    ASSERT_EQ(app.screens.ActiveScreenName(), screens::start);
    ExpectClean("terms");

    app.AcceptTerms();
    app.frames.Step();
    EXPECT_EQ(app.screens.ActiveScreenName(), screens::persistant);
    ExpectClean("loading");

    ASSERT_GE(app.StepUntil([this] { return app.EverythingLoaded(); }), 0);
    EXPECT_EQ(app.screens.ActiveScreenName(), screens::menu);
    ExpectClean("menu");
    // The real menu: its view over the screen's controller, at the book level with every book.
    auto* menu = qobject_cast<MenuScreenController*>(app.screens.controller(QStringLiteral("MenuScreenController")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(app.screens.ViewUrl(), QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuScreen.qml")));
    EXPECT_NE(qml.Find(QStringLiteral("menuView")), nullptr);
    EXPECT_EQ(menu->GetMyMenuLevel(), 0);
    EXPECT_GT(menu->BookButtons().size(), 0);
    EXPECT_EQ(menu->BookButtons().size(), DataController::Instance()->allBooks.size());
}

// A start to the menu of a learner who has accepted the terms, and the round's view the window
// prepares once the menu has been drawn, use the app's own buttons: nothing on the way imports
// Qt's control templates (whose module costs memory at every start). Dialogues made later (and
// the terms at the first start) may.
TEST_F(AppWindow, StartToTheMenuLoadsNoControlTemplates)
{
    if (TemplatesPluginLoaded())
        GTEST_SKIP() << "an earlier test in this process loaded the templates (run this test on its own, as ctest does)";
    folders.prefs.SetInt(QStringLiteral("agbAccepted"), 1);
    // Past the tutorial, so that the keys reach the menu's entries and its top bar.
    folders.prefs.SetInt(QStringLiteral("tutorialStep"), 9999);
    folders.prefs.SetInt(QStringLiteral("tutorialGameDone"), 1);
    ASSERT_TRUE(qml.Load(kMainWindow)) << qml.WarningsText().toStdString();
    ASSERT_GE(app.StartToMenu(), 0);
    QObject* window = qml.Root();
    // Until the round's view has been compiled in the background after the menu's first frame.
    ASSERT_TRUE(qml.WaitFor([&] {
        app.frames.Step();
        const QVariantList warm = window->property("warmViews").toList();
        if (warm.size() < 2)
            return false;
        auto* component = warm.last().value<QQmlComponent*>();
        return component && !component->isLoading();
    }, 20000));
    qml.Settle();
    ASSERT_NE(qml.Find(QStringLiteral("menuView")), nullptr);
    EXPECT_FALSE(TemplatesPluginLoaded());

    // The keyboard's rings on the buttons: on the first book, then on a top-bar button.
    auto* menu = qobject_cast<MenuScreenController*>(app.screens.controller(QStringLiteral("MenuScreenController")));
    ASSERT_NE(menu, nullptr);
    qml.Window()->requestActivate();
    for (const QSize size : {QSize(340, 720), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        qml.Window()->resize(size);
        qml.Settle();
        QTest::keyClick(qml.Window(), Qt::Key_Tab);
        qml.Settle(5);
        for (int i = 0; i < 40 && menu->FocusedExtra(); ++i) {
            QTest::keyClick(qml.Window(), Qt::Key_Tab);
            qml.Settle(5);
        }
        EXPECT_EQ(menu->FocusedExtra(), nullptr) << "Tab comes back to the books";
        qml.Settle();
        EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("app_menu_keys_entry_%1.png").arg(size.width())).isEmpty());
        for (int i = 0; i < 40 && !menu->FocusedExtra(); ++i) {
            QTest::keyClick(qml.Window(), Qt::Key_Tab);
            qml.Settle(5);
        }
        EXPECT_NE(menu->FocusedExtra(), nullptr) << "Tab reaches the top bar";
        qml.Settle();
        EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("app_menu_keys_topbar_%1.png").arg(size.width())).isEmpty());
        // The mouse hides the rings until the next key.
        QTest::mouseClick(qml.Window(), Qt::LeftButton, {}, QPoint(size.width() / 2, size.height() - 4));
        qml.Settle();
    }
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

TEST_F(AppWindow, WindowKeepsItsViewWhenResized)
{
    ASSERT_TRUE(qml.Load(kMainWindow)) << qml.WarningsText().toStdString();
    ASSERT_GE(app.StartToMenu(), 0);
    qml.Settle();
    QQuickWindow* window = qml.Window();
    ASSERT_NE(window, nullptr);
    for (const QSize size : {QSize(340, 560), QSize(1280, 800)}) {
        window->resize(size);
        qml.Settle();
        ASSERT_NE(ShownView(), nullptr);
        EXPECT_EQ(ShownView()->width(), window->width());
        EXPECT_EQ(ShownView()->height(), window->height());
    }
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}


// The learner who reached the menu from the keyboard goes on with the keyboard: without a click,
// the keys reach the menu (Enter opens the book that has the focus).
TEST_F(AppWindow, KeysReachTheMenuAfterTheStartWithoutAClick)
{
    RecordingAudio audio; // the menu's sounds, without a sound device
    ScopedAudio scopedAudio(&audio);
    // A learner past the tutorial (a fresh install opens the tutorial's first dialogue).
    folders.prefs.SetInt(QStringLiteral("tutorialStep"), 9999);
    folders.prefs.SetInt(QStringLiteral("tutorialGameDone"), 1);
    ASSERT_TRUE(qml.Load(kMainWindow)) << qml.WarningsText().toStdString();
    qml.Window()->requestActivate();
    ASSERT_GE(app.StartToMenu(), 0);
    auto* menu = qobject_cast<MenuScreenController*>(app.screens.controller(QStringLiteral("MenuScreenController")));
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 10; ++i) {
        app.frames.Step();
        qml.Settle(5);
    }
    ASSERT_EQ(menu->GetMyMenuLevel(), 0);
    QQuickItem* focused = qml.Window()->activeFocusItem();
    ASSERT_NE(focused, nullptr) << "nothing in the window has the keyboard focus";
    // The first Tab shows where the focus rests (the first book) instead of moving past it.
    const int rested = menu->FocusIndex();
    QTest::keyClick(qml.Window(), Qt::Key_Tab);
    qml.Settle(5);
    EXPECT_EQ(menu->FocusIndex(), rested);
    QTest::keyClick(qml.Window(), Qt::Key_Return);
    for (int i = 0; i < 60; ++i) {
        app.frames.Step();
        qml.Settle(2);
    }
    EXPECT_EQ(menu->GetMyMenuLevel(), 1);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

} // namespace
} // namespace gv::test
