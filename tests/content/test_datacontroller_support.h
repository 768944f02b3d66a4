#pragma once
// A live set of the long-lived managers over a temporary data folder, for the curriculum tests:
// the content reader on a copy of a content database, the statistics store and the own-lesson
// store initialised as at start-up, the preference service on an in-memory store, and the
// curriculum holder. Frames are driven by hand. The content reader is kept hidden so that it
// never starts the loading sequence; its reads work all the same.
#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "ownlessons/usermanager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "platform/screens.h"
#include "platform/sqlite.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsmanager.h"
#include "settings/playerprefsservice.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace gv::test {

inline QString BinaryDir()
{
    return qEnvironmentVariable("GENUVO_TEST_BINARY_DIR");
}
inline QString FixtureContentDb()
{
    return BinaryDir() + QStringLiteral("/tests/fixtures/my_database.sqlite");
}
inline QString ShippedContentDb()
{
    return BinaryDir() + QStringLiteral("/share/genuvo/my_database.sqlite");
}

// Runs one statement on a database file (test set-up only).
inline void ExecSql(const QString& path, const QString& sqlText)
{
    sql::Connection c(sql::ConnectionStringFor(path));
    c.Execute(sqlText);
}

class Managers {
public:
    // contentDb: the content database to copy into the data folder.
    explicit Managers(const QString& contentDb)
        : usePrefs_(&prefStore_)
    {
        Log::SetStderrEnabled(false);
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        previousDataPath_ = Files::DataPath();
        Files::SetDataPath(dir_.path());
        QDir().mkpath(dir_.path() + QStringLiteral("/data"));
        contentPath = dir_.path() + QStringLiteral("/data/my_database.sqlite");
        if (!QFile::copy(contentDb, contentPath))
            throw std::runtime_error("content database missing: " + contentDb.toStdString());
        QFile::setPermissions(contentPath, QFile::ReadOwner | QFile::WriteOwner);
        statsPath = dir_.path() + QStringLiteral("/data/my_stats.sqlite");

        prefs = new PlayerPrefsService();
        db = new DatabaseManager();
        db->SetActive(false);
        db->connectionString = sql::ConnectionStringFor(contentPath);
        stats = new StatisticsManager();
        userLessons = new UserLessonManager();
        dc = new DataController();
        dc->dbManager = db;
        for (GameObject* o : std::initializer_list<GameObject*>{prefs, db, stats, userLessons, dc})
            o->DontDestroyOnLoad();
        // "Game" is a screen without controllers here; the test sees each load.
        screens.Register(QStringLiteral("Game"), [](Screen&) {});
        QObject::connect(&screens, &ScreenManager::screenLoaded,
                         [this](const QString& name, ScreenManager::LoadMode) { loadedScreens.append(name); });
    }

    ~Managers()
    {
        engine_.DestroyAllObjects();
        engine_.FlushDestroyed();
        Files::SetDataPath(previousDataPath_);
    }

    // Word count, statistics tables and own-lesson table, as the loading sequence does.
    void InitStores()
    {
        Run(db, db->GetWordCountInDatabase());
        Run(stats, stats->InitAllTables());
        Run(userLessons, userLessons->InitUserLessonDB());
    }

    // The curriculum and the own lessons, as the loading sequence does.
    void LoadCurriculum()
    {
        Run(dc, dc->LoadBooks());
        Run(dc, dc->LoadUserLessons());
    }

    // Starts a routine on host and runs frames until it has ended.
    void Run(GameObject* host, Routine routine)
    {
        RoutineHandle h = host->StartRoutine(std::move(routine));
        for (int i = 0; i < 100 && h.Running(); ++i)
            frames.Step();
        ASSERT_FALSE(h.Running()) << "routine did not end";
    }

    void AddUserLesson(const QString& name, const QList<int32_t>& words)
    {
        Run(userLessons, userLessons->UserLessonInsert(UserLesson(-1, name, words)));
    }

    // Position of the book with this number in allBooks, of a chapter within it.
    int BookIndex(int32_t number) const
    {
        for (int i = 0; i < dc->allBooks.size(); ++i)
            if (dc->allBooks[i].number == number)
                return i;
        return -1;
    }
    int ChapterIndex(int bookIndex, int32_t chapterId) const
    {
        const auto& chapters = dc->allBooks[bookIndex].chapters;
        for (int i = 0; i < chapters.size(); ++i)
            if (chapters[i].id == chapterId)
                return i;
        return -1;
    }

private:
    QTemporaryDir dir_;
    QString previousDataPath_;
    MemoryPreferenceStore prefStore_;
    ScopedPreferenceStore usePrefs_;
    Engine engine_;

public:
    ScreenManager screens;
    SteppedDriver frames{engine_};
    QString contentPath;
    QString statsPath;
    PlayerPrefsService* prefs = nullptr;
    DatabaseManager* db = nullptr;
    StatisticsManager* stats = nullptr;
    UserLessonManager* userLessons = nullptr;
    DataController* dc = nullptr;
    QStringList loadedScreens;
    MemoryPreferenceStore& PrefStore() { return prefStore_; }
};

} // namespace gv::test
