// The developer panel's view over the developer tools on a real user database, from the
// keyboard: Tab reaches every button (scrolled into view), Enter runs its operation, the number
// steps for the numbered ones. Every QML warning fails; screenshots at a small window, a phone and
// a desktop size.
#include "content/content_fixture.h"
#include "content/test_datacontroller_support.h"
#include "menu/menu_support.h"

#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanagerhelper.h"
#include "qmlharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <ostream>

namespace gv {
namespace {

// Presses real keys in the developer tools' view and reads the outcome from the statistics and
// preferences rather than from the screen. The fixture builds the managers, then the tools on top
// of them, then the view that holds the tools; teardown runs the other way. Focus is moved by item
// name, so a test names a button, presses Enter and checks a store. The last test drops the
// fixture's set and takes the same path through the menu.
struct Size {
    int width, height;
    // Becomes part of the test name and of the screenshot file names, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
};

// Failure messages name the case ("phone 390x844"), not its bytes.
void PrintTo(const Size& c, std::ostream* os) { *os << c.name << ' ' << c.width << 'x' << c.height; }

class DeveloperPanel : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override
    {
        m = std::make_unique<test::Managers>(test::FixtureContentDb());
        m->InitStores();
        m->LoadCurriculum();
        xp = new StatisticsExperienceHelper();
        StatisticsManagerHelperCollaborators c;
        c.statistics = m->stats;
        c.experience = xp;
        c.achievements = new AchievementManager();
        c.userLessons = m->userLessons;
        c.dataController = m->dc;
        c.prefs = m->prefs;
        tools = new StatisticsManagerHelper(nullptr, c);
        qml = std::make_unique<test::QmlHarness>(QSize(GetParam().width, GetParam().height));
        ASSERT_TRUE(qml->Load(QUrl("qrc:/Genuvo/progress/DeveloperPanelView.qml"), {{"helper", QVariant::fromValue(tools)}}))
            << qml->WarningsText().toStdString();
        qml->Window()->requestActivate();
        qml->WaitForFrame();
    }
    void TearDown() override
    {
        // Null when the menu test has already dropped the view; that test checks the warnings of
        // its own view.
        if (qml) {
            EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
        }
        // The view goes first because it holds the tools, which use the managers' stores.
        qml.reset();
        m.reset();
    }
    // Sends press and release, then steps the engine once and waits for a frame, so that focus,
    // scrolling and the operation's result can be read right after the call.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(qml->Window(), key, mods);
        m->frames.Step();
        qml->WaitForFrame();
    }
    QString Focused() const
    {
        QQuickItem* f = qml->Window()->activeFocusItem();
        return f ? f->objectName() : QString();
    }
    // Presses nothing if the item already has focus, and gives up after 60 presses so that a name
    // Tab does not reach fails the test instead of hanging it. Items on the way are passed over,
    // so the order of the buttons is not checked.
    bool TabTo(const QString& name)
    {
        for (int i = 0; i < 60 && Focused() != name; ++i)
            Key(Qt::Key_Tab);
        return Focused() == name;
    }
    // A missing item gives a null rectangle, which QRectF::contains rejects, so a mistyped name
    // fails the check too.
    QRectF InWindow(const QString& name) const
    {
        auto* item = qobject_cast<QQuickItem*>(qml->Find(name));
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }
    void Shot(const char* what)
    {
        qml->WaitForFrame();
        EXPECT_FALSE(qml->SaveScreenshot(QStringLiteral("developer_panel_%1_%2.png").arg(GetParam().name, what)).isEmpty());
    }

    std::unique_ptr<test::Managers> m;
    StatisticsExperienceHelper* xp = nullptr;
    StatisticsManagerHelper* tools = nullptr;
    std::unique_ptr<test::QmlHarness> qml;
};

TEST_P(DeveloperPanel, EveryButtonByKeyboardInView)
{
    Shot("top");
    const QRectF window(0, 0, GetParam().width, GetParam().height);
    const QStringList buttons = {"devDropWords", "devDropLessons", "devDropExperience", "devDropUserLessons",
                                 "devDummyLessons", "devWordTest", "devNumberDown", "devNumberUp", "devAchLevel",
                                 "devAchCrowns", "devAchLessons", "devAchWords", "devResetTutorial",
                                 "devTutorialFive", "devRateReset", "devRateLoads", "devRateToday",
                                 "devRateThreeDays", "devOwnReset", "devOwnThreeDays", "devHearts0", "devHearts3",
                                 "devLink0", "devLink7"};
    for (const QString& name : buttons) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(TabTo(name));
        // The whole rectangle has to fit: a button 340 wide starting at x = 10 would end at 350
        // and fail in the small window.
        EXPECT_TRUE(window.contains(InWindow(name))) << "scrolled into view, not cut at the sides";
    }
    Shot("bottom");
}

TEST_P(DeveloperPanel, EnterRunsTheOperation)
{
    // The row has to exist first: the -1 below means no row, and would prove nothing about the
    // button otherwise.
    m->stats->StatsWordUpdate(5, true);
    ASSERT_TRUE(TabTo("devDropWords"));
    Key(Qt::Key_Return);
    EXPECT_EQ(m->stats->StatsWordQueryByWordId(5).word_id, -1);
    EXPECT_FALSE(tools->LastAction().isEmpty());

    // Number 2, then the word set-up: threshold 100 of 10, 50, 100 ... leaves 99 words.
    ASSERT_TRUE(TabTo("devNumberUp"));
    Key(Qt::Key_Return);
    Key(Qt::Key_Space);
    // The number starts at 0 and picks the threshold from there: 0 is 10, 1 is 50, 2 is 100. Enter
    // and Space must each press the button once.
    EXPECT_EQ(tools->Number(), 2);
    ASSERT_TRUE(TabTo("devAchWords"));
    Key(Qt::Key_Return);
    EXPECT_EQ(m->prefs->GetWordsLearnt(), 99);
    EXPECT_EQ(m->stats->StatsGetTotalWordsLearnt(), 99);

    ASSERT_TRUE(TabTo("devHearts3"));
    Key(Qt::Key_Return);
    EXPECT_EQ(m->prefs->GetHeart(), 3);
    Shot("after_operations");
}

// In the menu of a developer run: the top bar's button opens the side panel with the tools,
// which work from there; Escape closes it.
TEST_P(DeveloperPanel, InTheMenuSidePanel)
{
    // MenuFixture brings its own managers, so the fixture's are dropped first, the view before
    // them. Key and TabTo use the dropped members and cannot be called from here on, hence the
    // local loop below.
    qml.reset();
    m.reset();
    test::MenuFixture f(test::FixtureContentDb());
    f.m->LoadCurriculum();
    MenuScreenController* menu = f.Open();
    StatisticsManagerHelperCollaborators c;
    c.statistics = f.m->stats;
    c.experience = f.experience;
    c.achievements = f.achievements;
    c.userLessons = f.m->userLessons;
    c.dataController = f.m->dc;
    c.prefs = f.m->prefs;
    c.menu = menu;
    auto* menuTools = new StatisticsManagerHelper(nullptr, c);
    menu->SetDeveloperTools(menuTools);
    test::QmlHarness view(QSize(GetParam().width, GetParam().height));
    ASSERT_TRUE(view.Load(QUrl("qrc:/Genuvo/menu/MenuView.qml"), {{"menu", QVariant::fromValue(menu)}}))
        << view.WarningsText().toStdString();
    view.Window()->requestActivate();
    // Steps the engine in sixtieths of a second and lets the view follow each step: 0.02 gives two
    // steps, at t = 0 and t = 0.0167.
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            f.m->frames.Step();
            view.Settle(1);
        }
        view.Settle(30);
    };
    run(0.2);
    ASSERT_TRUE(menu->DeveloperButton()->Click());
    run(0.5);
    auto* drop = qobject_cast<QQuickItem*>(view.Find("devDropWords"));
    ASSERT_TRUE(drop);
    EXPECT_TRUE(drop->isVisible());
    const QRectF r = drop->mapRectToScene(QRectF(0, 0, drop->width(), drop->height()));
    EXPECT_TRUE(QRectF(0, 0, GetParam().width, GetParam().height).contains(r)) << "inside the window";
    f.m->stats->StatsWordUpdate(5, true);
    for (int i = 0; i < 60 && view.Window()->activeFocusItem() != drop; ++i) {
        QTest::keyClick(view.Window(), Qt::Key_Tab);
        run(0.02);
    }
    ASSERT_EQ(view.Window()->activeFocusItem(), drop);
    QTest::keyClick(view.Window(), Qt::Key_Return);
    run(0.1);
    EXPECT_EQ(f.m->stats->StatsWordQueryByWordId(5).word_id, -1);
    EXPECT_FALSE(view.SaveScreenshot(QStringLiteral("developer_panel_%1_in_menu.png").arg(GetParam().name)).isEmpty());
    QTest::keyClick(view.Window(), Qt::Key_Escape);
    run(0.5);
    // isVisible takes the parents into account, so hiding the panel is enough. The pointer is
    // still used here, so closing has to hide the button's item, not delete it.
    EXPECT_FALSE(drop->isVisible());
    EXPECT_TRUE(view.Warnings().isEmpty()) << view.WarningsText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DeveloperPanel,
                         ::testing::Values(Size{340, 640, "small"}, Size{390, 844, "phone"}, Size{1920, 1080, "desktop"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv
