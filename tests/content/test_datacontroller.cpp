// The curriculum holder over the fixture content database (and, where the whole curriculum
// matters, the shipped one): loading, own lessons, the open and the dynamic chapter, random
// rounds, round set-up, crown refresh, next-lesson check and crown fractions; and the crown
// reconciliation of the achievements.
#include "test_datacontroller_support.h"

#include "platform/chance.h"

#include <QSet>
#include <gmock/gmock.h>

#include <ostream>

using namespace gv;
using gv::test::ExecSql;
using gv::test::Managers;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Keeps the order and the repeats of the input, so the tests can assert the word order and not
// just which words are there.
QList<int32_t> Ids(const QList<LessonWords>& words)
{
    QList<int32_t> ids;
    for (const LessonWords& w : words)
        ids.append(w.id);
    return ids;
}

QList<int32_t> LessonIds(const QList<Lesson>& lessons)
{
    QList<int32_t> ids;
    for (const Lesson& l : lessons)
        ids.append(l.id);
    return ids;
}

// The copy lets the gMock container matchers compare and print the ids as a plain standard
// container.
std::vector<int32_t> Vec(const QList<int32_t>& l)
{
    return std::vector<int32_t>(l.begin(), l.end());
}

// Gives each test its own Managers over the fixture content, with the stores initialised but the
// curriculum not yet loaded. A test first writes the statistics and own lessons it needs and then
// loads, because the crowns and own lessons are read into the curriculum at load time.
class DataControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = std::make_unique<Managers>(test::FixtureContentDb());
        m->InitStores();
    }
    std::unique_ptr<Managers> m;
};

// --- Loading the curriculum ---

TEST_F(DataControllerTest, LoadBooksBuildsTheShownCurriculumWithTheCrownsOfEveryLesson)
{
    // The second argument is the grade of the finished round: 0 adds a bronze crown, 1 a silver
    // one and 2 a gold one. These rows have to exist before LoadBooks runs to show up in the
    // lessons it builds.
    m->stats->StatsLessonUpdate(100, 2);
    m->stats->StatsLessonUpdate(105, 1);
    m->stats->StatsLessonUpdate(105, 1);
    m->stats->StatsLessonUpdate(105, 0);
    m->stats->StatsLessonUpdate(999922, 0);

    LogCapture log;
    m->Run(m->dc, m->dc->LoadBooks());

    EXPECT_TRUE(m->db->bookDataLoaded);
    EXPECT_TRUE(log.Contains("loading all book data .."));
    EXPECT_TRUE(log.Contains("loading all book data done.."));

    const QList<Book>& books = m->dc->allBooks;
    ASSERT_EQ(books.size(), 4); // book 7 is hidden
    QList<int32_t> numbers;
    for (const Book& b : books)
        numbers.append(b.number);
    EXPECT_THAT(Vec(numbers), ElementsAre(1, 2, 15, 9999));
    EXPECT_EQ(books[0].name, "A1");
    ASSERT_EQ(books[1].chapters.size(), 3);
    EXPECT_EQ(books[1].chapters[1].id, 202);
    EXPECT_EQ(books[1].chapters[1].name, "Natur und Wetter");
    EXPECT_THAT(Vec(LessonIds(books[1].chapters[1].lessons)), ElementsAre(105, 106));
    EXPECT_THAT(Vec(LessonIds(books[3].chapters[1].lessons)), ElementsAre(999921, 999922, 999923));
    EXPECT_TRUE(books[3].chapters[0].lessons.isEmpty()); // own lessons come later

    // The crowns are given as bronze, silver, gold. Lesson 105 was updated with 1, 1 and 0 above,
    // which adds up to (1, 2, 0): repeated rounds are summed, and a better crown does not replace
    // a lesser one.
    EXPECT_EQ(books[0].chapters[0].lessons[0].crowns, StatisticsLessonCrowns(0, 0, 1));
    EXPECT_EQ(books[1].chapters[1].lessons[0].crowns, StatisticsLessonCrowns(1, 2, 0));
    EXPECT_EQ(books[3].chapters[1].lessons[1].crowns, StatisticsLessonCrowns(1, 0, 0));

    // Each lesson carries exactly what the per-lesson statistics query gives for its id, and no
    // word list yet.
    for (const Book& b : books)
        for (const Chapter& c : b.chapters)
            for (const Lesson& l : c.lessons) {
                EXPECT_EQ(l.crowns, m->stats->StatsLessonQueryByLessonId(l.id).crowns) << l.id;
                EXPECT_TRUE(l.lessonWords.isEmpty()) << l.id;
            }
}

TEST_F(DataControllerTest, BrokenDatabasesGiveAnEmptyCurriculumAndStillSetTheFlags)
{
    // SetUp has already run InitStores, so both databases break between initialisation and load.
    // Only the lesson table goes; books and chapters can still be read, which is why four books
    // are expected below, with empty chapters.
    ExecSql(m->contentPath, "DROP TABLE lesson");
    QFile stats(m->statsPath);
    ASSERT_TRUE(stats.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stats.write("this is not a database at all, just some bytes that fill the header......");
    stats.close();

    m->LoadCurriculum();
    EXPECT_TRUE(m->db->bookDataLoaded);
    EXPECT_TRUE(m->db->userLessonsLoaded);
    ASSERT_EQ(m->dc->allBooks.size(), 4);
    for (const Book& b : m->dc->allBooks)
        for (const Chapter& c : b.chapters)
            EXPECT_TRUE(c.lessons.isEmpty());
    m->dc->SetupCurrentChapterData(101, true);
    ASSERT_EQ(m->dc->currentChapterData.lessons.size(), 1); // only the hardest-words lesson
    EXPECT_TRUE(m->dc->currentChapterData.lessons[0].lessonWords.isEmpty());
}

// Own-lesson ids (0 upward) and content lesson ids share stats_lessons. Fill the own lessons up to
// the limit, give each a crown, and no content lesson may show one.
TEST_F(DataControllerTest, AnOwnLessonsCrownsNeverShowOnAContentLesson)
{
    // The limit is read from the store and not written out here, so the test keeps filling the
    // whole own-lesson range if the limit changes.
    const int limit = m->userLessons->maxUserLessons;
    // Tries two lessons more than the limit allows; the size check after the loop shows that the
    // surplus ones are not stored.
    for (int i = 0; i < limit + 2; ++i)
        m->AddUserLesson(QStringLiteral("Eigene %1").arg(i), {1, 2, 3, 4, 5, 6});
    const QList<UserLesson> own = m->userLessons->GetAllUserLessons();
    ASSERT_EQ(own.size(), limit);
    for (const UserLesson& l : own)
        m->stats->StatsLessonUpdate(l.id, 2);

    m->LoadCurriculum();

    // Looks the positions up by book number and chapter id, since a place in allBooks depends on
    // which books are shown.
    const int book = m->BookIndex(DataController::userLessonBookNumber);
    const int ownChapter = m->ChapterIndex(book, DataController::userLessonChapterId);
    for (int b = 0; b < m->dc->allBooks.size(); ++b) {
        for (int c = 0; c < m->dc->allBooks[b].chapters.size(); ++c) {
            const Chapter& chapter = m->dc->allBooks[b].chapters[c];
            // Both indexes must match, because chapter indexes start again at 0 in each book.
            const bool isOwn = b == book && c == ownChapter;
            for (const Lesson& l : chapter.lessons)
                EXPECT_EQ(l.crowns, isOwn ? StatisticsLessonCrowns(0, 0, 1) : StatisticsLessonCrowns())
                    << "lesson " << l.id << " in chapter " << chapter.id;
            // The own chapter does carry crowns here, so the check for none must not run on it.
            if (isOwn)
                continue;
            // The open chapter, with its hardest-words lesson (id -chapter id), too.
            m->dc->SetupCurrentChapterData(chapter.id, true);
            for (const Lesson& l : m->dc->currentChapterData.lessons)
                EXPECT_EQ(l.crowns, StatisticsLessonCrowns()) << "open lesson " << l.id;
        }
    }
    // Keeps the test from passing on nothing: if no own lessons had been loaded, the loop above
    // would never have compared one that carries a crown.
    EXPECT_EQ(m->dc->allBooks[book].chapters[ownChapter].lessons.size(), limit);
}

// The separation rests on the content: no content lesson id in the own-lesson range, and no
// chapter id 0 or below (its hardest-words lesson -id would be one).
TEST(DataControllerContent, ContentLessonIdsStayOutOfTheOwnLessonRange)
{
    for (const QString& path : {test::FixtureContentDb(), test::ShippedContentDb()}) {
        SCOPED_TRACE(path.toStdString());
        Managers m(path);
        m.InitStores();
        m.LoadCurriculum();
        ASSERT_FALSE(m.dc->allBooks.isEmpty());
        // Counts the lessons seen, so that a database from which none were loaded fails the test
        // instead of skipping the checks in the loop.
        int lessons = 0;
        for (const Book& b : m.dc->allBooks)
            for (const Chapter& c : b.chapters) {
                // The hardest-words lesson takes the negated chapter id: chapter 101 gives -101,
                // clear of the own lessons. A chapter 0 would give 0, the id of the first own
                // lesson, and the two would share statistics.
                EXPECT_GT(c.id, 0);
                for (const Lesson& l : c.lessons) {
                    // Own lessons filled up from id 0 reach the limit minus one, so the limit
                    // itself is the first id a content lesson may have.
                    EXPECT_GE(l.id, m.userLessons->maxUserLessons) << "lesson " << l.id;
                    ++lessons;
                }
            }
        EXPECT_GT(lessons, 0);
    }
}

TEST_F(DataControllerTest, OwnLessonsAreNumberedInStoreOrderAndRenumberedAfterADelete)
{
    // Holds both kinds of quotes, a percent sign, an umlaut and an SQL comment mark. Pasted
    // unescaped into a statement, such a name would break it or come back changed.
    const QString tricky = QStringLiteral("Tom's \"beste\" Wörter, 100% ' OR 1=1; --");
    m->AddUserLesson("Erste", {3, 1, 2});
    m->AddUserLesson(tricky, {10, 11, 12, 13, 14, 15});
    m->AddUserLesson("Dritte", {});
    // Lesson id 1 is the second lesson added, as ids start at 0; its silver crown is expected on
    // lessons[1] below.
    m->stats->StatsLessonUpdate(1, 1);
    m->LoadCurriculum();

    const int book = m->BookIndex(9999);
    const int chapter = m->ChapterIndex(book, 99991);
    // Returns a copy of the list, so the lambda has to be called again after each change to the
    // curriculum; an earlier result keeps showing the old state.
    auto ownLessons = [&] { return m->dc->allBooks[book].chapters[chapter].lessons; };
    QList<Lesson> lessons = ownLessons();
    ASSERT_EQ(lessons.size(), 3);
    EXPECT_THAT(Vec(LessonIds(lessons)), ElementsAre(0, 1, 2));
    EXPECT_EQ(lessons[0].number, 1);
    EXPECT_EQ(lessons[1].number, 2);
    EXPECT_EQ(lessons[2].number, 3);
    EXPECT_EQ(lessons[1].name, tricky);
    EXPECT_THAT(Vec(Ids(lessons[0].lessonWords)), ElementsAre(3, 1, 2));
    EXPECT_TRUE(lessons[2].lessonWords.isEmpty());
    EXPECT_EQ(lessons[1].crowns, StatisticsLessonCrowns(0, 1, 0));

    // The id belongs to the stored lesson and stays, while the number is its place in the list.
    // With id 0 gone, ids 1 and 2 move up to numbers 1 and 2.
    m->userLessons->UserLessonDelete(0);
    // Running LoadUserLessons a second time replaces the lessons of the chapter. If it appended,
    // the list would hold 3 + 2 = 5 lessons instead of the 2 expected.
    m->Run(m->dc, m->dc->LoadUserLessons());
    lessons = ownLessons();
    ASSERT_EQ(lessons.size(), 2);
    EXPECT_THAT(Vec(LessonIds(lessons)), ElementsAre(1, 2));
    EXPECT_EQ(lessons[0].number, 1);
    EXPECT_EQ(lessons[1].number, 2);

    LogCapture log;
    m->dc->ClearAllUserLessons();
    EXPECT_TRUE(log.Contains("requsting to clear all user lesson data .."));
    EXPECT_TRUE(ownLessons().isEmpty());
}

// --- The open chapter ---

TEST_F(DataControllerTest, OpenChapterGetsItsWordsCrownsAndTheHardestWordsOfItsLessons)
{
    // Wrong answers: word 6 (lesson 100) three times, 12 (lesson 101) twice, 2 (lesson 100) once;
    // word 20 of another chapter more often still, which must stay out.
    for (int i = 0; i < 3; ++i)
        m->stats->StatsWordUpdate(6, false);
    for (int i = 0; i < 2; ++i)
        m->stats->StatsWordUpdate(12, false);
    // The three counts 3, 2 and 1 are all different, so the order 6, 12, 2 expected below does not
    // hang on how ties are broken.
    m->stats->StatsWordUpdate(2, false);
    m->stats->StatsWordUpdate(1, true);
    for (int i = 0; i < 5; ++i)
        m->stats->StatsWordUpdate(20, false);
    // The hardest-words lesson has its own statistics row under the negative id, apart from the
    // rows of the lessons it draws its words from.
    m->stats->StatsLessonUpdate(-101, 0);
    m->stats->StatsLessonUpdate(101, 2);
    m->LoadCurriculum();

    m->dc->SetupCurrentChapterData(101, true);
    const QList<Lesson>& lessons = m->dc->currentChapterData.lessons;
    ASSERT_EQ(lessons.size(), 3);
    // This is the order stored with the lesson, not id order: 6 comes before 3, and 0 comes last.
    // Sorting the words anywhere on the way would break it.
    EXPECT_THAT(Vec(Ids(lessons[0].lessonWords)), ElementsAre(1, 2, 6, 3, 4, 5, 7, 8, 9, 0));
    EXPECT_EQ(lessons[0].lessonWords.size(), 10);
    EXPECT_EQ(lessons[1].crowns, StatisticsLessonCrowns(0, 0, 1));

    // Refers into currentChapterData, so it must not be read once a later setup call has replaced
    // the lessons. The ids taken from it below are a copy.
    const Lesson& hardest = lessons[2];
    EXPECT_EQ(hardest.id, -101);
    EXPECT_EQ(hardest.number, -1);
    EXPECT_EQ(hardest.name, "Deine schwierigsten Wörter");
    EXPECT_EQ(hardest.crowns, StatisticsLessonCrowns(1, 0, 0));
    const QList<int32_t> hardIds = Ids(hardest.lessonWords);
    // More words may follow the three with wrong answers, so only a minimum size is required and
    // only the first three are compared.
    ASSERT_GE(hardIds.size(), 3);
    EXPECT_THAT(Vec(hardIds.mid(0, 3)), ElementsAre(6, 12, 2));
    EXPECT_FALSE(hardIds.contains(20));
    EXPECT_THAT(Vec(m->dc->GetCurrentChapterLessonWords(2)), ElementsAreArray(Vec(hardIds)));

    // With false the hardest-words lesson is left out, and the two content lessons of the chapter
    // remain.
    m->dc->SetupCurrentChapterData(101, false);
    EXPECT_EQ(m->dc->currentChapterData.lessons.size(), 2);
    // The own chapter has no lessons in this test, so index 0 is already past the end. Both it and
    // -1 must give an empty list and not read out of range.
    m->dc->SetupCurrentChapterData(99991, false);
    EXPECT_TRUE(m->dc->currentChapterData.lessons.isEmpty());
    EXPECT_TRUE(m->dc->GetCurrentChapterLessonWords(0).isEmpty());
    EXPECT_TRUE(m->dc->GetCurrentChapterLessonWords(-1).isEmpty());
}

TEST_F(DataControllerTest, DynamicChapterBuildsRandomBestAndWorstWords)
{
    // The counts differ within each group so that the order is fixed: word 30 with four right
    // answers comes before 31 with two, and word 40 with three wrong answers comes before 41 with
    // one.
    for (int i = 0; i < 4; ++i)
        m->stats->StatsWordUpdate(30, true);
    for (int i = 0; i < 2; ++i)
        m->stats->StatsWordUpdate(31, true);
    for (int i = 0; i < 3; ++i)
        m->stats->StatsWordUpdate(40, false);
    m->stats->StatsWordUpdate(41, false);
    m->LoadCurriculum();

    m->dc->SetupCurrentChapterDataDynamic();
    const QList<Lesson>& lessons = m->dc->currentChapterData.lessons;
    // The three lessons of the content and the repetition lesson after them (no answers logged here).
    ASSERT_EQ(lessons.size(), 4);
    EXPECT_EQ(lessons[3].id, DataController::repetitionLessonId);
    EXPECT_TRUE(lessons[3].lessonWords.isEmpty());
    EXPECT_EQ(lessons[0].id, 999921);
    EXPECT_EQ(lessons[0].lessonWords.size(), 15);
    for (const LessonWords& w : lessons[0].lessonWords) {
        // A drawn number is used directly as a word id, so the valid range runs from 0 to the word
        // count minus one.
        EXPECT_GE(w.id, 0);
        EXPECT_LT(w.id, m->db->wordCountInDatabase);
    }
    ASSERT_GE(lessons[1].lessonWords.size(), 2);
    EXPECT_EQ(lessons[1].lessonWords[0].id, 30);
    EXPECT_EQ(lessons[1].lessonWords[1].id, 31);
    ASSERT_GE(lessons[2].lessonWords.size(), 2);
    EXPECT_EQ(lessons[2].lessonWords[0].id, 40);
    EXPECT_EQ(lessons[2].lessonWords[1].id, 41);

    // New random words for the random lesson; the others stay.
    ScriptedChance dice({7});
    // The scripted chance is in use until the end of the test. Its single value 7 serves all
    // fifteen draws, hence fifteen times word 7 below.
    ScopedChance use(&dice);
    // A copy, since lessons refers to the live chapter data; a reference would be compared with
    // itself after the new draw and could never show a change.
    const QList<LessonWords> best = lessons[1].lessonWords;
    m->dc->SetupLessonRandom(0, 0, 0);
    EXPECT_THAT(Vec(m->dc->GetCurrentChapterLessonWords(0)), ElementsAreArray(std::vector<int32_t>(15, 7)));
    EXPECT_EQ(m->dc->currentChapterData.lessons[1].lessonWords, best);
    m->dc->SetupLessonRandom(0, 0, 9); // no such lesson: nothing happens
}

// --- Random rounds ---

// The draw follows the installed dictionary: on dictionaries of several sizes every drawn id
// exists, and a random round always has its 15 words (repeats allowed).
TEST(DataControllerRandom, RandomRoundsOnlyDrawExistingIdsAndNeverFallBelowSixWords)
{
    struct Case {
        int words;
    };
    // The sizes 8 and 1 are smaller than the 15 words of a round, so a round can be filled only by
    // repeating words. With size 1 it is word 0 fifteen times.
    for (const Case& tc : {Case{62}, Case{8}, Case{1}}) {
        SCOPED_TRACE(tc.words);
        Managers m(test::FixtureContentDb());
        // Cutting from the top leaves the ids 0 to words - 1 without a gap, which the draw relies
        // on. The cut comes before InitStores so that the word count taken there is already the
        // reduced one.
        ExecSql(m.contentPath, QStringLiteral("DELETE FROM dictionary WHERE id >= %1").arg(tc.words));
        m.InitStores();
        ASSERT_EQ(m.db->wordCountInDatabase, tc.words);
        m.LoadCurriculum();

        ScriptedChance dice({0, tc.words - 1, 1000000});
        {
            // The inner block ends the use of the scripted chance before the seeded one is
            // installed further down.
            ScopedChance use(&dice);
            m.dc->GenerateRandomRound(3);
        }
        // One draw is asked for per word, so a round of three words makes three requests. The
        // requested bounds are what counts here, not the drawn values.
        ASSERT_EQ(dice.Asked().size(), 3);
        for (const ScriptedChance::Ask& ask : dice.Asked()) {
            EXPECT_EQ(ask.minInclusive, 0);
            EXPECT_EQ(ask.maxExclusive, tc.words);
        }

        // The fixed seed makes the forty rounds repeatable, so a failure can be reproduced.
        RandomChance seeded(12345);
        ScopedChance use(&seeded);
        const int book = m.BookIndex(9999);
        const int chapter = m.ChapterIndex(book, DataController::dynamicChapterId);
        for (int round = 0; round < 40; ++round) {
            m.dc->SetupCurrentChapterDataDynamic();
            const QList<int32_t> ids = m.dc->GetCurrentChapterLessonWords(0);
            ASSERT_EQ(ids.size(), 15);
            for (int32_t id : ids)
                ASSERT_TRUE(id >= 0 && id < tc.words) << id;
            // Cleared in each pass so that the check below sees the one screen load of this round
            // and none left from the round before.
            m.loadedScreens.clear();
            m.dc->SetupNewGame(book, chapter, 0);
            ASSERT_EQ(m.dc->round.words.size(), 15);
            ASSERT_EQ(m.loadedScreens, QStringList{"Game"});
            // The round must use the very words already held by the open chapter. If starting it
            // drew new ones, the player would get other words than the chapter showed.
            for (int i = 0; i < ids.size(); ++i)
                ASSERT_EQ(m.dc->round.words[i].index, ids[i]);
        }
    }
}

TEST(DataControllerRandom, AnEmptyDictionaryGivesNoRandomWordsAndNoRound)
{
    Managers m(test::FixtureContentDb());
    // Emptied before InitStores, so the word count is 0 and there is no valid range to draw from.
    // The random lesson then stays without words, and a round needs more than five.
    ExecSql(m.contentPath, "DELETE FROM dictionary");
    m.InitStores();
    m.LoadCurriculum();
    EXPECT_TRUE(m.dc->GenerateRandomRound(15).isEmpty());
    m.dc->SetupCurrentChapterDataDynamic();
    m.dc->SetupNewGame(m.BookIndex(9999), m.ChapterIndex(m.BookIndex(9999), 99992), 0);
    EXPECT_TRUE(m.loadedScreens.isEmpty());
}

// --- Setting up rounds ---

struct RoundCase {
    const char* name;
    // The book and the chapter are given by number and id and turned into positions by the test;
    // the lesson is given directly as its position in the chapter, counted from 0.
    int32_t bookNumber;
    int32_t chapterId;
    int lessonIndex;
    bool plays;
    int32_t lessonId;
    // Counts the words that reach the round, which are those found in the dictionary. It can be
    // smaller than the number of ids the lesson lists.
    int words;
};
// Failure messages name the case instead of printing its bytes.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class SetupNewGameTest : public DataControllerTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(SetupNewGameTest, StartsExactlyTheLessonsWithMoreThanFiveWords)
{
    const RoundCase& tc = GetParam();
    // The three own lessons get the ids 0, 1 and 2 in this order, which the own cases below rely
    // on.
    m->AddUserLesson("Fünf", {1, 2, 3, 4, 5});
    m->AddUserLesson("Sechs", {6, 5, 4, 3, 2, 1});
    m->AddUserLesson("Sechs mit Lücke", {1, 2, 3, 4, 5, 4711}); // 4711 is not in the dictionary
    // Wrong answers on six words of chapter 101 give its hardest-words lesson exactly the six
    // words it needs to be playable.
    for (int32_t w : {1, 2, 6, 3, 4, 5})
        m->stats->StatsWordUpdate(w, false);
    m->LoadCurriculum();

    const int book = m->BookIndex(tc.bookNumber);
    const int chapter = m->ChapterIndex(book, tc.chapterId);
    ASSERT_GE(chapter, 0);
    // The own chapter is opened without a hardest-words lesson, the others with one, which the
    // hardestWords case needs at index 2.
    m->dc->SetupCurrentChapterData(tc.chapterId, tc.chapterId != 99991);
    m->dc->SetupNewGame(book, chapter, tc.lessonIndex);

    EXPECT_EQ(m->loadedScreens, tc.plays ? QStringList{"Game"} : QStringList{});
    // The checks from here on are the same for a lesson that is too short. Its round is still
    // filled and its position remembered, also in the preferences; the only difference is that the
    // Game screen is not loaded.
    EXPECT_TRUE(m->dc->traverseToPreviousLesson);
    EXPECT_EQ(m->dc->lesson_id, tc.lessonId);
    EXPECT_EQ(m->dc->isUserLesson, tc.chapterId == 99991);
    EXPECT_EQ(m->dc->round.lesson_id, tc.lessonId);
    EXPECT_EQ(m->dc->round.words.size(), tc.words);
    EXPECT_EQ(m->dc->round.bookName, m->dc->allBooks[book].name);
    EXPECT_EQ(m->dc->round.chapterName, m->dc->allBooks[book].chapters[chapter].name);
    EXPECT_EQ(m->dc->previousRoundBookIndex, book);
    EXPECT_EQ(m->dc->previousRoundChapterIndex, chapter);
    EXPECT_EQ(m->dc->previousRoundLessonIndex, tc.lessonIndex);
    EXPECT_EQ(m->prefs->GetPreviousBook(), book);
    EXPECT_EQ(m->prefs->GetPreviousChapter(), chapter);
    EXPECT_EQ(m->prefs->GetPreviousLesson(), tc.lessonIndex);
}

// The cases sit on both sides of the limit: five words are refused, six are played. own6OneMissing
// lists six ids, but 4711 is not found, so five words are left and it is refused; the limit
// applies after the dictionary lookup. The case name becomes part of the test name, so it must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lessons, SetupNewGameTest,
    ::testing::Values(RoundCase{"content10", 1, 101, 0, true, 100, 10},
                      RoundCase{"content6", 2, 202, 1, true, 106, 6},
                      RoundCase{"content5", 2, 203, 0, false, 107, 5},
                      RoundCase{"hardestWords", 1, 101, 2, true, -101, 6},
                      RoundCase{"own5", 9999, 99991, 0, false, 0, 5},
                      RoundCase{"own6", 9999, 99991, 1, true, 1, 6},
                      RoundCase{"own6OneMissing", 9999, 99991, 2, false, 2, 5}),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

TEST_F(DataControllerTest, RoundWordsComeInLessonOrderWithTheirNames)
{
    m->LoadCurriculum();
    m->dc->SetupCurrentChapterData(101, true);
    m->dc->SetupNewGame(0, 0, 0);
    ASSERT_EQ(m->dc->round.words.size(), 10);
    QList<int32_t> ids;
    for (const Word& w : m->dc->round.words)
        ids.append(w.index);
    EXPECT_THAT(Vec(ids), ElementsAre(1, 2, 6, 3, 4, 5, 7, 8, 9, 0));
    // The third word of the lesson has id 6, so its name shows that id and lemma stay paired while
    // the lesson order is kept.
    EXPECT_EQ(m->dc->round.words[2].lemma, "Zeitung");
    EXPECT_EQ(m->dc->round.bookName, "A1");
    EXPECT_EQ(m->dc->round.chapterName, "Alltag");
    EXPECT_EQ(m->dc->round.lessonName, "Alltag 1");
    EXPECT_EQ(m->dc->lessonName, "Alltag 1");
}

TEST_F(DataControllerTest, PositionsOutsideTheCurriculumChangeNothing)
{
    m->LoadCurriculum();
    m->dc->SetupCurrentChapterData(101, true);
    // Each position fails in one place: the book below or past the range, the chapter past it, the
    // lesson past it or below. Lesson 3 is the first one after the hardest-words lesson at index
    // 2, and (3, 0, 0) points at the own chapter, which has no lessons here.
    for (auto [b, c, l] : {std::tuple{-1, 0, 0}, std::tuple{99, 0, 0}, std::tuple{0, 9, 0},
                           std::tuple{0, 0, 3}, std::tuple{0, 0, -1}, std::tuple{3, 0, 0}}) {
        m->dc->SetupNewGame(b, c, l);
    }
    EXPECT_TRUE(m->loadedScreens.isEmpty());
    EXPECT_FALSE(m->dc->traverseToPreviousLesson);
    EXPECT_EQ(m->dc->previousRoundBookIndex, -1);
    EXPECT_EQ(m->prefs->GetPreviousBook(), -1);
    EXPECT_FALSE(m->dc->DoesNextLessonExist());
    // This has nothing to assert: with no round played there is no lesson to refresh, and the call
    // just has to return.
    m->dc->ReloadStatsForPlayedLesson();
}

TEST_F(DataControllerTest, StartReadsTheLastLessonPlayedFromThePreferences)
{
    m->prefs->SetPreviousBook(1);
    m->prefs->SetPreviousChapter(2);
    m->prefs->SetPreviousLesson(0);
    auto* fresh = new DataController();
    // The constructor does not read the preferences yet; the position is still -1 and is filled in
    // with the first frame.
    EXPECT_EQ(fresh->previousRoundBookIndex, -1);
    m->frames.Step();
    EXPECT_EQ(fresh->previousRoundBookIndex, 1);
    EXPECT_EQ(fresh->previousRoundChapterIndex, 2);
    EXPECT_EQ(fresh->previousRoundLessonIndex, 0);
    // Restoring the position must not set the flag that SetupNewGame sets, as no round has been
    // played by this object.
    EXPECT_FALSE(fresh->traverseToPreviousLesson);
    EXPECT_TRUE(fresh->SurvivesScreenChanges());
}

// --- After a round ---

TEST_F(DataControllerTest, ReloadStatsRefreshesThePlayedLessonInTheCurriculum)
{
    m->AddUserLesson("Sechs", {6, 5, 4, 3, 2, 1});
    // Gives the hardest-words lesson six words, so that it can be played at index 2 further down.
    for (int32_t w : {1, 2, 6, 3, 4, 5})
        m->stats->StatsWordUpdate(w, false);
    m->LoadCurriculum();
    // A reference into the curriculum, so the refreshed crowns are seen in place. It stays valid
    // only while the lists are not rebuilt, so the curriculum must not be loaded again below this
    // line.
    Lesson& second = m->dc->allBooks[0].chapters[0].lessons[1];

    // A content lesson.
    m->dc->SetupCurrentChapterData(101, true);
    // The order matters: SetupNewGame fixes which lesson is being played, the statistics are then
    // written, and the reload reads them back for that lesson.
    m->dc->SetupNewGame(0, 0, 1);
    m->stats->StatsLessonUpdate(101, 1);
    m->dc->ReloadStatsForPlayedLesson();
    EXPECT_EQ(second.crowns, StatisticsLessonCrowns(0, 1, 0));

    // The hardest-words lesson: its crowns are recorded, the curriculum lesson at that position
    // (there is none) is left alone.
    m->dc->SetupNewGame(0, 0, 2);
    // The curriculum chapter holds just the indexes 0 and 1, while the hardest-words lesson sits
    // at index 2 of the open chapter only. Using the played index on the curriculum without a
    // check would read past its end.
    m->stats->StatsLessonUpdate(-101, 2);
    m->dc->ReloadStatsForPlayedLesson();
    EXPECT_EQ(second.crowns, StatisticsLessonCrowns(0, 1, 0));
    EXPECT_EQ(m->dc->allBooks[0].chapters[0].lessons.size(), 2);

    // An own lesson, also while the open chapter still holds another chapter's lessons.
    const int book = m->BookIndex(9999);
    m->dc->SetupNewGame(book, 0, 0);
    // Makes sure the round came from the own chapter although chapter 101 is still open; otherwise
    // the update of lesson id 0 below would test nothing.
    ASSERT_TRUE(m->dc->isUserLesson);
    m->stats->StatsLessonUpdate(0, 0);
    m->dc->ReloadStatsForPlayedLesson();
    EXPECT_EQ(m->dc->allBooks[book].chapters[0].lessons[0].crowns, StatisticsLessonCrowns(1, 0, 0));
    EXPECT_EQ(second.crowns, StatisticsLessonCrowns(0, 1, 0));
}

struct NextCase {
    const char* name;
    int32_t bookNumber;
    int32_t chapterId;
    // Position of the lesson just played; the question is about the one after it.
    int lessonIndex;
    bool next;
};
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class NextLessonTest : public DataControllerTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLessonTest, OffersTheNextLessonOnlyWhenItCanBePlayed)
{
    const NextCase& tc = GetParam();
    m->AddUserLesson("Sechs", {6, 5, 4, 3, 2, 1});
    m->AddUserLesson("Sechs auch", {1, 2, 3, 4, 5, 6});
    m->AddUserLesson("Fünf", {1, 2, 3, 4, 5});
    m->LoadCurriculum();
    const int book = m->BookIndex(tc.bookNumber);
    // Sets the position directly instead of playing a round, so cases without a playable round can
    // be tested too. No chapter is opened, so the answer must come from these three indexes and
    // the loaded curriculum.
    m->dc->previousRoundBookIndex = book;
    m->dc->previousRoundChapterIndex = m->ChapterIndex(book, tc.chapterId);
    m->dc->previousRoundLessonIndex = tc.lessonIndex;
    EXPECT_EQ(m->dc->DoesNextLessonExist(), tc.next);
}

// In noRoundYet the lesson after -1 would be index 0, which exists and is playable, so -1 has to
// be refused on its own. In the dynamic case a next lesson exists as well, but it holds no words
// in the curriculum. The limit is that of SetupNewGame: a next lesson with six words is offered,
// one with five is not.
INSTANTIATE_TEST_SUITE_P(
    Lessons, NextLessonTest,
    ::testing::Values(NextCase{"firstOfTwo", 1, 101, 0, true},
                      NextCase{"lastOfChapterThoughLaterChaptersExist", 1, 101, 1, false},
                      NextCase{"nextHasSixWords", 2, 202, 0, true},
                      NextCase{"onlyLesson", 2, 203, 0, false},
                      NextCase{"hardestWordsAfterTheLast", 1, 101, 2, false},
                      NextCase{"noRoundYet", 1, 101, -1, false},
                      NextCase{"ownNextHasSix", 9999, 99991, 0, true},
                      NextCase{"ownNextHasFive", 9999, 99991, 1, false},
                      NextCase{"ownLast", 9999, 99991, 2, false},
                      NextCase{"dynamicWordsAreMadeAtRunTime", 9999, 99992, 0, false}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

// --- Crown fractions ---

Lesson CrownLesson(int32_t id, StatisticsLessonCrowns crowns)
{
    return Lesson(id, 1, QStringLiteral("L"), StatisticsLesson(id, crowns));
}

TEST(DataControllerCrowns, ChapterAndBookFractionsWeighGoldSilverAndBronze)
{
    Engine engine;
    auto* dc = new DataController();
    // Only the best crown of a lesson counts, and not how many there are: silver also holds three
    // bronze crowns, and a lesson with (5, 5, 1) further down counts as one full gold.
    const StatisticsLessonCrowns gold(0, 0, 1), silver(3, 1, 0), bronze(2, 0, 0), none;
    Chapter a(101, 1, "A");
    a.lessons = {CrownLesson(100, gold), CrownLesson(101, silver), CrownLesson(102, bronze),
                 CrownLesson(103, none)};
    // A copy of the first chapter with one more gold lesson. If id 0 were counted, the fraction
    // would be 2.99 / 5 = 0.598 and not stay at 1.99 / 4 = 0.4975.
    Chapter withIdZero = a;
    withIdZero.lessons.append(CrownLesson(0, gold)); // ids below 1 are not counted
    // Both lessons are gold but neither has an id above 0, so nothing is counted. The result must
    // be 0 and not a division by zero, as for the empty chapter below.
    Chapter runTimeOnly(102, 2, "B");
    runTimeOnly.lessons = {CrownLesson(0, gold), CrownLesson(-102, gold)};
    Chapter allGold(103, 3, "C");
    allGold.lessons = {CrownLesson(200, gold), CrownLesson(201, StatisticsLessonCrowns(5, 5, 1))};
    Chapter empty(104, 4, "D");
    Chapter own(99991, 1, "Eigene");
    own.lessons = {CrownLesson(0, gold), CrownLesson(1, none)};

    Book first(1, "A1");
    // The counted lessons are 4 + 4 + 0 + 2 + 0 = 10, so the book comes to 5.98 / 10 = 0.598. The
    // mean of the five chapter fractions would be 0.399, which tells the two ways of counting
    // apart.
    first.chapters = {a, withIdZero, runTimeOnly, allGold, empty};
    Book mine(9999, "Persönlich");
    mine.chapters = {own};
    dc->allBooks = {first, mine};

    struct Case {
        int chapter;
        double fraction;
    };
    for (const Case& tc : {Case{0, 0.4975}, Case{1, 0.4975}, Case{2, 0.0}, Case{3, 1.0}, Case{4, 0.0}}) {
        EXPECT_NEAR(dc->GetChapterCrownFraction(0, tc.chapter), tc.fraction, 1e-9) << tc.chapter;
    }
    // The book: all counted lessons of all chapters together, not the mean of the chapters.
    EXPECT_NEAR(dc->GetBookCrownFraction(0), (1.99 + 1.99 + 2.0) / 10.0, 1e-9);
    // Own lessons count from id 0.
    EXPECT_NEAR(dc->GetChapterCrownFraction(1, 0), 0.5, 1e-9);
    EXPECT_NEAR(dc->GetBookCrownFraction(1), 0.5, 1e-9);
    // Positions outside the curriculum give exactly 0, whether the chapter, the book or a negative
    // book index is wrong.
    EXPECT_EQ(dc->GetChapterCrownFraction(0, 9), 0.0);
    EXPECT_EQ(dc->GetChapterCrownFraction(5, 0), 0.0);
    EXPECT_EQ(dc->GetBookCrownFraction(-1), 0.0);
    // The test never deletes dc itself; the engine takes its objects down in these two calls,
    // destroying first and flushing after.
    engine.DestroyAllObjects();
    engine.FlushDestroyed();
}

// --- Crown reconciliation ---

struct CrownCase {
    const char* name;
    StatisticsLessonCrowns statsSums; // made from rows of stats_lessons
    StatisticsLessonCrowns prefsBefore;
    StatisticsLessonCrowns expected;
};
void PrintTo(const CrownCase& c, std::ostream* os) { *os << c.name; }

// Not built on DataControllerTest, whose SetUp would run InitStores before the test could put its
// rows and counters in place.
class CrownReconcileTest : public ::testing::TestWithParam<CrownCase> {};

TEST_P(CrownReconcileTest, TotalsAreTheLargerOfStatisticsAndCountersAndNeverDrop)
{
    const CrownCase& tc = GetParam();
    Managers m(test::FixtureContentDb());
    // Must exist before InitStores, because the first reconciliation happens during that call and
    // its result is checked right after it.
    auto* achievements = new AchievementManager();
    m.prefs->SetBronzeCrownsRecieved(tc.prefsBefore.bronze);
    m.prefs->SetSilverCrownsRecieved(tc.prefsBefore.silver);
    m.prefs->SetGoldCrownsRecieved(tc.prefsBefore.gold);
    // Rows that exist before start-up (split over two lessons).
    ExecSql(m.statsPath,
            "CREATE TABLE IF NOT EXISTS stats_lessons (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, "
            "lesson_id INTEGER NOT NULL, bronze INTEGER NOT NULL, silver INTEGER NOT NULL, gold INTEGER NOT NULL);");
    const StatisticsLessonCrowns s = tc.statsSums;
    // Splits each sum into a rounded-down half and the rest, so odd sums are not lost: 3 silver
    // crowns become 1 for lesson 100 and 2 for lesson 0. The total is right only if the rows are
    // summed over all lessons, own ones included.
    ExecSql(m.statsPath, QStringLiteral("INSERT INTO stats_lessons (lesson_id, bronze, silver, gold) VALUES "
                                        "(100, %1, %2, %3), (0, %4, %5, %6)")
                             .arg(s.bronze / 2).arg(s.silver / 2).arg(s.gold / 2)
                             .arg(s.bronze - s.bronze / 2).arg(s.silver - s.silver / 2).arg(s.gold - s.gold / 2));

    // The statistics initialisation reconciles once.
    m.InitStores();
    EXPECT_EQ(achievements->crowns, tc.expected);
    // The larger value is also written back to the counters. That is what lets the totals survive
    // when statistics rows are deleted later.
    EXPECT_EQ(m.prefs->GetBronzeCrownsRecieved(), tc.expected.bronze);
    EXPECT_EQ(m.prefs->GetSilverCrownsRecieved(), tc.expected.silver);
    EXPECT_EQ(m.prefs->GetGoldCrownsRecieved(), tc.expected.gold);

    // Deleting a lesson's statistics (an own lesson deleted) keeps the totals.
    m.stats->StatsLessonDelete(0);
    // In the first case the statistics now sum to just (2, 1, 3), while the counters still hold
    // (4, 3, 6), so the totals stay.
    achievements->UpdateCrownStats();
    EXPECT_EQ(achievements->crowns, tc.expected);

    // A gold round after that raises the counter through the quiz; the statistics then lag behind.
    m.prefs->AddGoldCrownsRecieved(1);
    // The same round is recorded in both places and must count once. In the first case the
    // statistics reach 3 + 1 = 4 gold and the counter 6 + 1 = 7, so the total is 7.
    m.stats->StatsLessonUpdate(100, 2);
    achievements->UpdateCrownStats();
    EXPECT_EQ(achievements->crowns.gold, tc.expected.gold + 1);
}

// The larger value is taken for each crown kind on its own. In countersAhead, (2, 2, 2) against
// (5, 1, 9) gives (5, 2, 9): silver comes from the statistics, the other two from the counters.
INSTANTIATE_TEST_SUITE_P(
    Totals, CrownReconcileTest,
    ::testing::Values(CrownCase{"statisticsAhead", {4, 3, 6}, {1, 0, 2}, {4, 3, 6}},
                      CrownCase{"countersAhead", {2, 2, 2}, {5, 1, 9}, {5, 2, 9}},
                      CrownCase{"freshStart", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<CrownCase>& info) { return std::string(info.param.name); });

TEST(CrownReconcile, AStatisticsFileThatIsNoDatabaseKeepsTheCounters)
{
    Managers m(test::FixtureContentDb());
    auto* achievements = new AchievementManager();
    m.prefs->SetBronzeCrownsRecieved(3);
    m.prefs->SetGoldCrownsRecieved(7);
    // Written before InitStores, so the statistics are already unreadable when they are first
    // opened and when the first reconciliation runs.
    QFile stats(m.statsPath);
    ASSERT_TRUE(stats.open(QIODevice::WriteOnly));
    stats.write(QByteArray(4096, '\x5a'));
    stats.close();
    m.InitStores();
    // Reconciles once more after the start-up, so a repeated failure to read the statistics must
    // not lower the counters either.
    achievements->UpdateCrownStats();
    // Unreadable statistics add nothing, so the counters win; silver was never set and stays 0.
    EXPECT_EQ(achievements->crowns, StatisticsLessonCrowns(3, 0, 7));
    EXPECT_EQ(m.prefs->GetGoldCrownsRecieved(), 7);
}

} // namespace

