// The shared controls, loaded offscreen in a gallery of every state at the smallest and a large
// window size: no QML warning, Tab reaches each control with its ring, Space and Enter reach the
// bound elements, and the input blocker lets no key, press or wheel through.
#include "platform/engine.h"
#include "platform/ui.h"
#include "qmlharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace gv::test {
namespace {

QUrl GalleryUrl()
{
    QString dir = qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(GENUVO_SOURCE_DIR);
    return QUrl::fromLocalFile(dir + QStringLiteral("/tests/app/qml/ControlsGallery.qml"));
}

bool HasFocus(QObject* item) { return item && item->property("activeFocus").toBool(); }

class Controls : public ::testing::TestWithParam<QSize> {
protected:
    Engine engine;
    ButtonElement* primary = new ButtonElement(&engine);
    ButtonElement* off = new ButtonElement(&engine);
    ButtonElement* der = new ButtonElement(&engine);
    ButtonElement* die = new ButtonElement(&engine);
    ButtonElement* das = new ButtonElement(&engine);
    std::unique_ptr<QmlHarness> qml;

    void SetUp() override
    {
        primary->SetLabel(QStringLiteral("Weiter"));
        off->SetLabel(QStringLiteral("Nächstes Wort"));
        off->SetInteractable(false);
        die->SetInteractable(false);
        qml = std::make_unique<QmlHarness>(GetParam());
        ASSERT_TRUE(qml->Load(GalleryUrl(), {{QStringLiteral("primaryElement"), QVariant::fromValue(primary)},
                                             {QStringLiteral("offElement"), QVariant::fromValue(off)},
                                             {QStringLiteral("derElement"), QVariant::fromValue(der)},
                                             {QStringLiteral("dieElement"), QVariant::fromValue(die)},
                                             {QStringLiteral("dasElement"), QVariant::fromValue(das)}}))
            << qml->WarningsText().toStdString();
        qml->Window()->requestActivate();
        qml->Settle();
    }
    QString Shot(const char* name) const
    {
        return QStringLiteral("controls_%1_%2x%3.png").arg(QLatin1String(name)).arg(GetParam().width()).arg(GetParam().height());
    }
    void ExpectNoWarnings() { EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(qml->Window(), key, mods);
        qml->Settle(10);
    }
    int Count(const char* name) const { return qml->Root()->property(name).toInt(); }
};

TEST_P(Controls, TabAndKeysReachTheBoundElements)
{
    ExpectNoWarnings();
    qml->SaveScreenshot(Shot("gallery"));
    QSignalSpy primaryClicks(primary, &ButtonElement::clicked);
    QSignalSpy offClicks(off, &ButtonElement::clicked);
    QSignalSpy derClicks(der, &ButtonElement::clicked);
    QSignalSpy dieClicks(die, &ButtonElement::clicked);

    Key(Qt::Key_Tab);
    ASSERT_TRUE(HasFocus(qml->Find(QStringLiteral("primary"))));
    qml->SaveScreenshot(Shot("focus"));
    Key(Qt::Key_Space);
    Key(Qt::Key_Return);
    EXPECT_EQ(primaryClicks.count(), 2);
    EXPECT_EQ(Count("activations"), 2);

    // A button that is not usable keeps its place in the Tab order and does nothing.
    Key(Qt::Key_Tab);
    ASSERT_TRUE(HasFocus(qml->Find(QStringLiteral("primaryOff"))));
    Key(Qt::Key_Space);
    Key(Qt::Key_Enter);
    EXPECT_EQ(offClicks.count(), 0);
    off->SetInteractable(true);
    Key(Qt::Key_Return);
    EXPECT_EQ(offClicks.count(), 1);

    Key(Qt::Key_Tab);
    ASSERT_TRUE(HasFocus(qml->Find(QStringLiteral("secondary"))));
    Key(Qt::Key_Space);
    EXPECT_EQ(Count("activations"), 3);

    Key(Qt::Key_Tab);
    ASSERT_TRUE(HasFocus(qml->Find(QStringLiteral("der"))));
    Key(Qt::Key_Enter);
    EXPECT_EQ(derClicks.count(), 1);
    Key(Qt::Key_Tab);
    ASSERT_TRUE(HasFocus(qml->Find(QStringLiteral("die"))));
    Key(Qt::Key_Space);
    EXPECT_EQ(dieClicks.count(), 0) << "a greyed-out answer takes no key";
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(HasFocus(qml->Find(QStringLiteral("der"))));

    // A mouse click reaches the element too.
    auto* derItem = qobject_cast<QQuickItem*>(qml->Find(QStringLiteral("der")));
    ASSERT_NE(derItem, nullptr);
    QTest::mouseClick(qml->Window(), Qt::LeftButton, {}, derItem->mapToScene(QPointF(derItem->width() / 2, derItem->height() / 2)).toPoint());
    qml->Settle(10);
    EXPECT_EQ(derClicks.count(), 2);
    ExpectNoWarnings();
}

TEST_P(Controls, BlockerEatsKeysPressesAndTheWheel)
{
    Key(Qt::Key_Tab);
    ASSERT_TRUE(HasFocus(qml->Find(QStringLiteral("primary"))));
    QSignalSpy primaryClicks(primary, &ButtonElement::clicked);

    qml->Root()->setProperty("blockerActive", true);
    qml->Settle();
    qml->SaveScreenshot(Shot("blocked"));
    EXPECT_TRUE(HasFocus(qml->Find(QStringLiteral("blocker"))));

    const int keysBefore = Count("keysBehind");
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_1, Qt::Key_A, Qt::Key_PageDown, Qt::Key_Escape})
        Key(key);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(primaryClicks.count(), 0);
    EXPECT_EQ(Count("keysBehind"), keysBefore);
    EXPECT_EQ(Count("escapes"), 1);
    EXPECT_TRUE(HasFocus(qml->Find(QStringLiteral("blocker"))));

    QQuickWindow* window = qml->Window();
    auto* primaryItem = qobject_cast<QQuickItem*>(qml->Find(QStringLiteral("primary")));
    const QPoint onPrimary = primaryItem->mapToScene(QPointF(primaryItem->width() / 2, primaryItem->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, onPrimary);
    qml->Settle(10);
    EXPECT_EQ(primaryClicks.count(), 0);
    EXPECT_EQ(Count("pressesBehind"), 0);
    EXPECT_EQ(Count("backdropClicks"), 1);

    const int wheelsBefore = Count("wheelsBehind");
    QWheelEvent wheel(QPointF(onPrimary), window->mapToGlobal(QPointF(onPrimary)), QPoint(), QPoint(0, -480), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
    qml->Settle(10);
    EXPECT_EQ(Count("wheelsBehind"), wheelsBefore);

    // Off again: the focus goes back to where it was, and input reaches the controls.
    qml->Root()->setProperty("blockerActive", false);
    qml->Settle();
    EXPECT_TRUE(HasFocus(primaryItem));
    Key(Qt::Key_Space);
    EXPECT_EQ(primaryClicks.count(), 1);
    QTest::mouseClick(window, Qt::LeftButton, {}, onPrimary);
    qml->Settle(10);
    EXPECT_EQ(primaryClicks.count(), 2);
    ExpectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Sizes, Controls, ::testing::Values(QSize(340, 640), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
} // namespace gv::test
