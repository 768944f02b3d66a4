// Smoke tests of the start-up views: each is loaded offscreen over the real screen state (the
// app's screens, stepped to the moment the view shows) and must load without a single QML
// warning and show what its controller holds. Screenshots go to <build>/screenshots.
#include "content/test_startup_support.h"

#include "platform/system.h"
#include "qmlharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace gv::test {
namespace {

const QUrl kStartView(QStringLiteral("qrc:/Genuvo/content/StartScreen.qml"));
const QUrl kLoadingView(QStringLiteral("qrc:/Genuvo/content/LoadingScreen.qml"));
const QUrl kScreenNameView(QStringLiteral("qrc:/Genuvo/content/ScreenNameView.qml"));

bool Visible(QObject* item)
{
    auto* q = qobject_cast<QQuickItem*>(item);
    return q && q->isVisible();
}

class StartupViews : public ::testing::Test {
protected:
    AppFolders folders;
    AppRun app{folders};
    std::unique_ptr<QmlHarness> qml;

    void LoadView(const QUrl& view, QSize size = QSize(390, 844))
    {
        qml = std::make_unique<QmlHarness>(size);
        ASSERT_TRUE(qml->Load(view)) << qml->WarningsText().toStdString();
        ASSERT_TRUE(qml->WaitForFrame());
    }
    void ExpectNoWarnings() { EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString(); }
    // The item is shown whole: inside the window and inside every clipping area around it (not
    // scrolled away, not cut off).
    bool InView(const char* name) const
    {
        auto* item = qobject_cast<QQuickItem*>(qml->Find(QLatin1String(name)));
        if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
            return false;
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(1, 1, -1, -1);
        if (!QRectF(0, 0, qml->Window()->width(), qml->Window()->height()).contains(r))
            return false;
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
            if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(r))
                return false;
        return true;
    }
    // After the dialogue's pop-in.
    void Shot(const char* name)
    {
        EXPECT_TRUE(qml->WaitForStill()) << name;
        qml->SaveScreenshot(QLatin1String(name));
    }
};

TEST_F(StartupViews, TermsDialogueFollowsItsToggles)
{
    app.Start();
    app.frames.Step(3);
    ASSERT_EQ(app.screens.ViewUrl(), kStartView);
    LoadView(app.screens.ViewUrl());
    ExpectNoWarnings();
    Shot("startup_terms.png");

    QObject* proceed = qml->Find(QStringLiteral("proceedButton"));
    ASSERT_NE(proceed, nullptr);
    EXPECT_FALSE(proceed->property("usable").toBool());
    EXPECT_TRUE(qml->Find(QStringLiteral("privacyText"))->property("text").toString().contains(QStringLiteral("Gerät")));
    EXPECT_FALSE(qml->Find(QStringLiteral("termsText"))->property("text").toString().isEmpty());

    AgreeToTermsPopup* popup = app.Popup();
    popup->privacyToggle->SetIsOnFromUser(true);
    popup->agbToggle->SetIsOnFromUser(true);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_TRUE(qml->Find(QStringLiteral("privacyToggle"))->property("on").toBool());
    EXPECT_TRUE(proceed->property("usable").toBool());
    Shot("startup_terms_accepted.png");
    ExpectNoWarnings();
}

TEST_F(StartupViews, TermsDialogueWorksFromTheKeyboard)
{
    app.Start();
    app.frames.Step(3);
    LoadView(app.screens.ViewUrl());
    QQuickWindow* window = qml->Window();
    ASSERT_NE(window, nullptr);
    window->requestActivate();
    ASSERT_TRUE(qml->WaitForFrame());
    AgreeToTermsPopup* popup = app.Popup();
    ASSERT_NE(popup, nullptr);

    // Enter does nothing while a toggle is off.
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(app.screens.ActiveScreenName(), QStringLiteral("Start"));

    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_TRUE(qml->Find(QStringLiteral("privacyToggle"))->property("activeFocus").toBool());
    EXPECT_TRUE(popup->privacyToggle->IsOn());
    EXPECT_FALSE(popup->agbToggle->IsOn());
    Shot("startup_terms_keyboard.png");

    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_TRUE(popup->agbToggle->IsOn());

    // Tab stays inside the dialogue: proceed, the quit link, then round to the first toggle.
    for (const char* name : {"proceedButton", "quitButton", "privacyToggle"}) {
        QTest::keyClick(window, Qt::Key_Tab);
        ASSERT_TRUE(qml->WaitForFrame());
        EXPECT_TRUE(qml->Find(QLatin1String(name))->property("activeFocus").toBool()) << name;
    }
    EXPECT_EQ(app.screens.ActiveScreenName(), QStringLiteral("Start"));

    QTest::keyClick(window, Qt::Key_Return);
    app.frames.Step(2);
    EXPECT_EQ(app.screens.ActiveScreenName(), QStringLiteral("Persistant"));
    ExpectNoWarnings();
}

// At the smallest window and a large one, the dialogues fit: every control lies inside the window.
TEST_F(StartupViews, TermsDialogueFitsTheSmallestAndALargeWindow)
{
    app.Start();
    app.frames.Step(3);
    for (QSize size : {QSize(340, 560), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        LoadView(kStartView, size);
        ExpectNoWarnings();
        Shot(QStringLiteral("startup_terms_%1x%2.png").arg(size.width()).arg(size.height()).toUtf8().constData());
        // The texts get room to be read; each control, once Tab reaches it, is in view.
        EXPECT_GE(qobject_cast<QQuickItem*>(qml->Find(QStringLiteral("termsTexts")))->height(), 100.0);
        qml->Window()->requestActivate();
        for (const char* name : {"privacyToggle", "agbToggle", "proceedButton", "quitButton"}) {
            QTest::keyClick(qml->Window(), Qt::Key_Tab);
            ASSERT_TRUE(qml->WaitForFrame());
            EXPECT_TRUE(qml->Find(QLatin1String(name))->property("activeFocus").toBool()) << name;
            EXPECT_TRUE(qml->WaitFor([&] { return InView(name); }, 2000)) << name << " scrolled into view";
        }
        Shot(QStringLiteral("startup_terms_%1x%2_end.png").arg(size.width()).arg(size.height()).toUtf8().constData());
        ExpectNoWarnings();
    }
}

TEST_F(StartupViews, FailureDialogueFitsTheSmallestAndALargeWindow)
{
    Files::SetWriteFailureForTests(QStringLiteral("No space left on device"));
    app.Start();
    app.frames.Step(2);
    app.AcceptTerms();
    app.frames.Step(5);
    for (QSize size : {QSize(340, 560), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        LoadView(kLoadingView, size);
        ExpectNoWarnings();
        Shot(QStringLiteral("startup_write_failed_%1x%2.png").arg(size.width()).arg(size.height()).toUtf8().constData());
        for (const char* name : {"mailButton", "quitButton"})
            EXPECT_TRUE(InView(name)) << name;
        // The message is in view, or Page Down brings it there.
        qml->Window()->requestActivate();
        ASSERT_TRUE(qml->WaitForFrame());
        if (!InView("dbWriteFailText")) {
            QTest::keyClick(qml->Window(), Qt::Key_PageDown);
        }
        EXPECT_TRUE(qml->WaitFor([&] { return InView("dbWriteFailText"); }, 2000));
        ExpectNoWarnings();
    }
}

TEST_F(StartupViews, StartViewWithoutTheDialogueOnceAccepted)
{
    folders.prefs.SetInt(QStringLiteral("agbAccepted"), 1);
    app.Start();
    // Before its first frame the gate has not decided yet: the brand alone.
    LoadView(kStartView);
    ExpectNoWarnings();
    // Nor does the gate's decision make the terms dialogue: it is made only when it has to show.
    app.frames.Step(1);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(qml->Find(QStringLiteral("proceedButton")), nullptr);
    EXPECT_EQ(qml->Find(QStringLiteral("termsTexts")), nullptr);
    ExpectNoWarnings();
}

TEST_F(StartupViews, LoadingScreenShowsTheStepAndTheBar)
{
    app.Start();
    app.frames.Step(2);
    app.AcceptTerms();
    app.frames.Step(2);
    ASSERT_EQ(app.screens.ViewUrl(), kLoadingView);
    LoadView(app.screens.ViewUrl());
    ExpectNoWarnings();

    auto* panel = qobject_cast<LoadingScreenPanel*>(app.screens.controller(QStringLiteral("LoadingScreen")));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(qml->Find(QStringLiteral("loadingText"))->property("text").toString(), panel->loadingText->Text());
    EXPECT_EQ(Visible(qml->Find(QStringLiteral("progressFill"))), panel->progressBarFill->IsActive());
    // While the copy works the failure dialogue is not made at all.
    EXPECT_EQ(qml->Find(QStringLiteral("mailButton")), nullptr);
    EXPECT_EQ(qml->Find(QStringLiteral("dbWriteFailText")), nullptr);
    Shot("startup_loading.png");

    // Frame by frame to the menu: the view follows without a warning, and stays quiet when its
    // panel goes away with the change to the menu.
    for (int i = 0; i < 200 && !app.EverythingLoaded(); ++i) {
        app.frames.Step();
        ASSERT_TRUE(qml->WaitForFrame());
    }
    EXPECT_TRUE(app.EverythingLoaded());
    ExpectNoWarnings();
}

TEST_F(StartupViews, EmptyBarShowsNoFill)
{
    app.Start();
    app.frames.Step(2);
    app.AcceptTerms();
    // Built, not yet started: the bar at 0.
    LoadView(kLoadingView);
    EXPECT_FALSE(Visible(qml->Find(QStringLiteral("progressFill"))));
    ExpectNoWarnings();
}

TEST_F(StartupViews, FailureDialogueShowsTheMessage)
{
    Files::SetWriteFailureForTests(QStringLiteral("No space left on device"));
    app.Start();
    app.frames.Step(2);
    app.AcceptTerms();
    app.frames.Step(5);
    LoadView(app.screens.ViewUrl());
    ExpectNoWarnings();
    QObject* message = qml->Find(QStringLiteral("dbWriteFailText"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(Visible(message));
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("No space left on device"));
    EXPECT_TRUE(Visible(qml->Find(QStringLiteral("mailButton"))));
    Shot("startup_write_failed.png");

    // From the keyboard: the mail button has the focus, Enter writes the mail, Tab goes on to
    // the quit button.
    RecordingUrlOpener urls;
    ScopedUrlOpener useUrls(&urls);
    qml->Window()->requestActivate();
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_TRUE(qml->Find(QStringLiteral("mailButton"))->property("activeFocus").toBool());
    QTest::keyClick(qml->Window(), Qt::Key_Return);
    ASSERT_EQ(urls.Opened().size(), 1);
    EXPECT_TRUE(urls.Opened()[0].toString().startsWith(QStringLiteral("mailto:")));
    QTest::keyClick(qml->Window(), Qt::Key_Tab);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_TRUE(qml->Find(QStringLiteral("quitButton"))->property("activeFocus").toBool());
    ExpectNoWarnings();
}

TEST_F(StartupViews, UnbuiltScreensShowTheirName)
{
    ASSERT_GE(app.StartToMenu(), 0);
    int unbuilt = 0;
    for (const QString& name : {QStringLiteral("MenuScreen"), QStringLiteral("Game")}) {
        SCOPED_TRACE(name.toStdString());
        app.screens.LoadScreen(name);
        if (app.screens.ViewUrl() != kScreenNameView)
            continue; // a screen with its own view has its own tests
        ++unbuilt;
        LoadView(app.screens.ViewUrl());
        ExpectNoWarnings();
        EXPECT_EQ(qml->Find(QStringLiteral("screenName"))->property("text").toString(), name);
    }
    if (unbuilt == 0)
        GTEST_SKIP() << "every screen has its own view";
}

} // namespace
} // namespace gv::test
