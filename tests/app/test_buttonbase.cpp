// The app's button base (ButtonBase) and the push button on it, offscreen at the smallest and a
// large window: a click is a press and a release on the button, a press dragged off it is none,
// Space clicks on its release, Enter reaches the push button, a disabled button takes nothing,
// the keyboard's focus shows the ring and a click's does not, screen readers hear a button.
// Screenshots go to <build>/screenshots.
#include "qmlharness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace gv::test {
namespace {

QUrl CasesUrl()
{
    QString dir = qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(GENUVO_SOURCE_DIR);
    return QUrl::fromLocalFile(dir + QStringLiteral("/tests/app/qml/ButtonBaseCases.qml"));
}

bool RingShown(QQuickItem* control)
{
    for (QQuickItem* child : control ? control->childItems() : QList<QQuickItem*>())
        if (child->objectName() == QLatin1String("focusRing"))
            return child->isVisible();
    return false;
}

class ButtonBase : public ::testing::TestWithParam<QSize> {
protected:
    std::unique_ptr<QmlHarness> qml;

    void SetUp() override
    {
        qml = std::make_unique<QmlHarness>(GetParam());
        ASSERT_TRUE(qml->Load(CasesUrl())) << qml->WarningsText().toStdString();
        qml->Window()->requestActivate();
        ASSERT_TRUE(qml->WaitForFrame());
    }
    void TearDown() override { EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString(); }
    QString Shot(const QString& name) const
    {
        return QStringLiteral("buttonbase_%1_%2x%3.png").arg(name).arg(GetParam().width()).arg(GetParam().height());
    }
    QQuickItem* Item(const char* name) const { return qobject_cast<QQuickItem*>(qml->Find(QLatin1String(name))); }
    int Clicks(const char* name) const { return qml->Root()->property("clicks").toMap().value(QLatin1String(name)).toInt(); }
    bool Down(const char* name) const { return Item(name)->property("down").toBool(); }
    QPoint Centre(const char* name) const
    {
        QQuickItem* item = Item(name);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Just below the button, in the column's gap.
    QPoint Below(const char* name) const
    {
        QQuickItem* item = Item(name);
        return item->mapToScene(QPointF(item->width() / 2, item->height() + 6)).toPoint();
    }
    void Frame() { ASSERT_TRUE(qml->WaitForFrame()); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(qml->Window(), key, mods);
        Frame();
    }
};

TEST_P(ButtonBase, ClickIsAPressAndReleaseOnTheButton)
{
    struct Case {
        const char* name;
        int clicks;       // after one click
        bool takesFocus;  // the click gives it the focus (without the ring)
    };
    const Case cases[] = {
        {"strong", 1, true},
        {"noFocus", 1, false},
        {"disabled", 0, false},
        {"primary", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* item = Item(c.name);
        ASSERT_NE(item, nullptr);
        QTest::mouseMove(qml->Window(), Centre(c.name));
        QTest::mousePress(qml->Window(), Qt::LeftButton, {}, Centre(c.name));
        Frame();
        EXPECT_EQ(Down(c.name), c.clicks > 0) << "held down under the pointer";
        EXPECT_EQ(Clicks(c.name), 0) << "no click before the release";
        QTest::mouseRelease(qml->Window(), Qt::LeftButton, {}, Centre(c.name));
        Frame();
        EXPECT_FALSE(Down(c.name));
        EXPECT_EQ(Clicks(c.name), c.clicks);
        EXPECT_EQ(item->hasActiveFocus(), c.takesFocus);
        EXPECT_FALSE(RingShown(item)) << "a click shows no ring";
        // The next case starts without the focus on a button.
        if (c.takesFocus)
            qobject_cast<QQuickItem*>(qml->Root())->forceActiveFocus();
    }
    // The right button is no click.
    QTest::mouseClick(qml->Window(), Qt::RightButton, {}, Centre("strong"));
    Frame();
    EXPECT_EQ(Clicks("strong"), 1);
}

TEST_P(ButtonBase, PressDraggedOffIsNoClick)
{
    for (const char* name : {"strong", "noFocus", "primary"}) {
        SCOPED_TRACE(name);
        QTest::mousePress(qml->Window(), Qt::LeftButton, {}, Centre(name));
        Frame();
        ASSERT_TRUE(Down(name));
        QTest::mouseMove(qml->Window(), Below(name));
        Frame();
        EXPECT_FALSE(Down(name)) << "outside, it shows released";
        QTest::mouseRelease(qml->Window(), Qt::LeftButton, {}, Below(name));
        Frame();
        EXPECT_EQ(Clicks(name), 0);

        // Dragged off and back on before the release, it is one.
        QTest::mousePress(qml->Window(), Qt::LeftButton, {}, Centre(name));
        QTest::mouseMove(qml->Window(), Below(name));
        Frame();
        QTest::mouseMove(qml->Window(), Centre(name));
        Frame();
        EXPECT_TRUE(Down(name));
        QTest::mouseRelease(qml->Window(), Qt::LeftButton, {}, Centre(name));
        Frame();
        EXPECT_EQ(Clicks(name), 1);
    }
}

TEST_P(ButtonBase, KeyboardTabsToItShowsTheRingAndClicksWithSpaceAndEnter)
{
    QQuickItem* strong = Item("strong");
    QQuickItem* primary = Item("primary");
    Key(Qt::Key_Tab);
    ASSERT_TRUE(strong->hasActiveFocus());
    EXPECT_TRUE(RingShown(strong));
    qml->SaveScreenshot(Shot(QStringLiteral("focus")));

    // Space clicks on its release, not on its press.
    QTest::keyPress(qml->Window(), Qt::Key_Space);
    Frame();
    EXPECT_TRUE(Down("strong"));
    EXPECT_EQ(Clicks("strong"), 0);
    qml->SaveScreenshot(Shot(QStringLiteral("spaceheld")));
    QTest::keyRelease(qml->Window(), Qt::Key_Space);
    Frame();
    EXPECT_FALSE(Down("strong"));
    EXPECT_EQ(Clicks("strong"), 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(Clicks("strong"), 1) << "Enter is the user's to give a meaning";

    // The one without focus and the disabled one are not in the Tab order.
    Key(Qt::Key_Tab);
    ASSERT_TRUE(primary->hasActiveFocus());
    EXPECT_TRUE(RingShown(primary));
    Key(Qt::Key_Space);
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter);
    EXPECT_EQ(Clicks("primary"), 3);
    EXPECT_EQ(Clicks("noFocus") + Clicks("disabled"), 0);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(strong->hasActiveFocus());
    EXPECT_TRUE(RingShown(strong));

    // A click on the focused button keeps the ring of the keyboard's focus, as before.
    QTest::mouseClick(qml->Window(), Qt::LeftButton, {}, Centre("strong"));
    Frame();
    EXPECT_EQ(Clicks("strong"), 2);
    EXPECT_TRUE(RingShown(strong));
    // Focus taken away and given back by a click: no ring.
    qobject_cast<QQuickItem*>(qml->Root())->forceActiveFocus();
    QTest::mouseClick(qml->Window(), Qt::LeftButton, {}, Centre("strong"));
    Frame();
    EXPECT_TRUE(strong->hasActiveFocus());
    EXPECT_EQ(Clicks("strong"), 3);
    EXPECT_FALSE(RingShown(strong));
    // Space held while the button is disabled does not click when it is let go.
    QTest::keyPress(qml->Window(), Qt::Key_Space);
    strong->setEnabled(false);
    strong->setEnabled(true);
    QTest::keyRelease(qml->Window(), Qt::Key_Space);
    Frame();
    EXPECT_EQ(Clicks("strong"), 3);
}

TEST_P(ButtonBase, ScreenReadersHearAButton)
{
    for (const auto& [name, text] : {std::pair{"strong", "Stark"}, std::pair{"primary", "Weiter"}}) {
        SCOPED_TRACE(name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Item(name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), QLatin1String(text));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ButtonBase, ::testing::Values(QSize(340, 640), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
} // namespace gv::test
