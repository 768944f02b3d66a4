#pragma once
// Wall clock and calendar-day arithmetic.
//
//   const QDateTime now = gv::Clock::Get().LocalNow();
//   const int days = gv::Days::Between(lastShown.date(), now.date());   // calendar days
//   const QDateTime at = gv::Days::At(now.date().addDays(3), 10, 30);   // local 10:30, 3 days on
//
// Tests replace the clock with a fixed one:
//   gv::FakeClock clock(QDateTime(QDate(2024, 3, 10), QTime(11, 0), Qt::UTC),
//                       QTimeZone("Europe/Berlin"));
//   gv::ScopedClock use(&clock);
//   clock.AdvanceSeconds(3600);
//
// Frame time (seconds of the last frame) is the frame loop's, not the wall clock's.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTimeZone>

namespace gv {

class Clock {
public:
    virtual ~Clock() = default;

    // The current moment in UTC.
    virtual QDateTime UtcNow() const = 0;
    // The time zone that "local" means.
    virtual QTimeZone LocalZone() const = 0;

    // The current moment as local date and time.
    QDateTime LocalNow() const { return ToLocal(UtcNow()); }
    // Today's local calendar date.
    QDate Today() const { return LocalNow().date(); }
    // The same moment in the local zone.
    QDateTime ToLocal(const QDateTime& moment) const { return moment.toTimeZone(LocalZone()); }

    // The app's clock: the system clock unless replaced. Replace(nullptr) goes back to the
    // system clock; it returns the replacement installed before (nullptr for the system clock).
    static const Clock& Get();
    static const Clock* Replace(const Clock* clock);
};

class SystemClock : public Clock {
public:
    QDateTime UtcNow() const override;
    QTimeZone LocalZone() const override;
};

// A clock that stands still until moved. Local means the given zone (default UTC).
class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime utcNow = QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC),
                       QTimeZone zone = QTimeZone::utc());

    QDateTime UtcNow() const override { return now_; }
    QTimeZone LocalZone() const override { return zone_; }

    void SetNow(const QDateTime& moment) { now_ = moment.toUTC(); }
    // Sets the local wall time in the clock's zone.
    void SetLocalNow(QDate date, QTime time);
    void SetZone(const QTimeZone& zone) { zone_ = zone; }
    void AdvanceSeconds(qint64 seconds) { now_ = now_.addSecs(seconds); }
    void AdvanceDays(int days) { now_ = now_.addDays(days); }

private:
    QDateTime now_;
    QTimeZone zone_;
};

// Calendar-day arithmetic on local dates.
struct Days {
    // Whole calendar days from `from` to `to` (negative when `to` is earlier); times of day
    // play no part. Invalid dates give 0.
    static qint64 Between(QDate from, QDate to);
    // Midnight at the start of `date` in the clock's local zone.
    static QDateTime StartOf(QDate date, const Clock& clock = Clock::Get());
    // `date` at hour:minute:second local time in the clock's zone. A wall time that does not
    // exist (skipped by a daylight-saving change) moves forward past the gap.
    static QDateTime At(QDate date, int hour, int minute, int second = 0,
                        const Clock& clock = Clock::Get());
    // The same local wall time `days` calendar days later (or earlier), in the moment's zone.
    static QDateTime Add(const QDateTime& moment, int days) { return moment.addDays(days); }

    // The moments, in milliseconds since the epoch, whose local date in `zone` is `date`
    // (QDateTime::fromMSecsSinceEpoch(ms, zone).date() == date): half-open spans [from, to),
    // earliest first, apart. One span (23 or 25 hours long on a day of a daylight-saving change),
    // none for a day the zone skipped, more only where clocks went back from a time after
    // midnight to one before it. An invalid date gives none.
    struct Span {
        qint64 fromMs = 0;
        qint64 toMs = 0;
        bool operator==(const Span&) const = default;
    };
    static QList<Span> UtcSpans(QDate date, const QTimeZone& zone);
};

// Installs a clock for the lifetime of this object, then puts the previous one back.
class ScopedClock {
public:
    explicit ScopedClock(const Clock* clock) : previous_(Clock::Replace(clock)) {}
    ~ScopedClock() { Clock::Replace(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* previous_;
};

} // namespace gv
