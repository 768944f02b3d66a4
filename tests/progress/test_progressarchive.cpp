// Progress as one file: a round trip through the real stores, damaged and foreign files that
// change nothing, the state kept before an import, and the daily backups with a clock set back.
#include "content/content_fixture.h"
#include "content/databasemanager.h"
#include "ownlessons/usermanager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "progress/progressarchive.h"
#include "progress/statisticsmanager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <functional>
#include <gtest/gtest.h>

using namespace gv;
using namespace gv::test;

namespace {

// Checks export, inspection, import and daily backups on a real user database and a preferences
// file in a temporary folder. The fixture opens the stores, Play fills them with known figures,
// and the tests then work on files. An exported archive is itself a SQLite database with a
// genuvo_archive table of keys and values, so plain SQL can edit it. Success is judged by reading
// the figures back, refusal by comparing hashes of the live files before and after.
QByteArray Digest(const QString& path)
{
    QFile f(path);
    // A missing file gets a text that no 32-byte hash can equal, so creating or deleting the file
    // shows up as a change.
    if (!f.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void Sql(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class Archive : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetStderrEnabled(false);
        db = new DatabaseManager();
        db->SetActive(false);
        stats = new StatisticsManager();
        lessons = new UserLessonManager();
        // Both set-ups are routines that advance with the engine's frames, so the tables are not
        // to be used until the steps below have run.
        stats->StartRoutine(stats->InitAllTables());
        lessons->StartRoutine(lessons->InitUserLessonDB());
        frames.Step(8);
    }
    // db, stats and lessons belong to the engine, which deletes them here.
    void TearDown() override { engine.DestroyAllObjects(); }

    QString Stats() const { return folder.File(QStringLiteral("my_stats.sqlite")); }
    QString Prefs() const { return Files::Join(folder.Path(), QStringLiteral("preferences.json")); }
    ProgressArchive Store() const { return ProgressArchive(Stats(), Prefs()); }

    void Play()
    {
        stats->StatsWordUpdate(17, true);
        stats->StatsWordUpdate(17, true);
        stats->StatsWordUpdate(4242, false);
        stats->StatsLessonUpdate(1003, 2);
        stats->StatsLessonAddXP(180);
        // The insert is a routine too, so the frames below have to run before an export can
        // contain the lesson.
        lessons->StartRoutine(lessons->UserLessonInsert(UserLesson(-1, QStringLiteral("Küche 🍳"), {3, 5, 8})));
        frames.Step(2);
        QFile prefs(Prefs());
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        // Written past the preference store. QFile closes at the end of the function, so the bytes
        // are in the file before a test exports it.
        prefs.write(R"({"format": 1, "values": {"agbAccepted": {"int": 1}, "volume": {"float": 0.5}}})");
    }

    TempDataFolder folder;
    QTemporaryDir elsewhere;
    Engine engine;
    SteppedDriver frames{engine, 0.1};
    DatabaseManager* db = nullptr;
    StatisticsManager* stats = nullptr;
    UserLessonManager* lessons = nullptr;
};

TEST_F(Archive, RoundTripRestoresEveryFigureExactly)
{
    Play();
    const QString file = QDir(elsewhere.path()).filePath(QStringLiteral("mine.genuvo"));
    ASSERT_TRUE(Store().Export(file).ok);
    ASSERT_TRUE(Store().Check(file).ok);

    const QByteArray prefsBefore = Digest(Prefs());
    // Start afresh: the figures are gone...
    stats->DropWordStatsTable();
    stats->DropLessonStatsTable();
    stats->StatsLessonSetXP(0);
    lessons->UserLessonDelete(0);
    QFile::remove(Prefs());
    // Shows that the reset worked, so the 2 expected below can only come from the archive.
    ASSERT_EQ(stats->StatsWordQueryByWordId(17).right, 0);

    // ...and come back from the file.
    const QString kept = QDir(elsewhere.path()).filePath(QStringLiteral("before.genuvo"));
    // Replaces the data while the managers are alive: the queries below go through the same
    // objects, without a restart.
    const auto result = Store().Import(file, kept);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(Digest(Prefs()), prefsBefore);
    EXPECT_EQ(stats->StatsWordQueryByWordId(17).right, 2);
    EXPECT_EQ(stats->StatsWordQueryByWordId(4242).wrong, 1);
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(1003).crowns.gold, 1);
    EXPECT_EQ(stats->StatsExperienceQuery(), 180);
    const QList<UserLesson> own = lessons->GetAllUserLessons();
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0].name, QStringLiteral("Küche 🍳"));
    EXPECT_EQ(own[0].lessonWords, (QList<int32_t>{3, 5, 8}));
    // The restored file has no archive table of its own.
    ProgressArchive again(Stats(), Prefs());
    EXPECT_FALSE(again.Check(Stats()).ok);
}

struct Damage {
    const char* name;
    std::function<void(const QString& file)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedArchive : public Archive, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedArchive, IsRefusedWithAMessageAndChangesNothing)
{
    Play();
    const QString file = QDir(elsewhere.path()).filePath(QStringLiteral("mine.genuvo"));
    ASSERT_TRUE(Store().Export(file).ok);
    stats->StatsWordUpdate(99, true); // the state now differs from the archive's
    GetParam().apply(file);

    const QByteArray statsBefore = Digest(Stats());
    const QByteArray prefsBefore = Digest(Prefs());
    const QString kept = QDir(elsewhere.path()).filePath(QStringLiteral("before.genuvo"));
    const auto result = Store().Import(file, kept);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(Digest(Stats()), statsBefore);
    EXPECT_EQ(Digest(Prefs()), prefsBefore);
    // The copy of the old state is made only once the file has been accepted, so a refusal leaves
    // none behind.
    EXPECT_FALSE(QFile::exists(kept));
    // An import let through would have lost this word, as it was answered after the export.
    EXPECT_EQ(stats->StatsWordQueryByWordId(99).right, 1);
}

void Overwrite(const QString& file, qint64 at, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    f.write(bytes);
}

// The cases go from files that are no database at all to ones that SQLite still opens. RowChanged
// is of the second kind: word 17 goes from 2 right answers to 50, which takes the stored checksum
// to notice. The names become test names, so they hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedArchive,
    testing::Values(
        Damage{"Missing", [](const QString& f) { QFile::remove(f); }},
        Damage{"NotSqlite",
               [](const QString& f) {
                   QFile out(f);
                   ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                   out.write("this is a holiday photo, not a backup");
               }},
        Damage{"Truncated", [](const QString& f) { QFile(f).resize(QFileInfo(f).size() / 2); }},
        Damage{"PageGarbage", [](const QString& f) { Overwrite(f, 1024 + 100, QByteArray(3000, '\x5a')); }},
        Damage{"RowChanged", [](const QString& f) { Sql(f, "UPDATE stats_words SET right = 50 WHERE word_id = 17"); }},
        Damage{"ChecksumChanged",
               [](const QString& f) { Sql(f, "UPDATE genuvo_archive SET value = 'abc' WHERE key = 'checksum'"); }},
        Damage{"NewerFormat", [](const QString& f) { Sql(f, "UPDATE genuvo_archive SET value = '99' WHERE key = 'format'"); }},
        Damage{"NoArchiveTable", [](const QString& f) { Sql(f, "DROP TABLE genuvo_archive"); }},
        Damage{"PreferencesNotJson",
               [](const QString& f) { Sql(f, "UPDATE genuvo_archive SET value = '{oops' WHERE key = 'preferences'"); }},
        Damage{"TableMissing", [](const QString& f) { Sql(f, "DROP TABLE user_lesson"); }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(Archive, NewerFormatAsksForAnUpdate)
{
    Play();
    const QString file = QDir(elsewhere.path()).filePath(QStringLiteral("new.genuvo"));
    ASSERT_TRUE(Store().Export(file).ok);
    // Format 2 is already enough to count as newer. The message has to name the newer version as
    // the cause, so that the learner can tell it from damage.
    Sql(file, "UPDATE genuvo_archive SET value = '2' WHERE key = 'format'");
    EXPECT_TRUE(Store().Check(file).message.contains(QStringLiteral("neueren Genuvo-Version")));
}

TEST_F(Archive, DailyBackupsKeepTheSevenMadeLastAlsoWhenTheClockGoesBack)
{
    Play();
    const QString backups = QDir(folder.Path()).filePath(QStringLiteral("backups"));
    const QDate first(2026, 12, 1);
    EXPECT_FALSE(Store().MakeDailyBackup(backups, first).isEmpty());
    EXPECT_TRUE(Store().MakeDailyBackup(backups, first).isEmpty()); // one a day
    // Eight more days make nine backups, 1 to 9 December. With seven kept, the 1st and 2nd are
    // gone and the 3rd is the oldest.
    for (int d = 1; d < 9; ++d) {
        stats->StatsWordUpdate(1000 + d, true);
        ASSERT_FALSE(Store().MakeDailyBackup(backups, first.addDays(d)).isEmpty());
    }
    // The list runs from newest to oldest.
    QStringList all = ProgressArchive::DailyBackups(backups);
    ASSERT_EQ(all.size(), ProgressArchive::dailyBackupsKept);
    EXPECT_TRUE(all.first().endsWith(QStringLiteral("genuvo-2026-12-09.genuvo")));
    EXPECT_TRUE(all.last().endsWith(QStringLiteral("genuvo-2026-12-03.genuvo")));

    // The clock goes back to November: that day gets its backup, and it is the newest one kept.
    stats->StatsWordUpdate(777, true);
    const QString back = Store().MakeDailyBackup(backups, QDate(2026, 11, 20));
    ASSERT_FALSE(back.isEmpty());
    all = ProgressArchive::DailyBackups(backups);
    ASSERT_EQ(all.size(), ProgressArchive::dailyBackupsKept);
    // By the date in its name, 20 November would stand last in the list and be the first to go. It
    // has to stand first, so age is counted by when a backup was made; 3 December, now the
    // earliest made, goes instead.
    EXPECT_EQ(all.first(), back);
    EXPECT_FALSE(QFile::exists(QDir(backups).filePath(QStringLiteral("genuvo-2026-12-03.genuvo"))));
    for (const QString& b : all)
        EXPECT_TRUE(Store().Check(b).ok) << b.toStdString();
}

TEST_F(Archive, NothingToKeepOnAFreshInstall)
{
    // SetUp has already created my_stats.sqlite, so a path without a file is used for the fresh
    // install.
    ProgressArchive none(folder.File(QStringLiteral("absent.sqlite")), Prefs());
    // The empty answer means there is nothing to save, and is the same one a second call on one
    // day gives. Export reports the case with a message instead.
    EXPECT_TRUE(none.MakeDailyBackup(QDir(folder.Path()).filePath(QStringLiteral("backups")), QDate(2026, 12, 24)).isEmpty());
    const auto result = none.Export(QDir(elsewhere.path()).filePath(QStringLiteral("x.genuvo")));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
}

} // namespace
