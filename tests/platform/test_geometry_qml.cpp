// Views reporting back to C++: GeometryReporter keeps RectElement::windowRect on the drawn item
// as it or anything above it moves, resizes, scales, scrolls or is reparented, and as the window
// resizes; layers draw in the order of their CanvasElement; a panel's input follows its
// InteractionGroup; Qt Quick Particles load and run offscreen.
#include "platform/ui.h"
#include "qmlharness.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets its own freshly loaded view, so positions changed in one test never reach the
// next. The three elements are handed to QML as properties and the tests read back what was
// reported into them. TearDown turns a QML warning raised at any time during a test into a
// failure, which is the main check of the two "harmless" tests below.
class Geometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qml.Load(QUrl("qrc:/GenuvoTest/GeometryView.qml"),
                             {{"cardRect", QVariant::fromValue(cardRect)},
                              {"cornerRect", QVariant::fromValue(cornerRect)},
                              {"rowRect", QVariant::fromValue(rowRect)}}))
            << qml.WarningsText().toStdString();
    }
    void TearDown() override { EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString(); }

    // Uses EXPECT because ASSERT needs a function returning void: a missing name is reported here,
    // but the null still goes back to the caller.
    QQuickItem* item(const char* name)
    {
        auto* i = qobject_cast<QQuickItem*>(qml.Find(name));
        EXPECT_NE(i, nullptr) << name;
        return i;
    }
    // Where Qt itself draws the item, in window coordinates.
    static QRectF drawn(QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); }

    QObject owner;   // goes after the view that binds to its elements
    gv::test::QmlHarness qml{QSize(390, 600)};
    // Children of owner, so nothing deletes them by hand except the test that removes cardRect
    // early. They must be declared after owner, since these initializers pass its address.
    gv::RectElement* cardRect = new gv::RectElement(&owner);
    gv::RectElement* cornerRect = new gv::RectElement(&owner);
    gv::RectElement* rowRect = new gv::RectElement(&owner);
};

TEST_F(Geometry, ReportsOnceShownAndFollowsEveryAncestor)
{
    // The first reports must be in by the time Load returns; no frame is awaited here. The corner
    // item ends exactly at the 390 x 600 window's edge (360 + 30, 580 + 20), while the row at y
    // 700 lies below it: rects are reported unclipped.
    EXPECT_EQ(cardRect->WindowRect(), QRectF(34, 41, 50, 40));
    EXPECT_EQ(cornerRect->WindowRect(), QRectF(360, 580, 30, 20));
    EXPECT_EQ(rowRect->WindowRect(), QRectF(0, 700, 200, 30));

    QQuickItem* outer = item("outer");
    QQuickItem* middle = item("middle");
    QQuickItem* card = item("card");
    struct Change { const char* what; std::function<void()> apply; };
    // The changes add up; none is undone before the next. The order matters for the last one: a
    // new width shifts the scale origin, which moves the card only because outer is still scaled
    // by 2.
    const std::vector<Change> changes = {
        {"outer x", [&] { outer->setX(120); }},
        {"outer y", [&] { outer->setY(-15); }},
        {"middle x and y", [&] { middle->setPosition({60, 70}); }},
        {"card size", [&] { card->setSize({80, 10}); }},
        {"card position", [&] { card->setPosition({1, 2}); }},
        {"outer scale", [&] { outer->setScale(2.0); }},
        {"middle rotation", [&] { middle->setRotation(90); }},
        {"outer size", [&] { outer->setWidth(400); }},   // moves the scale origin
    };
    for (const Change& c : changes) {
        // Without the comparison to the old rect, a change that never moved the card would pass
        // the second check with a stale report.
        const QRectF before = cardRect->WindowRect();
        c.apply();
        ASSERT_TRUE(qml.WaitForFrame());
        EXPECT_NE(cardRect->WindowRect(), before) << c.what;
        EXPECT_EQ(cardRect->WindowRect(), drawn(card)) << c.what;
    }
    qml.SaveScreenshot("platform/geometry.png");
}

TEST_F(Geometry, ReparentedItemFollowsItsNewAncestors)
{
    QQuickItem* card = item("card");
    QQuickItem* other = item("other");
    QQuickItem* outer = item("outer");
    card->setParentItem(other);
    ASSERT_TRUE(qml.WaitForFrame());
    // Reparenting keeps the card's position relative to its parent, so its window position jumps
    // while its size stays 50 x 40.
    EXPECT_EQ(cardRect->WindowRect(), QRectF(254, 256, 50, 40));
    other->setX(10);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(cardRect->WindowRect(), drawn(card));
    // The old ancestors no longer move it.
    const QRectF now = cardRect->WindowRect();
    // Created after the earlier moves so it counts only what outer causes. A count of 0 also rules
    // out a report that repeats the same place.
    QSignalSpy changed(cardRect, &gv::RectElement::windowRectChanged);
    outer->setX(300);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(cardRect->WindowRect(), now);
}

TEST_F(Geometry, ScrollingAndWindowResizeAreFollowed)
{
    // Scrolling by 350 moves the content up: the row goes from y 700 to 700 - 350 = 350.
    item("list")->setProperty("contentY", 350);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(rowRect->WindowRect(), QRectF(0, 350, 200, 30));

    qml.Window()->resize(1024, 768);
    // The root is sized along with the window, and the corner item keeps to its bottom right: 1024
    // - 30 = 994, 768 - 20 = 748.
    qobject_cast<QQuickItem*>(qml.Root())->setSize({1024, 768});
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(cornerRect->WindowRect(), QRectF(994, 748, 30, 20));
    qml.SaveScreenshot("platform/geometry-large.png");
}

TEST_F(Geometry, ChangesInOneTurnGiveOneReport)
{
    QSignalSpy changed(cardRect, &gv::RectElement::windowRectChanged);
    QQuickItem* outer = item("outer");
    // Four changes on three items with no frame between them. Reporting on each change would give
    // several signals, with half-moved rects among them.
    outer->setX(50);
    outer->setY(60);
    item("middle")->setX(0);
    item("card")->setWidth(70);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(changed.count(), 1);
    // x is outer's 50 plus middle's 0 plus 4 from further down; y is outer's 60 plus the 11 below
    // it that did not change.
    EXPECT_EQ(cardRect->WindowRect(), QRectF(54, 71, 70, 40));
}

TEST_F(Geometry, ElementGoneFirstIsHarmless)
{
    // Deleting a child takes it off owner's list, so owner does not delete it again. The reporter
    // in the view outlives its target here and still sees the move.
    delete cardRect;
    cardRect = nullptr;
    item("outer")->setX(5);
    ASSERT_TRUE(qml.WaitForFrame());   // TearDown: no warning
}

TEST_F(Geometry, ItemGoneWithAReportPendingIsHarmless)
{
    QSignalSpy changed(cardRect, &gv::RectElement::windowRectChanged);
    item("outer")->setX(9);            // a report is now pending for the card
    // deleteLater only takes effect once events run, inside WaitForFrame, so the move above is
    // already queued by then.
    item("card")->deleteLater();       // the card and its reporter go first
    ASSERT_TRUE(qml.WaitForFrame());                    // TearDown: no warning
    // Whether the report gets out before the card goes is left open; both 0 and 1 are fine.
    EXPECT_LE(changed.count(), 1);
}

TEST(RectElement, ReportWindowRectNotifiesChangesAndIgnoresNonFinite)
{
    gv::RectElement r;
    EXPECT_EQ(r.WindowRect(), QRectF());
    QSignalSpy changed(&r, &gv::RectElement::windowRectChanged);
    r.ReportWindowRect({1, 2, 3, 4});
    // The same rect again gives no second signal.
    r.ReportWindowRect({1, 2, 3, 4});
    EXPECT_EQ(changed.count(), 1);
    // One bad value anywhere drops the whole report and keeps the last good rect. NaN never equals
    // itself, so a plain comparison would take it for a change each time.
    r.ReportWindowRect({qQNaN(), 0, 1, 1});
    r.ReportWindowRect({0, 0, qInf(), 1});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(r.WindowRect(), QRectF(1, 2, 3, 4));
}

class Layers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qml.Load(QUrl("qrc:/GenuvoTest/LayersView.qml"),
                             {{"back", QVariant::fromValue(back)}, {"front", QVariant::fromValue(front)},
                              {"group", QVariant::fromValue(group)}}))
            << qml.WarningsText().toStdString();
    }
    void TearDown() override { EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString(); }
    // A pixel of the grabbed image where both layers lie, so its colour tells which one is on top.
    QColor overlap() { return qml.Grab().pixelColor(75, 75); }

    QObject owner;
    gv::test::QmlHarness qml{QSize(360, 400)};
    gv::CanvasElement* back = new gv::CanvasElement(&owner);
    gv::CanvasElement* front = new gv::CanvasElement(&owner);
    gv::InteractionGroup* group = new gv::InteractionGroup(&owner);
};

TEST_F(Layers, SortOrderDecidesWhichLayerIsOnTop)
{
    // Blue is the back layer's colour, green the front's.
    const QColor blue("#6D6DA1");
    const QColor green("#5FA15F");
    EXPECT_EQ(overlap(), green);                 // equal orders: declaration order
    QSignalSpy changed(back, &gv::CanvasElement::sortOrderChanged);
    back->SetSortOrder(5);
    back->SetSortOrder(5);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(qml.Find("backLayer")->property("z").toDouble(), 5.0);
    EXPECT_EQ(overlap(), blue);
    qml.SaveScreenshot("platform/layers-back-on-top.png");
    front->SetSortOrder(10);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(overlap(), green);
    // Negative orders compare like others: -1 lies above -2, so back wins although both are below
    // their starting order.
    back->SetSortOrder(-1);
    front->SetSortOrder(-2);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(overlap(), blue);
}

TEST_F(Layers, PanelInputFollowsItsGroup)
{
    QObject* panel = qml.Find("panel");
    EXPECT_TRUE(panel->property("enabled").toBool());
    group->SetBlocksTouches(false);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_FALSE(panel->property("enabled").toBool());
    // Blocking is restored before the group is made inactive, so the panel can only be disabled by
    // the second condition: it needs both.
    group->SetBlocksTouches(true);
    group->SetActive(false);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_FALSE(panel->property("enabled").toBool());
    group->SetActive(true);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_TRUE(panel->property("enabled").toBool());
}

// QtQuick.Particles loads and simulates headless. The software renderer (the tests' backend)
// does not draw ImageParticle (its nodes need shaders), but ItemParticle delegates are ordinary
// items and are drawn; so headless checks of effects look at the particle system's state, or draw
// through ItemParticle.
TEST(Particles, SystemsRunOffscreenAndItemParticlesAreDrawn)
{
    gv::test::QmlHarness qml(QSize(200, 400));
    ASSERT_TRUE(qml.Load(QUrl("qrc:/GenuvoTest/ParticlesView.qml"))) << qml.WarningsText().toStdString();
    QTRY_VERIFY(qml.Root()->property("imageParticlesLive").toBool());
    QTRY_VERIFY(qml.Root()->property("itemParticlesLive").toBool());
    QImage shot;
    // Counts the non-white pixels in rows top to bottom - 1. It reads shot by reference, so it
    // follows each new grab.
    auto coloured = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixelColor(x, y) != QColor(Qt::white);
        return n;
    };
    // The item particles are drawn once some have been emitted.
    EXPECT_TRUE(qml.WaitFor([&] {
        shot = qml.Grab();
        return coloured(shot.height() / 2, shot.height()) > 50;
    }, 5000));
    qml.SaveScreenshot("platform/particles.png");
    // Looks at the last image grabbed by the wait, the one just saved, not at a new one.
    EXPECT_GT(coloured(shot.height() / 2, shot.height()), 50);   // the item particles
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

} // namespace
