// The real app on a data folder of its own: started with a link it imports it after loading; a
// second start with another link hands it over and exits 0 at once, and the running app imports
// it; a second start without a link exits 0 as well and changes nothing.
#include "content/content_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace gv::test;

namespace {

QString App()
{
    return QString::fromUtf8(qgetenv("GENUVO_TEST_BINARY_DIR")) + QStringLiteral("/bin/genuvo");
}

QString Link(const QByteArray& text) { return QStringLiteral("genuvo://ubung?") + QString::fromLatin1(text.toBase64()); }

std::vector<QStringList> Lessons(const QString& folder)
{
    const QString db = folder + QStringLiteral("/data/my_stats.sqlite");
    if (!QFile::exists(db))
        return {};
    // The app makes the file before the table.
    if (Rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'user_lesson'")).empty())
        return {};
    return Rows(db, QStringLiteral("SELECT id, name, word_a FROM user_lesson ORDER BY id"));
}

bool WaitForLessons(const QString& folder, size_t n, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (Lessons(folder).size() >= n)
            return true;
        QThread::msleep(100);
    }
    return false;
}

TEST(LinkHandover, ASecondStartHandsItsLinkToTheRunningApp)
{
    if (!QFile::exists(App()))
        GTEST_SKIP() << "app not built";
    QTemporaryDir folder;
    WriteBytes(folder.path() + QStringLiteral("/preferences.json"),
               "{\"format\":1,\"values\":{\"agbAccepted\":{\"int\":1},\"tutorialStep\":{\"int\":99}}}");
    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(App(), {QStringLiteral("--data-dir"), folder.path(), QStringLiteral("--quit-after"), QStringLiteral("60"),
                      Link("Start,1,2,3,4,5,6")});
    ASSERT_TRUE(app.waitForStarted(10000));
    ASSERT_TRUE(WaitForLessons(folder.path(), 1)) << "the start link did not arrive";

    QProcess second;
    QElapsedTimer took;
    took.start();
    second.start(App(), {QStringLiteral("--data-dir"), folder.path(), Link("Zweite,7,8,9,10,11,12")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(WaitForLessons(folder.path(), 2)) << "the handed-over link did not arrive";
    const auto rows = Lessons(folder.path());
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("0"), QStringLiteral("Start"), QStringLiteral("1")}));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("1"), QStringLiteral("Zweite"), QStringLiteral("7")}));

    QProcess third; // no link: only comes to the front
    third.start(App(), {QStringLiteral("--data-dir"), folder.path()});
    ASSERT_TRUE(third.waitForFinished(10000));
    EXPECT_EQ(third.exitCode(), 0);
    QThread::msleep(500);
    EXPECT_EQ(Lessons(folder.path()).size(), 2u);
    EXPECT_EQ(app.state(), QProcess::Running);

    app.terminate();
    if (!app.waitForFinished(10000))
        app.kill();
}

} // namespace
