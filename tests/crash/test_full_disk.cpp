// A full disk under the running app (injected: SQLite writes fail with SQLITE_FULL, whole-file
// writes with "No space left on device") during an answer, at a round's crown write, during an
// own-lesson insert and a preference save: nothing crashes, the files keep their last good state,
// the app goes on, and once there is room again the next write goes through.
#include "content/test_startup_support.h"
#include "fulldisk.h"

#include "content/datacontroller.h"
#include "ownlessons/usermanager.h"
#include "platform/audio.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanager.h"
#include "quiz/gamecontroller.h"

#include <sqlite3.h>

namespace gv::test {
namespace {

QString Integrity(const QString& path)
{
    sqlite3* db = nullptr;
    QString result = QStringLiteral("cannot open");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        // The text was copied into a QString above, because SQLite's column pointer dies with the
        // statement. An unfinalized statement would also keep sqlite3_close from closing the
        // connection.
        sqlite3_finalize(s);
    }
    // Runs after a failed open too, since SQLite usually hands back a handle even then; closing a
    // null one does nothing.
    sqlite3_close(db);
    return result;
}

class FullDiskApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the run is created, so the hooks are there before the app opens its first
        // database.
        FullDisk::Install();
        run = std::make_unique<AppRun>(folders);
        // StartToMenu gives the number of frames it needed, where 0 is a success, or -1 if loading
        // never finished.
        ASSERT_GE(run->StartToMenu(), 0);
        stats = StatisticsManager::Instance();
        ASSERT_NE(stats, nullptr);
    }
    // Ends the app while the folders, preferences and audio it uses still exist; those members go
    // later, with the fixture.
    void TearDown() override { run.reset(); }

    // The fixture's lesson 106 (six words) on the Game screen.
    GameController* StartRound()
    {
        DataController* dc = DataController::Instance();
        for (int b = 0; b < dc->allBooks.size(); ++b)
            for (int c = 0; c < dc->allBooks[b].chapters.size(); ++c) {
                // Lessons can only be read from the current chapter, so each chapter is made
                // current in turn. The 106 is compared with a lesson's id, while SetupNewGame
                // takes the positions b, c and l.
                dc->SetupCurrentChapterData(dc->allBooks[b].chapters[c].id, false);
                const QList<Lesson>& lessons = dc->currentChapterData.lessons;
                for (int l = 0; l < lessons.size(); ++l)
                    if (lessons[l].id == 106)
                        dc->SetupNewGame(b, c, l);
            }
        // Not an ASSERT, which needs a function returning void. A failure is noted here and the
        // callers stop on a null game.
        EXPECT_GE(run->StepUntil([this] { return run->screens.ActiveScreenName() == QStringLiteral("Game"); }), 0);
        auto* game = qobject_cast<GameController*>(run->screens.controller(QStringLiteral("GameController")));
        run->frames.Step();
        return game;
    }
    static bool TapRight(GameController* game)
    {
        // The word's genus doubles as the index of its answer button, so this tap is always the
        // right answer.
        return game->AnswerButtonsList()[game->CurrentWord().genus]->ButtonReference()->Click();
    }
    static void Next(GameController* game)
    {
        game->ShowNextWordButton()->Click();
    }

    RecordingAudio sound; // no sound device needed
    ScopedAudio useSound{&sound};
    AppFolders folders;
    std::unique_ptr<AppRun> run;
    StatisticsManager* stats = nullptr;
};

TEST_F(FullDiskApp, AnAnswerIsNotRecordedTheRoundGoesOnAndTheNextAnswerIs)
{
    GameController* game = StartRound();
    ASSERT_NE(game, nullptr);
    const int32_t first = game->CurrentWord().index;
    const QByteArray before = ReadBytes(folders.userDb);
    {
        // The disk is full only for the life of this object; the closing brace makes room again.
        FullDisk full;
        EXPECT_TRUE(TapRight(game)) << "the tap is taken";
        run->frames.Step(3);
    }
    // Shows that a write was really tried and refused. Without it the unchanged file below would
    // prove nothing.
    EXPECT_GT(FullDisk::RefusedWrites(), 0);
    EXPECT_EQ(stats->StatsWordQueryByWordId(first), StatisticsWord(-1, 0, 0, 0)) << "nothing half-written";
    EXPECT_EQ(ReadBytes(folders.userDb), before);
    EXPECT_EQ(Integrity(folders.userDb), QStringLiteral("ok"));
    // The round goes on; with room again the next answer is on the disk.
    Next(game);
    run->frames.Step(3);
    ASSERT_FALSE(game->IsRoundEnded());
    const int32_t second = game->CurrentWord().index;
    // With a different word, the count of 1 below can come only from the second tap, not from a
    // late write of the first.
    ASSERT_NE(second, first);
    ASSERT_TRUE(TapRight(game));
    EXPECT_EQ(stats->StatsWordQueryByWordId(second).right, 1);
    EXPECT_EQ(Integrity(folders.userDb), QStringLiteral("ok"));
}

TEST_F(FullDiskApp, TheCrownOfARoundIsNotWrittenAndTheRoundOverScreenStillGoesBackToTheMenu)
{
    GameController* game = StartRound();
    ASSERT_NE(game, nullptr);
    const int32_t lessonId = DataController::Instance()->round.lesson_id;
    // Plays up to the last word but leaves its button unpressed, so that the round ends under the
    // full disk. The guard stops a round that never ends from hanging the test.
    for (int guard = 0; guard < 60 && !game->IsRoundEnded(); ++guard) {
        if (!game->IsPausedBetweenWords())
            TapRight(game);
        if (game->ShowNextWordText()->Text() != QStringLiteral("weiter"))
            break; // the last word: its button ends the round
        Next(game);
        run->frames.Step(2);
    }
    // Taken after the answers were stored, so any difference later could come only from ending the
    // round.
    const QByteArray before = ReadBytes(folders.userDb);
    const int32_t xp = stats->StatsExperienceQuery();
    {
        FullDisk full;
        Next(game); // ends the round: crowns and experience are written
        // 600 frames at 1/60 s are ten seconds of app time, for the round-over screen to run its
        // course.
        run->frames.Step(600);
    }
    EXPECT_TRUE(game->IsRoundEnded());
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(lessonId).crowns, StatisticsLessonCrowns(0, 0, 0));
    EXPECT_EQ(stats->StatsExperienceQuery(), xp);
    EXPECT_EQ(ReadBytes(folders.userDb), before);
    EXPECT_EQ(Integrity(folders.userDb), QStringLiteral("ok"));
    // The learner goes back to the menu; the next round's crown is written.
    run->screens.LoadScreen(QStringLiteral("MenuScreen"));
    EXPECT_GE(run->StepUntil([this] { return run->screens.ActiveScreenName() == QStringLiteral("MenuScreen"); }), 0);
    game = StartRound();
    ASSERT_NE(game, nullptr);
    // No stop at the last word this time: its button is pressed in the loop and the round ends
    // with room on the disk.
    for (int guard = 0; guard < 60 && !game->IsRoundEnded(); ++guard) {
        if (!game->IsPausedBetweenWords())
            TapRight(game);
        Next(game);
        run->frames.Step(2);
    }
    run->frames.Step(600);
    const StatisticsLessonCrowns crowns = stats->StatsLessonQueryByLessonId(lessonId).crowns;
    // The sum leaves open which crown is earned. Exactly 1 also shows that the refused crown
    // wasn't added later.
    EXPECT_EQ(crowns.bronze + crowns.silver + crowns.gold, 1);
}

TEST_F(FullDiskApp, AnOwnLessonIsNotStoredAndTheNextOneIs)
{
    UserLessonManager* users = UserLessonManager::Instance();
    ASSERT_NE(users, nullptr);
    const int32_t count = users->GetUserLessonCount();
    const QByteArray before = ReadBytes(folders.userDb);
    {
        FullDisk full;
        users->StartRoutine(users->UserLessonInsert(UserLesson(-1, QStringLiteral("Küche"), {1, 2, 3})));
        // The insert runs as a routine, so frames are stepped before the disk has room again.
        run->frames.Step(3);
    }
    EXPECT_EQ(users->GetUserLessonCount(), count);
    EXPECT_EQ(ReadBytes(folders.userDb), before);
    EXPECT_EQ(Integrity(folders.userDb), QStringLiteral("ok"));
    users->StartRoutine(users->UserLessonInsert(UserLesson(-1, QStringLiteral("Küche"), {1, 2, 3})));
    run->frames.Step(3);
    // One more, not two: the refused lesson isn't stored belatedly along with this one.
    EXPECT_EQ(users->GetUserLessonCount(), count + 1);
}

TEST_F(FullDiskApp, APreferenceSaveKeepsTheOldFileAndTheValueUntilThereIsRoom)
{
    const QString path = Files::Join(folders.DataPath(), QStringLiteral("preferences.json"));
    FilePreferenceStore file(path);
    // Replaces the run's in-memory store for this test, so that saves reach a real file.
    ScopedPreferenceStore useFile(&file);
    PlayerPrefsService* prefs = PlayerPrefsService::Instance();
    ASSERT_NE(prefs, nullptr);
    prefs->SetHeart(3);
    const QByteArray before = ReadBytes(path);
    ASSERT_FALSE(before.isEmpty());
    {
        FullDisk full;
        LogCapture log;
        prefs->SetHeart(1);
        EXPECT_TRUE(log.Contains(QStringLiteral("Preference file could not be saved: No space left on device")));
        run->frames.Step(3);
    }
    EXPECT_EQ(ReadBytes(path), before) << "the last good file";
    // A new store reads the file afresh and finds 3, while the running app below holds 1.
    EXPECT_EQ(FilePreferenceStore(path).GetInt(QStringLiteral("heartCount")), 3);
    EXPECT_EQ(prefs->GetHeart(), 1) << "the app goes on with the value it was given";
    // The next save, with room again, writes what is pending.
    prefs->SetVolume(0.5f);
    // Only the volume was set since, yet the heart count on disk moves from 3 to 1: a save writes
    // all pending values, not just the latest.
    EXPECT_EQ(FilePreferenceStore(path).GetInt(QStringLiteral("heartCount")), 1);
}

} // namespace
} // namespace gv::test
