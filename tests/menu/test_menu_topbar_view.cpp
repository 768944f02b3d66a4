// The menu's top bar offscreen from 340 px to a wide window, at the lesson level (back and home
// shown), with today's words past the daily goal and the days in a row, in a plain run and in a
// developer run (one button more): no two of its parts overlap or touch, none leaves the bar, the
// title keeps room to be read, and below 400 px the daily goal shows as an icon with the numbers.
// Any QML warning fails; a screenshot of every width.
#include "menu_support.h"

#include "progress/statisticsmanagerhelper.h"
#include "qmlharness.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>

#include <ostream>

namespace gv {
namespace {

struct BarCase {
    int width;
    bool developer;
    const char* name;
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name << ' ' << c.width << (c.developer ? " developer" : ""); }

class MenuTopBarView : public ::testing::TestWithParam<BarCase> {
protected:
    void SetUp() override
    {
        f = std::make_unique<test::MenuFixture>();
        // Today's words past the goal of 20, and yesterday's: the longest goal pill ("25 / 20",
        // "2 Tage").
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        for (int32_t word = 1; word <= 25; ++word) {
            f->m->stats->StatsWordUpdate(word, true, AnswerRecord{word, now - 60000, 0, true, 900, 101});
            f->m->stats->StatsWordUpdate(word, true, AnswerRecord{word, now - 86400000, 0, true, 900, 101});
        }
        f->experience->currentExperience = 340;
        f->Open();
        if (GetParam().developer) {
            StatisticsManagerHelperCollaborators tc;
            tc.statistics = f->m->stats;
            tc.prefs = f->m->prefs;
            tc.menu = f->menu;
            f->menu->SetDeveloperTools(new StatisticsManagerHelper(f->menu, tc));
        }
        f->menu->Profile()->Refresh();
        qml = std::make_unique<test::QmlHarness>(QSize(GetParam().width, 700));
        ASSERT_TRUE(qml->Load(QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuView.qml")), {{"menu", QVariant::fromValue(f->menu)}}))
            << qml->WarningsText().toStdString();
        Run(0.1);
        f->GoTo(1, 101);
        Run(0.5);
    }
    void TearDown() override
    {
        qml.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.reset();
    }
    void Run(double seconds)
    {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            f->m->frames.Step();
            qml->Settle(1);
        }
        qml->Settle(30);
    }
    QQuickItem* Item(const char* name) const { return qobject_cast<QQuickItem*>(qml->Find(QString::fromLatin1(name))); }
    static QRectF SceneRect(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

    std::unique_ptr<test::MenuFixture> f;
    std::unique_ptr<test::QmlHarness> qml;
};

TEST_P(MenuTopBarView, NothingOverlapsTouchesOrIsCutOff)
{
    const BarCase c = GetParam();
    QQuickItem* bar = Item("menuTopBar");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(f->menu->MyMenuLevel, 2);
    EXPECT_EQ(f->menu->Profile()->Progress()->TodayWords(), 25);
    EXPECT_EQ(f->menu->Profile()->Progress()->StreakDays(), 2);

    const char* const parts[] = {"backButton",  "homeButton",    "searchButton", "settingsButton", "infoButton",
                                 "developerButton", "dailyGoalPill", "menuHeart",   "levelButton",    "levelTitle"};
    struct Shown {
        const char* name;
        QRectF rect;
    };
    std::vector<Shown> shown;
    for (const char* name : parts) {
        QQuickItem* item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        if (!item->isVisible())
            continue;
        QRectF r = SceneRect(item);
        if (QLatin1String(name) == QLatin1String("levelTitle")) {
            // The title's text, not the room it may take.
            r.setWidth(std::min(r.width(), item->property("contentWidth").toReal()));
            EXPECT_GE(item->width(), 100.0) << "the title keeps room at " << c.width;
        }
        shown.push_back({name, r});
    }
    for (const char* always : {"backButton", "homeButton", "searchButton", "dailyGoalPill", "menuHeart", "levelButton", "levelTitle"})
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return QLatin1String(s.name) == QLatin1String(always); }))
            << always << " is hidden at " << c.width;
    EXPECT_EQ(Item("developerButton")->isVisible(), c.developer);

    const QRectF barRect = SceneRect(bar);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(barRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown[i].rect))
            << shown[i].name << " leaves the bar: x " << shown[i].rect.x() << " to " << shown[i].rect.right() << " in "
            << barRect.x() << " to " << barRect.right();
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            // Two pixels apart at least (the back and home glyph buttons sit that close by design).
            EXPECT_FALSE(shown[i].rect.adjusted(-1, -1, 1, 1).intersects(shown[j].rect.adjusted(-1, -1, 1, 1)))
                << shown[i].name << " and " << shown[j].name << " touch at " << c.width << ": x " << shown[i].rect.x()
                << " to " << shown[i].rect.right() << " and " << shown[j].rect.x() << " to " << shown[j].rect.right();
        }
    }
    // Below 400 px the daily goal is the target icon with the numbers.
    QQuickItem* icon = Item("dailyGoalIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->isVisible(), c.width < 400);

    EXPECT_TRUE(qml->WaitForStill());
    EXPECT_FALSE(qml->SaveScreenshot(QStringLiteral("menu_topbar_%1.png").arg(QLatin1String(c.name))).isEmpty());
    EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Widths, MenuTopBarView,
                         ::testing::Values(BarCase{340, false, "w340"}, BarCase{340, true, "w340_developer"},
                                           BarCase{390, false, "w390"}, BarCase{430, true, "w430_developer"},
                                           BarCase{540, false, "w540"}, BarCase{700, true, "w700_developer"},
                                           BarCase{1280, false, "w1280"}, BarCase{1280, true, "w1280_developer"}),
                         [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv
