// Saving and restoring all progress from the settings, on the real stores and the learner's
// preference file: export, play on, import, and every figure is back (the statistics, the own
// lessons, the preferences the app holds in memory); a damaged file changes nothing; the view.
#include "content/test_datacontroller_support.h"
#include "support/qmlharness.h"

#include "platform/preferencestore.h"
#include "progress/progressbackup.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace gv;
using namespace gv::test;

namespace {

class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = std::make_unique<Managers>(FixtureContentDb());
        file_ = std::make_unique<FilePreferenceStore>(PreferenceStore::DefaultFilePath());
        useFile = std::make_unique<ScopedPreferenceStore>(file_.get());
        m->prefs->Init();
        m->InitStores();
        m->LoadCurriculum();
    }
    void TearDown() override
    {
        useFile.reset();
        file_.reset();
    }

    QUrl Target(const QString& name) const { return QUrl::fromLocalFile(QDir(out.path()).filePath(name)); }

    std::unique_ptr<Managers> m;
    std::unique_ptr<FilePreferenceStore> file_;
    std::unique_ptr<ScopedPreferenceStore> useFile;
    QTemporaryDir out;
};

TEST_F(Backup, ExportThenImportBringsEveryFigureBack)
{
    m->stats->StatsWordUpdate(30, true);
    m->stats->StatsWordUpdate(30, true);
    m->stats->StatsLessonUpdate(100, 2);
    m->prefs->SetVolume(0.25f);
    m->prefs->SetHeart(2);
    const int learnt = m->stats->StatsGetTotalWordsLearnt();

    ProgressBackup backup;
    ASSERT_TRUE(backup.ExportTo(Target(QStringLiteral("mine")))); // the suffix is added
    EXPECT_FALSE(backup.Failed());
    EXPECT_TRUE(QFile::exists(Target(QStringLiteral("mine.genuvo")).toLocalFile()));

    // Play on: other figures.
    m->stats->StatsWordUpdate(30, false);
    m->stats->StatsWordUpdate(31, true);
    m->stats->StatsLessonUpdate(101, 0);
    m->prefs->SetVolume(0.9f);
    m->prefs->SetHeart(0);

    ASSERT_TRUE(backup.ImportFrom(Target(QStringLiteral("mine.genuvo")))) << backup.Message().toStdString();
    EXPECT_EQ(backup.Message(), QStringLiteral("Dein Fortschritt ist wiederhergestellt."));
    EXPECT_EQ(m->stats->StatsWordQueryByWordId(30).right, 2);
    EXPECT_EQ(m->stats->StatsWordQueryByWordId(30).wrong, 0);
    EXPECT_EQ(m->stats->StatsWordQueryByWordId(31).right, 0);
    EXPECT_EQ(m->stats->StatsLessonQueryByLessonId(100).crowns.gold, 1);
    EXPECT_EQ(m->stats->StatsLessonQueryByLessonId(101).crowns.bronze, 0);
    EXPECT_EQ(m->stats->StatsGetTotalWordsLearnt(), learnt);
    EXPECT_FLOAT_EQ(m->prefs->GetVolume(), 0.25f);
    EXPECT_EQ(m->prefs->GetHeart(), 2);
    // The state before the import is kept.
    EXPECT_EQ(QDir(ProgressBackup::BackupFolder()).entryList({QStringLiteral("vor-import-*.genuvo")}).size(), 1);
    // The curriculum is read again (the crowns of lesson 100 in the menu).
    m->frames.Step(10);
    EXPECT_FALSE(backup.Busy());
}

TEST_F(Backup, AFreshDataFolderGetsEveryFigureFromTheFile)
{
    // Some play in this data folder: counts, crowns, experience, an own lesson, the answer log
    // and preferences.
    m->stats->StatsWordUpdate(30, true, AnswerRecord{30, 1000, 0, true, 800, 100});
    m->stats->StatsWordUpdate(31, false, AnswerRecord{31, 2000, 2, false, 1200, 100});
    m->stats->StatsLessonUpdate(100, 2);
    m->stats->StatsLessonAddXP(250);
    m->userLessons->StartRoutine(m->userLessons->UserLessonInsert(UserLesson(-1, QStringLiteral("Küche"), {3, 5, 8})));
    m->frames.Step(2);
    m->prefs->SetVolume(0.3f);
    m->prefs->SetHeart(1);
    const QString file = Target(QStringLiteral("move.genuvo")).toLocalFile();
    auto* here = new ProgressBackup(); // the engine's, like every object of a screen
    ASSERT_TRUE(here->ExportTo(QUrl::fromLocalFile(file)));
    const auto log = m->stats->StatsAnswerLogReadAll();
    ASSERT_EQ(log.size(), 2u);

    // Another computer: a new data folder with nothing in it.
    useFile.reset();
    file_.reset();
    m.reset();
    m = std::make_unique<Managers>(FixtureContentDb());
    file_ = std::make_unique<FilePreferenceStore>(PreferenceStore::DefaultFilePath());
    useFile = std::make_unique<ScopedPreferenceStore>(file_.get());
    m->prefs->Init();
    m->InitStores();
    m->LoadCurriculum();
    ASSERT_EQ(m->stats->StatsWordQueryByWordId(30).right, 0);

    auto* there = new ProgressBackup();
    ASSERT_TRUE(there->ImportFrom(QUrl::fromLocalFile(file))) << there->Message().toStdString();
    EXPECT_EQ(m->stats->StatsWordQueryByWordId(30).right, 1);
    EXPECT_EQ(m->stats->StatsWordQueryByWordId(31).wrong, 1);
    EXPECT_EQ(m->stats->StatsLessonQueryByLessonId(100).crowns.gold, 1);
    EXPECT_EQ(m->stats->StatsExperienceQuery(), 250);
    EXPECT_EQ(m->stats->StatsAnswerLogReadAll(), log);
    const QList<UserLesson> own = m->userLessons->GetAllUserLessons();
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0].name, QStringLiteral("Küche"));
    EXPECT_EQ(own[0].lessonWords, (QList<int32_t>{3, 5, 8}));
    EXPECT_FLOAT_EQ(m->prefs->GetVolume(), 0.3f);
    EXPECT_EQ(m->prefs->GetHeart(), 1);
    // Nothing to keep from the empty folder but its fresh state, kept all the same.
    EXPECT_EQ(QDir(ProgressBackup::BackupFolder()).entryList({QStringLiteral("vor-import-*.genuvo")}).size(), 1);
}

TEST_F(Backup, ADamagedFileChangesNothingAndSaysSo)
{
    m->stats->StatsWordUpdate(30, true);
    m->prefs->SetVolume(0.4f);
    const QString bad = Target(QStringLiteral("bad.genuvo")).toLocalFile();
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SQLite format 3");
    f.close();
    ProgressBackup backup;
    EXPECT_FALSE(backup.ImportFrom(QUrl::fromLocalFile(bad)));
    EXPECT_TRUE(backup.Failed());
    EXPECT_FALSE(backup.Message().isEmpty());
    EXPECT_EQ(m->stats->StatsWordQueryByWordId(30).right, 1);
    EXPECT_FLOAT_EQ(m->prefs->GetVolume(), 0.4f);
    EXPECT_FALSE(backup.ImportFrom(QUrl()));
    // A folder that cannot be written: a message, no file.
    EXPECT_FALSE(backup.ExportTo(QUrl::fromLocalFile(QStringLiteral("/proc/genuvo/x.genuvo"))));
    EXPECT_TRUE(backup.Failed());
}

TEST_F(Backup, TheDailyBackupIsMadeOncePerDay)
{
    m->stats->StatsWordUpdate(30, true);
    const QDate today(2026, 12, 24);
    EXPECT_FALSE(ProgressBackup::MakeDailyBackup(today).isEmpty());
    EXPECT_TRUE(ProgressBackup::MakeDailyBackup(today).isEmpty());
    EXPECT_FALSE(ProgressBackup::MakeDailyBackup(today.addDays(1)).isEmpty());
}

TEST_F(Backup, TheViewShowsTheOutcome)
{
    ProgressBackup backup;
    for (auto [name, w, h] : std::vector<std::tuple<const char*, int, int>>{{"small", 340, 400}, {"desktop", 1280, 400}}) {
        QmlHarness qml(QSize(w, h));
        ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/GenuvoTest/ProgressBackupHost.qml")),
                             {{QStringLiteral("backup"), QVariant::fromValue(&backup)}}))
            << qml.WarningsText().toStdString();
        ASSERT_TRUE(qml.WaitForFrame());
        ASSERT_TRUE(backup.ExportTo(Target(QStringLiteral("shown"))));
        ASSERT_TRUE(qml.WaitForFrame());
        QObject* message = qml.Find(QStringLiteral("backupMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->property("visible").toBool());
        qml.SaveScreenshot(QStringLiteral("progress_backup_%1.png").arg(name));
        EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    }
}

} // namespace
