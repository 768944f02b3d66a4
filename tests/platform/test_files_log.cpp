// The data and packaged folders, whole-file reads and atomic writes, and the debug log with its
// capture, its small file and the release switch.
#include "platform/files.h"
#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>
#include <sys/resource.h>

using namespace gv;

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class FilesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Files::SetDataPath({});
        Files::SetWriteFailureForTests(std::nullopt);
        qunsetenv("GENUVO_DATA_DIR");
    }
    QTemporaryDir dir;
};

TEST_F(FilesTest, DataFolderOverridesComeInOrder)
{
    Files::SetDataPath({});
    qunsetenv("GENUVO_DATA_DIR");
    EXPECT_TRUE(Files::DataPath().endsWith(QStringLiteral("/genuvo"))) << Files::DataPath().toStdString();

    qputenv("GENUVO_DATA_DIR", dir.filePath(QStringLiteral("from-env")).toUtf8());
    EXPECT_EQ(Files::DataPath(), dir.filePath(QStringLiteral("from-env")));

    // The command-line option wins over the environment; a relative path is made absolute.
    Files::SetDataPath(dir.filePath(QStringLiteral("option/../chosen")));
    EXPECT_EQ(Files::DataPath(), dir.filePath(QStringLiteral("chosen")));
}

TEST_F(FilesTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile)
{
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    ASSERT_TRUE(Files::WriteAll(path, QByteArray(100000, 'x')));
    ASSERT_TRUE(Files::WriteAll(path, "short"));
    EXPECT_EQ(Read(path), QByteArray("short"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.bin")});
    EXPECT_EQ(Files::ReadAll(path).value_or("<none>"), QByteArray("short"));
}

TEST_F(FilesTest, FailedWritesKeepTheOldFileAndSayWhy)
{
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    ASSERT_TRUE(Files::WriteAll(path, "old"));

    QString error;
    Files::SetWriteFailureForTests(QStringLiteral("No space left on device"));
    EXPECT_FALSE(Files::WriteAll(path, "new", &error));
    EXPECT_EQ(error, QStringLiteral("No space left on device"));
    Files::SetWriteFailureForTests(std::nullopt);
    EXPECT_EQ(Read(path), QByteArray("old"));

    // A real failure: the folder is a file, so nothing can be created in it (even as root).
    ASSERT_TRUE(Files::WriteAll(dir.filePath(QStringLiteral("plain")), "file"));
    error.clear();
    EXPECT_FALSE(Files::WriteAll(dir.filePath(QStringLiteral("plain/inside.txt")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Files::CreateDir(dir.filePath(QStringLiteral("plain/sub"))));
}

// Files of the process may grow to `bytes` only while it lives: a write past it fails partway,
// as one that runs out of disk does. (SIGXFSZ is ignored so the write returns an error instead.)
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool Ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(FilesTest, AWriteCutOffPartwayKeepsTheOldFileWhole)
{
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(Files::WriteAll(path, old));

    QString error;
    bool written = true;
    {
        FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.Ok());
        // The first 16 KiB go out, then the write fails.
        written = Files::WriteAll(path, QByteArray(64 * 1024, 'n'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("prefs.json")})
        << "the partial temporary file is removed";
    // Afterwards writes work again.
    ASSERT_TRUE(Files::WriteAll(path, "new"));
    EXPECT_EQ(Read(path), QByteArray("new"));
}

// Copies go file to file (in the kernel, or through the buffer between file systems) with the
// same promise as writes: the target is the whole new file or the old one, and no temporary file
// stays behind.
TEST_F(FilesTest, CopiesReplaceTheWholeFileOrKeepTheOldOne)
{
    QByteArray big(3 * 1024 * 1024 + 123, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 131) ^ (i >> 9));
    const QString target = dir.filePath(QStringLiteral("copy.sqlite"));
    const QByteArray old(5 * 1024 * 1024, 'o');   // longer than every source: nothing of it may stay
    // A second file system for the buffered copy, where the machine has one (tmpfs).
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/genuvo-copy-XXXXXX"));
    struct Case {
        const char* name;
        QByteArray bytes;
        QString folder;
    };
    std::vector<Case> cases{{"several megabytes", big, dir.path()},
                            {"empty", QByteArray(), dir.path()},
                            {"one byte", QByteArray("x"), dir.path()}};
    if (elsewhere.isValid())
        cases.push_back({"from another file system", big, elsewhere.path()});
    for (const Case& c : cases) {
        const QString source = QDir(c.folder).filePath(QStringLiteral("source.bin"));
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.name;
        out.write(c.bytes);
        out.close();
        ASSERT_TRUE(Files::WriteAll(target, old));
        QString error;
        qint64 copied = -1;
        EXPECT_TRUE(Files::CopyFile(source, target, &error, &copied)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(copied, c.bytes.size()) << c.name;
        EXPECT_TRUE(Read(target) == c.bytes) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("copy*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("copy.sqlite")}) << c.name;
    }

    // Failures: the old file stays as it was and the reason is told.
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    QFile out(source);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(big);
    out.close();
    ASSERT_TRUE(Files::WriteAll(target, old));
    struct Failure {
        const char* name;
        std::function<bool(QString*)> copy;
    };
    const std::vector<Failure> failures{
        {"source missing", [&](QString* e) { return Files::CopyFile(dir.filePath(QStringLiteral("none")), target, e); }},
        {"source a folder", [&](QString* e) { return Files::CopyFile(dir.path(), target, e); }},
        {"disk full", [&](QString* e) {
             Files::SetWriteFailureForTests(QStringLiteral("No space left on device"));
             const bool ok = Files::CopyFile(source, target, e);
             Files::SetWriteFailureForTests(std::nullopt);
             return ok;
         }},
        {"cut off partway", [&](QString* e) {
             // The first 1 MiB goes out, then the file size limit stops the copy.
             FileSizeLimit limit(1024 * 1024);
             return limit.Ok() && Files::CopyFile(source, target, e);
         }},
    };
    for (const Failure& f : failures) {
        QString error;
        EXPECT_FALSE(f.copy(&error)) << f.name;
        EXPECT_FALSE(error.isEmpty()) << f.name;
        EXPECT_TRUE(Read(target) == old) << f.name;
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("copy*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("copy.sqlite")}) << f.name << ": the partial temporary file is removed";
    }
}

TEST_F(FilesTest, ReadsFilesResourcesAndReportsMissingOnes)
{
    QString error;
    EXPECT_FALSE(Files::ReadAll(dir.filePath(QStringLiteral("none")), &error).has_value());
    EXPECT_FALSE(error.isEmpty());

    // The QML module's files are resources; both spellings of a resource path read them.
    for (const QString& path : {QStringLiteral("qrc:/Genuvo/qmldir"), QStringLiteral(":/Genuvo/qmldir")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(Files::FileExists(path));
        const auto bytes = Files::ReadAll(path);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_TRUE(bytes->startsWith("module Genuvo"));
    }

    EXPECT_TRUE(Files::CreateDir(dir.filePath(QStringLiteral("x/y/z"))));
    EXPECT_TRUE(Files::DirExists(dir.filePath(QStringLiteral("x/y/z"))));
    EXPECT_FALSE(Files::FileExists(dir.filePath(QStringLiteral("x/y"))));
    EXPECT_EQ(Files::Join(QStringLiteral("a/"), QStringLiteral("b")), QStringLiteral("a/b"));
    EXPECT_EQ(Files::Join(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a/b"));
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override
    {
        Log::SetFile({});
        Log::SetOutputEnabled(true);
    }
    QTemporaryDir dir;
};

TEST_F(LogTest, CaptureSeesEveryLineEvenWhenOutputIsOff)
{
    const QString file = dir.filePath(QStringLiteral("logs/genuvo.log"));
    Log::SetFile(file);
    LogCapture log;
    Log::Debug(QStringLiteral("done loading dictionary db"));
    Log::SetOutputEnabled(false);
    Log::Debug(QStringLiteral("total words in database: 60"));
    EXPECT_EQ(log.Lines(), (QStringList{QStringLiteral("done loading dictionary db"),
                                        QStringLiteral("total words in database: 60")}));
    EXPECT_TRUE(log.AnyStartsWith(QStringLiteral("total words")));
    // The file got only what was logged while output was on.
    EXPECT_EQ(Read(file), QByteArray("done loading dictionary db\n"));
}

TEST_F(LogTest, TheFileStaysSmallAndKeepsWholeRecentLines)
{
    const QString file = dir.filePath(QStringLiteral("genuvo.log"));
    Log::SetFile(file);
    const QString line = QStringLiteral("Word id existed in db: word_id: 4711, right: 3, wrong: 1, score: 2 - ü");
    for (int i = 0; i < 8000; ++i)
        Log::Debug(line + QString::number(i));
    const QByteArray all = Read(file);
    EXPECT_LT(all.size(), 300 * 1024);
    EXPECT_TRUE(all.startsWith(line.toUtf8())) << "trimming cuts at a line break";
    EXPECT_TRUE(all.endsWith((line + QStringLiteral("7999\n")).toUtf8()));
}

TEST_F(LogTest, CapturesEndWithTheirScope)
{
    auto outer = std::make_unique<LogCapture>();
    {
        LogCapture inner;
        Log::Debug(QStringLiteral("one"));
        EXPECT_EQ(inner.Lines().size(), 1);
    }
    Log::Debug(QStringLiteral("two"));
    EXPECT_EQ(outer->Lines(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    outer.reset();
    Log::Debug(QStringLiteral("three")); // no capture left: nothing to crash on
}

} // namespace
