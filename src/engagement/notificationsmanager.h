#pragma once
// Reminder notifications: ten reminders at fixed distances from the last start of the app (1, 2,
// 3, 7, 14, 30, 60, 120, 240 and 365 days), so that a learner who stays away is asked back.
//
// On the desktop the scheduler is a file in the learner's data folder, "reminders.json". Every
// start of the app (NotificationsManager::Start) cancels whatever is still pending and writes the
// ten reminders anew, each at a random time between 10:00 and 11:58 local time on its day; a
// learner who opens the app daily never gets one. With the preference "remindersEnabled" off the
// schedule is written empty.
//
// Delivery is a separate short run of the program, `genuvo --deliver-reminders`, started by a
// systemd user timer or cron (see the README): DeliverDueReminders() posts the reminders whose
// time has come through the freedesktop notification service (org.freedesktop.Notifications on
// the session bus) and marks them delivered. Without a session bus it does nothing and returns 0.
//
//   // at start (the loading screen makes the manager, which survives screen changes)
//   new NotificationsManager(root, {PlayerPrefsService::Instance()});
//   // from the command line, with only a QCoreApplication
//   return gv::DeliverDueReminders();
//
// A start on the same day as the schedule's plans the same reminders, so it keeps the file as it
// is (the drawn times stay those of the first start that day) and writes nothing. The schedule
// file is written through a temporary file and a rename, so a reader sees the old or the new
// schedule, never half of one. A damaged file reads as "none due" (and is replaced at
// the next start).
#include "platform/gameobject.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QDBusConnection;

namespace gv {

class Clock;
class PlayerPrefsService;

// One scheduled notification.
struct PendingNotification {
    QString title;
    QString body;
    QString group;          // the channel
    QDateTime deliveryTime; // a local time
    QString smallIcon;
    QString largeIcon;
    int badgeNumber = -1;   // -1: none
    bool reschedule = false;
    bool delivered = false;
    bool operator==(const PendingNotification&) const = default;
};

// A notification channel as registered with the scheduler.
struct NotificationChannel {
    QString id;
    QString name;
    QString description;
    bool operator==(const NotificationChannel&) const = default;
};

// The pending notifications as the file holds them. `generation` names one writing of the
// schedule (a start): the delivery run writes its marks back only while it is still the same.
struct ReminderSchedule {
    QString generation;
    QList<NotificationChannel> channels;
    QList<PendingNotification> pending;

    // <data folder>/reminders.json
    static QString DefaultPath();
    // nullopt when the file is missing or damaged (damaged: logged).
    static std::optional<ReminderSchedule> Load(const QString& path);
    // Atomic write; false (logged) on failure.
    bool Save(const QString& path) const;

    // True when this schedule holds the reminders `planned` holds, none delivered, each on the
    // same local day (in the clock's zone) at a time of the morning window (10:00 to 11:58, whole
    // minutes): the plan of a start on the same day, whose drawn times may differ.
    bool PlansTheSameAs(const ReminderSchedule& planned, const Clock& clock) const;

    QByteArray ToJson() const;
    static std::optional<ReminderSchedule> FromJson(const QByteArray& json);
};

class NotificationsManager : public GameObject, public SingleInstance<NotificationsManager> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("NotificationsManager is created by the loading screen")

public:
    struct Collaborators {
        PlayerPrefsService* prefs = nullptr; // "remindersEnabled" (without it: the store's key)
    };

    inline static const QString ChannelId = QStringLiteral("game_channel0");
    inline static const QString ReminderChannelId = QStringLiteral("reminder_channel1");
    inline static const QString NewsChannelId = QStringLiteral("news_channel2");
    static constexpr int reminderDays[10] = {1, 2, 3, 7, 14, 30, 60, 120, 240, 365};
    inline static const QString reminderTitle = QStringLiteral("Ich vermisse dich!");

    NotificationsManager(QObject* parent, Collaborators collaborators);

    QString retentionIconName = QStringLiteral("icon_0");
    QString retentionLargeIconName = QStringLiteral("icon_1");
    // Where the schedule is kept; ReminderSchedule::DefaultPath() unless set (tests).
    QString schedulePath;

    // Registers the channels, cancels all pending notifications, schedules the ten reminders
    // (none when reminders are switched off) and writes the schedule.
    void Reschedule();

    // RetentionReminder for each day count of the schedule, in order.
    void ScheduleNotifications();
    void RetentionReminder(int days);
    // Today's local date plus dayOffset days, at an hour drawn from 10 and 11 and a minute from
    // 0 to 58, seconds 0.
    static QDateTime GetDeliveryTime(int dayOffset);
    // "Du warst 1 Tag weg", "Du warst 14 Tage weg".
    static QString ReminderBody(int days);
    void SendNotification(const QString& title, const QString& body, const QDateTime& deliveryTime,
                          int badgeNumber, bool reschedule, const QString& channelId,
                          const QString& smallIcon, const QString& largeIcon);

    // What the scheduler holds after the last Reschedule.
    const ReminderSchedule& Schedule() const { return schedule_; }
    bool RemindersEnabled() const;

protected:
    void Start() override;

private:
    Collaborators c_;
    ReminderSchedule schedule_;
};

// Hands a due notification to the desktop.
class NotificationPoster {
public:
    virtual ~NotificationPoster() = default;
    // False when there is nowhere to post (no session bus): the run does nothing.
    virtual bool Available() const = 0;
    // True when the notification was accepted.
    virtual bool Post(const PendingNotification& notification) = 0;
};

// org.freedesktop.Notifications.Notify over the given D-Bus connection.
class DBusNotificationPoster : public NotificationPoster {
public:
    explicit DBusNotificationPoster(const QDBusConnection& bus);
    ~DBusNotificationPoster() override;
    bool Available() const override;
    bool Post(const PendingNotification& notification) override;

private:
    struct Impl;
    Impl* d_;
};

// The delivery run: posts what is due at the clock's now from the schedule at `schedulePath`
// and marks it delivered. When several reminders are overdue (the timer did not run for a
// while) only the latest is posted and the earlier ones are marked delivered with it. Returns
// the process exit status: 0, or 1 when a post or the write-back failed.
int DeliverDueReminders(NotificationPoster& poster, const QString& schedulePath);
// The same on the session bus, with the schedule in the data folder (gv::Files::DataPath()).
// Needs only a QCoreApplication.
int DeliverDueReminders();

} // namespace gv
