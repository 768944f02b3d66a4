// The single-instance channel: names per data folder, a message from another process, a link
// with every kind of character, oversized and broken senders, a socket left behind by a crashed
// app, a second listener refused while the first runs, the socket file's rights and names no
// socket can have.
#include "platform/instancechannel.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using gv::InstanceChannel;

namespace {

QString Sender() { return QCoreApplication::applicationDirPath() + QStringLiteral("/instancechannel_sender"); }

// Runs the sender process while this process keeps its event loop going.
int SendFromOtherProcess(const QString& name, const QString& message)
{
    QProcess p;
    p.start(Sender(), {name, message});
    if (!p.waitForStarted(5000))
        return -1;
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        p.waitForFinished(10);
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

bool WaitFor(QSignalSpy& spy, int count)
{
    QElapsedTimer t;
    t.start();
    while (spy.count() < count && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return spy.count() >= count;
}

class Channel : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString name = InstanceChannel::NameFor(folder.path());
};

TEST_F(Channel, NamesFollowTheDataFolder)
{
    QTemporaryDir other;
    EXPECT_EQ(InstanceChannel::NameFor(folder.path()), InstanceChannel::NameFor(folder.path() + QStringLiteral("/.")));
    EXPECT_EQ(InstanceChannel::NameFor(folder.path()), InstanceChannel::NameFor(folder.path() + QStringLiteral("/x/..")));
    EXPECT_NE(InstanceChannel::NameFor(folder.path()), InstanceChannel::NameFor(other.path()));
    EXPECT_TRUE(InstanceChannel::NameFor(folder.path()).contains(QStringLiteral("genuvo-")));
}

TEST_F(Channel, NobodyListensSoTheSecondStartBecomesTheApp)
{
    EXPECT_FALSE(InstanceChannel::SendToRunning(name, QStringLiteral("genuvo://ubung?x"), 300));
    EXPECT_EQ(SendFromOtherProcess(name, QStringLiteral("x")), 1);
    InstanceChannel channel;
    EXPECT_TRUE(channel.Listen(name));
    EXPECT_TRUE(channel.IsListening());
}

TEST_F(Channel, MessagesFromAnotherProcessArriveWhole)
{
    InstanceChannel channel;
    ASSERT_TRUE(channel.Listen(name));
    QSignalSpy spy(&channel, &InstanceChannel::messageReceived);
    const QString messages[] = {
        QStringLiteral("genuvo://ubung?ZXNzZW4sMTkw"),
        QString::fromUtf8("https://genuvo.org/ubung?w4Q=&x=Ä 🍳 \"'; DROP"),
        QString(), // a start without a link: come to the front
    };
    for (const QString& m : messages)
        EXPECT_EQ(SendFromOtherProcess(name, m), 0);
    ASSERT_TRUE(WaitFor(spy, 3));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(spy.at(i).at(0).toString(), messages[i]);
}

TEST_F(Channel, OversizedAndBrokenSendersAreCutOff)
{
    InstanceChannel channel;
    ASSERT_TRUE(channel.Listen(name));
    QSignalSpy spy(&channel, &InstanceChannel::messageReceived);
    {   // no line end, then gone: nothing arrives
        QLocalSocket s;
        s.connectToServer(name);
        ASSERT_TRUE(s.waitForConnected(1000));
        s.write("half a link");
        s.waitForBytesWritten(1000);
        s.abort();
    }
    {   // a flood without a line end: the app drops it
        QLocalSocket s;
        s.connectToServer(name);
        ASSERT_TRUE(s.waitForConnected(1000));
        s.write(QByteArray(InstanceChannel::kMaxMessageBytes * 4, 'A'));
        QElapsedTimer t;
        t.start();
        while (s.state() == QLocalSocket::ConnectedState && t.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            s.waitForBytesWritten(10);
        }
    }
    // A message through the sender keeps to the limit and has no line breaks.
    EXPECT_TRUE(InstanceChannel::SendToRunning(name, QStringLiteral("a\nb"), 1000));
    ASSERT_TRUE(WaitFor(spy, 1));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("a b"));
}

TEST_F(Channel, ASocketLeftByACrashedAppIsTakenOver)
{
    {   // leaves the socket file behind, as a killed process does
        QLocalServer crashed;
        ASSERT_TRUE(crashed.listen(name));
        // QLocalServer removes its file on close; make a stale one by hand instead.
    }
    QFile stale(name);
    if (name.startsWith(QLatin1Char('/'))) {
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    EXPECT_FALSE(InstanceChannel::SendToRunning(name, QStringLiteral("x"), 300));
    InstanceChannel channel;
    EXPECT_TRUE(channel.Listen(name));
    QSignalSpy spy(&channel, &InstanceChannel::messageReceived);
    EXPECT_EQ(SendFromOtherProcess(name, QStringLiteral("after")), 0);
    ASSERT_TRUE(WaitFor(spy, 1));
}

TEST_F(Channel, ASecondListenerIsRefusedWhileTheFirstRuns)
{
    InstanceChannel first;
    ASSERT_TRUE(first.Listen(name));
    InstanceChannel second;
    EXPECT_FALSE(second.Listen(name));
    EXPECT_FALSE(second.IsListening());
    QSignalSpy spy(&first, &InstanceChannel::messageReceived);
    EXPECT_TRUE(InstanceChannel::SendToRunning(name, QStringLiteral("still here"), 1000));
    ASSERT_TRUE(WaitFor(spy, 1));
}

// The socket file admits this user only, and goes when the channel does (the next start finds no
// file and listens at once).
TEST_F(Channel, TheSocketIsTheUsersOnlyAndGoesWithTheChannel)
{
    const QString path = QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
    {
        InstanceChannel channel;
        ASSERT_TRUE(channel.Listen(name));
        const QFileInfo socket(path);
        ASSERT_TRUE(socket.exists()) << path.toStdString();
        EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
        QLocalSocket client; // any local-socket client reaches it
        client.connectToServer(name);
        EXPECT_TRUE(client.waitForConnected(1000));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    InstanceChannel next;
    EXPECT_TRUE(next.Listen(name));
}

// Names the system cannot make a socket of: refused with a log line, never a crash; sending to
// them finds nobody.
TEST_F(Channel, NamesNoSocketCanHaveAreRefused)
{
    struct Case { const char* what; QString name; };
    const Case cases[] = {{"longer than a socket path", folder.path() + QLatin1Char('/') + QString(200, QLatin1Char('n'))},
                          {"in a folder that is not there", folder.path() + QStringLiteral("/missing/genuvo-x")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gv::LogCapture log;
        InstanceChannel channel;
        EXPECT_FALSE(channel.Listen(c.name));
        EXPECT_FALSE(channel.IsListening());
        EXPECT_EQ(log.Lines().size(), 1);
        EXPECT_TRUE(log.Lines().value(0).startsWith(QStringLiteral("could not listen on "))) << log.Lines().value(0).toStdString();
        EXPECT_FALSE(InstanceChannel::SendToRunning(c.name, QStringLiteral("x"), 300));
    }
}

} // namespace
