/*
 * Holds the curriculum in memory as books, chapters and lessons, and turns a chosen lesson into a
 * round. LoadBooks fills allBooks from the content database, then LoadUserLessons puts the own
 * lessons into their chapter; the order matters because the first replaces the whole list. Opening
 * a chapter fills currentChapterData, a separate list that also holds the words, and SetupNewGame
 * picks from it by position, fills the round and loads the game screen. The previousRound indexes
 * keep that choice, so that crowns can be refreshed and the next lesson found afterwards.
 */
#include "content/datacontroller.h"

#include "content/databasemanager.h"
#include "ownlessons/usermanager.h"
#include "platform/chance.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "progress/repetition.h"
#include "progress/statisticsmanager.h"
#include "settings/playerprefsservice.h"


namespace gv {

const QString DataController::hardestWordsLessonName = QStringLiteral("Deine schwierigsten Wörter");
const QString DataController::repetitionLessonName = QStringLiteral("Wiederholen");
const QString DataController::gameScreenName = QStringLiteral("Game");

namespace {

// One query per call, so it suits a single chapter; the whole curriculum goes through
// AllLessonStats instead. Without a statistics manager the lesson gets a default record.
StatisticsLesson LessonStats(int32_t lessonId)
{
    if (StatisticsManager* stats = StatisticsManager::Instance())
        return stats->StatsLessonQueryByLessonId(lessonId);
    return StatisticsLesson();
}

QList<int32_t> IdsOf(const QList<LessonWords>& words)
{
    QList<int32_t> ids;
    ids.reserve(words.size());
    for (const LessonWords& w : words)
        ids.append(w.id);
    return ids;
}

} // namespace

DataController::DataController(QObject* parent)
    : GameObject(parent)
{
    DontDestroyOnLoad();
}

DataController::~DataController() = default;

void DataController::Start()
{
    DontDestroyOnLoad();
    // Without the preferences service the three indexes keep the values they had. They are
    // positions in the lists, not database ids, and are range-checked where they are used.
    if (PlayerPrefsService* prefs = PlayerPrefsService::Instance()) {
        previousRoundBookIndex = prefs->GetPreviousBook();
        previousRoundChapterIndex = prefs->GetPreviousChapter();
        previousRoundLessonIndex = prefs->GetPreviousLesson();
    }
    traverseToPreviousLesson = false;
}

// An assigned dbManager wins over the shared instance. The result can be null, so callers check it
// or loop over a list that stays empty without a database.
DatabaseManager* DataController::Db() const
{
    return dbManager ? dbManager : DatabaseManager::Instance();
}

// Returns null for any position outside the lists. The pointer leads into allBooks itself, so it
// holds only until that list or its chapters are changed; don't keep it across a reload.
const Chapter* DataController::ChapterAt(int bookIndex, int chapterIndex) const
{
    if (bookIndex < 0 || bookIndex >= allBooks.size())
        return nullptr;
    const Book& book = allBooks[bookIndex];
    if (chapterIndex < 0 || chapterIndex >= book.chapters.size())
        return nullptr;
    return &book.chapters[chapterIndex];
}

QHash<int32_t, StatisticsLesson> DataController::AllLessonStats() const
{
    if (StatisticsManager* stats = StatisticsManager::Instance())
        return stats->StatsLessonQueryAll();
    return {};
}

// --- Start-up ---

Routine DataController::LoadBooks()
{
    Log::Debug(QStringLiteral("loading all book data .."));
    co_await LoadAllBookData();
    Log::Debug(QStringLiteral("loading all book data done.."));
    // DatabaseManager::InitDB waits for this flag before its next step, so it may be set only once
    // the whole curriculum is in allBooks.
    if (DatabaseManager* db = Db())
        db->bookDataLoaded = true;
    co_await NextFrame{};
}

Routine DataController::LoadAllBookData()
{
    DatabaseManager* db = Db();
    allBooks = db ? db->GetBookData() : QList<Book>();

    // The crowns of every lesson come from one read of the lesson statistics: a query per lesson
    // opens the user database once per lesson, which is too slow for the whole curriculum. Each
    // lesson gets the same record the per-lesson query would give.
    const QHash<int32_t, StatisticsLesson> stats = AllLessonStats();

    for (Book& book : allBooks) {
        // db needs no check here: without a database allBooks is empty and the loop body never
        // runs. Chapters are looked up by the book's number, lessons by the chapter's id.
        book.chapters = db->GetChaptersForBook(book.number);
        for (Chapter& chapter : book.chapters) {
            chapter.lessons = db->GetLessonForChapter(chapter.id);
            for (Lesson& lesson : chapter.lessons)
                lesson.SetupCrowns(StatisticsManager::StatsLessonFrom(stats, lesson.id));
        }
    }
    co_await NextFrame{};
}

Routine DataController::LoadUserLessons()
{
    Log::Debug(QStringLiteral("loading all user lesson data .."));
    co_await LoadAllUserLessons();
    Log::Debug(QStringLiteral("loading all user lesson data done.."));
    // Ends the wait in InitDB, which loads the menu next; the own lessons must be in their chapter
    // by then.
    if (DatabaseManager* db = Db())
        db->userLessonsLoaded = true;
    co_await NextFrame{};
}

// Fills the own-lessons chapter inside allBooks, so LoadAllBookData must have run first: without
// that book and chapter in the list nothing is stored.
Routine DataController::LoadAllUserLessons()
{
    QList<UserLesson> userLessons;
    if (UserLessonManager* store = UserLessonManager::Instance())
        userLessons = store->GetAllUserLessons();

    for (Book& book : allBooks) {
        if (book.number != userLessonBookNumber)
            continue;
        for (Chapter& chapter : book.chapters) {
            if (chapter.id != userLessonChapterId)
                continue;
            // Emptied first, so that running the load again replaces the own lessons instead of
            // adding them a second time.
            chapter.lessons.clear();
            for (qsizetype k = 0; k < userLessons.size(); ++k) {
                const UserLesson& own = userLessons[k];
                QList<LessonWords> words;
                words.reserve(own.lessonWords.size());
                for (int32_t id : own.lessonWords)
                    words.append(LessonWords(id));
                // The number is the position counted from 1, while the id stays the stored one:
                // the first own lesson gets number 1 even if its id is 0.
                Lesson lesson(own.id, int32_t(k + 1), own.name, LessonStats(own.id));
                lesson.SetupLessonWords(std::move(words));
                chapter.lessons.append(std::move(lesson));
            }
        }
    }
    co_await NextFrame{};
}

// Empties the chapter in memory only; the stored lessons are untouched and come back with the next
// LoadUserLessons.
void DataController::ClearAllUserLessons()
{
    Log::Debug(QStringLiteral("requsting to clear all user lesson data .."));
    for (Book& book : allBooks) {
        if (book.number != userLessonBookNumber)
            continue;
        for (Chapter& chapter : book.chapters) {
            if (chapter.id == userLessonChapterId)
                chapter.lessons.clear();
        }
    }
}

// --- The open chapter ---

void DataController::SetupCurrentChapterData(int32_t id, bool addWorstWord)
{
    DatabaseManager* db = Db();
    // Read anew rather than taken from allBooks, whose lessons carry crowns but no words.
    // SetupNewGame needs the words, so this has to run for a chapter before one of its lessons is
    // started.
    currentChapterData.lessons = db ? db->GetLessonForChapter(id) : QList<Lesson>();

    QList<int32_t> chapterWordIds;
    for (Lesson& lesson : currentChapterData.lessons) {
        lesson.SetupCrowns(LessonStats(lesson.id));
        lesson.SetupLessonWords(db->GetWordsForLesson(lesson.id));
        for (const LessonWords& w : lesson.lessonWords)
            chapterWordIds.append(w.id);
    }

    if (addWorstWord) {
        // The negated chapter id keeps this lesson's statistics apart from those of the curriculum
        // lessons: chapter 12 gives lesson -12. ReloadStatsForPlayedLesson recognises it by the
        // sign.
        Lesson hardest(-id, -1, hardestWordsLessonName, LessonStats(-id));
        QList<LessonWords> words;
        // Without statistics the lesson is still appended, with no words.
        if (StatisticsManager* stats = StatisticsManager::Instance())
            words = stats->StatsWordGetWorstWordsById(chapterWordIds);
        hardest.SetupLessonWords(std::move(words));
        currentChapterData.lessons.append(std::move(hardest));
    }
}

void DataController::SetupCurrentChapterDataDynamic()
{
    DatabaseManager* db = Db();
    currentChapterData.lessons = db ? db->GetLessonForChapter(dynamicChapterId) : QList<Lesson>();

    StatisticsManager* stats = StatisticsManager::Instance();
    // The database supplies these lessons without using their word lists; the id decides how the
    // words are chosen. A lesson with none of the three ids ends up empty.
    for (Lesson& lesson : currentChapterData.lessons) {
        lesson.SetupCrowns(LessonStats(lesson.id));
        QList<LessonWords> words;
        if (lesson.id == worstWordsLessonId) {
            if (stats)
                words = stats->StatsWordGetWorstWords(dynamicLessonWordCount);
        } else if (lesson.id == bestWordsLessonId) {
            if (stats)
                words = stats->StatsWordGetBestWords(dynamicLessonWordCount);
        } else if (lesson.id == randomLessonId) {
            words = GenerateRandomRound(dynamicLessonWordCount);
        }
        lesson.SetupLessonWords(std::move(words));
    }

    // The words the memory model says are due, from every answer in any lesson.
    const QDateTime now = Clock::Get().LocalNow();
    const RepetitionPlan plan = PlanRepetition(
        stats ? AnswerLog::ForRepetition(stats->StatsAnswerLogReadAll()) : std::vector<AnsweredWord>{},
        now.toMSecsSinceEpoch());
    // The repetition lesson is numbered one past the highest number present: lessons numbered 1, 2
    // and 3 give 4, and an empty chapter gives 0.
    int32_t number = 0;
    for (const Lesson& lesson : currentChapterData.lessons)
        number = std::max(number, lesson.number + 1);
    Lesson repetition(repetitionLessonId, number, repetitionLessonName, LessonStats(repetitionLessonId));
    QList<LessonWords> due;
    for (int32_t id : plan.due)
        due.append(LessonWords(id));
    repetition.SetupLessonWords(std::move(due));
    currentChapterData.lessons.append(std::move(repetition));
    // Uses the same moment as the plan, so that the summary and the list of due words agree.
    repetitionLine = RepetitionSummary(plan, now);
}

// Here id is the lesson's position in the open chapter, not its database id; a position out of
// range gives an empty list.
QList<int32_t> DataController::GetCurrentChapterLessonWords(int id) const
{
    if (id < 0 || id >= currentChapterData.lessons.size())
        return {};
    return IdsOf(currentChapterData.lessons[id].lessonWords);
}

// Draws new words for a lesson of the open chapter. The parameter lesson_id is a position and
// hides the member of the same name, which holds a real lesson id.
void DataController::SetupLessonRandom(int /*book_id*/, int /*chapter_id*/, int lesson_id)
{
    if (lesson_id < 0 || lesson_id >= currentChapterData.lessons.size())
        return;
    currentChapterData.lessons[lesson_id].SetupLessonWords(GenerateRandomRound(dynamicLessonWordCount));
}

QList<LessonWords> DataController::GenerateRandomRound(int count) const
{
    // Dictionary ids run without gaps from 0 to the entry count - 1, so the draw follows the
    // dictionary that is actually installed.
    DatabaseManager* db = Db();
    // The count is 0 until GetWordCountInDatabase has run during start-up; the draw then yields no
    // words.
    const int32_t wordCount = db ? db->wordCountInDatabase : 0;
    QList<LessonWords> words;
    if (wordCount <= 0 || count <= 0)
        return words;
    words.reserve(count);
    Chance& chance = Chance::Get();
    // Draws are not compared with each other, so a word can come up more than once in a round.
    for (int i = 0; i < count; ++i)
        words.append(LessonWords(chance.Range(0, wordCount)));
    return words;
}

// --- Rounds ---

void DataController::SetupNewGame(int currentBookIndex, int currentChapterIndex, int currentLessonIndex)
{
    const Chapter* chapter = ChapterAt(currentBookIndex, currentChapterIndex);
    const bool ownLessons = chapter && chapter->id == userLessonChapterId;
    const QList<Lesson>* lessons = nullptr;
    // Own lessons carry their words in the curriculum; other lessons have them only in
    // currentChapterData, which must therefore belong to the chapter passed in.
    if (chapter)
        lessons = ownLessons ? &chapter->lessons : &currentChapterData.lessons;
    if (!lessons || currentLessonIndex < 0 || currentLessonIndex >= lessons->size()) {
        Log::Debug(QStringLiteral("no lesson to set up at book %1, chapter %2, lesson %3")
                       .arg(currentBookIndex)
                       .arg(currentChapterIndex)
                       .arg(currentLessonIndex));
        return;
    }

    traverseToPreviousLesson = true;
    lesson_id = -1;
    bookName = chapterName = lessonName = QStringLiteral("default");

    // at() reads without detaching the list, so the chapter and lesson pointers obtained above
    // stay valid.
    const Book& book = allBooks.at(currentBookIndex);
    isUserLesson = ownLessons;
    const Lesson& lesson = (*lessons)[currentLessonIndex];

    bookName = book.name;
    chapterName = chapter->name;
    lessonName = lesson.name;
    previousRoundBookIndex = currentBookIndex;
    previousRoundChapterIndex = currentChapterIndex;
    previousRoundLessonIndex = currentLessonIndex;
    lesson_id = lesson.id;
    // The choice is stored before the round is checked, so a lesson with too few words is
    // remembered as well.
    if (PlayerPrefsService* prefs = PlayerPrefsService::Instance()) {
        prefs->SetPreviousBook(currentBookIndex);
        prefs->SetPreviousChapter(currentChapterIndex);
        prefs->SetPreviousLesson(currentLessonIndex);
    }

    const QList<int32_t> words = IdsOf(lesson.lessonWords);
    // The round is filled before the game screen is requested. With too few words the current
    // screen simply stays.
    if (SetupRoundData(bookName, chapterName, lessonName, lesson_id, words)) {
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->LoadScreen(gameScreenName);
        else
            Log::Debug(QStringLiteral("no screen manager to load ") + gameScreenName);
    }
}

bool DataController::SetupRoundData(const QString& book, const QString& chapter, const QString& lesson,
                                    int32_t lessonId, const QList<int32_t>& words)
{
    // Ids the dictionary lacks are left out of the round, so the round's own word count decides
    // whether it can be played.
    QList<Word> roundWords = GetWordFromIndex(words);
    const bool playable = roundWords.size() > maxUnplayableWordCount;
    // The round is replaced even when the result is false, so the previous round's words are gone
    // either way. An id listed twice counts as two words.
    round.Setup(book, chapter, lesson, lessonId, std::move(roundWords));
    return playable;
}

void DataController::ReloadStatsForPlayedLesson()
{
    const Chapter* chapter = ChapterAt(previousRoundBookIndex, previousRoundChapterIndex);
    // The list the round was set up from: the own lessons are taken from the curriculum itself.
    const QList<Lesson>* lessons = &currentChapterData.lessons;
    if (lessons->isEmpty() || isUserLesson) {
        if (!chapter)
            return;
        lessons = &chapter->lessons;
    }
    if (previousRoundLessonIndex < 0 || previousRoundLessonIndex >= lessons->size())
        return;
    const int32_t playedId = lessons->at(previousRoundLessonIndex).id;
    if (playedId < 0)
        return; // a chapter's hardest-words lesson lives only in the open chapter
    // Lessons appended to the open chapter, such as the repetition lesson, sit past the end of the
    // curriculum's list and have no crowns to refresh there.
    if (!chapter || previousRoundLessonIndex >= chapter->lessons.size())
        return;
    const StatisticsLesson stats = LessonStats(playedId);
    // Writing through allBooks may detach its lists and leave the chapter pointer stale, so this
    // has to stay the last step.
    allBooks[previousRoundBookIndex].chapters[previousRoundChapterIndex].lessons[previousRoundLessonIndex].SetupCrowns(stats);
}

bool DataController::DoesNextLessonExist()
{
    const Chapter* chapter = ChapterAt(previousRoundBookIndex, previousRoundChapterIndex);
    if (!chapter)
        return false;
    // The last lesson has no successor. The size is signed, so an empty chapter gives -1 and every
    // index is turned away.
    if (previousRoundLessonIndex < 0 || previousRoundLessonIndex >= chapter->lessons.size() - 1)
        return false;
    // Looks in the curriculum, not in the open chapter, so the lessons appended at run time are
    // never offered as the next one.
    const Lesson& next = chapter->lessons[previousRoundLessonIndex + 1];
    // Own lessons are not in the content database; their words are held here.
    if (chapter->id == userLessonChapterId)
        return next.lessonWords.size() > maxUnplayableWordCount;
    DatabaseManager* db = Db();
    return db && db->GetWordsForLesson(next.id).size() > maxUnplayableWordCount;
}

// --- Crown fractions ---

double DataController::LessonCrownValue(const StatisticsLessonCrowns& crowns)
{
    // Only the best crown counts, not how many there are: one gold and five bronze give 1.0, five
    // bronze alone 0.33.
    if (crowns.gold > 0)
        return 1.0;
    if (crowns.silver > 0)
        return 0.66;
    if (crowns.bronze > 0)
        return 0.33;
    return 0.0;
}

namespace {

// Sums the crown values of the counted lessons of a chapter. Lessons made at run time with ids
// below 1 are not counted; in the own-lessons chapter every own lesson counts (their ids start at 0).
void AddChapterCrowns(const Chapter& chapter, double& sum, int& counted)
{
    const int32_t lowestCounted = chapter.id == DataController::userLessonChapterId ? 0 : 1;
    for (const Lesson& lesson : chapter.lessons) {
        if (lesson.id < lowestCounted)
            continue;
        // Adds to the caller's totals without resetting them, which lets GetBookCrownFraction run
        // one sum over several chapters.
        sum += DataController::LessonCrownValue(lesson.crowns);
        ++counted;
    }
}

} // namespace

double DataController::GetChapterCrownFraction(int bookIndex, int chapterIndex) const
{
    const Chapter* chapter = ChapterAt(bookIndex, chapterIndex);
    if (!chapter)
        return 0.0;
    double sum = 0.0;
    int counted = 0;
    AddChapterCrowns(*chapter, sum, counted);
    // Lessons without a crown pull the mean down: gold, bronze and none give 1.33 / 3, about 0.44.
    // The check avoids dividing by zero when no lesson counts.
    return counted > 0 ? sum / counted : 0.0;
}

double DataController::GetBookCrownFraction(int bookIndex) const
{
    if (bookIndex < 0 || bookIndex >= allBooks.size())
        return 0.0;
    double sum = 0.0;
    int counted = 0;
    // Averages over lessons, not over chapters: a chapter with one gold lesson and another with
    // three crownless ones give 1 / 4 = 0.25, not 0.5.
    for (const Chapter& chapter : allBooks[bookIndex].chapters)
        AddChapterCrowns(chapter, sum, counted);
    return counted > 0 ? sum / counted : 0.0;
}

QList<Word> DataController::GetWordFromIndex(const QList<int32_t>& index)
{
    DatabaseManager* db = Db();
    return db ? db->GetWordFromIndex(index) : QList<Word>();
}

} // namespace gv
