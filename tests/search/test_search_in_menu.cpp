// The search in the real window: Main.qml over the app's screens on the fixture content, at the
// menu. Ctrl+F opens the search with the cursor in the field, typing shows the results, Down and
// Enter open a result's card, Escape closes the card and then the search; a word of the lesson
// information opens the same card. No QML warning; screenshots.
#include "content/test_startup_support.h"
#include "menu/menuscreencontroller.h"
#include "platform/audio.h"
#include "search/searchdialogues.h"

#include "qmlharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThread>

namespace gv::test {
namespace {

class SearchInMenu : public ::testing::Test {
protected:
    RecordingAudio sound;
    ScopedAudio useSound{&sound};
    AppFolders folders;
    AppRun app{folders};
    QmlHarness qml{QSize(1280, 800)};

    // A learner past the tutorial (a fresh install opens the tutorial's first dialogue).
    void SetUp() override
    {
        folders.prefs.SetInt(QStringLiteral("tutorialStep"), 9999);
        folders.prefs.SetInt(QStringLiteral("tutorialGameDone"), 1);
    }

    void Pump(double seconds)
    {
        const int frames = int(seconds * 60) + 1;
        for (int i = 0; i < frames; ++i) {
            app.frames.Step();
            qml.Settle(2);
        }
        qml.Settle(30);
    }
    void Keys(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(qml.Window(), c.toLatin1());
    }
};

TEST_F(SearchInMenu, CtrlFTypingEnterAndEscapeInTheRealWindow)
{
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/app/Main.qml")))) << qml.WarningsText().toStdString();
    ASSERT_GE(app.StartToMenu(), 0);
    Pump(0.5);
    auto* menu = qobject_cast<MenuScreenController*>(app.screens.controller(QStringLiteral("MenuScreenController")));
    ASSERT_NE(menu, nullptr);
    WordSearchDialogues* dialogues = menu->SearchDialogues();
    ASSERT_NE(dialogues, nullptr);
    qml.Window()->requestActivate();
    qml.Settle();

    QTest::keyClick(qml.Window(), Qt::Key_F, Qt::ControlModifier);
    qml.Settle();
    ASSERT_TRUE(dialogues->wordSearchOpen);
    Pump(0.3);
    Keys(QStringLiteral("zeit"));
    qml.Settle();
    WordSearchManager_reuse* search = dialogues->Search();
    ASSERT_GE(search->ResultCount(), 2);
    EXPECT_EQ(search->Items().at(0).wordData.lemma, QStringLiteral("Zeit"));
    EXPECT_EQ(search->Items().at(1).wordData.lemma, QStringLiteral("Zeitung"));
    EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("search/menu_search.png")).isEmpty());

    QTest::keyClick(qml.Window(), Qt::Key_Down);
    QTest::keyClick(qml.Window(), Qt::Key_Down);
    QTest::keyClick(qml.Window(), Qt::Key_Return);
    Pump(0.3);
    ASSERT_TRUE(dialogues->wordInfoOpen);
    EXPECT_EQ(dialogues->WordInfo()->myWord.lemma, QStringLiteral("Zeitung"));
    EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("search/menu_card.png")).isEmpty());

    QTest::keyClick(qml.Window(), Qt::Key_Escape);
    Pump(0.3);
    EXPECT_FALSE(dialogues->wordInfoOpen);
    EXPECT_TRUE(dialogues->wordSearchOpen);
    QTest::keyClick(qml.Window(), Qt::Key_Escape);
    Pump(0.3);
    EXPECT_FALSE(dialogues->wordSearchOpen);

    // A word of the lesson information opens the same card, without the add control.
    menu->ToggleWordInfoDialogue(app.Db()->GetWordFromIndex(41));
    Pump(0.3);
    EXPECT_TRUE(dialogues->wordInfoOpen);
    EXPECT_EQ(dialogues->WordInfo()->myWord.lemma, QStringLiteral("Hoffnung"));
    EXPECT_FALSE(dialogues->WordInfo()->AddButton()->IsActive());
    QTest::keyClick(qml.Window(), Qt::Key_Escape);
    Pump(0.3);
    EXPECT_FALSE(dialogues->wordInfoOpen);

    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

TEST_F(SearchInMenu, TheShippedDictionaryAtDesktopSize)
{
    WriteBytes(folders.packagedDb,
               ReadBytes(qEnvironmentVariable("GENUVO_TEST_BINARY_DIR") + QStringLiteral("/share/genuvo/my_database.sqlite")));
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/app/Main.qml")))) << qml.WarningsText().toStdString();
    qml.Window()->resize(1920, 1080);
    ASSERT_GE(app.StartToMenu(), 0);
    Pump(0.5);
    auto* menu = qobject_cast<MenuScreenController*>(app.screens.controller(QStringLiteral("MenuScreenController")));
    ASSERT_NE(menu, nullptr);
    WordSearchDialogues* dialogues = menu->SearchDialogues();
    ASSERT_NE(dialogues, nullptr);
    qml.Window()->requestActivate();
    qml.Settle();

    QTest::keyClick(qml.Window(), Qt::Key_F, Qt::ControlModifier);
    // Opening the search started loading its index.
    for (int i = 0; i < 500 && !dialogues->Search()->IndexReady(); ++i)
        QThread::msleep(10);
    Pump(0.3);
    Keys(QStringLiteral("zeit"));
    qml.Settle();
    WordSearchManager_reuse* search = dialogues->Search();
    EXPECT_EQ(search->ResultText()->Text(), QStringLiteral("50+ Ergebnisse"));
    QStringList first;
    for (int i = 0; i < 4 && i < search->Items().size(); ++i)
        first << search->Items().at(i).wordData.lemma;
    EXPECT_EQ(first.mid(0, 2), (QStringList{"Zeit", "Zeitung"})) << first.join(' ').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Zeitschrift"))) << first.join(' ').toStdString();
    EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("search/menu_desktop_search.png")).isEmpty());
    QTest::keyClick(qml.Window(), Qt::Key_Return); // the field's Enter: the first result
    Pump(0.3);
    EXPECT_EQ(dialogues->WordInfo()->myWord.lemma, QStringLiteral("Zeit"));
    EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("search/menu_desktop_card.png")).isEmpty());
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

} // namespace
} // namespace gv::test
