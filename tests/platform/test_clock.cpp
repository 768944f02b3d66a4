/*
 * Checks calendar and random-number code against answers worked out by hand. The clock tests put a
 * fake clock behind gv::Clock::Get() through a scoped guard, then move its time or zone and read
 * the result back. The day tests pass a clock or zone directly to gv::Days and compare elapsed UTC
 * time with local wall time around zone changes. The chance tests draw from seeded generators,
 * then install a scripted one through the same kind of guard.
 */
#include "platform/chance.h"
#include "platform/clock.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(Clock, FakeClockLocalTimeFollowsItsZone)
{
    // Berlin is still on winter time, UTC+1, on this date, so 11:00 UTC reads 12:00 locally.
    const QDateTime utc(QDate(2024, 3, 10), QTime(11, 0), Qt::UTC);
    gv::FakeClock clock(utc, QTimeZone("Europe/Berlin"));
    gv::ScopedClock use(&clock);

    EXPECT_EQ(gv::Clock::Get().UtcNow(), utc);
    EXPECT_EQ(gv::Clock::Get().LocalNow().time(), QTime(12, 0));
    EXPECT_EQ(gv::Clock::Get().LocalNow(), utc); // the same instant

    // Just before midnight UTC it is already the next day in Tokyo.
    clock.SetNow(QDateTime(QDate(2024, 3, 10), QTime(23, 30), Qt::UTC));
    clock.SetZone(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(gv::Clock::Get().Today(), QDate(2024, 3, 11));
    // Only the zone changes, not the instant: 23:30 UTC is 19:30 in New York, still the 10th.
    clock.SetZone(QTimeZone("America/New_York"));
    EXPECT_EQ(gv::Clock::Get().Today(), QDate(2024, 3, 10));

    // The zone is still New York from the step above. In July it is UTC-4, so 09:15 local is
    // stored as 13:15 UTC.
    clock.SetLocalNow(QDate(2024, 7, 1), QTime(9, 15));
    EXPECT_EQ(clock.UtcNow(), QDateTime(QDate(2024, 7, 1), QTime(13, 15), Qt::UTC));
    clock.AdvanceSeconds(3600);
    EXPECT_EQ(clock.LocalNow().time(), QTime(10, 15));
}

TEST(Clock, SystemClockIsTheDefaultAgainAfterReplacement)
{
    {
        // The inner block ends the replacement before the checks below. The guard is declared
        // after the clock, so it is destroyed first and never outlives the clock it points to.
        gv::FakeClock clock;
        gv::ScopedClock use(&clock);
        EXPECT_EQ(gv::Clock::Get().UtcNow().date(), QDate(2024, 1, 1));
    }
    // The two clock readings happen at slightly different moments, so a few seconds of difference
    // are accepted.
    const qint64 diff = gv::Clock::Get().UtcNow().secsTo(QDateTime::currentDateTimeUtc());
    EXPECT_LE(std::abs(diff), 5);
    EXPECT_EQ(gv::Clock::Get().LocalZone(), QTimeZone::systemTimeZone());
}

TEST(Days, BetweenCountsCalendarDaysIgnoringTheTime)
{
    struct Case { QDate from, to; qint64 days; };
    const Case cases[] = {
        {QDate(2024, 3, 10), QDate(2024, 3, 10), 0},
        {QDate(2024, 3, 10), QDate(2024, 3, 11), 1},
        {QDate(2024, 3, 11), QDate(2024, 3, 10), -1},
        {QDate(2024, 2, 28), QDate(2024, 3, 1), 2},   // leap year
        {QDate(2023, 2, 28), QDate(2023, 3, 1), 1},
        {QDate(2023, 12, 31), QDate(2024, 1, 1), 1},
        {QDate(2024, 1, 1), QDate(2025, 1, 1), 366},
        {QDate(), QDate(2024, 1, 1), 0},
    };
    // An invalid date on either side of the pair has no distance; the last case expects 0 for it.
    for (const Case& c : cases)
        EXPECT_EQ(gv::Days::Between(c.from, c.to), c.days) << c.from.toString().toStdString();

    // 23:59 one evening to 00:01 the next morning is one calendar day.
    gv::FakeClock clock(QDateTime(QDate(2024, 3, 9), QTime(22, 59), Qt::UTC), QTimeZone("Europe/Berlin"));
    // 22:59 UTC is 23:59 in Berlin. The 120 seconds added next lead to 00:01 on the 10th, so two
    // minutes count as one day.
    const QDate evening = clock.Today();
    clock.AdvanceSeconds(120);
    EXPECT_EQ(gv::Days::Between(evening, clock.Today()), 1);
}

TEST(Days, LocalTimesOfDayAcrossDaylightSavingChanges)
{
    gv::FakeClock clock(QDateTime(QDate(2024, 3, 30), QTime(12, 0), Qt::UTC), QTimeZone("Europe/Berlin"));

    // Midnight minus three days, as the debug tools set a prompt date.
    const QDateTime midnight = gv::Days::StartOf(QDate(2024, 3, 30), clock);
    EXPECT_EQ(midnight.toUTC(), QDateTime(QDate(2024, 3, 29), QTime(23, 0), Qt::UTC));
    EXPECT_EQ(gv::Days::Add(midnight, -3).time(), QTime(0, 0));

    // Summer time starts on 31 March 2024 at 02:00: the wall time 10:30 is one hour less in UTC.
    const QDateTime before = gv::Days::At(QDate(2024, 3, 30), 10, 30, 0, clock);
    // Adding a day keeps the wall time, not the elapsed time: 10:30 is 09:30 UTC on the 30th but
    // 08:30 UTC on the 31st, 23 hours later.
    const QDateTime after = gv::Days::Add(before, 1);
    EXPECT_EQ(after.time(), QTime(10, 30));
    EXPECT_EQ(after.date(), QDate(2024, 3, 31));
    EXPECT_EQ(before.secsTo(after), 23 * 3600);

    // 02:30 does not exist that night; it moves forward past the gap.
    const QDateTime inGap = gv::Days::At(QDate(2024, 3, 31), 2, 30, 0, clock);
    ASSERT_TRUE(inGap.isValid());
    // 02:30 read with the winter offset of one hour is 01:30 UTC, which Berlin clocks show as
    // 03:30 summer time.
    EXPECT_EQ(inGap.toUTC(), QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC));
}

// The spans of a local day agree with the conversion of single moments: every minute of three
// days around it, and the millisecond on either side of each edge.
TEST(Days, UtcSpansHoldExactlyTheMomentsOfTheLocalDay)
{
    constexpr qint64 hour = 3600 * 1000;
    struct Case {
        const char* zone;
        QDate date;
        // Zero means that no moment has this local date, so the list of spans must be empty.
        int spans;
        qint64 lengthMs; // of all spans together
    };
    const Case cases[] = {
        {"UTC", {2024, 3, 10}, 1, 24 * hour},
        {"Europe/Berlin", {2024, 3, 10}, 1, 24 * hour},
        {"Europe/Berlin", {2024, 3, 31}, 1, 23 * hour},            // summer time begins at 02:00
        {"Europe/Berlin", {2024, 10, 27}, 1, 25 * hour},           // and ends at 03:00
        {"America/Sao_Paulo", {2018, 11, 4}, 1, 23 * hour},        // the day began at 01:00
        {"America/Sao_Paulo", {2018, 2, 17}, 1, 25 * hour},        // midnight went back to 23:00
        {"America/Sao_Paulo", {2018, 2, 18}, 1, 24 * hour},
        {"Pacific/Apia", {2011, 12, 30}, 0, 0},                    // the zone skipped the day
        {"Pacific/Apia", {2011, 12, 31}, 1, 24 * hour},
        {"Australia/Lord_Howe", {2024, 4, 7}, 1, 24 * hour + hour / 2}, // half an hour back
        {"Asia/Kathmandu", {2024, 6, 1}, 1, 24 * hour},
        {"Pacific/Kiritimati", {2024, 6, 1}, 1, 24 * hour},        // UTC+14
        {"Etc/GMT+12", {2024, 6, 1}, 1, 24 * hour},                // UTC-12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.date.toString(Qt::ISODate).toStdString());
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid());
        const QList<gv::Days::Span> spans = gv::Days::UtcSpans(c.date, zone);
        ASSERT_EQ(spans.size(), c.spans);
        qint64 length = 0;
        for (int i = 0; i < spans.size(); ++i) {
            EXPECT_LT(spans[i].fromMs, spans[i].toMs);
            if (i > 0) {
                EXPECT_LT(spans[i - 1].toMs, spans[i].fromMs) << "earliest first, apart";
            }
            length += spans[i].toMs - spans[i].fromMs;
        }
        EXPECT_EQ(length, c.lengthMs);

        auto localDate = [&](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, zone).date(); };
        auto inSpans = [&](qint64 ms) {
            // Spans are half-open: fromMs belongs to the day, toMs is the first millisecond after
            // it.
            return std::any_of(spans.begin(), spans.end(), [&](const auto& s) { return s.fromMs <= ms && ms < s.toMs; });
        };
        // The window is centred on noon UTC of the date. At UTC+14 the local day begins 26 hours
        // before that noon, and at UTC-12 it ends 24 hours after it, so 36 hours each way covers
        // both with room to spare.
        const qint64 noon = QDateTime(c.date, QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        for (qint64 ms = noon - 36 * hour; ms <= noon + 36 * hour; ms += 60 * 1000)
            ASSERT_EQ(inSpans(ms), localDate(ms) == c.date) << QDateTime::fromMSecsSinceEpoch(ms, zone).toString(Qt::ISODateWithMs).toStdString();
        for (const gv::Days::Span& s : spans) {
            // The minute steps above cannot see an edge that is off by a millisecond. For a single
            // span the four probes are outside, inside, inside, outside.
            for (const qint64 ms : {s.fromMs - 1, s.fromMs, s.toMs - 1, s.toMs})
                EXPECT_EQ(inSpans(ms), localDate(ms) == c.date) << ms;
        }
    }
    EXPECT_TRUE(gv::Days::UtcSpans(QDate(), QTimeZone::utc()).isEmpty());
}

TEST(Chance, RangeStaysInsideTheHalfOpenRangeAndReachesEveryValue)
{
    gv::RandomChance chance(12345);
    struct Case { int min, max; };
    for (const Case c : {Case{0, 3}, Case{10, 12}, Case{-5, 5}, Case{0, 72320}}) {
        QSet<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int n = chance.Range(c.min, c.max);
            ASSERT_GE(n, c.min);
            ASSERT_LT(n, c.max);
            seen.insert(n);
        }
        // Full coverage is asked only of narrow ranges. With 10 values each is drawn about 2000
        // times, while 20000 draws cannot reach all 72320 values of the widest range.
        if (c.max - c.min <= 10) {
            EXPECT_EQ(seen.size(), c.max - c.min) << c.min << ".." << c.max;
        }
    }
    // Extreme bounds do not overflow.
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int.
        const int n = chance.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(n, std::numeric_limits<int>::max());
    }
    // An empty or reversed range has no value to draw, so the lower bound comes back.
    EXPECT_EQ(chance.Range(4, 4), 4);
    EXPECT_EQ(chance.Range(4, 1), 4);
}

TEST(Chance, RoughlyUniform)
{
    gv::RandomChance chance(7);
    int counts[4] = {};
    const int draws = 40000;
    for (int i = 0; i < draws; ++i)
        ++counts[chance.Range(0, 4)];
    // Each value is expected 10000 times, give or take 1000. The standard deviation is about 87,
    // so uniform draws stay well inside.
    for (int c : counts)
        EXPECT_NEAR(c, draws / 4, draws / 40); // within 10 %
}

TEST(Chance, SeededGeneratorsRepeatAndScriptedAnswersFitTheRange)
{
    gv::RandomChance a(99), b(99);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));

    // Each call to Range takes the next answer in order and wraps it by the width of the requested
    // range, so -1 in 0..5 becomes 4.
    gv::ScriptedChance dice({3, 0, 2, 7, -1});
    gv::ScopedChance use(&dice);
    gv::Chance& c = gv::Chance::Get();
    EXPECT_EQ(c.Range(0, 5), 3);
    EXPECT_EQ(c.Range(0, 5), 0);
    EXPECT_EQ(c.Range(10, 20), 12); // 2 lies below the range: wrapped into it
    EXPECT_EQ(c.Range(0, 5), 2);    // 7 modulo 5
    EXPECT_EQ(c.Range(0, 5), 4);    // -1 wraps to the top
    EXPECT_EQ(c.Range(0, 5), 4);    // script used up: the last answer repeats
    // Requests are recorded even after the script has run out. The size is asserted first because
    // the next lines index into the list.
    ASSERT_EQ(dice.Asked().size(), 6);
    EXPECT_EQ(dice.Asked()[2].minInclusive, 10);
    EXPECT_EQ(dice.Asked()[2].maxExclusive, 20);
}

} // namespace
