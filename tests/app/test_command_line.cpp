// The built program as a process: what it prints and how it exits for each kind of command line.
// --help and --version need no display and no data folder; bad command lines get a short usage
// error and status 2; a normal start keeps the terminal quiet (the log goes to the file, Qt's own
// messages too), --verbose prints the log as well; a start without a usable display says why.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

// Failures show texts as text, not as the bytes of each character.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

#ifdef GENUVO_RELEASE_BUILD
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif

struct Outcome {
    int status = -1;
    bool crashed = false;
    QString out;
    QString err;
};

Outcome RunApp(const QStringList& arguments, const QProcessEnvironment& env, const QString& workDir, int timeoutMs = 60000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.start(QStringLiteral(GENUVO_APP), arguments);
    Outcome run;
    if (!p.waitForStarted(10000) || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        run.err = QStringLiteral("<did not finish>");
        return run;
    }
    run.crashed = p.exitStatus() != QProcess::NormalExit;
    run.status = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Nothing from the caller's environment: no display, no platform choice, no data folder.
QProcessEnvironment Bare(const QString& home)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), home);
    // A sanitizer build's settings (the test preset's) reach the program as well.
    const QProcessEnvironment mine = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("UBSAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS")})
        if (mine.contains(name))
            env.insert(name, mine.value(name));
    return env;
}

// A window without a display, on its own data folder.
QProcessEnvironment Offscreen(const QTemporaryDir& scratch)
{
    QProcessEnvironment env = Bare(scratch.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    QDir(scratch.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(scratch.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.path() + QStringLiteral("/runtime"));
    return env;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A data folder whose learner has accepted the terms and done the tutorial: starts reach the menu.
void WriteAcceptedPreferences(const QString& dataDir)
{
    QDir().mkpath(dataDir);
    QFile f(dataDir + QStringLiteral("/preferences.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"format\":1,\"values\":{\"agbAccepted\":{\"int\":1},\"tutorialStep\":{\"int\":99}}}");
}

// --- Answered without a window ----------------------------------------------------------------------

struct InfoCase {
    const char* name;
    QStringList arguments;
    QString expectedStart; // stdout begins with this
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

class AnsweredWithoutWindow : public ::testing::TestWithParam<InfoCase> {};

TEST_P(AnsweredWithoutWindow, ExitsZeroPrintingOnlyTheTextAndTouchingNothing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Unwritable for an ordinary user; for root (who may write anyway) the check below that the
    // folder stays empty still shows that nothing was made.
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Outcome run = RunApp(GetParam().arguments, Bare(home.path()), home.path());
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(GetParam().expectedStart)) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(Entries(home.path()), QStringList());
}

const QString kUsage = QStringLiteral("Usage: genuvo [options] [link]\n");
const QString kVersion = QStringLiteral("Genuvo " GENUVO_VERSION_TEXT "\n");

INSTANTIATE_TEST_SUITE_P(Options, AnsweredWithoutWindow, ::testing::Values(
    InfoCase{"Help", {QStringLiteral("--help")}, kUsage},
    InfoCase{"ShortHelp", {QStringLiteral("-h")}, kUsage},
    InfoCase{"HelpBeforeOtherOptions", {QStringLiteral("--help"), QStringLiteral("--developer"), QStringLiteral("--verbose")}, kUsage},
    InfoCase{"Version", {QStringLiteral("--version")}, kVersion},
    InfoCase{"ShortVersion", {QStringLiteral("-v")}, kVersion}),
    [](const ::testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpNamesEveryOption)
{
    QTemporaryDir home;
    const Outcome run = RunApp({QStringLiteral("--help")}, Bare(home.path()), home.path());
    for (const char* option : {"--help", "--version", "--data-dir <DIR>", "--verbose", "--developer",
                               "--deliver-reminders", "--report-startup", "--screenshot <FILE>",
                               "--quit-after <SECONDS>", "link"})
        EXPECT_TRUE(run.out.contains(QLatin1String(option))) << option;
}

TEST(CommandLine, VersionIsTheWholeOutput)
{
    QTemporaryDir home;
    EXPECT_EQ(RunApp({QStringLiteral("--version")}, Bare(home.path()), home.path()).out, kVersion);
}

// --- Command lines that cannot be used ----------------------------------------------------------------

struct BadCase {
    const char* name;
    QStringList arguments;
    QString reason; // the first line of stderr after "genuvo: "
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class UnusableCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(UnusableCommandLine, ExitsTwoWithAShortUsageErrorAndNoWindow)
{
    QTemporaryDir home;
    // No display: a window would abort instead of exiting 2.
    const Outcome run = RunApp(GetParam().arguments, Bare(home.path()), home.path());
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, QStringLiteral("genuvo: ") + GetParam().reason + QStringLiteral("\n") + kUsage +
                           QStringLiteral("Try 'genuvo --help' for more information.\n"));
    EXPECT_EQ(Entries(home.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Options, UnusableCommandLine, ::testing::Values(
    BadCase{"UnknownLongOption", {QStringLiteral("--frobnicate")}, QStringLiteral("Unknown option 'frobnicate'.")},
    BadCase{"UnknownShortOption", {QStringLiteral("-x")}, QStringLiteral("Unknown option 'x'.")},
    BadCase{"UnknownBesideHelp", {QStringLiteral("--help"), QStringLiteral("--frobnicate")}, QStringLiteral("Unknown option 'frobnicate'.")},
    BadCase{"MissingValue", {QStringLiteral("--data-dir")}, QStringLiteral("Missing value after '--data-dir'.")},
    BadCase{"SecondsNotANumber", {QStringLiteral("--quit-after"), QStringLiteral("soon")}, QStringLiteral("--quit-after needs a number of seconds.")},
    BadCase{"NegativeSeconds", {QStringLiteral("--quit-after=-1")}, QStringLiteral("--quit-after needs a number of seconds.")},
    BadCase{"TwoLinks", {QStringLiteral("genuvo://ubung?a"), QStringLiteral("genuvo://ubung?b")}, QStringLiteral("Only one link can be given (got 2 arguments).")}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// --- Starts with a window ------------------------------------------------------------------------------

TEST(CommandLine, NormalStartPrintsNothingAndLogsToTheFile)
{
    QTemporaryDir scratch;
    const QString data = scratch.path() + QStringLiteral("/data");
    QProcessEnvironment env = Offscreen(scratch);
    // A Qt category that speaks at every start: its line must go to the log, not the terminal.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.general=true"));
    const Outcome run = RunApp({QStringLiteral("--data-dir"), data, QStringLiteral("--quit-after"), QStringLiteral("2")}, env,
                           scratch.path());
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, QString());
    const QString log = ReadText(data + QStringLiteral("/genuvo.log"));
    if (kReleaseBuild) {
        EXPECT_FALSE(QFile::exists(data + QStringLiteral("/genuvo.log"))) << log.toStdString();
    } else {
        EXPECT_TRUE(log.contains(QStringLiteral("checking if user has agreed to AGB\n"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("qt.scenegraph.general: "))) << log.toStdString();
    }
}

// The views are compiled into the program: a start to the menu (and on until the round's view has
// been prepared in the background) compiles no QML file, so it writes nothing to the QML cache.
TEST(CommandLine, AStartCompilesNoViewAndWritesNoQmlCache)
{
    QTemporaryDir scratch;
    const QString data = scratch.path() + QStringLiteral("/data");
    const QString cache = scratch.path() + QStringLiteral("/cache");
    WriteAcceptedPreferences(data);
    QProcessEnvironment env = Offscreen(scratch);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    const Outcome run = RunApp({QStringLiteral("--report-startup"), QStringLiteral("--data-dir"), data,
                                QStringLiteral("--quit-after"), QStringLiteral("4")},
                               env, scratch.path());
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.out.startsWith(QStringLiteral("startup ms="))) << run.out.toStdString() << run.err.toStdString();
    QStringList compiled;
    for (QDirIterator it(cache, {QStringLiteral("*.qmlc"), QStringLiteral("*.jsc")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        compiled << it.next();
    EXPECT_TRUE(compiled.isEmpty()) << compiled.size() << " QML files compiled at run time, e.g. "
                                    << compiled.value(0).toStdString();
}

// A second start on the same day writes no reminder schedule (the file keeps its inode, time and
// bytes) and saves the preferences once for the menu's two load counters.
TEST(CommandLine, ASecondStartTheSameDayKeepsTheReminderFile)
{
    QTemporaryDir scratch;
    const QString data = scratch.path() + QStringLiteral("/data");
    WriteAcceptedPreferences(data);
    const QString reminders = data + QStringLiteral("/reminders.json");
    const QDate day = QDate::currentDate();
    auto start = [&] {
        const Outcome run = RunApp({QStringLiteral("--report-startup"), QStringLiteral("--data-dir"), data,
                                    QStringLiteral("--quit-after"), QStringLiteral("3")},
                                   Offscreen(scratch), scratch.path());
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("startup ms="))) << "reached the menu";
    };
    auto stamp = [&] {
        const QFileInfo info(reminders);
        return std::make_tuple(info.exists(), info.fileTime(QFileDevice::FileModificationTime), ReadText(reminders));
    };
    start();
    const auto first = stamp();
    ASSERT_TRUE(std::get<0>(first));
    const QString prefsAfterFirst = ReadText(data + QStringLiteral("/preferences.json"));
    ASSERT_TRUE(prefsAfterFirst.contains(QStringLiteral("\"rateAppMenuLoadedCount\"")));
    start();
    if (QDate::currentDate() != day)
        GTEST_SKIP() << "midnight passed between the starts";
    EXPECT_EQ(stamp(), first) << "the schedule was written again";
    const QString prefs = ReadText(data + QStringLiteral("/preferences.json"));
    const QRegularExpression count(QStringLiteral("\"(rateApp|ownLesson)MenuLoadedCount\"\\s*:\\s*\\{\\s*\"int\"\\s*:\\s*(\\d+)"));
    QStringList counts;
    for (auto it = count.globalMatch(prefs); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        counts << m.captured(1) + QLatin1Char('=') + m.captured(2);
    }
    counts.sort();
    EXPECT_EQ(counts, (QStringList{QStringLiteral("ownLesson=2"), QStringLiteral("rateApp=2")})) << prefs.toStdString();
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/preferences.json.damaged")));
}

TEST(CommandLine, VerbosePrintsTheLogLinesAsTheFileHasThem)
{
    QTemporaryDir scratch;
    const QString data = scratch.path() + QStringLiteral("/data");
    WriteAcceptedPreferences(data);
    const Outcome run = RunApp({QStringLiteral("--verbose"), QStringLiteral("--data-dir"), data, QStringLiteral("--quit-after"),
                            QStringLiteral("4")},
                           Offscreen(scratch), scratch.path());
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(run.err.contains(QStringLiteral("checking if user has agreed to AGB\n"))) << run.err.toStdString();
    // Paths as the system writes them.
    EXPECT_TRUE(run.err.contains(QStringLiteral("DB Path: ") + data + QStringLiteral("/data/my_database.sqlite\n")))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QLatin1Char('\\'))) << run.err.toStdString();
    // Also in a release build, where only --verbose switches the log on.
    EXPECT_EQ(ReadText(data + QStringLiteral("/genuvo.log")), run.err);
}

TEST(CommandLine, StartWithoutAUsableDisplaySaysWhyOnStderr)
{
    QTemporaryDir scratch;
    QProcessEnvironment env = Offscreen(scratch);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    const Outcome run = RunApp({QStringLiteral("--data-dir"), scratch.path() + QStringLiteral("/data"), QStringLiteral("--quit-after"),
                            QStringLiteral("1")},
                           env, scratch.path());
    EXPECT_TRUE(run.crashed || run.status != 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no Qt platform plugin could be initialized"))) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
}

TEST(CommandLine, DeliveringRemindersNeedsNoDisplayAndMakesNoDataFolder)
{
    QTemporaryDir scratch;
    const QString data = scratch.path() + QStringLiteral("/data");
    const Outcome run = RunApp({QStringLiteral("--deliver-reminders"), QStringLiteral("--data-dir"), data}, Bare(scratch.path()),
                           scratch.path());
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, QString());
    EXPECT_FALSE(QFileInfo::exists(data));
}

// --- The desktop files name the program as the build does ------------------------------------------------

TEST(DesktopFiles, EntryAndAppStreamFileAgreeWithTheBuild)
{
    const QString source = QString::fromUtf8(qgetenv("GENUVO_TEST_SOURCE_DIR"));
    const QString id = QStringLiteral(GENUVO_PACKAGE_ID);
    const QString entry = ReadText(source + QStringLiteral("/data/desktop/") + id + QStringLiteral(".desktop"));
    ASSERT_FALSE(entry.isEmpty());
    const QStringList lines = entry.split(QLatin1Char('\n'));
    for (const QString& line : {QStringLiteral("Exec=genuvo %u"), QStringLiteral("MimeType=x-scheme-handler/genuvo;"),
                                QStringLiteral("Icon=") + id, QStringLiteral("Type=Application")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();

    const QString meta = ReadText(source + QStringLiteral("/packaging/") + id + QStringLiteral(".metainfo.xml"));
    ASSERT_FALSE(meta.isEmpty());
    EXPECT_TRUE(meta.contains(QStringLiteral("<id>") + id + QStringLiteral("</id>")));
    EXPECT_TRUE(meta.contains(QStringLiteral("<launchable type=\"desktop-id\">") + id + QStringLiteral(".desktop</launchable>")));
    EXPECT_TRUE(meta.contains(QStringLiteral("<binary>genuvo</binary>")));
    // The newest release listed is this version.
    const QRegularExpressionMatch release = QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(meta);
    ASSERT_TRUE(release.hasMatch());
    EXPECT_EQ(release.captured(1), QStringLiteral(GENUVO_VERSION_TEXT));
}

} // namespace
