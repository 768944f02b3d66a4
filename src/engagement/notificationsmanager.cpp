/*
 * Plans reminder notifications, keeps them in a JSON schedule file and posts the due ones through
 * the desktop's notification service. NotificationsManager::Start builds a fresh plan in memory,
 * compares it with the file and writes it only when the two differ. DeliverDueReminders works from
 * that file alone, with no manager: it loads the schedule, posts one reminder and writes the
 * delivered marks back. Both sides can touch the file, so each plan carries a generation id that
 * lets a delivery run notice that its copy has been replaced.
 */
#include "engagement/notificationsmanager.h"

#include "platform/chance.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "platform/system.h"
#include "settings/playerprefsservice.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUuid>
#include <QVariantMap>

namespace gv {

Q_LOGGING_CATEGORY(lcReminders, "genuvo.reminders")

namespace {

// Shared by the manager's fallback and the delivery run, which both read a missing value as 1
// (on). Keep the two reads alike, or reminders could be planned but not delivered.
const QString kRemindersEnabledKey = QStringLiteral("remindersEnabled");
// FromJson refuses any other number. After a change here an older file counts as damaged, and the
// next Reschedule replaces it.
constexpr int kScheduleFormat = 1;

// Converting to a fixed offset first makes Qt append that offset to the text, as in
// 2024-05-03T10:42:00+02:00. Without it a local time would be written bare, and the instant would
// shift if the file were read in another zone. Qt::ISODate drops milliseconds.
QString IsoLocal(const QDateTime& t) { return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate); }

} // namespace

// --- The schedule file --------------------------------------------------------------------------

QString ReminderSchedule::DefaultPath() { return Files::Join(Files::DataPath(), QStringLiteral("reminders.json")); }

QByteArray ReminderSchedule::ToJson() const
{
    QJsonArray channelArray;
    for (const NotificationChannel& ch : channels)
        channelArray.append(QJsonObject{{"id", ch.id}, {"name", ch.name}, {"description", ch.description}});
    QJsonArray pendingArray;
    for (const PendingNotification& n : pending) {
        pendingArray.append(QJsonObject{
            {"title", n.title},
            {"body", n.body},
            {"group", n.group},
            {"deliveryTime", IsoLocal(n.deliveryTime)},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"badgeNumber", n.badgeNumber},
            {"reschedule", n.reschedule},
            {"delivered", n.delivered},
        });
    }
    const QJsonObject root{
        {"format", kScheduleFormat},
        {"generation", generation},
        {"channels", channelArray},
        {"pending", pendingArray},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Returns a whole schedule or nothing, never a partly filled one. Format, generation and the
// pending array are required, while missing channels are tolerated and give an empty list.
std::optional<ReminderSchedule> ReminderSchedule::FromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    // The default of -1 makes a missing or non-numeric format fail the comparison.
    if (root.value("format").toInt(-1) != kScheduleFormat || !root.value("generation").isString() ||
        !root.value("pending").isArray())
        return std::nullopt;
    ReminderSchedule s;
    s.generation = root.value("generation").toString();
    for (const QJsonValue& v : root.value("channels").toArray()) {
        const QJsonObject o = v.toObject();
        s.channels.append({o.value("id").toString(), o.value("name").toString(), o.value("description").toString()});
    }
    for (const QJsonValue& v : root.value("pending").toArray()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject o = v.toObject();
        PendingNotification n;
        n.title = o.value("title").toString();
        n.body = o.value("body").toString();
        n.group = o.value("group").toString();
        n.deliveryTime = QDateTime::fromString(o.value("deliveryTime").toString(), Qt::ISODate);
        n.smallIcon = o.value("smallIcon").toString();
        n.largeIcon = o.value("largeIcon").toString();
        n.badgeNumber = o.value("badgeNumber").toInt(-1);
        n.reschedule = o.value("reschedule").toBool();
        n.delivered = o.value("delivered").toBool();
        // An entry without a valid time or title cannot be delivered sensibly: the file is damaged.
        if (!n.deliveryTime.isValid() || n.title.isEmpty() || !o.value("delivered").isBool())
            return std::nullopt;
        s.pending.append(n);
    }
    return s;
}

// A missing, unreadable or damaged file gives nullopt in each case, so callers need a single
// check. Only the last two log a warning, since a missing file is normal before the first save.
std::optional<ReminderSchedule> ReminderSchedule::Load(const QString& path)
{
    if (!Files::FileExists(path))
        return std::nullopt;
    QString why;
    const std::optional<QByteArray> bytes = Files::ReadAll(path, &why);
    if (!bytes) {
        qCWarning(lcReminders) << "Could not read the reminder schedule" << path << why;
        return std::nullopt;
    }
    std::optional<ReminderSchedule> s = FromJson(*bytes);
    if (!s)
        qCWarning(lcReminders) << "The reminder schedule" << path << "is damaged; no reminder is due until the next start";
    return s;
}

bool ReminderSchedule::Save(const QString& path) const
{
    QString why;
    if (!Files::WriteAll(path, ToJson(), &why)) {
        qCWarning(lcReminders) << "Could not write the reminder schedule" << path << why;
        return false;
    }
    return true;
}

// Here `this` is the schedule from the file and `planned` the fresh one. Entries are compared by
// index, so both must list the reminders in the same order. The generation is left out because it
// differs on every plan, and one delivered entry is enough to make the schedules differ.
bool ReminderSchedule::PlansTheSameAs(const ReminderSchedule& planned, const Clock& clock) const
{
    if (channels != planned.channels || pending.size() != planned.pending.size())
        return false;
    for (int i = 0; i < pending.size(); ++i) {
        const PendingNotification& kept = pending[i];
        const PendingNotification& fresh = planned.pending[i];
        if (kept.delivered || kept.title != fresh.title || kept.body != fresh.body || kept.group != fresh.group ||
            kept.smallIcon != fresh.smallIcon || kept.largeIcon != fresh.largeIcon ||
            kept.badgeNumber != fresh.badgeNumber || kept.reschedule != fresh.reschedule)
            return false;
        // The same day in the clock's zone, at a time the morning window can draw there.
        const QDateTime local = clock.ToLocal(kept.deliveryTime);
        const QDate day = clock.ToLocal(fresh.deliveryTime).date();
        const QTime t = local.time();
        // The kept time need not equal the fresh one: 10:42 matches 11:05 on the same day. A zone
        // change does not match: 10:42 at +02:00 becomes 09:42 at +01:00, the hour falls below 10
        // and a new plan is written. The limits mirror the draws in GetDeliveryTime and must
        // change with them.
        if (local.date() != day || t.hour() < 10 || t.hour() > 11 || t.minute() > 58 || t.second() != 0 ||
            t.msec() != 0 || Days::At(day, t.hour(), t.minute(), 0, clock) != kept.deliveryTime)
            return false;
    }
    return true;
}

// --- NotificationsManager -----------------------------------------------------------------------

NotificationsManager::NotificationsManager(QObject* parent, Collaborators collaborators)
    : GameObject(parent)
    , c_(collaborators)
{
    DontDestroyOnLoad();
}

void NotificationsManager::Start() { Reschedule(); }

bool NotificationsManager::RemindersEnabled() const
{
    // The settings switch "Erinnerungen" (default on).
    if (c_.prefs)
        return c_.prefs->GetRemindersEnabled();
    return PreferenceStore::Get().GetInt(kRemindersEnabledKey, 1) == 1;
}

void NotificationsManager::Reschedule()
{
    // Initialise the scheduler with the three channels, in this order.
    schedule_.channels = {
        {ChannelId, QStringLiteral("Game Alerts"), QStringLiteral("Game notifications")},
        {NewsChannelId, QStringLiteral("News"), QStringLiteral("News and Events")},
        {ReminderChannelId, QStringLiteral("Reminders"), QStringLiteral("Reminders")},
    };
    // Cancel all scheduled notifications.
    schedule_.pending.clear();
    // A new id for each plan. If the file's schedule is kept further down, its old id returns with
    // it, so a delivery run in progress can still save its marks.
    schedule_.generation = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // When switched off, the pending list stays empty. It then differs from a file that still
    // holds reminders, so the empty plan overwrites them.
    if (RemindersEnabled())
        ScheduleNotifications();
    else
        Log::Debug(QStringLiteral("Reminders are switched off: none scheduled"));
    const QString path = schedulePath.isEmpty() ? ReminderSchedule::DefaultPath() : schedulePath;
    // A start on the same day plans the same reminders again (only the drawn minutes differ):
    // the file's schedule stands, and the start writes nothing.
    if (const std::optional<ReminderSchedule> onDisk = ReminderSchedule::Load(path);
        onDisk && onDisk->PlansTheSameAs(schedule_, Clock::Get())) {
        schedule_ = *onDisk;
        Log::Debug(QStringLiteral("Reminder schedule unchanged since the last start: kept"));
        return;
    }
    schedule_.Save(path);
}

void NotificationsManager::ScheduleNotifications()
{
    for (const int days : reminderDays)
        RetentionReminder(days);
}

// 1 gives "Du warst 1 Tag weg", 3 gives "Du warst 3 Tage weg".
QString NotificationsManager::ReminderBody(int days)
{
    return QStringLiteral("Du warst ") + QString::number(days) + QLatin1Char(' ') +
           (days == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage")) + QStringLiteral(" weg");
}

void NotificationsManager::RetentionReminder(int days)
{
    SendNotification(reminderTitle, ReminderBody(days), GetDeliveryTime(days), -1, false, ReminderChannelId,
                     retentionIconName, retentionLargeIconName);
}

// Counts calendar days from the clock's today, not spans of 24 hours, and draws a separate time
// for each reminder, hour first.
QDateTime NotificationsManager::GetDeliveryTime(int dayOffset)
{
    Chance& chance = Chance::Get();
    const int hour = chance.Range(10, 12);
    const int minute = chance.Range(0, 59);
    const Clock& clock = Clock::Get();
    return Days::At(clock.Today().addDays(dayOffset), hour, minute, 0, clock);
}

// Only appends to the plan in memory. Nothing is posted here, and the entry reaches the file when
// Reschedule saves.
void NotificationsManager::SendNotification(const QString& title, const QString& body, const QDateTime& deliveryTime,
                                            int badgeNumber, bool reschedule, const QString& channelId,
                                            const QString& smallIcon, const QString& largeIcon)
{
    PendingNotification n;
    n.title = title;
    n.body = body;
    n.group = channelId.isEmpty() ? ChannelId : channelId;
    n.deliveryTime = deliveryTime;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    // A negative number means no badge was asked for and leaves the field's default in place.
    if (badgeNumber >= 0)
        n.badgeNumber = badgeNumber;
    n.reschedule = reschedule;
    schedule_.pending.append(n);
}

// --- Delivery -----------------------------------------------------------------------------------

struct DBusNotificationPoster::Impl {
    QDBusConnection bus;
};

// The Impl allocated here is owned by the poster and deleted in its destructor.
DBusNotificationPoster::DBusNotificationPoster(const QDBusConnection& bus)
    : d_(new Impl{bus})
{
}

DBusNotificationPoster::~DBusNotificationPoster() { delete d_; }

bool DBusNotificationPoster::Available() const { return d_->bus.isConnected(); }

// Returns true only when the service answered the call. The call blocks until the reply or an
// error arrives.
bool DBusNotificationPoster::Post(const PendingNotification& n)
{
    QDBusInterface notifications(QStringLiteral("org.freedesktop.Notifications"),
                                 QStringLiteral("/org/freedesktop/Notifications"),
                                 QStringLiteral("org.freedesktop.Notifications"), d_->bus);
    if (!notifications.isValid()) {
        qCWarning(lcReminders) << "No notification service on the session bus:" << notifications.lastError().message();
        return false;
    }
    // The desktop's icon of the installed app stands for the package's reminder icons.
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), AppInfo::PackageId());
    hints.insert(QStringLiteral("category"), QStringLiteral("im"));
    // The argument types must match the Notify signature exactly, hence uint(0) and int(-1). 0
    // asks for a new notification instead of replacing one, the empty list means no actions, and
    // -1 leaves the display time to the service.
    const QDBusReply<uint> reply = notifications.call(
        QStringLiteral("Notify"), QStringLiteral("Genuvo"), uint(0), AppInfo::PackageId(), n.title, n.body,
        QStringList(), hints, int(-1));
    if (!reply.isValid()) {
        qCWarning(lcReminders) << "The notification service refused a reminder:" << reply.error().message();
        return false;
    }
    return true;
}

// Returns 1 when posting or saving failed, otherwise 0, which includes having nothing to do.
int DeliverDueReminders(NotificationPoster& poster, const QString& schedulePath)
{
    if (!poster.Available()) {
        Log::Debug(QStringLiteral("No session bus: no reminders delivered"));
        return 0;
    }
    // The delivery run has no preference service: the switch's key, read as the service reads it.
    if (PreferenceStore::Get().GetInt(kRemindersEnabledKey, 1) != 1) {
        Log::Debug(QStringLiteral("Reminders are switched off: none delivered"));
        return 0;
    }
    std::optional<ReminderSchedule> schedule = ReminderSchedule::Load(schedulePath);
    if (!schedule)
        return 0; // missing or damaged: none due
    // Taken once and used for both choosing and marking, so a reminder that falls due while the
    // post is running is not marked as delivered unseen.
    const QDateTime now = Clock::Get().UtcNow();
    // Only the newest due reminder is posted. If those for 1 and 3 days away are both overdue, the
    // learner sees just the one for 3 days. An index of -1 means none is due.
    int latestDue = -1;
    for (int i = 0; i < schedule->pending.size(); ++i) {
        const PendingNotification& n = schedule->pending[i];
        if (!n.delivered && n.deliveryTime.toUTC() <= now &&
            (latestDue < 0 || n.deliveryTime > schedule->pending[latestDue].deliveryTime))
            latestDue = i;
    }
    if (latestDue < 0)
        return 0;
    // Leaves before any mark is set or saved, so the earlier overdue entries stay waiting too.
    if (!poster.Post(schedule->pending[latestDue]))
        return 1; // stays due: the next run tries again
    Log::Debug(QStringLiteral("Reminder delivered: ") + schedule->pending[latestDue].body);
    // The posted one and every earlier one still waiting (missed while no run happened) are done.
    for (PendingNotification& n : schedule->pending) {
        if (!n.delivered && n.deliveryTime.toUTC() <= now)
            n.delivered = true;
    }
    // A start of the app may have written a new schedule meanwhile: that one stands.
    const std::optional<ReminderSchedule> current = ReminderSchedule::Load(schedulePath);
    // Saving the old copy over a new generation would bring back the replaced plan. The marks are
    // dropped instead, and this still counts as success because the reminder was shown.
    if (!current || current->generation != schedule->generation)
        return 0;
    return schedule->Save(schedulePath) ? 0 : 1;
}

// The entry without arguments: session bus and default path. A manager with its own schedulePath
// writes to a file this run does not read.
int DeliverDueReminders()
{
    DBusNotificationPoster poster(QDBusConnection::sessionBus());
    return DeliverDueReminders(poster, ReminderSchedule::DefaultPath());
}

} // namespace gv
