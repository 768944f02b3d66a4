// DatabaseManager's start-up part: the loading sequence that puts the working copy of the content
// database into place, runs the start-up steps of the other long-lived managers one after another
// and loads the menu, with a progress bar and a status text per step.
#include "content/databasemanager.h"

#include "content/datacontroller.h"
#include "content/loadingscreen.h"
#include "engagement/hyperlinkbuttonmail.h"
#include "ownlessons/usermanager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "progress/statisticsmanager.h"

#include <QFile>

namespace gv {
namespace {

// Every SQLite database file begins with these 16 bytes.
constexpr char kSqliteHeader[] = "SQLite format 3";  // and the terminating zero byte
constexpr int kSqliteHeaderSize = 16;

const QString kMenuScreen = QStringLiteral("MenuScreen");

} // namespace

void DatabaseManager::SetLoadingScreen(LoadingScreenPanel* panel)
{
    LoadingScreen = panel;
    progressBar = panel ? panel->progressBar : nullptr;
    progressBarFill = panel ? panel->progressBarFill : nullptr;
    loadingText = panel ? panel->loadingText : nullptr;
    dbWriteFailDialogue = panel ? panel->dbWriteFailDialogue : nullptr;
    dbWriteFailDialogueLayout = panel ? panel->dbWriteFailDialogueLayout : nullptr;
    dbWriteFailText = panel ? panel->dbWriteFailText : nullptr;
    dbWriteFailMail = panel ? panel->dbWriteFailMail : nullptr;
}

void DatabaseManager::Start()
{
    DontDestroyOnLoad();
    thingsLoaded = 0;
    levelLoadProgress = 0.0f;
    if (progressBar)
        progressBar->SetValue(0.0);
    LoadingScreenUpdateProgressBar(QStringLiteral("Wörterbuch Datenbank .."));

    dbWriteSuccess = false;
    wordCountInDatabase = 0;
    userLessonsLoaded = false;
    statsInit = false;
    userLessonsInit = false;
    bookDataLoaded = false;
    dbOverwrite = true;

    StartRoutine(InitDB());
}

void DatabaseManager::LoadingScreenUpdateProgressBar(const QString& text)
{
    if (loadingText)
        loadingText->SetText(text);
    const float progress = (levelLoadProgress + float(thingsLoaded)) * 0.125f;
    // An empty bar shows no sliver of its fill.
    if (progressBarFill)
        progressBarFill->SetActive(progress >= 0.05f);
    if (progressBar)
        progressBar->SetValue(progress);
}

void DatabaseManager::LoadingScreenDestroy()
{
    if (LoadingScreen && !LoadingScreen->IsDestroyed())
        LoadingScreen->Destroy();
    SetLoadingScreen(nullptr);
}

Routine DatabaseManager::InitDB()
{
    // Until the sequence ends (or is stopped), a frame in which its steps went on is followed by
    // the next one at once: most steps take far less than a display frame and only wait for the
    // next frame; the texts and the bar still change step by step, in the same order.
    UnpacedFrames unpaced;

    // A step: one more step begun, then its text with the new progress.
    auto step = [this](const QString& text) {
        ++thingsLoaded;
        LoadingScreenUpdateProgressBar(text);
    };

    ++thingsLoaded; // the text stays "Wörterbuch Datenbank .."
    co_await RunDbCode(dbFileName);

    if (!dbWriteSuccess) {
        // The dialogue with the failure's message stays; nothing after this runs in this process.
        if (dbWriteFailDialogue)
            dbWriteFailDialogue->SetActive(true);
        // Lay the screen out now, and the dialogue's own layout once more, so that it shows at
        // its final size with the message in it.
        LayoutElement::RefreshAll();
        if (dbWriteFailDialogueLayout) {
            dbWriteFailDialogueLayout->SetActive(false);
            dbWriteFailDialogueLayout->SetActive(true);
        }
        co_return;
    }

    Log::Debug(QStringLiteral("done loading dictionary db"));
    step(QStringLiteral("Wörter .."));
    co_await GetWordCountInDatabase();
    Log::Debug(QStringLiteral("total words in database: ") + QString::number(wordCountInDatabase));

    step(QStringLiteral("Statistik Datenbank .."));
    if (auto* stats = StatisticsManager::Instance()) {
        stats->StartRoutine(stats->InitAllTables());
        co_await WaitUntil{[this] { return statsInit; }};
    } else {
        Log::Debug(QStringLiteral("no statistics manager, statistics skipped"));
    }

    step(QStringLiteral("Nutzer Übungen Datenbank .."));
    if (auto* lessons = UserLessonManager::Instance()) {
        lessons->StartRoutine(lessons->InitUserLessonDB());
        co_await WaitUntil{[this] { return userLessonsInit; }};
    } else {
        Log::Debug(QStringLiteral("no user lesson manager, user lessons skipped"));
    }

    step(QStringLiteral("Übungen .."));
    DataController* curriculum = DataController::Instance();
    if (curriculum) {
        curriculum->StartRoutine(curriculum->LoadBooks());
        co_await WaitUntil{[this] { return bookDataLoaded; }};
    } else {
        Log::Debug(QStringLiteral("no data controller, curriculum skipped"));
    }

    step(QStringLiteral("Nutzer Übungen .."));
    curriculum = DataController::Instance();
    if (curriculum) {
        curriculum->StartRoutine(curriculum->LoadUserLessons());
        co_await WaitUntil{[this] { return userLessonsLoaded; }};
    }

    step(QStringLiteral("Menü .."));
    Log::Debug(QStringLiteral("All databases initialized, loading menu screen"));
    ScreenManager* screens = ScreenManager::Instance();
    std::shared_ptr<const ScreenLoad> load = screens ? screens->LoadScreenAsync(kMenuScreen) : nullptr;
    if (!load) {
        Log::Debug(QStringLiteral("no screen manager, menu screen not loaded"));
        co_return;
    }
    while (!load->IsDone()) {
        if (load->Failed()) {
            // Another screen load took over (or the menu is not registered): the menu never came.
            Log::Debug(QStringLiteral("menu screen load did not finish"));
            co_return;
        }
        levelLoadProgress = float(load->Progress());
        LoadingScreenUpdateProgressBar(QStringLiteral("Menü .."));
        co_await NextFrame{};
    }

    everythingLoaded = true;
    Log::Debug(QStringLiteral("Everything is done loading!"));
    co_await NextFrame{};
}

Routine DatabaseManager::RunDbCode(QString fileName)
{
    const QString folder = Files::Join(Files::DataPath(), QStringLiteral("data"));
    const QString path = Files::Join(folder, fileName);
    connectionString = QStringLiteral("URI=file:") + path;

    bool keep = false;
    if (Files::FileExists(path)) {
        // A damaged copy, or one without a settings table, reads as version 0.
        const int32_t version = GetSetting(QStringLiteral("version"));
        if (version >= currentDatabaseVersion) {
            dbOverwrite = false;
            keep = true;
        } else {
            Log::Debug(QStringLiteral("outdated database detected: ") + QString::number(version));
        }
    }

    if (!keep) {
        dbOverwrite = true;
        Log::Debug(QStringLiteral("Writing/Overwriting db"));

        const QString packaged = Files::Join(Files::PackagedDataPath(), fileName);
        QString error;
        // A broken package (the file missing, unreadable, or not a database) is handled like a
        // failed write: the copy cannot be made, so the app stops at the failure dialogue rather
        // than writing a copy it would replace again at every start. Only the header is read
        // here; the copy itself goes from file to file (Files::CopyFile), not through memory.
        bool readable = false;
        {
            QFile file(packaged.startsWith(QLatin1String("qrc:/")) ? packaged.mid(3) : packaged);
            if (!file.open(QIODevice::ReadOnly)) {
                error = file.errorString();
            } else if (file.read(kSqliteHeaderSize) != QByteArray(kSqliteHeader, kSqliteHeaderSize)) {
                error = QStringLiteral("Die mitgelieferte Wörterbuchdatei ist beschädigt.");
            } else {
                readable = true;
            }
        }
        if (!readable) {
            Log::Debug(QStringLiteral("Could not read packaged db file ") + packaged + QStringLiteral(": ")
                       + error);
            FailCopy(error);
            co_return;
        }

        Log::Debug(QStringLiteral("Loaded db file"));
        if (!Files::DirExists(folder))
            Files::CreateDir(folder);
        // Copied to a temporary file beside the copy and renamed over it: a crash or a full
        // disk mid-write leaves the old copy whole.
        if (!Files::CopyFile(packaged, path, &error)) {
            FailCopy(error);
            co_return;
        }
    }

    dbWriteSuccess = true;
    Log::Debug(dbOverwrite ? QStringLiteral("Copied db file success") : QStringLiteral("Using old db copy"));
    Log::Debug(QStringLiteral("DB Path: ") + path);
}

void DatabaseManager::FailCopy(const QString& message)
{
    if (dbWriteFailText)
        dbWriteFailText->SetText(message);
    if (dbWriteFailMail)
        dbWriteFailMail->SetErrorMessage(message);
    dbWriteSuccess = false;
    Log::Debug(QStringLiteral("Copied db file fail"));
}

} // namespace gv
