// Reminders: the ten reminders written at every start (times, texts, channel), the switch that
// turns them off, a damaged schedule file, and the delivery run that posts what is due.
#include "engagement/notificationsmanager.h"
#include "platform/chance.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "settings/playerprefsservice.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace gv;

namespace {

// Records what it posts; can refuse, or run something while posting.
class FakePoster : public NotificationPoster {
public:
    bool available = true;
    bool accept = true;
    // Runs inside Post(), before the answer is given, so a test can change the schedule file while
    // a delivery run is halfway through.
    std::function<void()> duringPost;
    // Holds accepted posts alone; a refused one leaves no trace here.
    QList<PendingNotification> posted;

    bool Available() const override { return available; }
    bool Post(const PendingNotification& n) override
    {
        if (duringPost)
            duringPost();
        if (accept)
            posted.append(n);
        return accept;
    }
};

// Gives each test its own data directory, a clock set to Berlin time, scripted dice and an
// in-memory preference store, so the schedule file and its times are the same on any machine.
class Reminders : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetStderrEnabled(false);
        ASSERT_TRUE(dir.isValid());
        // Kept so that TearDown can put it back; otherwise later tests would point at a directory
        // that QTemporaryDir has already removed.
        previousData = Files::DataPath();
        Files::SetDataPath(dir.path());
        // 3 March 2025, 15:00 in Berlin.
        clock.SetLocalNow(QDate(2025, 3, 3), QTime(15, 0));
    }
    void TearDown() override
    {
        // The managers go while the data path still names the temporary directory.
        engine.DestroyAllObjects();
        engine.FlushDestroyed();
        Files::SetDataPath(previousData);
    }

    // A start of the app: the manager is made and its first frame runs.
    NotificationsManager* StartApp()
    {
        // No preference service is passed, so the manager finds the reminder switch in the scoped
        // preference store. The tests never delete the manager themselves: it goes through
        // Destroy() or DestroyAllObjects(), followed by FlushDestroyed().
        auto* m = new NotificationsManager(nullptr, {});
        frames.Step();
        return m;
    }
    QString Path() const { return ReminderSchedule::DefaultPath(); }
    ReminderSchedule OnDisk() const
    {
        // Reads the file anew at each call, so the checks see what a delivery run would see and
        // not the manager's memory. An unreadable file marks the test as failed and gives an empty
        // schedule.
        const std::optional<ReminderSchedule> s = ReminderSchedule::Load(Path());
        EXPECT_TRUE(s.has_value());
        return s.value_or(ReminderSchedule{});
    }

    QTemporaryDir dir;
    QString previousData;
    // 14:00 UTC is 15:00 in Berlin, which is one hour ahead in winter. The start thus lies after
    // the morning window, and the first reminder falls on the next day.
    FakeClock clock{QDateTime(QDate(2025, 3, 3), QTime(14, 0), Qt::UTC), QTimeZone("Europe/Berlin")};
    ScopedClock useClock{&clock};
    // Hour, minute for each reminder in turn: 11:58, 10:00, 11:30, 10:07, then the script repeats
    // its last answer, 7, for hour and minute alike: 11:07 (7 placed into 10..11) for the rest.
    ScriptedChance dice{{11, 58, 10, 0, 11, 30, 10, 7}};
    ScopedChance useDice{&dice};
    MemoryPreferenceStore prefs;
    ScopedPreferenceStore usePrefs{&prefs};
    // Declared after the clock, dice and preferences, so it is destroyed before them and its
    // objects never outlive what they use.
    Engine engine;
    SteppedDriver frames{engine, 0.1};
};

} // namespace

TEST_F(Reminders, StartSchedulesTenRemindersAtTheirDistances)
{
    StartApp();
    const ReminderSchedule s = OnDisk();
    struct Expected {
        int days;
        QDate date;
        QTime time;
        const char* body;
    };
    // Each date is 3 March plus the distance: 30 days give 2 April, 240 give 29 October. The wall
    // time has to hold across the clock changes, so 11:07 is 10:07 UTC on 17 March but 09:07 UTC
    // on 2 April; adding 30 times 24 hours to a UTC time would come out an hour late.
    const Expected expected[] = {
        {1, {2025, 3, 4}, {11, 58}, "Du warst 1 Tag weg"},
        {2, {2025, 3, 5}, {10, 0}, "Du warst 2 Tage weg"},
        {3, {2025, 3, 6}, {11, 30}, "Du warst 3 Tage weg"},
        {7, {2025, 3, 10}, {10, 7}, "Du warst 7 Tage weg"},
        {14, {2025, 3, 17}, {11, 7}, "Du warst 14 Tage weg"},
        {30, {2025, 4, 2}, {11, 7}, "Du warst 30 Tage weg"},   // after the change to summer time
        {60, {2025, 5, 2}, {11, 7}, "Du warst 60 Tage weg"},
        {120, {2025, 7, 1}, {11, 7}, "Du warst 120 Tage weg"},
        {240, {2025, 10, 29}, {11, 7}, "Du warst 240 Tage weg"},
        {365, {2026, 3, 3}, {11, 7}, "Du warst 365 Tage weg"},
    };
    ASSERT_EQ(s.pending.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(expected[i].days);
        const PendingNotification& n = s.pending[i];
        // The conversion makes the comparison independent of the zone in which the stored time was
        // read back.
        const QDateTime local = n.deliveryTime.toTimeZone(QTimeZone("Europe/Berlin"));
        EXPECT_EQ(local.date(), expected[i].date);
        EXPECT_EQ(local.time(), expected[i].time) << "local wall time, also across daylight saving";
        EXPECT_EQ(n.title, "Ich vermisse dich!");
        EXPECT_EQ(n.body, expected[i].body);
        EXPECT_EQ(n.group, "reminder_channel1");
        EXPECT_EQ(n.smallIcon, "icon_0");
        EXPECT_EQ(n.largeIcon, "icon_1");
        EXPECT_EQ(n.badgeNumber, -1);
        EXPECT_FALSE(n.delivered);
    }
    ASSERT_EQ(s.channels.size(), 3);
    EXPECT_EQ(s.channels[0], (NotificationChannel{"game_channel0", "Game Alerts", "Game notifications"}));
    EXPECT_EQ(s.channels[1], (NotificationChannel{"news_channel2", "News", "News and Events"}));
    EXPECT_EQ(s.channels[2], (NotificationChannel{"reminder_channel1", "Reminders", "Reminders"}));
}

TEST_F(Reminders, DeliveryTimesStayInsideTheMorningWindow)
{
    // The fixed seed makes the 500 draws repeatable, and this scope replaces the fixture's
    // scripted dice until the test ends.
    RandomChance random(7);
    ScopedChance useRandom(&random);
    for (int i = 0; i < 500; ++i) {
        const QDateTime t = NotificationsManager::GetDeliveryTime(1).toTimeZone(QTimeZone("Europe/Berlin"));
        ASSERT_EQ(t.date(), QDate(2025, 3, 4));
        ASSERT_GE(t.time(), QTime(10, 0));
        // 11:58 is the latest time allowed, so a draw of hour 11 must not reach minute 59.
        ASSERT_LE(t.time(), QTime(11, 58));
        ASSERT_EQ(t.time().second(), 0);
    }
}

TEST_F(Reminders, EveryStartReplacesThePendingReminders)
{
    // The first manager is fully gone before the second start, so the ten reminders on disk can
    // come from the second alone.
    StartApp()->Destroy();
    engine.FlushDestroyed();
    clock.AdvanceDays(5);
    StartApp();
    const ReminderSchedule s = OnDisk();
    ASSERT_EQ(s.pending.size(), 10) << "ten, not twenty";
    // The second start is on 8 March, five days after the first, and its one-day reminder falls on
    // 9 March.
    EXPECT_EQ(s.pending.front().deliveryTime.toTimeZone(QTimeZone("Europe/Berlin")).date(), QDate(2025, 3, 9))
        << "counted from the latest start";
}

// The file as it lies on disk: a rewrite (temporary file renamed over it) gives it a new inode.
struct FileStamp {
    ino_t inode = 0;
    qint64 mtimeNs = 0;
    QByteArray bytes;
    // Compares all three members, so a rewrite with identical bytes still shows up through its
    // inode or time.
    bool operator==(const FileStamp&) const = default;
};

FileStamp Stamp(const QString& path)
{
    struct stat st {};
    // A missing file gives the default stamp: inode 0, time 0 and no bytes.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // The seconds are widened to 64 bits before the multiplication; a present-day value of about
    // 1.7e18 nanoseconds fits well below the limit of 9.2e18.
    return {st.st_ino, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, Files::ReadAll(path).value_or(QByteArray())};
}

// A start on the same day plans the same reminders: the file stays as it is. Anything that makes
// the plan another one (a new day, a mark of delivery, another zone, the switch, a hand-edited
// entry) has the start write it anew.
TEST_F(Reminders, AStartWritesTheScheduleOnlyWhenThePlanChanged)
{
    // Since a new draw would give other minutes, an unchanged file shows that the start kept the
    // old plan instead of drawing the same one again.
    RandomChance random(11); // other minutes at every start
    ScopedChance useRandom(&random);
    const QString first = StartApp()->Schedule().generation;
    const FileStamp written = Stamp(Path());
    ASSERT_FALSE(written.bytes.isEmpty());

    struct Case {
        const char* name;
        std::function<void()> change; // before the next start; none: the same plan
        bool rewritten;
    };
    // The cases run in order on one file and build on each other: the zone stays London and the
    // switch stays off for those that follow. The calendar day decides, not 24 hours: 23:59 keeps
    // the file, and midnight one minute later has it rewritten. A new case has to fit the state
    // left by the one before it.
    const Case cases[] = {
        {"LaterTheSameDay", [&] { clock.SetLocalNow(QDate(2025, 3, 3), QTime(23, 59)); }, false},
        {"TheNextDay", [&] { clock.SetLocalNow(QDate(2025, 3, 4), QTime(0, 0)); }, true},
        {"AgainThatDay", [] {}, false},
        {"AReminderMarkedDelivered",
         [&] {
             ReminderSchedule s = OnDisk();
             s.pending[3].delivered = true;
             ASSERT_TRUE(s.Save(Path()));
         },
         true},
        {"AnotherZone", [&] { clock.SetZone(QTimeZone("Europe/London")); }, true},
        {"AnEntryMovedToTheAfternoon",
         [&] {
             ReminderSchedule s = OnDisk();
             // Four hours move a time between 10:00 and 11:58 to between 14:00 and 15:58, outside
             // the morning window, so the entry can't be one that a start has planned.
             s.pending[9].deliveryTime = s.pending[9].deliveryTime.addSecs(4 * 3600);
             ASSERT_TRUE(s.Save(Path()));
         },
         true},
        {"AnEntryMissing",
         [&] {
             ReminderSchedule s = OnDisk();
             s.pending.removeLast();
             ASSERT_TRUE(s.Save(Path()));
         },
         true},
        {"SwitchedOff", [&] { prefs.SetInt(QStringLiteral("remindersEnabled"), 0); }, true},
        {"StillOff", [] {}, false},
        {"Damaged", [&] { ASSERT_TRUE(Files::WriteAll(Path(), "{\"format\":1")); }, true},
    };
    QString generation = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous manager is removed first, so the change and the next start meet nothing but
        // the file and the settings.
        engine.DestroyAllObjects();
        engine.FlushDestroyed();
        c.change();
        // Taken after the change, because some changes write the file themselves; an earlier stamp
        // would blame the start for that write.
        const FileStamp before = Stamp(Path());
        NotificationsManager* m = StartApp();
        const FileStamp after = Stamp(Path());
        if (c.rewritten) {
            // The temporary file exists beside the old one until the rename, so the two can't
            // share an inode.
            EXPECT_NE(after.inode, before.inode) << "written through a temporary file and a rename";
            EXPECT_NE(m->Schedule().generation, generation);
        } else {
            EXPECT_EQ(after, before) << "neither written nor touched";
            EXPECT_EQ(m->Schedule().generation, generation) << "the kept schedule is the one pending";
        }
        EXPECT_EQ(m->Schedule().ToJson(), after.bytes) << "the manager holds what the file holds";
        // The next case compares with the schedule now pending, whether it was kept or rewritten.
        generation = m->Schedule().generation;
    }
}

TEST_F(Reminders, SwitchedOffNoneIsScheduledAndNoneDelivered)
{
    // A schedule from a start while they were on, then the learner switches them off.
    StartApp()->Destroy();
    engine.FlushDestroyed();
    prefs.SetInt(QStringLiteral("remindersEnabled"), 0);
    clock.AdvanceDays(3);
    FakePoster poster;
    // It is 6 March, 15:00, so the reminders of 4, 5 and 6 March are all past their time; the
    // switch alone holds them back. The result is a status, not a number of posts: 0 also comes
    // back from runs that post one.
    EXPECT_EQ(DeliverDueReminders(poster, Path()), 0);
    EXPECT_TRUE(poster.posted.isEmpty()) << "the switch holds before the next start";
    StartApp();
    EXPECT_TRUE(OnDisk().pending.isEmpty());
    // On again: the next start schedules them.
    prefs.SetInt(QStringLiteral("remindersEnabled"), 1);
    engine.DestroyAllObjects();
    engine.FlushDestroyed();
    StartApp();
    EXPECT_EQ(OnDisk().pending.size(), 10);
}

// The settings switch "Erinnerungen" goes through the preference service.
TEST_F(Reminders, SettingsSwitchDecidesAtStart)
{
    auto* service = new PlayerPrefsService();
    service->SetRemindersEnabled(false);
    // Here the service is handed to the manager, unlike in StartApp().
    auto* off = new NotificationsManager(nullptr, {service});
    frames.Step();
    EXPECT_TRUE(off->Schedule().pending.isEmpty());
    EXPECT_TRUE(OnDisk().pending.isEmpty());
    service->SetRemindersEnabled(true);
    // Reschedule() writes at once; no frame has to run before the file is read.
    off->Reschedule();
    EXPECT_EQ(OnDisk().pending.size(), 10);
}

TEST_F(Reminders, DeliveryPostsWhatIsDueOnceAndTheLatestOfSeveral)
{
    StartApp();
    FakePoster poster;
    // Before the first is due.
    clock.SetLocalNow(QDate(2025, 3, 4), QTime(11, 57));
    EXPECT_EQ(DeliverDueReminders(poster, Path()), 0);
    EXPECT_TRUE(poster.posted.isEmpty());
    // The first is due.
    clock.SetLocalNow(QDate(2025, 3, 4), QTime(11, 58));
    // The delivery time itself already counts as due: at 11:57 nothing is posted, at 11:58 the
    // reminder is.
    EXPECT_EQ(DeliverDueReminders(poster, Path()), 0);
    ASSERT_EQ(poster.posted.size(), 1);
    EXPECT_EQ(poster.posted.back().body, "Du warst 1 Tag weg");
    EXPECT_TRUE(OnDisk().pending[0].delivered);
    // Run again: nothing new.
    EXPECT_EQ(DeliverDueReminders(poster, Path()), 0);
    EXPECT_EQ(poster.posted.size(), 1);
    // The timer did not run for a week: one reminder, the latest, and the missed ones are done.
    clock.SetLocalNow(QDate(2025, 3, 11), QTime(9, 0));
    EXPECT_EQ(DeliverDueReminders(poster, Path()), 0);
    ASSERT_EQ(poster.posted.size(), 2);
    EXPECT_EQ(poster.posted.back().body, "Du warst 7 Tage weg");
    // By 11 March, 9:00, the reminders for 2, 3 and 7 days have passed and the one for 14 days, on
    // 17 March, has not. One post therefore marks indexes 1 to 3 as delivered, next to index 0
    // from the earlier run.
    const ReminderSchedule s = OnDisk();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s.pending[i].delivered, i < 4) << i;
}

TEST_F(Reminders, RefusedPostStaysDueAndNoBusDoesNothing)
{
    StartApp();
    // Both the one-day and the two-day reminder are past by now, so the run picks the later one,
    // at index 1.
    clock.SetLocalNow(QDate(2025, 3, 5), QTime(12, 0));
    const QByteArray before = *Files::ReadAll(Path());
    FakePoster poster;
    poster.available = false;
    EXPECT_EQ(DeliverDueReminders(poster, Path()), 0);
    EXPECT_EQ(*Files::ReadAll(Path()), before) << "no bus: nothing changes";
    poster.available = true;
    poster.accept = false;
    // A refused post is reported as 1, while a poster that is not available gives 0. The entry
    // stays unmarked, so the next run can try it again.
    EXPECT_EQ(DeliverDueReminders(poster, Path()), 1);
    EXPECT_FALSE(OnDisk().pending[1].delivered);
    poster.accept = true;
    EXPECT_EQ(DeliverDueReminders(poster, Path()), 0);
    ASSERT_EQ(poster.posted.size(), 1);
    EXPECT_EQ(poster.posted.back().body, "Du warst 2 Tage weg");
}

// A start that writes a new schedule while a delivery run posts: the start's schedule stands.
TEST_F(Reminders, AStartDuringDeliveryKeepsItsNewSchedule)
{
    StartApp();
    clock.SetLocalNow(QDate(2025, 3, 4), QTime(12, 0));
    QString startedGeneration;
    FakePoster poster;
    // Plays a start that happens between the run's reading of the schedule and its marking of the
    // reminder. Reschedule() is called directly, because no engine frame runs inside Post().
    poster.duringPost = [&] {
        auto* again = new NotificationsManager(nullptr, {});
        again->Reschedule();
        startedGeneration = again->Schedule().generation;
    };
    EXPECT_EQ(DeliverDueReminders(poster, Path()), 0);
    const ReminderSchedule s = OnDisk();
    // The run must not write its older schedule back, nor carry its delivered mark over to the new
    // one, whose first reminder is another: 5 March, counted from the start on 4 March.
    EXPECT_EQ(s.generation, startedGeneration);
    EXPECT_FALSE(s.pending[0].delivered);
    EXPECT_EQ(s.pending[0].deliveryTime.toTimeZone(QTimeZone("Europe/Berlin")).date(), QDate(2025, 3, 5));
}

TEST_F(Reminders, DamagedOrMissingScheduleIsNoneDueAndTheNextStartRewritesIt)
{
    // The entries fail at different depths: no content, cut off JSON, an array in place of an
    // object, missing fields, a delivery time that is no date, and bytes that are no JSON. The
    // last one passes its length, because a C string would end at the leading zero byte.
    const QList<QByteArray> damaged = {
        "", "{", "[]", "{\"format\":1}", "{\"format\":1,\"generation\":\"g\",\"pending\":[{\"title\":\"x\"}]}",
        "{\"format\":1,\"generation\":\"g\",\"pending\":[{\"title\":\"x\",\"deliveryTime\":\"gestern\",\"delivered\":false}]}",
        QByteArray("\x00\xff\xfe garbage", 12),
    };
    FakePoster poster;
    clock.SetLocalNow(QDate(2026, 1, 1), QTime(12, 0));
    EXPECT_EQ(DeliverDueReminders(poster, Path()), 0) << "no file yet";
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        ASSERT_TRUE(Files::WriteAll(Path(), bytes));
        EXPECT_EQ(DeliverDueReminders(poster, Path()), 0);
        EXPECT_TRUE(poster.posted.isEmpty());
        // A delivery run neither repairs nor deletes a file it can't read.
        EXPECT_EQ(*Files::ReadAll(Path()), bytes) << "the run leaves it for the next start";
    }
    StartApp();
    EXPECT_EQ(OnDisk().pending.size(), 10);
}

TEST_F(Reminders, BodyReadsTagForOneDayAndTageOtherwise)
{
    // 1 is the singular, 2 the first plural, and 14 and 365 are larger distances from the real
    // plan.
    const std::pair<int, const char*> cases[] = {{1, "Du warst 1 Tag weg"}, {2, "Du warst 2 Tage weg"},
                                                 {14, "Du warst 14 Tage weg"}, {365, "Du warst 365 Tage weg"}};
    for (const auto& [days, body] : cases)
        EXPECT_EQ(NotificationsManager::ReminderBody(days), body);
}
