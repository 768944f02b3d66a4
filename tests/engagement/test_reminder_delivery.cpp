// The delivery run against a real D-Bus: a private session bus (dbus-daemon) started by the test,
// with a small notification service on it that records each Notify call. Skipped where the
// machine has no dbus-daemon.
#include "engagement/notificationsmanager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"

#include <QDBusConnection>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace gv;

namespace {

// The arguments of one Notify call, without the replaced id and the actions, which no test looks
// at.
struct Notified {
    QString app, icon, summary, body;
    QVariantMap hints;
    int timeout = 0;
};

// The freedesktop notification service, as far as Notify goes.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Returns a copy made under the lock, because Notify appends from the service thread while the
    // test reads from its own.
    QList<Notified> Calls()
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

public slots:
    // The bus matches a call to this slot by its name and argument types, so the parameter list
    // has to keep its order and types even where a value is not used. The returned id is the
    // number of calls so far, starting at 1.
    uint Notify(const QString& app, uint /*replacesId*/, const QString& icon, const QString& summary,
                const QString& body, const QStringList& /*actions*/, const QVariantMap& hints, int timeout)
    {
        QMutexLocker lock(&mutex_);
        calls_.append({app, icon, summary, body, hints, timeout});
        return uint(calls_.size());
    }

private:
    QMutex mutex_;
    QList<Notified> calls_;
};

class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetStderrEnabled(false);
        // Checked before anything is started. On a skip the address stays empty, which TearDown
        // uses to leave out its steps.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "no dbus-daemon on this machine";
        // With --nofork the daemon stays the process that was started, so killing it in TearDown
        // really ends the bus. --print-address=1 writes the address to standard output, where it
        // is read below.
        daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(daemon.waitForStarted(5000));
        ASSERT_TRUE(daemon.waitForReadyRead(5000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());

        // The service answers from its own thread's event loop. On the test's thread it could not
        // reply while that same thread waits for the result of its call.
        service.moveToThread(&serviceThread);
        serviceThread.start();
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("notification-service"));
        ASSERT_TRUE(bus.isConnected());
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                       QDBusConnection::ExportAllSlots));

        ASSERT_TRUE(dir.isValid());
        // The schedule is written under the data path, so it is pointed at a temporary folder and
        // the former path is kept for TearDown.
        previousData = Files::DataPath();
        Files::SetDataPath(dir.path());
        clock.SetLocalNow(QDate(2025, 3, 3), QTime(15, 0));
    }
    void TearDown() override
    {
        if (!address.isEmpty()) {
            QDBusConnection::disconnectFromBus(QStringLiteral("notification-service"));
            // The thread has to be finished before its QThread member is destroyed, since Qt
            // aborts the program when a running thread's object goes.
            serviceThread.quit();
            serviceThread.wait();
            daemon.kill();
            daemon.waitForFinished(5000);
            Files::SetDataPath(previousData);
        }
    }

    // A schedule as a start on 3 March writes it: two reminders, 4 and 5 March at 10:30.
    void WriteSchedule()
    {
        ReminderSchedule s;
        s.generation = QStringLiteral("test");
        for (int day : {1, 2}) {
            PendingNotification n;
            n.title = QStringLiteral("Ich vermisse dich!");
            n.body = NotificationsManager::ReminderBody(day);
            n.group = QStringLiteral("reminder_channel1");
            // 10:30 is local time on the test's clock (Europe/Berlin), the same zone SetLocalNow
            // uses, so 10:29 and 10:31 fall on either side of it.
            n.deliveryTime = Days::At(QDate(2025, 3, 3).addDays(day), 10, 30, 0, clock);
            s.pending.append(n);
        }
        // A failed assertion ends only this helper. The calling test carries on, so its later
        // checks may fail as well.
        ASSERT_TRUE(s.Save(ReminderSchedule::DefaultPath()));
    }

    QProcess daemon;
    QString address;
    QThread serviceThread;
    FakeNotifications service;
    QTemporaryDir dir;
    QString previousData;
    FakeClock clock{QDateTime(QDate(2025, 3, 3), QTime(14, 0), Qt::UTC), QTimeZone("Europe/Berlin")};
    ScopedClock useClock{&clock};
    MemoryPreferenceStore prefs;
    ScopedPreferenceStore usePrefs{&prefs};
};

} // namespace

TEST_F(PrivateBus, DueReminderIsPostedToTheNotificationServiceOnce)
{
    WriteSchedule();
    // The command's own entry point, on the session bus it finds in the environment.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    // One minute early: nothing is posted, and having nothing due counts as success (0).
    clock.SetLocalNow(QDate(2025, 3, 4), QTime(10, 29));
    EXPECT_EQ(DeliverDueReminders(), 0);
    EXPECT_TRUE(service.Calls().isEmpty());

    clock.SetLocalNow(QDate(2025, 3, 4), QTime(10, 31));
    EXPECT_EQ(DeliverDueReminders(), 0);
    ASSERT_EQ(service.Calls().size(), 1);
    const Notified n = service.Calls().front();
    EXPECT_EQ(n.app, "Genuvo");
    EXPECT_EQ(n.summary, "Ich vermisse dich!");
    EXPECT_EQ(n.body, "Du warst 1 Tag weg");
    EXPECT_EQ(n.icon, "org.genuvo.Genuvo");
    EXPECT_EQ(n.hints.value("desktop-entry").toString(), "org.genuvo.Genuvo");
    // In a Notify call, -1 leaves the display time to the notification service.
    EXPECT_EQ(n.timeout, -1);

    // Runs again at the same time. The first run's mark in the stored schedule is what stops a
    // second posting.
    EXPECT_EQ(DeliverDueReminders(), 0);
    EXPECT_EQ(service.Calls().size(), 1) << "marked delivered";
    // Read back from disk, which shows that the mark was saved. The second reminder is due only on
    // 5 March and must stay open.
    const std::optional<ReminderSchedule> s = ReminderSchedule::Load(ReminderSchedule::DefaultPath());
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->pending[0].delivered);
    EXPECT_FALSE(s->pending[1].delivered);
}

TEST_F(PrivateBus, BusWithoutANotificationServiceFailsAndKeepsTheReminderDue)
{
    WriteSchedule();
    // Dropping this connection gives up the service's name. The bus itself keeps running, so the
    // poster is available but its call finds nobody to take it.
    QDBusConnection::disconnectFromBus(QStringLiteral("notification-service"));
    clock.SetLocalNow(QDate(2025, 3, 4), QTime(12, 0));
    DBusNotificationPoster poster(QDBusConnection::connectToBus(address, QStringLiteral("client-without-service")));
    ASSERT_TRUE(poster.Available());
    // A failed posting returns 1 and leaves the reminder unmarked, so it is still due at the next
    // run.
    EXPECT_EQ(DeliverDueReminders(poster, ReminderSchedule::DefaultPath()), 1);
    const std::optional<ReminderSchedule> s = ReminderSchedule::Load(ReminderSchedule::DefaultPath());
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->pending[0].delivered);
}

TEST_F(PrivateBus, NoBusAtAllDoesNothingAndSucceeds)
{
    WriteSchedule();
    // The raw bytes are kept so that the comparison at the end notices any change to the file, not
    // only a delivered mark.
    const QByteArray before = *Files::ReadAll(ReminderSchedule::DefaultPath());
    clock.SetLocalNow(QDate(2025, 3, 4), QTime(12, 0));
    DBusNotificationPoster poster(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=") + dir.path() + QStringLiteral("/no-bus"),
                                      QStringLiteral("nowhere")));
    EXPECT_FALSE(poster.Available());
    // Without a bus the run ends with 0, unlike the case of a bus without a service, which gives
    // 1.
    EXPECT_EQ(DeliverDueReminders(poster, ReminderSchedule::DefaultPath()), 0);
    EXPECT_EQ(*Files::ReadAll(ReminderSchedule::DefaultPath()), before);
    EXPECT_TRUE(service.Calls().isEmpty());
}

#include "test_reminder_delivery.moc"
