#include "clock.h"

#include <algorithm>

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

QList<Days::Span> Days::UtcSpans(QDate date, const QTimeZone& zone)
{
    if (!date.isValid() || !zone.isValid())
        return {};
    constexpr qint64 dayMs = 24 * 3600 * 1000;
    // The day as local milliseconds (wall time counted as if it were UTC): a moment x with offset
    // o lies on it when dayStart <= x + o < dayStart + dayMs.
    const qint64 dayStart = QDateTime(date, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    // No zone is a day or more away from UTC: every such moment lies within a day either side.
    const qint64 windowFrom = dayStart - dayMs;
    const qint64 windowTo = dayStart + 2 * dayMs;
    auto utc = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()); };

    // The window in pieces of one offset each: [start, next start).
    struct Piece {
        qint64 fromMs;
        int offsetSecs;
    };
    QList<Piece> pieces{{windowFrom, zone.offsetFromUtc(utc(windowFrom))}};
    if (zone.hasTransitions()) {
        for (const QTimeZone::OffsetData& t : zone.transitions(utc(windowFrom), utc(windowTo))) {
            const qint64 at = t.atUtc.toMSecsSinceEpoch();
            if (at <= pieces.last().fromMs)
                pieces.last().offsetSecs = t.offsetFromUtc;
            else if (at < windowTo)
                pieces.append({at, t.offsetFromUtc});
        }
    }
    // (A zone without a list of changes, such as UTC or a fixed offset, keeps one offset.)

    QList<Span> spans;
    for (int i = 0; i < pieces.size(); ++i) {
        const qint64 pieceTo = i + 1 < pieces.size() ? pieces[i + 1].fromMs : windowTo;
        const qint64 offsetMs = qint64(pieces[i].offsetSecs) * 1000;
        const qint64 from = std::max(pieces[i].fromMs, dayStart - offsetMs);
        const qint64 to = std::min(pieceTo, dayStart + dayMs - offsetMs);
        if (from >= to)
            continue;
        if (!spans.isEmpty() && spans.last().toMs == from)
            spans.last().toMs = to;
        else
            spans.append({from, to});
    }
    return spans;
}

} // namespace gv
