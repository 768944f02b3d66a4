/*
 * Puts the learner's saved state into chosen conditions for trying things out: it empties
 * statistics tables, overwrites preferences, sets progress just below an achievement threshold and
 * feeds in lesson links. The work goes through the collaborators in c_; an action returns silently
 * when the one it depends on is null. The achievement set-ups look up a threshold, then replace
 * the real experience, lesson or word statistics with made-up ones. Bulk word rows and the test
 * read-out open their own connection on the store's connectionString instead of calling its
 * methods. Results are reported as a text line through lastAction_ and its signal.
 */
#include "progress/statisticsmanagerhelper.h"

#include "content/datacontroller.h"
#include "menu/menuscreencontroller.h"
#include "ownlessons/deeplinkmanager.h"
#include "ownlessons/sharecode.h"
#include "ownlessons/usermanager.h"
#include "platform/chance.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/sqlite.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanager.h"
#include "settings/playerprefsservice.h"

#include <algorithm>

namespace gv {

StatisticsManagerHelper::StatisticsManagerHelper(QObject* parent, StatisticsManagerHelperCollaborators collaborators)
    : GameObject(parent)
    , c_(collaborators)
{
}

// The clamp comes before the comparison, so the signal follows the stored value, not the request:
// 12000 is stored as 9999, and asking for 10500 next changes nothing and emits nothing.
void StatisticsManagerHelper::SetNumber(int number)
{
    number = std::clamp(number, -1, 9999);
    if (number == number_)
        return;
    number_ = number;
    emit numberChanged();
}

// There is no equality check here, unlike in SetNumber, so repeating an action announces it again
// with the same text. The text is stored before the signal so that a handler reading it gets the
// new line.
void StatisticsManagerHelper::Note(const QString& line)
{
    Log::Debug(line);
    lastAction_ = line;
    emit lastActionChanged();
}

// One clock supplies both the date and the start of that day. On the 10th at 15:00, 3 days gives
// the start of the 7th.
QDateTime StatisticsManagerHelper::MidnightDaysAgo(int days)
{
    const Clock& clock = Clock::Get();
    return Days::StartOf(clock.Today().addDays(-days), clock);
}

// --- Statistics tables ------------------------------------------------------------------------

void StatisticsManagerHelper::DropWordTable()
{
    if (!c_.statistics)
        return;
    c_.statistics->DropWordStatsTable();
    Note(QStringLiteral("Developer tools: word statistics emptied"));
}

void StatisticsManagerHelper::DropLessonTable()
{
    if (!c_.statistics)
        return;
    c_.statistics->DropLessonStatsTable();
    Note(QStringLiteral("Developer tools: lesson statistics emptied"));
}

void StatisticsManagerHelper::DropExperienceTable()
{
    if (!c_.statistics)
        return;
    c_.statistics->DropExperienceStatsTable();
    // Runs after the drop so that whatever it reads from the store is the emptied state, not the
    // old total.
    if (c_.experience)
        c_.experience->InitExperience();
    Note(QStringLiteral("Developer tools: experience emptied"));
}

void StatisticsManagerHelper::DropUserLessonTable()
{
    if (!c_.userLessons)
        return;
    // Own lessons share stats_lessons with the content's lessons; their ids lie below
    // maxUserLessons, where no content lesson is. Their crowns go with them, or the next own
    // lesson given a freed id would show the crowns of the dropped one.
    if (c_.statistics) {
        // Goes through the whole id range instead of the existing lessons, so crowns left behind
        // by an already deleted lesson go too. Deleting by id keeps the content lessons' rows,
        // which dropping the table would not. Each call opens its own connection, so the cost
        // grows with maxUserLessons.
        for (int32_t id = 0; id < c_.userLessons->maxUserLessons; ++id)
            c_.statistics->StatsLessonDelete(id);
    }
    c_.userLessons->DropUserLessonTable();
    // The lessons in memory and the menu buttons are cleared only after the table is gone, and
    // before the reload below fills in what the database now holds.
    if (c_.dataController)
        c_.dataController->ClearAllUserLessons();
    if (c_.menu)
        c_.menu->ClearLessonButtons();
    // The load is a routine handed to the data controller; this method does not wait for its end
    // before noting the drop.
    if (c_.dataController)
        c_.dataController->StartRoutine(c_.dataController->LoadAllUserLessons());
    Note(QStringLiteral("Developer tools: own lessons and their crowns dropped"));
}

void StatisticsManagerHelper::InsertDummyLessons()
{
    if (!c_.statistics)
        return;
    Chance& chance = Chance::Get();
    for (int i = 0; i < 10; ++i) {
        // The table is not emptied first, and a random id can repeat or match a lesson that has a
        // row. The crown is then added to that row, so real results can change and fewer than ten
        // new rows may appear.
        const int lessonId = chance.Range(0, 123456);
        const int grade = chance.Range(0, 3);
        c_.statistics->StatsLessonUpdate(lessonId, grade);
    }
    Note(QStringLiteral("Developer tools: 10 random lesson results added"));
}

// --- Preferences ------------------------------------------------------------------------------

void StatisticsManagerHelper::ResetTutorial()
{
    if (!c_.prefs)
        return;
    c_.prefs->SetTutorialStep(0);
    c_.prefs->SetTutorialGameDone(false);
    Note(QStringLiteral("Developer tools: tutorial reset"));
}

void StatisticsManagerHelper::SetTutorialStepFive()
{
    if (!c_.prefs)
        return;
    c_.prefs->SetTutorialStep(5);
    c_.prefs->SetTutorialGameDone(true);
    Note(QStringLiteral("Developer tools: tutorial step 5, tutorial round done"));
}

void StatisticsManagerHelper::RateAppResetCount()
{
    if (!c_.prefs)
        return;
    c_.prefs->SetRateAppRequestCount(0);
    Note(QStringLiteral("Developer tools: rate-app request count 0"));
}

void StatisticsManagerHelper::RateAppSetMenuLoadedCount(int count)
{
    if (!c_.prefs)
        return;
    c_.prefs->SetRateAppMenuLoadedCount(count);
    Note(QStringLiteral("Developer tools: rate-app menu loads ") + QString::number(count));
}

void StatisticsManagerHelper::RateAppSetToday()
{
    if (!c_.prefs)
        return;
    c_.prefs->SetRateAppRequestDate(Clock::Get().LocalNow());
    Note(QStringLiteral("Developer tools: rate-app request date now"));
}

void StatisticsManagerHelper::RateAppSetThreeDaysAgo()
{
    if (!c_.prefs)
        return;
    // Uses the start of the day, where RateAppSetToday stores the exact time, so the stored moment
    // does not depend on the hour at which the tool is used.
    c_.prefs->SetRateAppRequestDate(MidnightDaysAgo(3));
    Note(QStringLiteral("Developer tools: rate-app request date three days ago"));
}

void StatisticsManagerHelper::OwnLessonResetCount()
{
    if (!c_.prefs)
        return;
    c_.prefs->SetOwnLessonRequestCount(0);
    Note(QStringLiteral("Developer tools: own-lesson request count 0"));
}

void StatisticsManagerHelper::OwnLessonRequestSetThreeDaysAgo()
{
    if (!c_.prefs)
        return;
    c_.prefs->SetOwnLessonRequestDate(MidnightDaysAgo(3));
    Note(QStringLiteral("Developer tools: own-lesson request date three days ago"));
}

void StatisticsManagerHelper::SetHeartDebug(int count)
{
    if (!c_.prefs)
        return;
    c_.prefs->SetHeart(count);
    // Reads the value back instead of printing count, so the line shows what the preferences hold
    // after the call.
    Note(QStringLiteral("Developer tools: hearts ") + QString::number(c_.prefs->GetHeart()));
}

// --- Achievement set-ups ----------------------------------------------------------------------

int StatisticsManagerHelper::ThresholdFor(const QList<int>& range, int index)
{
    // -1 means "no threshold", which the callers turn into zero progress. The empty list must be
    // caught here: std::clamp below would otherwise get an upper bound of -1 under its lower bound
    // of 0, which is undefined.
    if (index < 0 || range.isEmpty())
        return -1;
    // An index past the end picks the last threshold: with five entries, index 9 gives the fifth.
    return range[std::clamp(index, 0, int(range.size()) - 1)];
}

void StatisticsManagerHelper::DebugAchievementSetLevelIndex(int index)
{
    if (!c_.experience || !c_.achievements)
        return;
    const int t = ThresholdFor(c_.achievements->levelRange, index);
    // One point short of level T. A first threshold of level 1 would ask for -1 points, which
    // no learner can have; 0 is the nearest real state.
    const int64_t wanted = t < 0 ? 0 : int64_t(c_.experience->experiencePerLevel) * (t - 1) - 1;
    // The product is formed in 64 bits and limited before narrowing, so a high level cannot
    // overflow. With 100 points per level, level 5 gives 100 * 4 - 1 = 399.
    const int32_t xp = int32_t(std::clamp<int64_t>(wanted, 0, INT32_MAX));
    c_.experience->SetExperienceDebug(xp);
    Note(QStringLiteral("Developer tools: experience ") + QString::number(xp));
}

void StatisticsManagerHelper::DebugAchievementSetCrownIndex(int index)
{
    if (!c_.achievements)
        return;
    const int t = ThresholdFor(c_.achievements->crownRange, index);
    // A threshold of 50 leaves 49 gold crowns, so one more makes 50.
    StatsLessonDropAndInsertDebugGoldCrowns(t < 0 ? 0 : t - 1);
}

void StatisticsManagerHelper::DebugAchievementSetLessonIndex(int index)
{
    if (!c_.achievements)
        return;
    const int t = ThresholdFor(c_.achievements->lessonRange, index);
    // Same arithmetic as for crowns, but in bronze. The number sits on a single lesson's row; it
    // does not create that many lessons.
    StatsLessonDropAndInsertDebugBronzeCrowns(t < 0 ? 0 : t - 1);
}

void StatisticsManagerHelper::DebugAchievementSetWordIndex(int index)
{
    if (!c_.achievements)
        return;
    const int t = ThresholdFor(c_.achievements->wordRange, index);
    const int words = t < 0 ? 0 : t - 1;
    StatsWordDropAndInsertDebugWord(words);
    // The learnt-words number is also held in the preferences, so it is set to the same figure as
    // the rows just requested.
    if (c_.prefs)
        c_.prefs->SetWordsLearnt(words);
}

// --- Statistics-side pieces -------------------------------------------------------------------

void StatisticsManagerHelper::StatsWordDropAndInsertDebugWord(int32_t count)
{
    if (!c_.statistics)
        return;
    // The ids written below start at 0, so rows left in place could give a word a second row.
    c_.statistics->DropWordStatsTable();
    // One transaction for all rows (up to 4,999): a row at a time, each with its own synced
    // commit, holds the window still for many seconds. The store sees the write in the file's
    // change counter and counts the learnt words afresh.
    if (count > 0) {
        // IMMEDIATE takes SQLite's write lock at the start, so a database locked by another writer
        // fails here, before any row is inserted.
        QString text = QStringLiteral("BEGIN IMMEDIATE;");
        // Splits the rows into statements of at most 500: a count of 1200 gives ids 0-499, 500-999
        // and 1000-1199. Since first is below count, no statement ends up with an empty VALUES
        // list.
        for (int32_t first = 0; first < count; first += 500) {
            text += QStringLiteral("INSERT INTO stats_words (word_id, right, wrong, score) VALUES ");
            // A score of 1 is above 0, so each row counts as a learnt word.
            for (int32_t id = first; id < std::min(count, first + 500); ++id)
                text += (id > first ? QStringLiteral(",(") : QStringLiteral("(")) + QString::number(id) +
                        QStringLiteral(",1,0,1)");
            text += QLatin1Char(';');
        }
        text += QStringLiteral("COMMIT;");
        try {
            sql::Connection c(c_.statistics->connectionString);
            c.Execute(text);
        } catch (const sql::Error& e) {
            Log::Debug(QStringLiteral("Database Command Failed (Inserting debug words) ") + e.Message());
        }
    }
    Note(QStringLiteral("dropped lesson stats table and added ") + QString::number(count) + QStringLiteral(" words"));
}

void StatisticsManagerHelper::StatsLessonDropAndInsertDebugGoldCrowns(int32_t goldCrowns)
{
    if (!c_.statistics)
        return;
    c_.statistics->DropLessonStatsTable();
    // The braces hold bronze, silver and gold in that order. With the table just emptied, this one
    // row supplies the whole crown total.
    c_.statistics->StatsLessonInsert(StatisticsLesson(debugGoldLessonId, {0, 0, goldCrowns}));
    Note(QStringLiteral("dropped lesson stats table and added lesson_id: ") + QString::number(debugGoldLessonId) +
         QStringLiteral(", bronze: 0, silver: 0, gold: ") + QString::number(goldCrowns));
}

void StatisticsManagerHelper::StatsLessonDropAndInsertDebugBronzeCrowns(int32_t bronzeCrowns)
{
    if (!c_.statistics)
        return;
    // This drop also removes the row of the gold set-up, and the other way round: the two replace
    // each other and do not add up.
    c_.statistics->DropLessonStatsTable();
    c_.statistics->StatsLessonInsert(StatisticsLesson(debugBronzeLessonId, {bronzeCrowns, 0, 0}));
    Note(QStringLiteral("dropped lesson stats table and added lesson_id: ") + QString::number(debugBronzeLessonId) +
         QStringLiteral(", bronze: ") + QString::number(bronzeCrowns) + QStringLiteral(", silver: 0, gold: 0"));
}

void StatisticsManagerHelper::StatsWordTest()
{
    if (!c_.statistics)
        return;
    try {
        sql::Connection c(c_.statistics->connectionString);
        // Declared after the connection, so it is destroyed before it, also when Step throws.
        // Columns are read by position below, so a change in the table's column order would
        // mislabel the logged values.
        sql::Statement s(c, QStringLiteral("SELECT * FROM stats_words LIMIT 10;"));
        int rows = 0;
        while (s.Step()) {
            ++rows;
            Log::Debug(QStringLiteral("STATS TEST: id: ") + QString::number(s.GetInt32OrZero(0)) +
                       QStringLiteral(", word_id: ") + QString::number(s.GetInt32OrZero(1)) +
                       QStringLiteral(", right: ") + QString::number(s.GetInt32OrZero(2)) +
                       QStringLiteral(", wrong: ") + QString::number(s.GetInt32OrZero(3)) +
                       QStringLiteral(", score: ") + QString::number(s.GetInt32OrZero(4)));
        }
        // Set directly instead of through Note, so the summary is shown but not logged after the
        // rows. It reports at most 10, whatever the table's size.
        lastAction_ = QStringLiteral("Developer tools: ") + QString::number(rows) + QStringLiteral(" word rows logged");
        emit lastActionChanged();
    } catch (const sql::Error& e) {
        Note(QStringLiteral("Database Command Failed (StatsWordTest) ") + e.Message());
    }
}

// --- Test links -------------------------------------------------------------------------------

QString StatisticsManagerHelper::TestLink(int test)
{
    static const QString case0Ids = QStringLiteral("62123,62124,5649,11429,15393,1644,1389,66962,66911,49177,10625");
    static const QString case2Ids = QStringLiteral("190,3437,5754,11125,69770,47801,14634,18070,24683");
    QString text;
    // The payload is a name followed by word ids, joined by commas and then Base64-encoded. Case 3
    // has a letter inside an id, 4 and 5 a negative id, and 7 a name made only of digits.
    switch (test) {
    case 0: text = QStringLiteral("mytest01,") + case0Ids; break;
    case 1:
        text = QStringLiteral("tiere01,27774,30798,31417,53679,45349,14680,1473,34749,70372,66402,18994,19164,"
                              "46573,38101,45412,15446,42621,62544,16797,23294");
        break;
    case 2: text = QStringLiteral("essen,") + case2Ids; break;
    case 3: text = QStringLiteral("essen_broken,190f,3437,5754,11125,69770,47801,14634,18070,24683"); break;
    case 4: text = QStringLiteral("dsafds,76000,5754,11125,69770,47801,-14634,18070,24683"); break;
    case 5: text = QStringLiteral("dsafds,5754,11125,69770,47801,-14634,18070,24683"); break;
    case 6: {
        // A name split by commas, a leading zero, and a Base64 text without its final "=".
        QString code = Utility::Base64Encode(QStringLiteral("d,sa,fd,s,5754,11125,69,770,47801,-14634,18,070,24683"));
        // The test keeps chop from removing a real character when the encoded length needs no
        // padding.
        if (code.endsWith(QLatin1Char('=')))
            code.chop(1);
        // Returns here because the shared return at the end would encode text, which is empty in
        // this case.
        return kAppLinkPrefix + code;
    }
    case 7: text = QStringLiteral("123456,") + case0Ids; break;
    default: return {};
    }
    return kAppLinkPrefix + Utility::Base64Encode(text);
}

void StatisticsManagerHelper::DeepLinkUserLessonTest(int test)
{
    const QString link = TestLink(test);
    // An empty link is TestLink's answer to an unknown number. It is checked before the
    // collaborator, so that case is reported even without a link manager.
    if (link.isEmpty()) {
        Note(QStringLiteral("AddTestUserLesson() default"));
        return;
    }
    if (!c_.deepLinks)
        return;
    c_.deepLinks->onDeepLinkActivated(link); // imported after any link still being imported
    Note(QStringLiteral("Developer tools: test link ") + QString::number(test) + QStringLiteral(" imported"));
}

} // namespace gv
