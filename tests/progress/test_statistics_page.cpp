// The statistics page: figures from the real stores after some days of play (a fixed clock),
// the daily goal from the preferences, and the view offscreen with screenshots, empty and full.
#include "content/test_datacontroller_support.h"
#include "support/qmlharness.h"

#include "platform/clock.h"
#include "platform/preferencestore.h"
#include "progress/progresspage.h"

#include <QRegularExpression>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace gv;
using namespace gv::test;

namespace {

// GoogleTest builds a new fixture for each test, so the clock is back at its start date and
// PlayDays in one test does not move the other's.
class StatisticsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = std::make_unique<Managers>(FixtureContentDb());
        m->InitStores();
    }

    // A right or wrong answer to a dictionary word, now.
    void Answer(int32_t word, bool right, int chosen)
    {
        // The record carries the fake clock's time, so advancing the clock is what puts answers on
        // different days. The chosen value uses the same numbering as Word::genus: a right answer
        // passes the word's own genus.
        m->stats->StatsWordUpdate(word, right,
                                  AnswerRecord{word, clock.UtcNow().toMSecsSinceEpoch(), chosen, right, 1200, 106});
    }

    // Plays some days: every word of the fixture's first lessons, the feminine ones often wrong.
    void PlayDays()
    {
        const QList<Word> words = m->db->GetWordFromIndex(QList<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        for (int day = 0; day < 6; ++day) {
            for (int i = 0; i < words.size(); ++i) {
                const Word& w = words[i];
                // On days 0, 2 and 4 each feminine word gets a wrong answer with 0 chosen. These
                // are the only wrong answers, so one mix-up stands out.
                if (day % 2 == 0 && w.genus == 1)
                    Answer(w.index, false, 0);
                // Skips a third of the words, a different third each day: word 0 is left out on
                // days 0 and 3. A feminine word thus ends with 4 right and 3 wrong answers.
                if ((i + day) % 3 != 0)
                    Answer(w.index, true, w.genus);
            }
            // Also runs after the last day, so the clock ends on 24 December, a day without
            // answers yet.
            clock.AdvanceSeconds(86400);
        }
    }

    // Declaration order matters: useClock takes this clock's address, and members are destroyed in
    // reverse, so the managers go first and the clock last.
    FakeClock clock{QDateTime(QDate(2026, 12, 18), QTime(17, 0), QTimeZone::utc()), QTimeZone("Europe/Berlin")};
    ScopedClock useClock{&clock};
    std::unique_ptr<Managers> m;
};

TEST_F(StatisticsPage, FiguresComeFromTheAnswerLogAndTheGoalFromThePreferences)
{
    ProgressPage page(nullptr, m->stats, m->db);
    page.Refresh();
    EXPECT_FALSE(page.HasAnswers());
    EXPECT_EQ(page.Days().size(), 30);
    EXPECT_EQ(page.DailyGoal(), ProgressPage::defaultDailyGoal);
    EXPECT_EQ(page.GoalLine(), QStringLiteral("Heute 0 von 20 Wörtern"));
    EXPECT_EQ(page.StreakLine(), QStringLiteral("Noch keine Serie"));

    PlayDays();
    PreferenceStore::Get().SetInt(ProgressPage::dailyGoalKey, 5);
    Answer(1, true, m->db->GetWordFromIndex(1).genus); // today
    page.Refresh();
    EXPECT_TRUE(page.HasAnswers());
    EXPECT_EQ(page.DailyGoal(), 5);
    EXPECT_EQ(page.TodayWords(), 1);
    EXPECT_EQ(page.GoalLine(), QStringLiteral("Heute 1 von 5 Wörtern"));
    // Six days of play before today, at least 5 words right each: today's goal not reached yet
    // keeps the streak of the days before.
    EXPECT_EQ(page.StreakDays(), 6);
    EXPECT_EQ(page.StreakLine(), QStringLiteral("6 Tage in Folge"));
    EXPECT_GT(page.LearntInMonth(), 0);
    const QVariantMap die = page.Genders()[1].toMap();
    EXPECT_EQ(die.value("article").toString(), QStringLiteral("die"));
    EXPECT_LT(die.value("percent").toInt(), 100);
    // Read as German: "stattdessen gewählt: 2-mal der" (how often first, then the article).
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]*-mal der($|, )")).match(die.value("missed").toString()).hasMatch())
        << die.value("missed").toString().toStdString();
    EXPECT_EQ(page.MostMissed(), QStringLiteral("Am häufigsten verwechselt: der statt die"));
}

// The menu's top bar refreshes only its own figures at menu start: the same goal and streak as the
// full refresh, and none of the page's word figures (those read every answered word).
TEST_F(StatisticsPage, TheTopBarsFiguresAreThoseOfTheFullRefresh)
{
    PlayDays();
    PreferenceStore::Get().SetInt(ProgressPage::dailyGoalKey, 5);
    Answer(1, true, m->db->GetWordFromIndex(1).genus); // today
    ProgressPage full(nullptr, m->stats, m->db);
    full.Refresh();
    ProgressPage bar(nullptr, m->stats, m->db);
    bar.RefreshGoal();
    EXPECT_EQ(bar.TodayWords(), full.TodayWords());
    EXPECT_EQ(bar.DailyGoal(), 5);
    EXPECT_EQ(bar.StreakDays(), full.StreakDays());
    EXPECT_EQ(bar.StreakDays(), 6);
    EXPECT_EQ(bar.GoalLine(), full.GoalLine());
    EXPECT_EQ(bar.StreakLine(), full.StreakLine());
    EXPECT_TRUE(bar.HasAnswers());
    EXPECT_TRUE(bar.Genders().isEmpty());
    EXPECT_TRUE(bar.Endings().isEmpty());
    // The full refresh later (the page opens) fills the rest.
    bar.Refresh();
    EXPECT_EQ(bar.Genders(), full.Genders());
    EXPECT_EQ(bar.MostMissed(), full.MostMissed());
}

TEST_F(StatisticsPage, TheViewDrawsEmptyAndAfterSomeDaysOfPlay)
{
    ProgressPage page(nullptr, m->stats, m->db);
    page.Refresh();
    struct Size {
        const char* name;
        int width;
        int height;
    };
    // The empty state has to come first, since the answers stay in the store for the rest of the
    // test.
    for (const char* state : {"empty", "played"}) {
        if (QLatin1String(state) == QLatin1String("played")) {
            PlayDays();
            page.Refresh();
        }
        for (const Size& size : {Size{"small", 340, 700}, Size{"phone", 390, 844}, Size{"desktop", 1280, 900}}) {
            QmlHarness qml(QSize(size.width, size.height));
            ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/GenuvoTest/StatisticsPageHost.qml")),
                                 {{QStringLiteral("progress"), QVariant::fromValue(&page)}}))
                << qml.WarningsText().toStdString();
            ASSERT_TRUE(qml.WaitForFrame());
            ASSERT_NE(qml.Find(QStringLiteral("dayChart")), nullptr);
            qml.SaveScreenshot(QStringLiteral("statistics_%1_%2.png").arg(size.name, state));
            if (QLatin1String(state) == QLatin1String("played")) {
                QObject* root = qml.Root();
                // Scrolls to the last screenful: a content height of 1500 in an 844 high window
                // gives 656. The new position needs another frame before the screenshot.
                root->setProperty("contentY", root->property("contentHeight").toReal() - size.height);
                ASSERT_TRUE(qml.WaitForFrame());
                qml.SaveScreenshot(QStringLiteral("statistics_%1_%2_bottom.png").arg(size.name, state));
            }
            // Checked after scrolling, so warnings raised while drawing the lower part count too.
            EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
        }
    }
}

} // namespace
