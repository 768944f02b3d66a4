// The start-up of the app: terms gate, working copy of the content database, loading sequence with
// its progress, failure dialogue, and the hooks after the menu has loaded. Everything runs as in
// the app (the four screens as registered by the composition), with frames stepped by hand, on
// real SQLite files in temporary folders.
#include "test_startup_support.h"

#include "content/onsceneload.h"
#include "content/releasehelpers.h"
#include "engagement/hyperlinkbuttonmail.h"
#include "platform/sqlite.h"
#include "progress/achievementmanager.h"

#include <QSet>

#include <ostream>

namespace gv::test {
namespace {

// Yields -1 both when SQLite cannot read the file and when it has no version row. Callers that
// need a real version therefore check for a value above 0 first.
int ContentVersionOf(const QString& path)
{
    try {
        sql::Connection c(sql::ConnectionStringFor(path));
        sql::Statement s(c, QStringLiteral("SELECT value FROM settings WHERE setting = 'version'"));
        int v = -1;
        // Runs the query to its end, so if several rows matched the last one would count; with no
        // row v keeps its -1.
        while (s.Step())
            v = s.GetInt32(0);
        return v;
    } catch (const sql::Error&) {
        return -1;
    }
}

// Changes the stored number and nothing else, so the file stays a working content database that
// merely claims another age. The UPDATE adds no row if there is none, and an SQL error is not
// caught here, so it fails the calling test.
void SetContentVersion(const QString& path, int version)
{
    sql::Connection c(sql::ConnectionStringFor(path));
    c.Execute(QStringLiteral("UPDATE settings SET value = %1 WHERE setting = 'version'").arg(version));
}

// True when `expected` occurs in `lines` in this order (other lines may come between).
::testing::AssertionResult InOrder(const QStringList& lines, const QStringList& expected)
{
    // A single forward pass: the position never moves back, so each wanted line must come after
    // the match of the one before. With the lines a, x, b, the list {a, b} matches at 0 and 2; the
    // list {b, a} matches b at 2, leaves the position at 3, and reports a as missing.
    int at = 0;
    for (const QString& want : expected) {
        while (at < lines.size() && lines[at] != want)
            ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << want.toStdString()
                                                 << "\"\nlog:\n" << lines.join('\n').toStdString();
        // Moves past the match, so that one log line cannot stand for two equal entries in the
        // expected list.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

class Startup : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so tests do not see each other's files or
    // preferences. Several AppRun objects within one test share these folders, which is how a
    // later start finds what an earlier one left.
    AppFolders folders;
};

// --- First and second start ---------------------------------------------------------------------

TEST_F(Startup, FirstStartCopiesTheDatabaseAndReachesTheMenu)
{
    AppRun app(folders);
    // Without a working copy the start has to write one; if one were already here, its version
    // would decide instead.
    ASSERT_FALSE(QFile::exists(folders.workingCopy));
    // A negative result means the menu was not reached; the captured log is then printed to show
    // where the sequence stopped.
    ASSERT_GE(app.StartToMenu(), 0) << app.log.Lines().join('\n').toStdString();

    DatabaseManager* db = app.Db();
    EXPECT_TRUE(db->dbOverwrite);
    EXPECT_TRUE(db->dbWriteSuccess);
    // Compared after the whole sequence has run, so this also shows that loading leaves the
    // content database unwritten. Progress and own lessons belong in the separate user database.
    EXPECT_EQ(ReadBytes(folders.workingCopy), ReadBytes(folders.packagedDb));
    EXPECT_EQ(db->connectionString, QStringLiteral("URI=file:") + folders.workingCopy);
    EXPECT_GT(db->wordCountInDatabase, 0);
    EXPECT_TRUE(db->statsInit && db->userLessonsInit && db->bookDataLoaded && db->userLessonsLoaded);
    EXPECT_EQ(app.screens.ActiveScreenName(), QStringLiteral("MenuScreen"));
    EXPECT_TRUE(QFile::exists(folders.userDb));

    // A missing copy is not the same as an outdated one: it is written without this message, while
    // a damaged copy is reported as version 0.
    EXPECT_FALSE(app.log.AnyStartsWith(QStringLiteral("outdated database detected: ")));
    const QString shownPath = folders.workingCopy; // as it is, with forward slashes
    // The word total is taken from the manager, so the expected line follows the content of the
    // fixture and needs no change when words are added.
    EXPECT_TRUE(InOrder(app.log.Lines(), {
        QStringLiteral("checking if user has agreed to AGB"),
        QStringLiteral("AGB not accepted, show popup"),
        QStringLiteral("Writing/Overwriting db"),
        QStringLiteral("Loaded db file"),
        QStringLiteral("Copied db file success"),
        QStringLiteral("DB Path: ") + shownPath,
        QStringLiteral("done loading dictionary db"),
        QStringLiteral("Requesting total word count in the database"),
        QStringLiteral("total words in database: ") + QString::number(db->wordCountInDatabase),
        QStringLiteral("Statistics manager loading: complete"),
        QStringLiteral("done initiating user lesson db"),
        QStringLiteral("loading all book data done.."),
        QStringLiteral("loading all user lesson data done.."),
        QStringLiteral("All databases initialized, loading menu screen"),
        QStringLiteral("Everything is done loading!"),
    }));
    EXPECT_FALSE(app.log.Contains(QStringLiteral("Using old db copy")));
}

TEST_F(Startup, SecondStartKeepsTheCopyAndSkipsTheTermsDialogue)
{
    {
        // The inner scope ends the first run before the second begins, so only the files and the
        // preferences in the folders carry over.
        AppRun first(folders);
        ASSERT_GE(first.StartToMenu(), 0);
    }
    const QByteArray copy = ReadBytes(folders.workingCopy);
    // The time is needed besides the bytes: writing the same content again would leave the bytes
    // equal and go unnoticed.
    const QDateTime written = QFileInfo(folders.workingCopy).lastModified();

    AppRun second(folders);
    // Started by hand and for one frame only, because the screen has to be checked before the
    // loading sequence has moved on to the menu.
    second.Start();
    second.frames.Step();
    // Straight on to the loading screen: the dialogue never showed.
    EXPECT_EQ(second.screens.ActiveScreenName(), QStringLiteral("Persistant"));
    EXPECT_TRUE(second.log.Contains(QStringLiteral("AGB accepted, load persistance scene")));
    EXPECT_FALSE(second.log.Contains(QStringLiteral("AGB not accepted, show popup")));
    ASSERT_GE(second.StepUntil([&] { return second.EverythingLoaded(); }), 0);

    EXPECT_FALSE(second.Db()->dbOverwrite);
    EXPECT_TRUE(second.log.Contains(QStringLiteral("Using old db copy")));
    EXPECT_FALSE(second.log.Contains(QStringLiteral("Writing/Overwriting db")));
    EXPECT_FALSE(second.log.AnyStartsWith(QStringLiteral("outdated database detected: ")));
    EXPECT_EQ(ReadBytes(folders.workingCopy), copy);
    EXPECT_EQ(QFileInfo(folders.workingCopy).lastModified(), written);
    EXPECT_EQ(second.screens.ActiveScreenName(), QStringLiteral("MenuScreen"));
    // The menu-load counters grew once per start.
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("rateAppMenuLoadedCount"), -1), 2);
    // One from each run, added up in the shared preferences. The default of -1 keeps a missing key
    // apart from a real count.
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("ownLessonMenuLoadedCount"), -1), 2);
}

// A copy is replaced only if its version is lower than the packaged one. Were the packaged version
// 7, the copies with 6 and 0 would be replaced, and those with 7 and 12 kept.
TEST_F(Startup, VersionOfTheWorkingCopyDecidesWhetherItIsReplaced)
{
    const int current = ContentVersionOf(folders.packagedDb);
    ASSERT_GT(current, 0);
    struct Case {
        int version;
        bool replaced;
    };
    for (const Case c : {Case{current - 1, true}, Case{0, true}, Case{current, false}, Case{current + 5, false}}) {
        SCOPED_TRACE(c.version);
        // Each case starts again from the packaged bytes, because the case before has left its own
        // copy here. The accepted terms do carry over, so only the first case passes through the
        // dialogue.
        QFile::remove(folders.workingCopy);
        WriteBytes(folders.workingCopy, ReadBytes(folders.packagedDb));
        SetContentVersion(folders.workingCopy, c.version);

        AppRun app(folders);
        ASSERT_GE(app.StartToMenu(), 0);
        EXPECT_EQ(app.Db()->dbOverwrite, c.replaced);
        // A replaced copy carries the packaged version afterwards; a kept one still has its own
        // number, even when that is newer than the packaged one.
        EXPECT_EQ(ContentVersionOf(folders.workingCopy), c.replaced ? current : c.version);
        EXPECT_EQ(app.log.Contains(QStringLiteral("outdated database detected: ") + QString::number(c.version)),
                  c.replaced);
        EXPECT_EQ(app.log.Contains(QStringLiteral("Using old db copy")), !c.replaced);
    }
}

// --- Damaged working copies ---------------------------------------------------------------------

struct DamagedCopy {
    const char* name;
    // Receives the intact packaged bytes and returns what is put in place of the working copy.
    // Some cases cut a piece from them, others ignore them.
    std::function<QByteArray(const QByteArray& good)> make;
};
// Failure messages name the case instead of printing its bytes.
void PrintTo(const DamagedCopy& c, std::ostream* os) { *os << c.name; }

// Takes the folders from Startup and adds the parameter, so the plain Startup tests are not
// repeated for each case.
class DamagedWorkingCopy : public Startup, public ::testing::WithParamInterface<DamagedCopy> {};

// There is no separate repair path: a copy whose version cannot be read counts as version 0, which
// is below the packaged version, and so goes the ordinary way of an outdated copy.
TEST_P(DamagedWorkingCopy, IsReplacedAndTheMenuLoads)
{
    const QByteArray good = ReadBytes(folders.packagedDb);
    WriteBytes(folders.workingCopy, GetParam().make(good));

    AppRun app(folders);
    ASSERT_GE(app.StartToMenu(), 0) << app.log.Lines().join('\n').toStdString();
    EXPECT_TRUE(app.log.Contains(QStringLiteral("outdated database detected: 0")));
    EXPECT_TRUE(app.log.Contains(QStringLiteral("Copied db file success")));
    // Full equality also rules out remains of the damaged file, for instance a tail left behind by
    // a longer one.
    EXPECT_EQ(ReadBytes(folders.workingCopy), good);
    EXPECT_GT(app.Db()->wordCountInDatabase, 0);
}

// The cases range from no bytes at all to a valid SQLite file that lacks the settings table. The
// text file holds a high version number as plain text, which must not be taken for a version. The
// names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Copies, DamagedWorkingCopy, ::testing::Values(
    DamagedCopy{"empty", [](const QByteArray&) { return QByteArray(); }},
    DamagedCopy{"truncated", [](const QByteArray& good) { return good.left(good.size() / 3); }},
    DamagedCopy{"header_only", [](const QByteArray& good) { return good.left(100); }},
    DamagedCopy{"random_bytes", [](const QByteArray& good) { return RandomBytes(int(good.size())); }},
    DamagedCopy{"text_file", [](const QByteArray&) { return QByteArray("version\t999\n"); }},
    DamagedCopy{"no_settings_table", [](const QByteArray&) {
        // The bytes are read before the locals go. The connection is declared after the folder and
        // is therefore closed first, before the folder with its file is removed.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.sqlite"));
        sql::Connection c(sql::ConnectionStringFor(path));
        c.Execute(QStringLiteral("CREATE TABLE dictionary (id INTEGER, lemma TEXT)"));
        return ReadBytes(path);
    }}),
    [](const ::testing::TestParamInfo<DamagedCopy>& info) { return std::string(info.param.name); });

// --- Failures: the dialogue, and the menu never loads ---------------------------------------------

struct CopyFailure {
    const char* name;
    // Prepares the failure; returns the message the dialogue must show (empty: any non-empty one).
    std::function<QString(AppFolders&)> arrange;
};
void PrintTo(const CopyFailure& c, std::ostream* os) { *os << c.name; }

class CopyFails : public Startup, public ::testing::WithParamInterface<CopyFailure> {};

TEST_P(CopyFails, ShowsTheDialogueAndKeepsTheOldCopy)
{
    // An outdated old copy, so that this start has to write.
    WriteBytes(folders.workingCopy, ReadBytes(folders.packagedDb));
    SetContentVersion(folders.workingCopy, ContentVersionOf(folders.packagedDb) - 1);
    const QByteArray old = ReadBytes(folders.workingCopy);
    // Has to come after the lines above: some cases remove or spoil the packaged file, from which
    // the old copy and its version have just been made.
    const QString message = GetParam().arrange(folders);

    AppRun app(folders);
    EXPECT_EQ(app.StartToMenu(), -1);
    // Further frames after the failed wait, to show that the sequence has really stopped and the
    // menu is not just late.
    app.frames.Step(120);

    DatabaseManager* db = app.Db();
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(db->dbWriteSuccess);
    EXPECT_FALSE(db->everythingLoaded);
    EXPECT_FALSE(app.loadedScreens.contains(QStringLiteral("MenuScreen")));
    EXPECT_EQ(app.screens.ActiveScreenName(), QStringLiteral("Persistant"));
    EXPECT_TRUE(app.log.Contains(QStringLiteral("Copied db file fail")));
    EXPECT_FALSE(app.log.Contains(QStringLiteral("Copied db file success")));
    EXPECT_FALSE(app.log.Contains(QStringLiteral("done loading dictionary db")));
    EXPECT_FALSE(QFile::exists(folders.userDb)) << "nothing after the copy step may run";

    // The loading panel is still there to be asked, since only a finished menu load takes it away.
    auto* panel = qobject_cast<LoadingScreenPanel*>(app.screens.controller(QStringLiteral("LoadingScreen")));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->dbWriteFailDialogue->IsActiveInHierarchy());
    const QString shown = panel->dbWriteFailText->Text();
    // An empty message stands for a case whose wording is not fixed; the dialogue must still give
    // some reason.
    if (message.isEmpty())
        EXPECT_FALSE(shown.isEmpty());
    else
        EXPECT_EQ(shown, message);
    // The mail button carries the same text the user sees, so a report names the actual cause.
    EXPECT_EQ(panel->dbWriteFailMail->errorMessage, shown);
    // The user keeps the outdated but usable copy: a failed write must not touch it, not even in
    // part.
    EXPECT_EQ(ReadBytes(folders.workingCopy), old);
    // No temporary file is left beside the copy.
    EXPECT_EQ(QDir(QFileInfo(folders.workingCopy).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("my_database.sqlite")});
}

// The first case makes writing fail through a test hook, the others spoil the source. A packaged
// file that is empty or no database is refused with the same message and never takes the place of
// the old copy.
INSTANTIATE_TEST_SUITE_P(Failures, CopyFails, ::testing::Values(
    CopyFailure{"full_disk", [](AppFolders&) {
        Files::SetWriteFailureForTests(QStringLiteral("No space left on device"));
        return QStringLiteral("No space left on device");
    }},
    CopyFailure{"packaged_copy_missing", [](AppFolders& f) {
        QFile::remove(f.packagedDb);
        return QString();
    }},
    CopyFailure{"packaged_copy_not_a_database", [](AppFolders& f) {
        WriteBytes(f.packagedDb, RandomBytes(4096));
        return QStringLiteral("Die mitgelieferte Wörterbuchdatei ist beschädigt.");
    }},
    CopyFailure{"packaged_copy_empty", [](AppFolders& f) {
        WriteBytes(f.packagedDb, QByteArray());
        return QStringLiteral("Die mitgelieferte Wörterbuchdatei ist beschädigt.");
    }}),
    [](const ::testing::TestParamInfo<CopyFailure>& info) { return std::string(info.param.name); });

TEST_F(Startup, DataFolderThatCannotBeCreatedShowsTheDialogue)
{
    // A file where the "data" folder should be.
    WriteBytes(Files::Join(folders.DataPath(), QStringLiteral("data")), "not a folder");
    // There is no old copy in this test, and the path of the folder is taken by a plain file, so
    // the working copy has nowhere to go. The failure must end in the same dialogue as a failed
    // write.
    AppRun app(folders);
    EXPECT_EQ(app.StartToMenu(), -1);
    EXPECT_TRUE(app.log.Contains(QStringLiteral("Copied db file fail")));
    auto* panel = qobject_cast<LoadingScreenPanel*>(app.screens.controller(QStringLiteral("LoadingScreen")));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->dbWriteFailDialogue->IsActiveInHierarchy());
    EXPECT_FALSE(panel->dbWriteFailText->Text().isEmpty());
}

// The two databases are treated differently: without the content database loading stops, whereas
// errors in the user database are logged and the sequence goes on to the menu.
TEST_F(Startup, UserDatabaseThatIsNotADatabaseStillReachesTheMenu)
{
    WriteBytes(folders.userDb, RandomBytes(8192));
    AppRun app(folders);
    ASSERT_GE(app.StartToMenu(), 0) << app.log.Lines().join('\n').toStdString();
    EXPECT_EQ(app.screens.ActiveScreenName(), QStringLiteral("MenuScreen"));
    // Shows that the unusable file was really met; without this line the test would also pass if
    // the file were never opened.
    EXPECT_TRUE(app.log.AnyStartsWith(QStringLiteral("Database Command Failed")));
    EXPECT_TRUE(app.log.Contains(QStringLiteral("Everything is done loading!")));
}

// --- Progress bar ---------------------------------------------------------------------------------

TEST_F(Startup, ProgressPerStep)
{
    AppRun app(folders);
    // Started by hand, because the signal below has to be connected after the loading panel exists
    // and before its first text is set.
    app.Start();
    app.frames.Step(2);
    app.AcceptTerms();

    auto* panel = qobject_cast<LoadingScreenPanel*>(app.screens.controller(QStringLiteral("LoadingScreen")));
    ASSERT_NE(panel, nullptr);
    struct Seen {
        QString text;
        double value;
        bool fill;
    };
    std::vector<Seen> seen;
    // Each update sets the text first and then the bar, so when a new text arrives the bar still
    // shows the previous update's value.
    auto closeLast = [&] {
        // Completes the newest entry with the present state of the bar. When "Wörter .." arrives,
        // the bar still stands at 0.0, and that value goes to the entry for "Wörterbuch Datenbank
        // ..".
        if (!seen.empty()) {
            seen.back().value = panel->progressBar->Value();
            seen.back().fill = panel->progressBarFill->IsActive();
        }
    };
    QObject::connect(panel->loadingText, &TextElement::textChanged, [&] {
        closeLast();
        // The -1.0 is a placeholder outside the range of the bar, so an entry that is never
        // completed fails the comparison below.
        seen.push_back({panel->loadingText->Text(), -1.0, false});
    });
    // The panel goes away when the menu has loaded; read it for the last time just before.
    bool menuLoaded = false;
    QObject::connect(&app.screens, &ScreenManager::screenLoaded, [&](const QString& name, ScreenManager::LoadMode) {
        // The last text has no successor to complete its entry, so this is done here. The flag
        // limits it to the first menu load, as the panel may not be read later.
        if (name == QStringLiteral("MenuScreen") && !menuLoaded) {
            menuLoaded = true;
            closeLast();
            QObject::disconnect(panel->loadingText, nullptr, nullptr, nullptr);
        }
    });

    ASSERT_GE(app.StepUntil([&] { return app.EverythingLoaded(); }), 0);
    ASSERT_TRUE(menuLoaded);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].text, QStringLiteral("Wörterbuch Datenbank .."));
    EXPECT_DOUBLE_EQ(seen[0].value, 0.0);
    // The bar is divided into eight shares, seven for the loading steps and one for the menu. The
    // values run from 2/8 = 0.25 to 7/8 = 0.875; a bar at 1/8 is not seen, as no text of its own
    // goes with it.
    const std::vector<std::pair<QString, double>> expected = {
        {QStringLiteral("Wörter .."), 0.25},
        {QStringLiteral("Statistik Datenbank .."), 0.375},
        {QStringLiteral("Nutzer Übungen Datenbank .."), 0.5},
        {QStringLiteral("Übungen .."), 0.625},
        {QStringLiteral("Nutzer Übungen .."), 0.75},
        {QStringLiteral("Menü .."), 0.875},
    };
    // One more than the list because of the first text, checked above. The exact count also
    // catches an additional or repeated text.
    ASSERT_EQ(seen.size(), expected.size() + 1);
    EXPECT_FALSE(seen[0].fill);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(seen[i + 1].text, expected[i].first);
        EXPECT_DOUBLE_EQ(seen[i + 1].value, expected[i].second);
        EXPECT_TRUE(seen[i + 1].fill);
    }
    // The panel went away once the menu had loaded.
    EXPECT_TRUE(app.Db()->LoadingScreen.isNull());
}

TEST(LoadingScreenProgress, ArithmeticAndTheSliverRule)
{
    Engine engine;
    auto* db = new DatabaseManager();
    db->SetActive(false); // no loading sequence: only the bar
    auto* panel = new LoadingScreenPanel(db);
    db->SetLoadingScreen(panel);
    // The expected progress is (things + level) / 8: 7 steps and a menu level of 0.5 give 7.5 / 8
    // = 0.9375. The fill stays hidden while the bar is too short: 0.3 / 8 = 0.0375 hides it, 0.4 /
    // 8 = 0.05 shows it.
    struct Case {
        int things;
        float level;
        double progress;
        bool fill;
    };
    for (const Case c : {Case{0, 0.0f, 0.0, false}, Case{0, 0.3f, 0.0375, false}, Case{0, 0.4f, 0.05, true},
                         Case{1, 0.0f, 0.125, true}, Case{7, 0.0f, 0.875, true}, Case{7, 0.5f, 0.9375, true},
                         Case{7, 1.0f, 1.0, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 steps, menu %2").arg(c.things).arg(c.level).toStdString());
        // The counters are set directly, since the hidden manager runs no sequence that would
        // raise them.
        db->thingsLoaded = c.things;
        db->levelLoadProgress = c.level;
        db->LoadingScreenUpdateProgressBar(QStringLiteral("Menü .."));
        // Compared with a tolerance because the level is a float, and 0.3f is not exactly 0.3.
        EXPECT_NEAR(panel->progressBar->Value(), c.progress, 1e-6);
        EXPECT_EQ(panel->progressBarFill->IsActive(), c.fill);
        EXPECT_EQ(panel->loadingText->Text(), QStringLiteral("Menü .."));
    }
    db->LoadingScreenDestroy();
    // The pointers are checked only after the flush, which carries out the pending destruction.
    engine.FlushDestroyed();
    EXPECT_TRUE(db->LoadingScreen.isNull());
    EXPECT_TRUE(db->progressBar.isNull());
    // Without the panel the bar updates do nothing.
    db->LoadingScreenUpdateProgressBar(QStringLiteral("Wörter .."));
    // A second call finds no panel and must be harmless too.
    db->LoadingScreenDestroy();
    engine.DestroyAllObjects();
    engine.FlushDestroyed();
}

// --- Terms gate -------------------------------------------------------------------------------------

TEST_F(Startup, ProceedWorksOnlyWhileBothTogglesAreOn)
{
    AppRun app(folders);
    app.Start();
    app.frames.Step(2);
    AgreeToTermsPopup* popup = app.Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsActiveInHierarchy());
    EXPECT_FALSE(popup->proceedButton->Interactable());

    struct Flip {
        ToggleElement* toggle;
        bool on;
        bool proceedUsable;
    };
    // Each row builds on the state left by the rows before, so their order matters. The last one
    // leaves privacy on and the terms off, which the steps after the loop rely on.
    const Flip flips[] = {
        {popup->privacyToggle, true, false},
        {popup->agbToggle, true, true},
        {popup->privacyToggle, false, false}, // one off again: inactive again
        {popup->privacyToggle, true, true},
        {popup->agbToggle, false, false},
    };
    for (const Flip& f : flips) {
        // Takes the path of a user's tap, so that the popup's own handlers update its two flags
        // and the button.
        f.toggle->SetIsOnFromUser(f.on);
        EXPECT_EQ(popup->privacyAgreed, popup->privacyToggle->IsOn());
        EXPECT_EQ(popup->agbAgreed, popup->agbToggle->IsOn());
        EXPECT_EQ(popup->proceedButton->Interactable(), f.proceedUsable);
    }
    // A tap while it is inactive changes nothing.
    EXPECT_FALSE(popup->proceedButton->Click());
    // Calls the handler past the button, so the popup has to check the two flags itself and cannot
    // rely on the button being inactive.
    popup->OnClickProceed();
    app.frames.Step(3);
    EXPECT_EQ(app.screens.ActiveScreenName(), QStringLiteral("Start"));
    // A stored 0, not the default of -1: the key exists and says that the terms are not accepted.
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("agbAccepted"), -1), 0);

    // One toggle is enough here, as privacy is still on from the loop.
    popup->agbToggle->SetIsOnFromUser(true);
    EXPECT_TRUE(popup->proceedButton->Click());
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("agbAccepted"), -1), 1);
    // No frame is stepped in between: the click itself stores the consent and changes the screen.
    EXPECT_EQ(app.screens.ActiveScreenName(), QStringLiteral("Persistant"));
    ASSERT_GE(app.StepUntil([&] { return app.EverythingLoaded(); }), 0);
}

TEST_F(Startup, ClearedPreferencesBringTheDialogueBack)
{
    {
        AppRun first(folders);
        ASSERT_GE(first.StartToMenu(), 0);
        // Done while the first run is still alive, because the service belongs to it. What is
        // cleared is the shared store, so the second start finds no consent.
        PlayerPrefsService::Instance()->ClearAll();
    }
    AppRun second(folders);
    second.Start();
    second.frames.Step(2);
    EXPECT_EQ(second.screens.ActiveScreenName(), QStringLiteral("Start"));
    ASSERT_NE(second.Popup(), nullptr);
    EXPECT_TRUE(second.Popup()->IsActiveInHierarchy());
}

TEST_F(Startup, TermsTextsAreShownAndAMissingOneSaysSo)
{
    AppRun app(folders);
    app.Start();
    app.frames.Step(3);
    AgreeToTermsPopup* popup = app.Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->privacyText->text->Text().contains(QStringLiteral("Gerät")));
    EXPECT_TRUE(popup->privacyText->text->Text().contains(QStringLiteral("sendet nichts")));
    EXPECT_FALSE(popup->agbText->text->Text().isEmpty());

    // Removed only after the popup has read its own texts, so the missing file affects just the
    // extra element made next.
    QFile::remove(Files::Join(folders.PackagedPath(), QStringLiteral("text/terms.txt")));
    auto* extra = new LoadTextFileIntoText(nullptr, QStringLiteral("text/terms.txt"));
    // The file is read once frames run and not in the constructor, so a step is needed before the
    // text can be checked.
    app.frames.Step();
    EXPECT_EQ(extra->text->Text(), LoadTextFileIntoText::unreadableText);
    EXPECT_TRUE(app.log.AnyStartsWith(QStringLiteral("could not read text file ")));
}

TEST_F(Startup, QuitButtonsEndTheApp)
{
    int quits = 0;
    const auto previous = QuitApp::QuitHandler();
    // The handler is shared by the whole process and this one refers to a local counter, so the
    // previous one is put back at the end.
    QuitApp::QuitHandler() = [&] { ++quits; };
    AppRun app(folders);
    app.Start();
    app.frames.Step(2);
    auto* gate = qobject_cast<AppTrackingTransparencyManager*>(
        app.screens.controller(QStringLiteral("AppTrackingTransparencyManager")));
    ASSERT_NE(gate, nullptr);
    gate->quitApp->Quit();
    EXPECT_EQ(quits, 1);
    QuitApp::QuitHandler() = previous;
}

// --- After the menu has loaded ---------------------------------------------------------------------

TEST_F(Startup, MenuLoadHooksRunAfterEveryMenuLoad)
{
    AppRun app(folders);
    ASSERT_GE(app.StartToMenu(), 0);
    app.frames.Step();
    EXPECT_TRUE(app.Db()->LoadingScreen.isNull());
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("rateAppMenuLoadedCount"), -1), 1);
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("ownLessonMenuLoadedCount"), -1), 1);

    // The crown totals are reconciled at each arrival on the menu: a counter behind the
    // statistics is raised.
    sql::Connection(sql::ConnectionStringFor(folders.userDb))
        .Execute(QStringLiteral("INSERT INTO stats_lessons (lesson_id, bronze, silver, gold) VALUES (101, 2, 0, 1)"));
    // Loading another screen must not count as a menu load, so the counter stays at 1 until the
    // menu comes back.
    app.screens.LoadScreen(QStringLiteral("Game"));
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("rateAppMenuLoadedCount"), -1), 1);
    app.screens.LoadScreen(QStringLiteral("MenuScreen"));
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("rateAppMenuLoadedCount"), -1), 2);
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("ownLessonMenuLoadedCount"), -1), 2);
    // Both values come from the row inserted above with 2 bronze, 0 silver and 1 gold. No frame is
    // stepped after the load, so the hooks have run by the time it returns.
    EXPECT_EQ(AchievementManager::Instance()->crowns.gold, 1);
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("bronzeCrownsRecieved"), -1), 2);

    // The long-lived managers are still the same objects.
    EXPECT_NE(DatabaseManager::Instance(), nullptr);
    EXPECT_TRUE(DatabaseManager::Instance()->everythingLoaded);
    EXPECT_NE(PlayerPrefsService::Instance(), nullptr);
}

TEST_F(Startup, HooksFollowTheActiveState)
{
    AppRun app(folders);
    ASSERT_GE(app.StartToMenu(), 0);
    auto* hooks = SingleInstance<OnSceneLoad>::Instance();
    ASSERT_NE(hooks, nullptr);
    // While the hook object is inactive, a menu load passes without being counted.
    hooks->SetActive(false);
    app.screens.LoadScreen(QStringLiteral("MenuScreen"));
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("rateAppMenuLoadedCount"), -1), 1);
    hooks->SetActive(true);
    app.screens.LoadScreen(QStringLiteral("MenuScreen"));
    // The result is 2 and not 3: the load missed while inactive is not made up for later.
    EXPECT_EQ(folders.prefs.GetInt(QStringLiteral("rateAppMenuLoadedCount"), -1), 2);
}

// --- Release helpers ---------------------------------------------------------------------------------

TEST_F(Startup, ReleaseBuildSilencesTheLogButTheSequenceIsTheSame)
{
    // The switch is static and outlives the app, so the test makes sure it starts out on;
    // otherwise finding it off later would prove nothing.
    ASSERT_TRUE(Log::OutputEnabled());
    {
        CompositionOptions release;
        release.releaseBuild = true;
        AppRun app(folders, release);
        ASSERT_GE(app.StartToMenu(), 0);
        EXPECT_FALSE(Log::OutputEnabled());
        // Captures still see what would have been written.
        EXPECT_TRUE(app.log.Contains(QStringLiteral("Everything is done loading!")));
    }
    // Switched on again by hand, because ending the app does not do it and later tests expect
    // output.
    Log::SetOutputEnabled(true);
}

TEST(ReleaseDisable, HidesItsObjectWhenItStarts)
{
    Engine engine;
    SteppedDriver frames(engine);
    auto* devOnly = new ReleaseDisable();
    EXPECT_TRUE(devOnly->IsActive());
    // The object is still active right after construction and hides itself in its first frame.
    frames.Step();
    EXPECT_FALSE(devOnly->IsActive());
    // The object was made with new and is not deleted here; the engine removes it, and the flush
    // completes that before the engine itself goes.
    engine.DestroyAllObjects();
    engine.FlushDestroyed();
}

} // namespace
} // namespace gv::test
