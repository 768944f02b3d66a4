/*
 * Drives the gv interface elements by direct calls, with no real view, and checks their state and
 * the signals they emit. Calls such as Click, Release and the FromUser setters stand for the
 * learner and may be refused, while the plain setters stand for changes made by code. A table of
 * controls crossed with a table of situations pins down when an action is refused; later tests
 * cover values, geometry, layouts and the two kinds of list. Most elements are created without an
 * owner and left to the fixture's engine, which destroys them after each test.
 */
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "platform/uilists.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace {

class Ui : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Destroying only marks objects, which are normally freed at the end of a frame. No
        // further frame runs here, so the flush has to follow to free them while the engine still
        // exists.
        engine.DestroyAllObjects();
        engine.FlushDestroyed();
    }
    gv::Engine engine;
    gv::SteppedDriver frames{engine, 0.1};
};

// --- Reacting to the learner: own flag, shown state, interaction groups above -----------------

struct Control {
    // Becomes part of the generated test name, such as Button_Plain, so it must be unique in its
    // table and use only letters, digits and underscores.
    const char* name;
    // Makes the control under `parent`; returns the user action (true when taken), the count of
    // events it produced so far, and the control's own interactable switch.
    std::function<gv::GameObject*(QObject* parent, std::function<bool()>* act, int* events,
                                  std::function<void(bool)>* setInteractable)>
        make;
};
// Failure messages name the case instead of printing its bytes.
void PrintTo(const Control& c, std::ostream* os) { *os << c.name; }

// The lambdas handed out hold a raw pointer to the control. They still work in the Destroyed
// situation because Destroy() does not free the object until a frame ends or the engine flushes.
const Control kControls[] = {
    {"Button", [](QObject* p, std::function<bool()>* act, int* events, std::function<void(bool)>* set) {
         auto* b = new gv::ButtonElement(p);
         QObject::connect(b, &gv::ButtonElement::clicked, [events] { ++*events; });
         *act = [b] { return b->Click(); };
         *set = [b](bool on) { b->SetInteractable(on); };
         return static_cast<gv::GameObject*>(b);
     }},
    {"Toggle", [](QObject* p, std::function<bool()>* act, int* events, std::function<void(bool)>* set) {
         auto* t = new gv::ToggleElement(p);
         QObject::connect(t, &gv::ToggleElement::valueChanged, [events] { ++*events; });
         *act = [t] { return t->ToggleFromUser(); };
         *set = [t](bool on) { t->SetInteractable(on); };
         return static_cast<gv::GameObject*>(t);
     }},
    {"SliderDrag", [](QObject* p, std::function<bool()>* act, int* events, std::function<void(bool)>* set) {
         auto* s = new gv::SliderElement(p);
         // The action below picks whichever of 0.25 and 0.75 lies on the other side of 0.5, so the
         // value really changes; setting an equal value would raise no event.
         QObject::connect(s, &gv::SliderElement::valueChanged, [events] { ++*events; });
         *act = [s] { return s->SetValueFromUser(s->Value() > 0.5 ? 0.25 : 0.75); };
         *set = [s](bool on) { s->SetInteractable(on); };
         return static_cast<gv::GameObject*>(s);
     }},
    {"SliderRelease", [](QObject* p, std::function<bool()>* act, int* events, std::function<void(bool)>* set) {
         auto* s = new gv::SliderElement(p);
         // Letting go raises its own event without any change of value, so no drag is needed
         // first.
         QObject::connect(s, &gv::SliderElement::released, [events] { ++*events; });
         *act = [s] { return s->Release(); };
         *set = [s](bool on) { s->SetInteractable(on); };
         return static_cast<gv::GameObject*>(s);
     }},
    {"InputTyping", [](QObject* p, std::function<bool()>* act, int* events, std::function<void(bool)>* set) {
         auto* i = new gv::InputElement(p);
         // Typing appends a letter, so the text differs from before and an event is due.
         QObject::connect(i, &gv::InputElement::valueChanged, [events] { ++*events; });
         *act = [i] { return i->SetTextFromUser(i->Text() + "a"); };
         *set = [i](bool on) { i->SetInteractable(on); };
         return static_cast<gv::GameObject*>(i);
     }},
};

struct Situation {
    const char* name;
    // Receives every level of the hierarchy so that a situation can change just one of them. The
    // control arrives as a plain GameObject, which is why its own switch is passed separately.
    std::function<void(gv::InteractionGroup* outer, gv::InteractionGroup* inner, gv::GameObject* panel,
                       gv::GameObject* control, const std::function<void(bool)>& setInteractable)>
        arrange;
    bool reacts;
};
void PrintTo(const Situation& c, std::ostream* os) { *os << c.name; }

// Plain changes nothing and is the baseline. The two refusing group cases act on different levels,
// so they also show that a group counts whether it is the direct parent or further up; full
// transparency alone does not refuse.
const Situation kSituations[] = {
    {"Plain", [](auto*, auto*, auto*, auto*, const auto&) {}, true},
    {"OwnFlagOff", [](auto*, auto*, auto*, auto*, const auto& set) { set(false); }, false},
    {"Hidden", [](auto*, auto*, auto*, gv::GameObject* c, const auto&) { c->SetActive(false); }, false},
    {"PanelHidden", [](auto*, auto*, gv::GameObject* p, auto*, const auto&) { p->SetActive(false); }, false},
    {"OuterGroupNotInteractable",
     [](gv::InteractionGroup* o, auto*, auto*, auto*, const auto&) { o->SetInteractable(false); }, false},
    {"InnerGroupLetsTouchesThrough",
     [](auto*, gv::InteractionGroup* i, auto*, auto*, const auto&) { i->SetBlocksTouches(false); }, false},
    {"TransparentGroupStillReacts",
     [](gv::InteractionGroup* o, auto*, auto*, auto*, const auto&) { o->SetAlpha(0.0); }, true},
    {"Destroyed", [](auto*, auto*, auto*, gv::GameObject* c, const auto&) { c->Destroy(); }, false},
};

// Ui is already a gtest fixture, so only the parameter interface is added. Five controls and eight
// situations give 40 tests.
class UiReacting : public Ui,
                   public ::testing::WithParamInterface<std::tuple<Control, Situation>> {};

TEST_P(UiReacting, TakesTheLearnersActionOnlyWhenItCan)
{
    const auto& [control, situation] = GetParam();
    // outer group > panel > inner group > control
    auto* outer = new gv::InteractionGroup(nullptr);
    auto* panel = new gv::RectElement(outer);
    auto* inner = new gv::InteractionGroup(panel);
    std::function<bool()> act;
    std::function<void(bool)> setInteractable;
    int events = 0;
    gv::GameObject* c = control.make(inner, &act, &events, &setInteractable);
    // Runs after the control is built, so the refusal must come from the state at the time of the
    // action and not from the state at construction.
    situation.arrange(outer, inner, panel, c, setInteractable);

    // The return value and the event must agree: a refused action returns false and stays silent.
    EXPECT_EQ(act(), situation.reacts);
    EXPECT_EQ(events, situation.reacts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, UiReacting, ::testing::Combine(::testing::ValuesIn(kControls), ::testing::ValuesIn(kSituations)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The same gate for keys, shortcuts and the wheel: a group's acceptsInput is the hierarchy rule as
// a notifying property, and follows the groups above it, also after the group moves elsewhere.
TEST_F(Ui, GroupAcceptsInputFollowsEveryGroupAboveAndNotifies)
{
    // outer group > panel > inner group > button
    auto* outer = new gv::InteractionGroup(nullptr);
    auto* panel = new gv::RectElement(outer);
    auto* inner = new gv::InteractionGroup(panel);
    auto* button = new gv::ButtonElement(inner);
    auto* modal = new gv::InteractionGroup(nullptr);
    // Starts closed, so moving the inner group under it has to turn input off without any setter
    // being called on the inner group.
    modal->SetInteractable(false);
    QSignalSpy changed(inner, &gv::InteractionGroup::acceptsInputChanged);

    struct Step { const char* what; std::function<void()> apply; bool accepts; };
    // The steps build on each other: each starts from the state the previous one left, so their
    // order matters. For example, the outer group can only be shown to be irrelevant after the
    // inner group has moved away.
    const std::vector<Step> steps = {
        {"start", [] {}, true},
        {"outer not interactable", [&] { outer->SetInteractable(false); }, false},
        {"outer interactable", [&] { outer->SetInteractable(true); }, true},
        {"outer lets touches through", [&] { outer->SetBlocksTouches(false); }, false},
        {"outer blocks again", [&] { outer->SetBlocksTouches(true); }, true},
        {"panel hidden", [&] { panel->SetActive(false); }, false},
        {"panel shown", [&] { panel->SetActive(true); }, true},
        {"inner itself off", [&] { inner->SetInteractable(false); }, false},
        {"inner itself on", [&] { inner->SetInteractable(true); }, true},
        {"moved under a closed modal", [&] { inner->setParent(modal); }, false},
        {"old outer no longer matters", [&] { outer->SetInteractable(false); }, false},
        {"modal opens", [&] { modal->SetInteractable(true); }, true},
    };
    bool last = true;
    int transitions = 0;
    for (const Step& step : steps) {
        step.apply();
        // Adds 1 only when the expected answer differs from the previous step. The signal count
        // has to match it: 8 after the inner group is on again, 9 under the closed modal, still 9
        // when the old outer group changes, and 10 when the modal opens.
        transitions += step.accepts != last;
        last = step.accepts;
        EXPECT_EQ(inner->AcceptsInput(), step.accepts) << step.what;
        EXPECT_EQ(inner->AcceptsInput(), gv::InteractableInHierarchy(inner)) << step.what;
        EXPECT_EQ(button->CanClick(), step.accepts) << step.what;
        EXPECT_EQ(changed.count(), transitions) << step.what;
    }
    // Frees only the outer group and the panel. The inner group and its button now belong to the
    // modal and go with it.
    delete outer;
    delete modal;
}

// --- Values set from code notify like the learner's changes --------------------------------------

TEST_F(Ui, ToggleNotifiesOnEveryRealChangeFromCodeOrLearner)
{
    auto* t = new gv::ToggleElement();
    QList<bool> seen;
    QObject::connect(t, &gv::ToggleElement::valueChanged, [&](bool on) { seen.append(on); });
    QSignalSpy shown(t, &gv::ToggleElement::isOnChanged);

    t->SetIsOn(true);
    t->SetIsOn(true); // no change, no event
    // Silent for valueChanged but not for isOnChanged, so the view stays right. That is why seen
    // holds two entries while shown counts three: on, silently off, on again.
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->IsOn());
    EXPECT_TRUE(t->ToggleFromUser());
    EXPECT_EQ(seen, (QList<bool>{true, true}));
    EXPECT_EQ(shown.count(), 3);

    // A refused tap leaves the state and tells the view to show it again.
    t->SetInteractable(false);
    shown.clear();
    EXPECT_FALSE(t->SetIsOnFromUser(false));
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(Ui, SliderClampsIntoItsRangeAndNotifies)
{
    auto* s = new gv::SliderElement();
    QList<double> seen;
    QObject::connect(s, &gv::SliderElement::valueChanged, [&](double v) { seen.append(v); });

    struct Case { double in, stored; };
    // Four sets but three events: NaN is stored as 0.0, which the slider already holds after -0.2,
    // so the last set changes nothing.
    for (const Case c : {Case{0.5, 0.5}, Case{1.5, 1.0}, Case{-0.2, 0.0}, Case{std::nan(""), 0.0}}) {
        s->SetValue(c.in);
        EXPECT_EQ(s->Value(), c.stored) << c.in;
    }
    EXPECT_EQ(seen, (QList<double>{0.5, 1.0, 0.0}));

    s->SetRange(0, 100);
    s->SetWholeNumbers(true);
    // With whole numbers on, 42.6 is rounded to 43, which is 0.43 of the range from 0 to 100.
    s->SetValue(42.6);
    EXPECT_EQ(s->Value(), 43.0);
    EXPECT_DOUBLE_EQ(s->NormalizedValue(), 0.43);
    s->SetRange(0, 10); // value clamped into the new range, with an event
    EXPECT_EQ(s->Value(), 10.0);
    EXPECT_EQ(seen.last(), 10.0);
    s->SetRange(5, 1); // max below min: an empty range at min
    EXPECT_EQ(s->MinValue(), 5.0);
    EXPECT_EQ(s->MaxValue(), 5.0);
    EXPECT_EQ(s->Value(), 5.0);
    // The range has no width to divide by, so the normalised value is fixed at 0.0.
    EXPECT_EQ(s->NormalizedValue(), 0.0);
}

TEST_F(Ui, InputTextFromCodeNotifiesLikeTypingAndIsCutToTheLimit)
{
    auto* in = new gv::InputElement();
    QStringList changes, ends;
    QObject::connect(in, &gv::InputElement::valueChanged, [&](const QString& t) { changes.append(t); });
    QObject::connect(in, &gv::InputElement::endEdit, [&](const QString& t) { ends.append(t); });

    in->SetText("Haus");
    EXPECT_TRUE(in->SetTextFromUser("Hausboot"));
    in->SetTextWithoutNotify("Boot");
    EXPECT_EQ(changes, (QStringList{"Haus", "Hausboot"}));

    in->SetCharacterLimit(5);
    // The limit applies to typed text too: the input is accepted but cut to its first five
    // characters.
    EXPECT_TRUE(in->SetTextFromUser("Lektion eins"));
    EXPECT_EQ(in->Text(), "Lekti");
    // A character outside the basic plane is not cut in half.
    in->SetText(QString::fromUtf8("abcd\xF0\x9F\x98\x80"));
    EXPECT_EQ(in->Text(), "abcd");

    EXPECT_TRUE(in->EndEdit());
    EXPECT_EQ(ends, QStringList{"abcd"});

    QSignalSpy focus(in, &gv::InputElement::focusRequested);
    // Only asks for focus. Focused() follows what the view reports back through ReportFocus.
    in->ActivateInputField();
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(in->FocusRequests(), 1);
    in->ReportFocus(true);
    EXPECT_TRUE(in->Focused());
}

TEST_F(Ui, TextAndButtonLabelsCarryTheConvertedMarkup)
{
    auto* text = new gv::TextElement();
    QSignalSpy changed(text, &gv::TextElement::textChanged);
    text->SetText("Freund<color=#A15D5DFF>in</color> & Co");
    text->SetText("Freund<color=#A15D5DFF>in</color> & Co");
    EXPECT_EQ(changed.count(), 1);
    // The alpha digits move from the end of the colour to the front, the order Qt expects:
    // A15D5DFF becomes FFA15D5D. The bare ampersand is escaped so that it is not read as markup.
    EXPECT_EQ(text->StyledText(), "Freund<font color=\"#FFA15D5D\">in</font> &amp; Co");

    auto* button = new gv::ButtonElement();
    button->SetLabel("<b>beenden</b>");
    EXPECT_EQ(button->StyledLabel(), "<b>beenden</b>");
}

TEST_F(Ui, ImageFillIsClampedAndSourcesResolve)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("images");
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. Only the file's existence matters to the lookup.
    QFile(dir.filePath("images/crown_gold.svg")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("images/heart.png")).open(QIODevice::WriteOnly);
    gv::Files::SetPackagedDataPath(dir.path());

    auto* img = new gv::ImageElement();
    for (const auto& [in, out] : {std::pair{0.3, 0.3}, {1.2, 1.0}, {-1.0, 0.0}, {std::nan(""), 0.0}}) {
        img->SetFillAmount(in);
        EXPECT_EQ(img->FillAmount(), out) << in;
    }
    // A bare name is looked up in the images folder of the packaged data, and the file found there
    // decides the extension: svg here, png for the heart.
    img->SetSource("crown_gold");
    EXPECT_EQ(img->SourceUrl(), QUrl::fromLocalFile(dir.filePath("images/crown_gold.svg")));
    img->SetSource("heart");
    EXPECT_EQ(img->SourceUrl(), QUrl::fromLocalFile(dir.filePath("images/heart.png")));
    img->SetSource("qrc:/Genuvo/app/x.svg");
    EXPECT_EQ(img->SourceUrl(), QUrl("qrc:/Genuvo/app/x.svg"));
    // A Qt resource path is turned into the matching qrc address, while a complete qrc address, as
    // above, is kept unchanged.
    img->SetSource(":/x.png");
    EXPECT_EQ(img->SourceUrl(), QUrl("qrc:/x.png"));
    img->SetSource("");
    EXPECT_TRUE(img->SourceUrl().isEmpty());
    // The path is static, so it is reset here; otherwise later tests would look in a temporary
    // folder that is deleted when this test ends.
    gv::Files::SetPackagedDataPath(QString());
}

TEST_F(Ui, ScrollPositionOneIsTopAndZeroIsBottom)
{
    auto* scroll = new gv::ScrollViewElement();
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1.0);
    scroll->SetVerticalNormalizedPosition(-3);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0.0);
    scroll->ScrollToTop();
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1.0);

    // Content 1000 high in a view 400 high: 600 of travel.
    EXPECT_EQ(gv::ScrollViewElement::ContentY(1.0, 1000, 400), 0.0);
    EXPECT_EQ(gv::ScrollViewElement::ContentY(0.0, 1000, 400), 600.0);
    // The position counts from the bottom: (1 - 0.25) * 600 = 450. PositionFor is the inverse, 1 -
    // 450 / 600 = 0.25.
    EXPECT_EQ(gv::ScrollViewElement::ContentY(0.25, 1000, 400), 450.0);
    EXPECT_EQ(gv::ScrollViewElement::PositionFor(450, 1000, 400), 0.25);
    EXPECT_EQ(gv::ScrollViewElement::PositionFor(900, 1000, 400), 0.0); // overscroll
    // Content that fits: nothing to scroll, always at the top.
    EXPECT_EQ(gv::ScrollViewElement::ContentY(0.0, 300, 400), 0.0);
    EXPECT_EQ(gv::ScrollViewElement::PositionFor(0, 300, 400), 1.0);
}

TEST_F(Ui, RectangleGeometryFollowsAnchorsPivotAndOffsets)
{
    struct Case {
        const char* name;
        QPointF min, max, pos;
        QSizeF delta;
        QPointF pivot;
        QRectF expected; // in a 400 x 800 parent, y down
    };
    // Anchors, positions and pivots count y upwards, the expected rectangles downwards.
    // CentredBox: the anchor at (200, 400) plus (10, 20) puts the pivot at (210, 420), so the 100
    // x 50 box spans x 160 to 260 and y 395 to 445; its top edge is then 800 - 445 = 355 from the
    // top.
    const Case cases[] = {
        {"Stretch", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5, 0.5}, {0, 0, 400, 800}},
        {"StretchInset", {0, 0}, {1, 1}, {0, 0}, {-20, -40}, {0.5, 0.5}, {10, 20, 380, 760}},
        {"CentredBox", {0.5, 0.5}, {0.5, 0.5}, {10, 20}, {100, 50}, {0.5, 0.5}, {160, 355, 100, 50}},
        {"TopRightCorner", {1, 1}, {1, 1}, {-5, -5}, {40, 30}, {1, 1}, {355, 5, 40, 30}},
        {"BottomBar", {0, 0}, {1, 0}, {0, 0}, {0, 60}, {0.5, 0}, {0, 740, 400, 60}},
        // The word text's upper anchor moved to (0.9, 1) leaves room at the right.
        {"UpperAnchorMoved", {0, 0}, {0.9, 1}, {0, 0}, {0, 0}, {0.5, 0.5}, {0, 0, 360, 800}},
    };
    auto* rect = new gv::RectElement();
    QSignalSpy placed(rect, &gv::RectElement::placementChanged);
    for (const Case& c : cases) {
        // One rectangle serves all cases, so each case sets all of its placement values and
        // nothing is left over from the one before.
        rect->SetAnchors(c.min, c.max);
        rect->SetAnchoredPosition(c.pos);
        rect->SetSizeDelta(c.delta);
        rect->SetPivot(c.pivot);
        EXPECT_EQ(rect->Geometry(400, 800), c.expected) << c.name;
    }
    EXPECT_GT(placed.count(), 0);

    QSignalSpy scaled(rect, &gv::RectElement::scaleChanged);
    rect->SetUniformScale(1.2f);
    rect->SetUniformScale(1.2f);
    EXPECT_EQ(scaled.count(), 1);
    EXPECT_EQ(rect->Scale(), QVector3D(1.2f, 1.2f, 1.2f));
    rect->SetRotation(QVector3D(0, 0, 15));
    EXPECT_EQ(rect->Rotation().z(), 15.0f);
}

TEST_F(Ui, RefreshAllReachesEveryLiveLayout)
{
    auto* list = new gv::VerticalLayoutElement();
    auto* grid = new gv::GridLayoutElement(list);
    auto* gone = new gv::VerticalLayoutElement();
    // Destroyed but not yet freed, since no frame runs in this test, so its refresh count can
    // still be read below.
    gone->Destroy();
    QSignalSpy requested(list, &gv::LayoutElement::refreshRequested);

    gv::LayoutElement::RefreshAll();
    list->RefreshNow();
    EXPECT_EQ(list->RefreshCount(), 2);
    EXPECT_EQ(requested.count(), 2);
    // The nested grid is reached by RefreshAll only: RefreshNow on the list does not pass down to
    // layouts inside it.
    EXPECT_EQ(grid->RefreshCount(), 1);
    EXPECT_EQ(gone->RefreshCount(), 0);

    // Switching the arrangement off and on again, as the word card does.
    QSignalSpy enabled(list, &gv::LayoutElement::layoutEnabledChanged);
    list->SetLayoutEnabled(false);
    list->SetLayoutEnabled(true);
    EXPECT_EQ(enabled.count(), 2);
}

TEST_F(Ui, ElementsAreFoundByTagWhileTheyLive)
{
    auto* host = new gv::RectElement(nullptr, "DeeplinkParent");
    auto* blocker = new gv::InteractionGroup(nullptr, "InputBlocker");
    blocker->SetActive(false);
    EXPECT_EQ(gv::GameObject::FindWithTag("DeeplinkParent"), host);
    EXPECT_EQ(gv::GameObject::FindWithTag("InputBlocker"), blocker); // hidden objects are found too
    host->Destroy();
    // The lookup stops finding the object as soon as Destroy() is called, before a frame has freed
    // it.
    EXPECT_EQ(gv::GameObject::FindWithTag("DeeplinkParent"), nullptr);
}

// --- Templates under a parent --------------------------------------------------------------------

class Row : public gv::ButtonElement {
public:
    // The parent comes first and the arguments given to Instantiate follow. The fixed tag lets the
    // tests count the rows.
    Row(QObject* parent, QString word) : gv::ButtonElement(parent, "Row") { SetLabel(word); }
};

TEST_F(Ui, ElementListInstantiatesUnderItsParentAndDestroys)
{
    auto* panel = new gv::InteractionGroup();
    auto* rows = new gv::ElementList(panel);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);

    Row* haus = rows->Instantiate<Row>("wordRow", QString("Haus"));
    Row* baum = rows->Instantiate<Row>("wordRow", QString("Baum"));
    auto* add = rows->Instantiate<gv::ButtonElement>("addRow");
    ASSERT_EQ(rows->Count(), 3);
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(rows->TemplateAt(2), "addRow");
    EXPECT_EQ(rows->data(rows->index(1), gv::ElementList::ElementRole).value<QObject*>(), baum);
    EXPECT_EQ(rows->roleNames().value(gv::ElementList::TemplateRole), "templateName");
    // Selected by C++ type, so the add button, a plain ButtonElement in the same list, is left
    // out.
    EXPECT_EQ(rows->All<Row>().size(), 2);
    EXPECT_EQ(gv::GameObject::FindAllWithTag("Row").size(), 2u);

    // Children follow their parent panel.
    panel->SetInteractable(false);
    EXPECT_FALSE(haus->Click());
    panel->SetInteractable(true);
    panel->SetActive(false);
    EXPECT_FALSE(haus->IsActiveInHierarchy());
    panel->SetActive(true);
    EXPECT_TRUE(haus->Click());

    // Becomes null only when the object is really deleted, which separates the two stages of
    // Destroy: out of the list at once, freed later.
    QPointer<Row> watched = haus;
    rows->Destroy(haus);
    EXPECT_EQ(rows->Count(), 2);
    EXPECT_EQ(rows->At(0), baum);
    EXPECT_TRUE(watched && watched->IsDestroyed());
    frames.Step(); // freed at the end of the frame
    EXPECT_TRUE(watched.isNull());

    // Destroyed elsewhere (e.g. with its screen): it leaves the list by itself.
    delete add;
    EXPECT_EQ(rows->Count(), 1);

    rows->DestroyAll();
    EXPECT_EQ(rows->Count(), 0);
    EXPECT_TRUE(gv::GameObject::FindAllWithTag("Row").empty());
}

// --- Recycling list ------------------------------------------------------------------------------

struct WordItem {
    QString lemma;
    int right = 0;
};

class WordCell : public gv::GameObject {
public:
    explicit WordCell(QObject* parent) : gv::GameObject(parent, "WordSearchResult") {}
    // Called by the list with the row's item whenever it binds this cell. The text is rebuilt in
    // full each time, so a reused cell keeps nothing from its former row.
    void UpdateContent(const WordItem& item)
    {
        text = item.lemma + ":" + QString::number(item.right);
        ++binds;
    }
    QString text;
    int binds = 0;
};

TEST_F(Ui, RecyclingListBindsCellsToItemsAndRebindsAfterNewItems)
{
    auto* list = new gv::RecyclingList<WordItem, WordCell>();
    QSignalSpy count(list, &gv::RecyclingListModel::countChanged);
    list->SetItems({{"Haus", 1}, {"Baum", 2}, {"Tür", 3}});
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(count.count(), 1);

    // Two visible rows: the view makes two cells and binds them.
    auto* a = static_cast<WordCell*>(list->AcquireCell());
    auto* b = static_cast<WordCell*>(list->AcquireCell());
    list->BindCell(a, 0);
    list->BindCell(b, 1);
    EXPECT_EQ(a->text, "Haus:1");
    EXPECT_EQ(b->text, "Baum:2");
    // Scrolling: the first cell is reused for the third row.
    list->BindCell(a, 2);
    EXPECT_EQ(a->text, QString::fromUtf8("Tür:3"));
    EXPECT_EQ(list->BoundRow(a), 2);
    EXPECT_EQ(gv::GameObject::FindAllWithTag("WordSearchResult").size(), 2u);

    // New items: rows become stale until the view binds again; out-of-range binds are ignored.
    list->SetItems({{"Maus", 0}});
    EXPECT_EQ(list->BoundRow(a), -1);
    list->BindCell(b, 1);
    EXPECT_EQ(b->text, "Baum:2");
    list->BindCell(b, 0);
    EXPECT_EQ(b->text, "Maus:0");
    // Counts the cells handed out, not the items: two cells remain although there is only one row.
    EXPECT_EQ(list->CellCount(), 2);

    // A cell the list did not hand out is ignored.
    WordCell stranger(nullptr);
    // Row 0 exists, so the only reason for ignoring this bind is that the cell did not come from
    // AcquireCell.
    list->BindCell(&stranger, 0);
    EXPECT_EQ(stranger.binds, 0);

    QPointer<WordCell> released = a;
    list->ReleaseCell(a);
    // The released cell stops counting at once, but its memory is freed only when the next frame
    // ends.
    EXPECT_EQ(list->CellCount(), 1);
    frames.Step();
    EXPECT_TRUE(released.isNull());
}

} // namespace
