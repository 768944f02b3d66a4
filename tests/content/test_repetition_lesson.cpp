// The lesson "Wiederholen" of the dynamic chapter: after some days of play (a fixed clock moved
// on) it holds the words the memory model says are due, least remembered first, and its line
// says how many are due or when the next one is.
#include "test_datacontroller_support.h"

#include "platform/clock.h"
#include "progress/answerlog.h"

#include <gtest/gtest.h>

using namespace gv;
using namespace gv::test;

namespace {

class RepetitionLesson : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = std::make_unique<Managers>(FixtureContentDb());
        m->InitStores();
        m->LoadCurriculum();
    }

    void Answer(int32_t word, bool right)
    {
        const std::int64_t now = clock.UtcNow().toMSecsSinceEpoch();
        m->stats->StatsWordUpdate(word, right, AnswerRecord{word, now, 0, right, 1500, 106});
    }

    const Lesson* Repetition()
    {
        m->dc->SetupCurrentChapterDataDynamic();
        for (const Lesson& l : m->dc->currentChapterData.lessons) {
            if (l.id == DataController::repetitionLessonId)
                return &l;
        }
        return nullptr;
    }

    static QList<int32_t> Ids(const Lesson& l)
    {
        QList<int32_t> ids;
        for (const LessonWords& w : l.lessonWords)
            ids.append(w.id);
        return ids;
    }

    FakeClock clock{QDateTime(QDate(2026, 12, 1), QTime(8, 0), QTimeZone::utc()), QTimeZone("Europe/Berlin")};
    ScopedClock useClock{&clock};
    std::unique_ptr<Managers> m;
};

TEST_F(RepetitionLesson, HoldsTheDueWordsAfterSomeDaysOfPlay)
{
    const Lesson* fresh = Repetition();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name, QStringLiteral("Wiederholen"));
    EXPECT_TRUE(fresh->lessonWords.isEmpty());
    EXPECT_EQ(m->dc->repetitionLine, QStringLiteral("Noch keine Wörter zum Wiederholen"));

    // Day 1: 10 and 11 right, 12 wrong then right in the same round, 13 wrong.
    Answer(10, true);
    Answer(11, true);
    Answer(12, false);
    Answer(12, true);
    Answer(13, false);
    // Day 4: 11 right again (its memory grows to about two weeks).
    clock.AdvanceSeconds(3 * 86400);
    Answer(11, true);
    // Day 6: 10 (2.3 days), 12 and 13 are due; 11 is not.
    clock.AdvanceSeconds(2 * 86400);
    const Lesson* due = Repetition();
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(Ids(*due), (QList<int32_t>{13, 12, 10}));
    EXPECT_EQ(m->dc->repetitionLine, QStringLiteral("3 Wörter fällig"));

    // Played again right: nothing is due, and the line says when the next word is.
    Answer(13, true);
    Answer(12, true);
    Answer(10, true);
    const Lesson* none = Repetition();
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->lessonWords.isEmpty());
    EXPECT_TRUE(m->dc->repetitionLine.startsWith(QStringLiteral("Nächstes Wort fällig: "))) << m->dc->repetitionLine.toStdString();
}

} // namespace
