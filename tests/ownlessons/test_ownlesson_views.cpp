// The own-lesson dialogues drawn offscreen at a phone size and a maximised window, from the
// keyboard: creation (typing, filtering, Enter creates), sharing (copy, the link in the field) and
// the import results (a name with markup drawn as plain text). Any QML warning fails; screenshots
// under <build>/screenshots/ownlessons.
#include "content/test_datacontroller_support.h"
#include "support/qmlharness.h"

#include "ownlessons/deeplinkmanager.h"
#include "ownlessons/ownlessondialogues.h"
#include "ownlessons/sharecode.h"
#include "ownlessons/usermanager.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace gv;
using namespace gv::test;

namespace {

const QSize kSizes[] = {QSize(390, 844), QSize(1920, 1080)};

// Types text character by character (also letters beyond ASCII).
void Type(QmlHarness& qml, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, qml.Window(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QString SizeName(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

class OwnLessonViews : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override { m.InitStores(); }
    // Runs frames and the view together.
    void Run(QmlHarness& qml, double seconds)
    {
        for (double t = 0; t < seconds; t += 0.05) {
            m.frames.Step(1, 0.05);
            qml.Settle(5);
        }
    }
    Managers m{FixtureContentDb()};
};

TEST_P(OwnLessonViews, CreateDialogueByKeyboard)
{
    auto* dialogue = new UserLessonCreateDialogue(nullptr, m.userLessons);
    int32_t created = -2;
    dialogue->onConfirmed = [&](int32_t id) { created = id; };
    QmlHarness qml(GetParam());
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/ownlessons/UserLessonCreateDialogueView.qml")),
                         {{QStringLiteral("dialogue"), QVariant::fromValue(dialogue)}}))
        << qml.WarningsText().toStdString();
    dialogue->Show();
    Run(qml, 0.5);
    auto* editor = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("nameFieldEditor")));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->hasActiveFocus()); // focused after its quarter second
    qml.Settle(350); // the card's own pop-in runs in real time
    qml.SaveScreenshot(QStringLiteral("ownlessons/create-empty-%1.png").arg(SizeName(GetParam())));
    Type(qml, QStringLiteral("Tiere!\""));  // typed characters outside the name class are dropped
    Run(qml, 0.1);
    EXPECT_EQ(dialogue->InputField()->Text(), QStringLiteral("Tiere"));
    EXPECT_EQ(editor->property("text").toString(), QStringLiteral("Tiere"));
    Type(qml, QString::fromUtf8(" & Gemüse"));
    Run(qml, 0.1);
    EXPECT_TRUE(dialogue->ButtonConfirm()->Interactable());
    qml.Settle(350); // the card's own pop-in runs in real time
    qml.SaveScreenshot(QStringLiteral("ownlessons/create-typed-%1.png").arg(SizeName(GetParam())));
    QTest::keyClick(qml.Window(), Qt::Key_Return);
    Run(qml, 0.5);
    EXPECT_EQ(created, 0);
    ASSERT_EQ(m.userLessons->GetAllUserLessons().size(), 1);
    EXPECT_EQ(m.userLessons->GetAllUserLessons()[0].name, QString::fromUtf8("Tiere & Gemüse"));
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

TEST_P(OwnLessonViews, ShareDialogueCopiesTheLink)
{
    auto* share = new UserLessonShareDialogue(nullptr);
    QmlHarness qml(GetParam());
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/ownlessons/UserLessonShareDialogueView.qml")),
                         {{QStringLiteral("dialogue"), QVariant::fromValue(share)}}))
        << qml.WarningsText().toStdString();
    share->Open(QStringLiteral("essen"), Utility::EncodeUserLessonToBase64(QStringLiteral("essen"),
                QList<int32_t>{190, 3437, 5754, 11125, 69770, 47801, 14634, 18070, 24683}));
    Run(qml, 0.5);
    auto* copy = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("userLessonShareCopy")));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->hasActiveFocus());
    QTest::keyClick(qml.Window(), Qt::Key_Space);
    Run(qml, 0.1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), share->LessonBody());
    qml.Settle(350); // the card's own pop-in runs in real time
    qml.SaveScreenshot(QStringLiteral("ownlessons/share-%1.png").arg(SizeName(GetParam())));
    int closed = 0;
    share->onConfirmed = [&] { ++closed; };
    QTest::keyClick(qml.Window(), Qt::Key_Escape);
    Run(qml, 0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

TEST_P(OwnLessonViews, ImportResultsOneAfterTheOther)
{
    m.db->everythingLoaded = true;
    DeeplinkCollaborators c;
    c.db = m.db;
    c.users = m.userLessons;
    c.data = m.dc;
    c.screens = &m.screens;
    auto* links = new ProcessDeepLinkManager(nullptr, c);
    const QList<int32_t> ids{m.db->wordCountInDatabase - 1};
    QmlHarness qml(GetParam());
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/ownlessons/DeeplinkDialogues.qml")),
                         {{QStringLiteral("links"), QVariant::fromValue(links)}}))
        << qml.WarningsText().toStdString();
    // Whatever had the keyboard focus before (the screen below) gets it back after the last one.
    auto* below = new QQuickItem(qml.Window()->contentItem());
    below->setObjectName(QStringLiteral("screenBelow"));
    below->forceActiveFocus();
    qml.Settle(10);
    ASSERT_EQ(qml.Window()->activeFocusItem(), below);
    const QByteArray text = "<b>Küche</b> & Bad," + QByteArray::number(ids[0]);
    links->onDeepLinkActivated(Utility::AppLink(QString::fromLatin1(text.toBase64())));
    links->onDeepLinkActivated(QStringLiteral("genuvo://ubung?kaputt"));
    Run(qml, 0.6);
    ASSERT_EQ(links->OpenDialogues(), 2);
    auto* name = qml.Find(QStringLiteral("deeplinkLessonName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), QString::fromUtf8("\"bKücheb & Bad\""));
    qml.Settle(350); // the card's own pop-in runs in real time
    qml.SaveScreenshot(QStringLiteral("ownlessons/import-success-%1.png").arg(SizeName(GetParam())));
    QTest::keyClick(qml.Window(), Qt::Key_Return);
    Run(qml, 0.8);
    ASSERT_EQ(links->OpenDialogues(), 1);
    EXPECT_EQ(links->CurrentDialogue()->GetKind(), DeeplinkImportResult::Kind::Fail);
    qml.Settle(350); // the card's own pop-in runs in real time
    qml.SaveScreenshot(QStringLiteral("ownlessons/import-fail-%1.png").arg(SizeName(GetParam())));
    EXPECT_NE(qml.Window()->activeFocusItem(), below);
    QTest::keyClick(qml.Window(), Qt::Key_Escape);
    Run(qml, 0.8);
    EXPECT_EQ(links->OpenDialogues(), 0);
    EXPECT_EQ(qml.Window()->activeFocusItem(), below);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, OwnLessonViews, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<QSize>& i) { return SizeName(i.param).toStdString(); });

} // namespace
