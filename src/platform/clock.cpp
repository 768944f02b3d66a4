/*
 * Supplies the current moment and local zone, and does calendar arithmetic on top of them. Code
 * asks the shared clock, which is the system's unless a borrowed replacement is installed; the day
 * helpers take a clock as a parameter, so they follow the same zone.
 */
#include "clock.h"

namespace gv {
namespace {

const Clock*& replacement()
{
    static const Clock* c = nullptr;
    return c;
}

} // namespace

const Clock& Clock::Get()
{
    static const SystemClock system;
    const Clock* r = replacement();
    return r ? *r : system;
}

const Clock* Clock::Replace(const Clock* clock)
{
    const Clock* previous = replacement();
    replacement() = clock;
    return previous;
}

QDateTime SystemClock::UtcNow() const { return QDateTime::currentDateTimeUtc(); }

QTimeZone SystemClock::LocalZone() const { return QTimeZone::systemTimeZone(); }

// The moment is held in UTC, apart from the zone, so changing the zone later alters the local
// reading but not the moment. An invalid zone falls back to UTC.
FakeClock::FakeClock(QDateTime utcNow, QTimeZone zone)
    : now_(utcNow.toUTC()), zone_(zone.isValid() ? zone : QTimeZone::utc())
{
}

void FakeClock::SetLocalNow(QDate date, QTime time) { now_ = QDateTime(date, time, zone_).toUTC(); }

qint64 Days::Between(QDate from, QDate to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // Counts date steps, so 23:59 to 00:01 the next day is one day.
    return from.daysTo(to);
}

QDateTime Days::StartOf(QDate date, const Clock& clock) { return At(date, 0, 0, 0, clock); }

QDateTime Days::At(QDate date, int hour, int minute, int second, const Clock& clock)
{
    const QTimeZone zone = clock.LocalZone();
    QDateTime result(date, QTime(hour, minute, second), zone);
    if (!result.isValid()) {
        // Inside a daylight-saving gap: count the seconds from the day's first valid moment.
        QDateTime start(date, QTime(0, 0), zone);
        for (int h = 1; !start.isValid() && h < 24; ++h)
            start = QDateTime(date, QTime(h, 0), zone);
        result = start.addSecs(qint64(hour) * 3600 + minute * 60 + second
                               - start.time().msecsSinceStartOfDay() / 1000);
    }
    return result;
}

} // namespace gv
