// The interface elements drawn by a QML view (tests/platform/qml/ElementsView.qml), loaded
// offscreen with the smoke-test harness: every binding works without a QML warning, the
// learner's actions reach the elements, and the elements' changes reach the view.
#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/uilists.h"
#include "qmlharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ResultItem {
    QString lemma;
};

// The cell type of the recycling list. A cell outlives the row it shows: UpdateContent puts
// another item into it, and textChanged makes the QML bindings read Text() again. Q_OBJECT in a
// .cpp file needs the moc output included at the end of that same file.
class ResultCell : public gv::GameObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text NOTIFY textChanged)
public:
    explicit ResultCell(QObject* parent) : gv::GameObject(parent, "WordSearchResult") {}
    void UpdateContent(const ResultItem& item)
    {
        // Stored before the signal, because a directly connected binding reads Text() during the
        // emit and would otherwise pick up the previous row's word.
        text_ = item.lemma;
        emit textChanged();
    }
    QString Text() const { return text_; }
signals:
    void textChanged();
private:
    QString text_;
};

// Holds one element of each kind and a harness that shows them. SetUp gives the elements their
// content first and loads the view last, so the first evaluation of the bindings already finds
// real values. The tests then work from either side: they change an element and read the QML item,
// or click and type in the window and read the element.
class ElementsView : public ::testing::Test {
protected:
    void SetUp() override
    {
        title->SetText("Freund<color=#A15D5DFF>in</color>");
        button->SetLabel("<b>Weiter</b>");
        input->SetHintText(QString::fromUtf8("Name der Lektion"));
        layout->SetSpacing(4);
        // Both anchors have x = 0, so the width is an anchor span of 0 plus the 40 of the size
        // delta. In y they span 0 to 1, so the height is the parent's plus 0. A pivot x of 0 puts
        // the left edge on the anchor; with 0.5 the box would start at -20.
        box->SetAnchors({0, 0}, {0, 1});
        box->SetSizeDelta({40, 0});
        box->SetPivot({0, 0.5});
        QList<ResultItem> items;
        // Far more items than fit on the screen, so a list that made a cell for each item would be
        // caught by the cell count. The last one is "Wort 999" in row 999, which the scrolling
        // test looks for.
        for (int i = 0; i < 1000; ++i)
            items.append({QStringLiteral("Wort %1").arg(i)});
        results->SetItems(items);
        // Three rows from two templates; TemplateRowsAppearAndGo relies on this number.
        rows->Instantiate<gv::ButtonElement>("wordRow")->SetLabel("Haus");
        rows->Instantiate<gv::ButtonElement>("wordRow")->SetLabel("Baum");
        rows->Instantiate<gv::ButtonElement>("addRow")->SetLabel("+");

        // A fatal failure here makes gtest skip the test body, so the tests may count on a loaded
        // view. The results list goes in as its non-template base, since a class template cannot
        // carry Q_OBJECT.
        ASSERT_TRUE(qml.Load(QUrl("qrc:/GenuvoTest/ElementsView.qml"),
                             {{"title", QVariant::fromValue(title)}, {"bar", QVariant::fromValue(bar)},
                              {"button", QVariant::fromValue(button)}, {"toggle", QVariant::fromValue(toggle)},
                              {"slider", QVariant::fromValue(slider)}, {"input", QVariant::fromValue(input)},
                              {"scroll", QVariant::fromValue(scroll)}, {"group", QVariant::fromValue(group)},
                              {"box", QVariant::fromValue(box)}, {"layout", QVariant::fromValue(layout)},
                              {"rows", QVariant::fromValue(rows)},
                              {"results", QVariant::fromValue(static_cast<gv::RecyclingListModel*>(results))}}))
            << qml.WarningsText().toStdString();
    }
    void TearDown() override
    {
        // Covers the warnings of the whole test, not just those of loading, so a binding that
        // breaks after a later change fails the test as well.
        EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    }

    // The name must exist in the view. ASSERT_ macros cannot be used in a function that returns a
    // value, so a miss is recorded as a failure and null is returned.
    QQuickItem* item(const char* name)
    {
        auto* i = qobject_cast<QQuickItem*>(qml.Find(name));
        EXPECT_NE(i, nullptr) << name;
        return i;
    }
    // Sends a real mouse click to the window at the item's centre in scene coordinates, so the
    // click passes through QML's own hit testing and enabled state before it reaches an element.
    // The assertion inside leaves only this helper, not the calling test.
    void tap(const char* name)
    {
        QQuickItem* i = item(name);
        const QPointF centre = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(qml.Window(), Qt::LeftButton, {}, centre.toPoint());
        ASSERT_TRUE(qml.WaitForFrame());
    }

    // Members are built in this order and destroyed in reverse, so the engine exists before the
    // harness and the elements and outlives the harness.
    gv::Engine engine;
    gv::test::QmlHarness qml;
    gv::TextElement* title = new gv::TextElement();
    gv::ImageElement* bar = new gv::ImageElement();
    // Must stay above the controls that take it in their constructors; below them it would be
    // passed on uninitialised. The same holds for layout, rows and results.
    gv::InteractionGroup* group = new gv::InteractionGroup();
    gv::ButtonElement* button = new gv::ButtonElement(group);
    gv::ToggleElement* toggle = new gv::ToggleElement(group);
    gv::SliderElement* slider = new gv::SliderElement(group);
    gv::InputElement* input = new gv::InputElement(group);
    gv::ScrollViewElement* scroll = new gv::ScrollViewElement();
    gv::RectElement* box = new gv::RectElement();
    gv::VerticalLayoutElement* layout = new gv::VerticalLayoutElement();
    gv::ElementList* rows = new gv::ElementList(layout);
    gv::RecyclingList<ResultItem, ResultCell>* results = new gv::RecyclingList<ResultItem, ResultCell>(layout);
};

TEST_F(ElementsView, ShowsTheElementsAndFollowsTheirChanges)
{
    // The element's markup has the alpha last (RRGGBBAA), while Qt's font tag wants it first
    // (AARRGGBB): A15D5DFF becomes FFA15D5D.
    EXPECT_EQ(item("title")->property("text").toString(),
              "Freund<font color=\"#FFA15D5D\">in</font>");
    title->SetActive(false);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_FALSE(item("title")->isVisible());
    title->SetActive(true);

    bar->SetFillAmount(0.25);
    bar->SetColor(QColor("#5FA15F"));
    ASSERT_TRUE(qml.WaitForFrame());
    // The column's width is read at run time, so the check holds for whatever width the layout
    // gives it; half a pixel is allowed for rounding.
    EXPECT_NEAR(item("barFill")->width(), (item("column")->width()) * 0.25, 0.5);

    group->SetAlpha(0.5);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_DOUBLE_EQ(item("group")->opacity(), 0.5);

    // The box: anchored to the left edge, stretched over the height, 40 wide.
    EXPECT_EQ(item("box")->x(), 0.0);
    EXPECT_EQ(item("box")->width(), 40.0);
    EXPECT_EQ(item("box")->height(), 60.0);
    box->SetAnchoredPosition({20, 0});
    // The third component is the turn about the z axis, which the view shows as the item's
    // rotation, with the same sign.
    box->SetRotation({0, 0, 30});
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(item("box")->x(), 20.0);
    EXPECT_EQ(item("box")->rotation(), 30.0);

    // Scroll position 1 is the top, 0 the bottom of the content.
    auto* flick = item("scroll");
    EXPECT_EQ(flick->property("contentY").toDouble(), 0.0);
    scroll->ScrollToBottom();
    ASSERT_TRUE(qml.WaitForFrame());
    // The largest contentY is the content height minus the visible height: 400 - 80 = 320.
    EXPECT_EQ(flick->property("contentY").toDouble(), 400.0 - 80.0);
    scroll->SetScrollingEnabled(false);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_FALSE(flick->property("interactive").toBool());

    // A layout refresh reaches the view.
    layout->RefreshNow();
    ASSERT_TRUE(qml.WaitForFrame());

    const QString shot = qml.SaveScreenshot("platform_elements.png");
    EXPECT_FALSE(shot.isEmpty());
}

TEST_F(ElementsView, ColouredMarkupRendersInItsColour)
{
    title->SetText("<color=#A15D5DFF>WWWW</color>");
    ASSERT_TRUE(qml.WaitForFrame());
    const QImage image = qml.Grab().convertToFormat(QImage::Format_ARGB32);
    QQuickItem* t = item("title");
    // The scene rectangle is used directly as pixel coordinates of the grabbed image, which holds
    // at a device pixel ratio of 1.
    const QRectF r = t->mapRectToScene(QRectF(0, 0, t->width(), t->height()));
    int matching = 0;
    for (int y = int(r.top()); y < int(r.bottom()); ++y)
        for (int x = int(r.left()); x < int(r.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Antialiased glyph edges blend with the background, so each channel may be off by up
            // to 11: red 150 to 172, green and blue 82 to 104.
            if (std::abs(c.red() - 0xA1) < 12 && std::abs(c.green() - 0x5D) < 12 && std::abs(c.blue() - 0x5D) < 12)
                ++matching;
        }
    EXPECT_GT(matching, 50);

    // Half transparent: the drawn colour is lighter (on white) than the opaque one.
    title->SetText("<color=#A15D5D40>WWWW</color>");
    ASSERT_TRUE(qml.WaitForFrame());
    const QImage faint = qml.Grab().convertToFormat(QImage::Format_ARGB32);
    // Alpha 0x40 is about a quarter, so green on white comes to roughly 93 * 0.25 + 255 * 0.75 =
    // 214, well above the limit of 112. Opaque text, with green at 93, would be counted. The
    // rectangle from before still fits, as the letters are the same.
    int stillDark = 0;
    for (int y = int(r.top()); y < int(r.bottom()); ++y)
        for (int x = int(r.left()); x < int(r.right()); ++x)
            if (faint.pixelColor(x, y).green() < 0x70)
                ++stillDark;
    EXPECT_EQ(stillDark, 0);
}

TEST_F(ElementsView, LearnersActionsReachTheElementsOnlyWhileInteractable)
{
    int clicks = 0;
    QObject::connect(button, &gv::ButtonElement::clicked, [&] { ++clicks; });
    tap("button");
    EXPECT_EQ(clicks, 1);

    group->SetInteractable(false);
    ASSERT_TRUE(qml.WaitForFrame());
    tap("button");
    EXPECT_EQ(clicks, 1);
    // The group goes back on so that the button's own flag is tested alone: either of the two is
    // enough to block a tap. The toggle and the slider below belong to the same group and need it
    // on too.
    group->SetInteractable(true);
    button->SetInteractable(false);
    ASSERT_TRUE(qml.WaitForFrame());
    tap("button");
    EXPECT_EQ(clicks, 1);

    QList<bool> toggled;
    QObject::connect(toggle, &gv::ToggleElement::valueChanged, [&](bool on) { toggled.append(on); });
    tap("toggle");
    EXPECT_EQ(toggled, QList<bool>{true});
    toggle->SetIsOn(false); // from code: the view follows
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_FALSE(item("toggle")->property("checked").toBool());

    int released = 0;
    QObject::connect(slider, &gv::SliderElement::released, [&] { ++released; });
    tap("slider");
    EXPECT_EQ(released, 1);
    // A click in the middle of the track moves the handle there; the tolerance takes up pixel
    // rounding.
    EXPECT_NEAR(slider->Value(), 0.5, 0.05);
    // Comes after the tap, so it also checks that a value from code still arrives once the learner
    // has moved the handle.
    slider->SetValue(0.9);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_DOUBLE_EQ(item("slider")->property("value").toDouble(), 0.9);
}

TEST_F(ElementsView, InputTakesFocusOnRequestAndReportsTyping)
{
    QStringList typed;
    QObject::connect(input, &gv::InputElement::valueChanged, [&](const QString& t) { typed.append(t); });
    input->ActivateInputField();
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_TRUE(item("input")->hasActiveFocus());
    EXPECT_TRUE(input->Focused());
    // The keys go to the window, which passes them to the item with active focus; that is why the
    // focus is checked first.
    for (char c : QByteArray("Tier"))
        QTest::keyClick(qml.Window(), c);
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(input->Text(), "Tier");
    // Only the last report is compared; how many came before it is left open.
    EXPECT_EQ(typed.last(), "Tier");

    input->SetText("Haus"); // from code: the field shows it
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(item("input")->property("text").toString(), "Haus");
}

TEST_F(ElementsView, TemplateRowsAppearAndGo)
{
    // Counts the direct children that are Rectangles, which leaves out helper items such as a
    // Repeater. The check goes by class name because Qt's Rectangle class is private.
    auto countDelegates = [&] {
        int n = 0;
        for (QQuickItem* c : item("rows")->childItems())
            if (c->inherits("QQuickRectangle"))
                ++n;
        return n;
    };
    EXPECT_EQ(countDelegates(), 3);
    rows->Destroy(rows->At(0));
    // Destroy only marks the row; the flush carries it out. The view may drop its delegate later
    // still, hence the polling. The repeated count afterwards prints the actual number on failure.
    engine.FlushDestroyed();
    EXPECT_TRUE(qml.WaitFor([&] { return countDelegates() == 2; }, 2000));
    EXPECT_EQ(countDelegates(), 2);
    rows->DestroyAll();
    engine.FlushDestroyed();
    EXPECT_TRUE(qml.WaitFor([&] { return countDelegates() == 0; }, 2000));
    EXPECT_EQ(countDelegates(), 0);
}

TEST_F(ElementsView, RecyclingListKeepsOnlyVisibleCellsAndRebindsThemWhileScrolling)
{
    // 200 high with rows of 40: about five visible rows (plus what the view caches).
    const int cells = results->CellCount();
    EXPECT_GE(cells, 5);
    EXPECT_LT(cells, 30);

    auto* view = item("results");
    // Called by name through the meta-object, as the list view's C++ class is not public.
    QMetaObject::invokeMethod(view, "positionViewAtEnd");
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_LT(results->CellCount(), 30);
    bool lastShown = false;
    // lastShown stays false both when no cell is bound to row 999 and when the bound cell still
    // has an older row's text. The cast relies on the list making ResultCell objects.
    for (QObject* cell : results->Cells())
        if (results->BoundRow(cell) == 999)
            lastShown = static_cast<ResultCell*>(cell)->Text() == "Wort 999";
    EXPECT_TRUE(lastShown);

    // New items: the visible cells show them.
    results->SetItems({{"Haus"}, {"Baum"}});
    ASSERT_TRUE(qml.WaitForFrame());
    QStringList shown;
    for (QObject* cell : results->Cells())
        if (results->BoundRow(cell) >= 0)
            shown.append(static_cast<ResultCell*>(cell)->Text());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Baum", "Haus"}));
}

} // namespace

#include "test_ui_qml.moc"
