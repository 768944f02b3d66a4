// The date texts of the preferences: any stored text reads as a valid date (an unreadable one is
// replaced by now), any 64-bit value decodes to no date or to a moment that encodes and decodes
// to the same moment, and the refill day reads as a date or as none.
#include "fuzz.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "settings/playerprefshandler.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gv;
    static const bool quiet = [] {
        Log::SetStderrEnabled(false);
        Log::SetOutputEnabled(false);
        return true;
    }();
    (void)quiet;
    // Half the inputs in a zone with daylight saving time, whose gaps and folds have no or two
    // moments for one wall time.
    static FakeClock utc;
    static FakeClock berlin(QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC), QTimeZone("Europe/Berlin"));
    const Clock* previous = Clock::Replace(size > 0 && (data[0] & 1) ? &berlin : &utc);

    MemoryPreferenceStore store;
    ScopedPreferenceStore use(&store);
    PlayerPrefsHandler prefs;
    const QString text = fuzz::Text(data, size);
    store.SetString(QString(PlayerPrefsHandler::rate_app_request_last_date_LONG), text);
    FUZZ_CHECK(prefs.GetRateAppRequestLastDate().isValid());
    store.SetString(QString(PlayerPrefsHandler::heart_refill_last_day_STRING), text);
    const QDate day = prefs.GetHeartRefillLastDay();
    if (day.isValid()) {
        prefs.SetHeartRefillLastDay(day);
        FUZZ_CHECK(prefs.GetHeartRefillLastDay() == day);
    }

    if (size >= 8) {
        qint64 value = 0;
        std::memcpy(&value, data, sizeof value);
        const QDateTime moment = PlayerPrefsHandler::DateFromBinary(value);
        if (moment.isValid()) {
            const qint64 encoded = PlayerPrefsHandler::DateToBinary(moment);
            // The reader takes ticks down to one day before year 1 exactly; the writer refuses the
            // last millisecond of that day (its milliseconds round down onto the limit).
            constexpr qint64 kWriterLimitMs = -62135683200000;
            if (encoded == 0) {
                FUZZ_CHECK(moment.toMSecsSinceEpoch() <= kWriterLimitMs);
                Clock::Replace(previous);
                return 0;
            }
            const QDateTime back = PlayerPrefsHandler::DateFromBinary(encoded);
            FUZZ_CHECK(back.isValid());
            FUZZ_CHECK(back.toMSecsSinceEpoch() == moment.toMSecsSinceEpoch());
            FUZZ_CHECK(PlayerPrefsHandler::DateToBinary(back) == encoded);
        }
    }
    Clock::Replace(previous);
    return 0;
}
