/*
 * Keeps the app's settings, counters and dates as key and value pairs in the shared preference
 * store, with a typed getter and setter for each. Simple values go through GetInt, SetInt and the
 * flag helpers, which fix how a missing or odd number reads; a setter saves the store before it
 * returns. Dates are packed into one 64-bit number and stored as decimal text, and reading a
 * missing one starts it at the present moment. Language flags take their own path, since changing
 * one also calls languagesChanged_. RestorePreferences fills in the first-start values, some of
 * which differ from what the plain getters assume.
 */
#include "settings/playerprefshandler.h"

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferencestore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gv {

namespace {

PreferenceStore& store() { return PreferenceStore::Get(); }

float clampVolume(float volume)
{
    // A value that is not a number (a damaged file) reads as the default, full volume.
    if (std::isnan(volume))
        return 1.0f;
    // The NaN test has to come first: comparisons with NaN are false, so std::clamp would hand it
    // back unchanged. Infinities need no test, they end at 0 or 1.
    return std::clamp(volume, 0.0f, 1.0f);
}

// Ticks are 100 ns units since 0001-01-01 00:00:00.
constexpr qint64 kTicksPerMs = 10'000;
// 86,400,000 ms times 10,000 ticks.
constexpr qint64 kTicksPerDay = 864'000'000'000;
// 719,162 days lie between 0001-01-01 and 1970-01-01, times kTicksPerDay.
constexpr qint64 kTicksAtUnixEpoch = 621'355'968'000'000'000;      // 1970-01-01 00:00:00
constexpr qint64 kMaxTicks = 3'155'378'975'999'999'999;            // 9999-12-31 23:59:59.9999999
// 2^62 is about 4.6e18 and kMaxTicks about 3.2e18, so the low 62 bits hold every tick count up to
// the year 9999 and the two top bits stay free for the kind flags.
constexpr quint64 kTicksCeiling = quint64(1) << 62;
constexpr quint64 kTicksMask = kTicksCeiling - 1;
constexpr quint64 kLocalFlag = quint64(1) << 63;
// Only understood on reading: DateToBinary writes kLocalFlag alone. The bit equals kTicksCeiling,
// so a tick count must be brought below that before flags are added.
constexpr quint64 kUtcFlag = quint64(1) << 62;

// Floor division for the rare ticks before 1970 that are not whole milliseconds.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    // C++ division cuts toward zero, so a remainder with differing signs means the quotient is one
    // too high: -15,000 / 10,000 gives -1 and is corrected to -2.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

QDateTime utcFromTicks(qint64 ticks)
{
    // Parts of a millisecond are dropped toward the past on both sides of 1970: 15,000 ticks after
    // the epoch give 1 ms, one tick before it gives -1 ms and not 0.
    return QDateTime::fromMSecsSinceEpoch(floorDiv(ticks - kTicksAtUnixEpoch, kTicksPerMs), Qt::UTC);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Keys

const std::array<QLatin1String, PlayerPrefsHandler::languageCount>& PlayerPrefsHandler::LanguageKeys()
{
    // The position in this array is the language number that GetLanguage and SetLanguage take, so
    // 0 is Catalan and 5 English. Reordering it, or inserting in the middle, makes existing
    // numbers address other stored flags.
    static constexpr std::array<QLatin1String, languageCount> keys{
        catalan_INT, croatian_INT, czech_INT, danish_INT, dutch_INT, english_INT,
        finnish_INT, french_INT, hungarian_INT, icelandic_INT, italian_INT, latin_INT,
        latvian_INT, norweigan_INT, polish_INT, portuguese_INT, romanian_INT, slovak_INT,
        slovenian_INT, spanish_INT, swedish_INT, turkish_INT};
    return keys;
}

QLatin1String PlayerPrefsHandler::LanguageKey(int language)
{
    // A number out of range gives the empty key, which both callers test for before they touch the
    // store.
    if (language < 0 || language >= languageCount)
        return QLatin1String();
    return LanguageKeys()[size_t(language)];
}

// ---------------------------------------------------------------------------------------------
// Store access

int PlayerPrefsHandler::GetInt(QLatin1String key, int defaultValue) const
{
    return store().GetInt(QString(key), defaultValue);
}

// Saves on each call, so a group of values that belong together is better written to the store
// directly with one Save, as SetMenuLoadedCounts does.
void PlayerPrefsHandler::SetInt(QLatin1String key, int value)
{
    PreferenceStore& s = store();
    s.SetInt(QString(key), value);
    s.Save();
}

// Only exactly 1 counts as on; a missing key, or a stored 2, reads as off.
bool PlayerPrefsHandler::GetFlag(QLatin1String key) const { return GetInt(key, 0) == 1; }

void PlayerPrefsHandler::SetFlag(QLatin1String key, bool on) { SetInt(key, on ? 1 : 0); }

// ---------------------------------------------------------------------------------------------
// Simple keys

bool PlayerPrefsHandler::GetAgbAccepted() const { return GetFlag(agb_accepted_INT); }
void PlayerPrefsHandler::SetAgbAccepted(bool accepted) { SetFlag(agb_accepted_INT, accepted); }

float PlayerPrefsHandler::GetVolume() const
{
    // Clamped on reading too, because the store may hold a number that did not come through
    // SetVolume. With nothing stored the volume is full.
    return clampVolume(store().GetFloat(QString(volume_F), 1.0f));
}

void PlayerPrefsHandler::SetVolume(float volume)
{
    // The store and the audio output get the same clamped value, so what is heard now matches what
    // the next start reads: 1.7 becomes 1.0 in both.
    const float v = clampVolume(volume);
    PreferenceStore& s = store();
    s.SetFloat(QString(volume_F), v);
    Audio::Get().SetMasterVolume(v);
    s.Save();
}

QDate PlayerPrefsHandler::GetHeartRefillLastDay() const
{
    // Text that is not an ISO date such as "2024-03-05" gives an invalid QDate, so callers have to
    // check isValid().
    return QDate::fromString(store().GetString(QString(heart_refill_last_day_STRING)), Qt::ISODate);
}

void PlayerPrefsHandler::SetHeartRefillLastDay(QDate day)
{
    PreferenceStore& s = store();
    s.SetString(QString(heart_refill_last_day_STRING), day.isValid() ? day.toString(Qt::ISODate) : QString());
    s.Save();
}

bool PlayerPrefsHandler::GetWordStats() const { return GetFlag(wordStats_INT); }
void PlayerPrefsHandler::SetWordStats(bool on) { SetFlag(wordStats_INT, on); }
bool PlayerPrefsHandler::GetVibration() const { return GetFlag(vibration_INT); }
void PlayerPrefsHandler::SetVibration(bool on) { SetFlag(vibration_INT, on); }
bool PlayerPrefsHandler::GetTovik() const { return GetFlag(tovik_INT); }
void PlayerPrefsHandler::SetTovik(bool on) { SetFlag(tovik_INT, on); }
// Unlike the flags read through GetFlag, this one is on until it has been switched off, hence the
// default of 1.
bool PlayerPrefsHandler::GetRemindersEnabled() const { return GetInt(reminders_enabled_INT, 1) == 1; }
void PlayerPrefsHandler::SetRemindersEnabled(bool on) { SetFlag(reminders_enabled_INT, on); }
// Any number but 0 reads as on here, whereas GetFlag insists on 1.
bool PlayerPrefsHandler::GetSpeakAfterAnswer() const { return GetInt(speak_after_answer_INT, 0) != 0; }
void PlayerPrefsHandler::SetSpeakAfterAnswer(bool on) { SetFlag(speak_after_answer_INT, on); }

int PlayerPrefsHandler::GetHeart() const { return GetInt(heart_INT, 0); }
// The range 0 to maxHearts is applied on writing, so -1 is stored as 0; GetHeart returns the
// stored number as it is.
void PlayerPrefsHandler::SetHeart(int hearts) { SetInt(heart_INT, std::clamp(hearts, 0, maxHearts)); }

int PlayerPrefsHandler::GetTutorialStep() const { return GetInt(tutorial_step_INT, 0); }
void PlayerPrefsHandler::SetTutorialStep(int step) { SetInt(tutorial_step_INT, step); }
bool PlayerPrefsHandler::GetTutorialGameDone() const { return GetInt(tutorial_game_done_INT, 0) > 0; }
void PlayerPrefsHandler::SetTutorialGameDone(bool done) { SetFlag(tutorial_game_done_INT, done); }

// -1 tells "nothing stored yet" apart from a stored position 0; the chapter and lesson getters do
// the same.
int PlayerPrefsHandler::GetPreviousBook() const { return GetInt(previous_book_INT, -1); }
void PlayerPrefsHandler::SetPreviousBook(int position) { SetInt(previous_book_INT, position); }
int PlayerPrefsHandler::GetPreviousChapter() const { return GetInt(previous_chapter_INT, -1); }
void PlayerPrefsHandler::SetPreviousChapter(int position) { SetInt(previous_chapter_INT, position); }
int PlayerPrefsHandler::GetPreviousLesson() const { return GetInt(previous_lesson_INT, -1); }
void PlayerPrefsHandler::SetPreviousLesson(int position) { SetInt(previous_lesson_INT, position); }

// These setters replace the stored total and do not add to it; a caller that counts up reads, adds
// and writes back.
int PlayerPrefsHandler::GetWordsLearnt() const { return GetInt(words_learnt_INT, 0); }
void PlayerPrefsHandler::SetWordsLearnt(int count) { SetInt(words_learnt_INT, count); }
int PlayerPrefsHandler::GetBronzeCrownsRecieved() const { return GetInt(bronze_crowns_recieved_INT, 0); }
void PlayerPrefsHandler::SetBronzeCrownsRecieved(int count) { SetInt(bronze_crowns_recieved_INT, count); }
int PlayerPrefsHandler::GetSilverCrownsRecieved() const { return GetInt(silver_crowns_recieved_INT, 0); }
void PlayerPrefsHandler::SetSilverCrownsRecieved(int count) { SetInt(silver_crowns_recieved_INT, count); }
int PlayerPrefsHandler::GetGoldCrownsRecieved() const { return GetInt(gold_crowns_recieved_INT, 0); }
void PlayerPrefsHandler::SetGoldCrownsRecieved(int count) { SetInt(gold_crowns_recieved_INT, count); }

int PlayerPrefsHandler::GetRateAppRequestCount() const { return GetInt(rate_app_request_count_INT, 0); }
void PlayerPrefsHandler::SetRateAppRequestCount(int count) { SetInt(rate_app_request_count_INT, count); }
int PlayerPrefsHandler::GetRateAppMenuLoadedCount() const { return GetInt(rate_app_menu_loaded_count_INT, 0); }
void PlayerPrefsHandler::SetRateAppMenuLoadedCount(int count) { SetInt(rate_app_menu_loaded_count_INT, count); }
int PlayerPrefsHandler::GetOwnLessonRequestCount() const { return GetInt(own_lesson_request_count_INT, 0); }
void PlayerPrefsHandler::SetOwnLessonRequestCount(int count) { SetInt(own_lesson_request_count_INT, count); }
int PlayerPrefsHandler::GetOwnLessonMenuLoadedCount() const { return GetInt(own_lesson_menu_loaded_count_INT, 0); }
void PlayerPrefsHandler::SetOwnLessonMenuLoadedCount(int count) { SetInt(own_lesson_menu_loaded_count_INT, count); }

void PlayerPrefsHandler::SetMenuLoadedCounts(int rateAppCount, int ownLessonCount)
{
    // Both counts share one Save, where the two single setters would write the store twice.
    PreferenceStore& s = store();
    s.SetInt(QString(rate_app_menu_loaded_count_INT), rateAppCount);
    s.SetInt(QString(own_lesson_menu_loaded_count_INT), ownLessonCount);
    s.Save();
}

// ---------------------------------------------------------------------------------------------
// Dates

qint64 PlayerPrefsHandler::DateToBinary(const QDateTime& moment)
{
    // 0 stands for "no date", and GetDate answers it by starting from now.
    if (!moment.isValid())
        return 0;
    // Milliseconds since the epoch are counted in UTC, so the time zone carried by the moment does
    // not affect the stored number.
    const qint64 ms = moment.toMSecsSinceEpoch();
    // Keep the tick arithmetic inside 64 bits: anything outside years 1 to 9999 is no date here.
    constexpr qint64 kMinMs = -(kTicksAtUnixEpoch + kTicksPerDay) / kTicksPerMs;
    constexpr qint64 kMaxMs = (kMaxTicks - kTicksAtUnixEpoch) / kTicksPerMs;
    // The lower bound is exclusive and lies one day before 0001-01-01, the same limit
    // DateFromBinary applies to the ticks, so whatever is written here can be read again.
    if (ms <= kMinMs || ms > kMaxMs)
        return 0;
    qint64 ticks = ms * kTicksPerMs + kTicksAtUnixEpoch;
    // A moment just before 0001-01-01 UTC (a local time of that first day east of Greenwich)
    // wraps into the top of the tick range; reading undoes it.
    quint64 bits = ticks < 0 ? quint64(ticks + qint64(kTicksCeiling)) : quint64(ticks);
    // The flag is bit 63, so each real date is stored as a negative number and cannot be mistaken
    // for 0. The epoch itself becomes -2^63 + 621,355,968,000,000,000.
    return qint64(bits | kLocalFlag);
}

QDateTime PlayerPrefsHandler::DateFromBinary(qint64 value)
{
    if (value == 0)
        return {};
    const quint64 bits = quint64(value);
    // Removes both flags; the kind is read from bits further down.
    qint64 ticks = qint64(bits & kTicksMask);
    if (bits & kLocalFlag) {
        // Undoes the wrap of DateToBinary. One hour before year 1 is -36,000,000,000 ticks, stored
        // as 2^62 minus that many; it falls in the last day below 2^62, far above kMaxTicks, so no
        // ordinary date is caught by this test.
        if (ticks > qint64(kTicksCeiling) - kTicksPerDay)
            ticks -= qint64(kTicksCeiling);
    }
    if (ticks > kMaxTicks || ticks <= -kTicksPerDay)
        return {};
    const Clock& clock = Clock::Get();
    // With either flag the ticks count UTC, and the clock turns them into local time.
    if (bits & (kLocalFlag | kUtcFlag))
        return clock.ToLocal(utcFromTicks(ticks));
    // Without a kind flag the ticks count a local wall time.
    const QDateTime wall = utcFromTicks(ticks);
    // utcFromTicks serves only to split the ticks into date and time here; the zone is attached
    // without shifting, so a stored 12:00 stays 12:00.
    return QDateTime(wall.date(), wall.time(), clock.LocalZone());
}

// Reading can write: a missing, unreadable or out-of-range date is replaced in the store by the
// present moment, so an interval measured from it begins with the first read.
QDateTime PlayerPrefsHandler::GetDate(QLatin1String key)
{
    const auto read = [&] {
        const QString text = store().GetString(QString(key), QStringLiteral("0"));
        bool ok = false;
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok) {
            // The old text is logged because GetDate overwrites it right afterwards.
            Log::Debug(QStringLiteral("unreadable date in preference ") + QString(key) + QStringLiteral(": ") + text);
            return qint64(0);
        }
        return value;
    };
    qint64 value = read();
    // Not stored yet, or not a date we can read: start counting from now.
    if (value == 0 || !DateFromBinary(value).isValid()) {
        SetDate(key, Clock::Get().LocalNow());
        // Read back instead of returning LocalNow(), so the first caller gets the moment as later
        // calls will decode it.
        value = read();
    }
    return DateFromBinary(value);
}

void PlayerPrefsHandler::SetDate(QLatin1String key, const QDateTime& moment)
{
    PreferenceStore& s = store();
    // Stored as decimal text because the 64-bit number does not fit the int entries. An invalid
    // moment is written as "0", which the next GetDate replaces with now.
    s.SetString(QString(key), QString::number(DateToBinary(moment)));
    s.Save();
}

QDateTime PlayerPrefsHandler::GetRateAppRequestLastDate() { return GetDate(rate_app_request_last_date_LONG); }
void PlayerPrefsHandler::SetRateAppRequestLastDate(const QDateTime& moment) { SetDate(rate_app_request_last_date_LONG, moment); }
QDateTime PlayerPrefsHandler::GetOwnLessonRequestLastDate() { return GetDate(own_lesson_request_last_date_LONG); }
void PlayerPrefsHandler::SetOwnLessonRequestLastDate(const QDateTime& moment) { SetDate(own_lesson_request_last_date_LONG, moment); }

// ---------------------------------------------------------------------------------------------
// Languages

bool PlayerPrefsHandler::GetLanguage(int language) const
{
    const QLatin1String key = LanguageKey(language);
    return !key.isEmpty() && GetFlag(key);
}

void PlayerPrefsHandler::SetLanguage(int language, bool on)
{
    const QLatin1String key = LanguageKey(language);
    // For an unknown number nothing is stored and languagesChanged_ is not called.
    if (!key.isEmpty())
        SetLanguage(QString(key), on);
}

void PlayerPrefsHandler::SetLanguage(const QString& key, bool on)
{
    PreferenceStore& s = store();
    s.SetInt(key, on ? 1 : 0);
    s.Save();
    // Called after the value is stored and saved, so a listener that reads the flags sees the new
    // state. It runs inside the setter, also when the flag already had this value, and may be
    // unset.
    if (languagesChanged_)
        languagesChanged_();
}

// The named getters read the same flags as GetLanguage with a number: GetCzech() equals
// GetLanguage(2).
bool PlayerPrefsHandler::GetCatalan() const { return GetFlag(catalan_INT); }
bool PlayerPrefsHandler::GetCroatian() const { return GetFlag(croatian_INT); }
bool PlayerPrefsHandler::GetCzech() const { return GetFlag(czech_INT); }
bool PlayerPrefsHandler::GetDanish() const { return GetFlag(danish_INT); }
bool PlayerPrefsHandler::GetDutch() const { return GetFlag(dutch_INT); }
bool PlayerPrefsHandler::GetEnglish() const { return GetFlag(english_INT); }
bool PlayerPrefsHandler::GetFinnish() const { return GetFlag(finnish_INT); }
bool PlayerPrefsHandler::GetFrench() const { return GetFlag(french_INT); }
bool PlayerPrefsHandler::GetHungarian() const { return GetFlag(hungarian_INT); }
bool PlayerPrefsHandler::GetIcelandic() const { return GetFlag(icelandic_INT); }
bool PlayerPrefsHandler::GetItalian() const { return GetFlag(italian_INT); }
bool PlayerPrefsHandler::GetLatin() const { return GetFlag(latin_INT); }
bool PlayerPrefsHandler::GetLatvian() const { return GetFlag(latvian_INT); }
bool PlayerPrefsHandler::GetNorweigan() const { return GetFlag(norweigan_INT); }
bool PlayerPrefsHandler::GetPolish() const { return GetFlag(polish_INT); }
bool PlayerPrefsHandler::GetPortuguese() const { return GetFlag(portuguese_INT); }
bool PlayerPrefsHandler::GetRomanian() const { return GetFlag(romanian_INT); }
bool PlayerPrefsHandler::GetSlovak() const { return GetFlag(slovak_INT); }
bool PlayerPrefsHandler::GetSlovenian() const { return GetFlag(slovenian_INT); }
bool PlayerPrefsHandler::GetSpanish() const { return GetFlag(spanish_INT); }
bool PlayerPrefsHandler::GetSwedish() const { return GetFlag(swedish_INT); }
bool PlayerPrefsHandler::GetTurkish() const { return GetFlag(turkish_INT); }

// The named setters go through SetLanguage rather than SetFlag, since SetFlag would store the
// value without calling languagesChanged_. Switching several languages calls it once for each.
void PlayerPrefsHandler::SetCatalan(bool on) { SetLanguage(QString(catalan_INT), on); }
void PlayerPrefsHandler::SetCroatian(bool on) { SetLanguage(QString(croatian_INT), on); }
void PlayerPrefsHandler::SetCzech(bool on) { SetLanguage(QString(czech_INT), on); }
void PlayerPrefsHandler::SetDanish(bool on) { SetLanguage(QString(danish_INT), on); }
void PlayerPrefsHandler::SetDutch(bool on) { SetLanguage(QString(dutch_INT), on); }
void PlayerPrefsHandler::SetEnglish(bool on) { SetLanguage(QString(english_INT), on); }
void PlayerPrefsHandler::SetFinnish(bool on) { SetLanguage(QString(finnish_INT), on); }
void PlayerPrefsHandler::SetFrench(bool on) { SetLanguage(QString(french_INT), on); }
void PlayerPrefsHandler::SetHungarian(bool on) { SetLanguage(QString(hungarian_INT), on); }
void PlayerPrefsHandler::SetIcelandic(bool on) { SetLanguage(QString(icelandic_INT), on); }
void PlayerPrefsHandler::SetItalian(bool on) { SetLanguage(QString(italian_INT), on); }
void PlayerPrefsHandler::SetLatin(bool on) { SetLanguage(QString(latin_INT), on); }
void PlayerPrefsHandler::SetLatvian(bool on) { SetLanguage(QString(latvian_INT), on); }
void PlayerPrefsHandler::SetNorweigan(bool on) { SetLanguage(QString(norweigan_INT), on); }
void PlayerPrefsHandler::SetPolish(bool on) { SetLanguage(QString(polish_INT), on); }
void PlayerPrefsHandler::SetPortuguese(bool on) { SetLanguage(QString(portuguese_INT), on); }
void PlayerPrefsHandler::SetRomanian(bool on) { SetLanguage(QString(romanian_INT), on); }
void PlayerPrefsHandler::SetSlovak(bool on) { SetLanguage(QString(slovak_INT), on); }
void PlayerPrefsHandler::SetSlovenian(bool on) { SetLanguage(QString(slovenian_INT), on); }
void PlayerPrefsHandler::SetSpanish(bool on) { SetLanguage(QString(spanish_INT), on); }
void PlayerPrefsHandler::SetSwedish(bool on) { SetLanguage(QString(swedish_INT), on); }
void PlayerPrefsHandler::SetTurkish(bool on) { SetLanguage(QString(turkish_INT), on); }

// ---------------------------------------------------------------------------------------------
// First start

void PlayerPrefsHandler::RestorePreferences()
{
    struct FirstStart {
        QLatin1String key;
        int value;
    };
    // These values count only while a key is missing. English, vibration and tovik start as on,
    // although their getters read a missing key as off, so this has to run before those getters
    // are relied on.
    static constexpr FirstStart kFirstStart[] = {
        {english_INT, 1}, {agb_accepted_INT, 0}, {wordStats_INT, 0}, {vibration_INT, 1}, {tovik_INT, 1},
    };
    PreferenceStore& s = store();
    for (const FirstStart& f : kFirstStart) {
        const QString key(f.key);
        // A stored choice survives, so running this again does no harm: English switched off stays
        // 0. Anything other than 1 becomes 0. Writing to the store directly also means
        // languagesChanged_ is not called for English.
        s.SetInt(key, s.GetInt(key, f.value) == 1 ? 1 : 0);
    }
    s.Save();
}

} // namespace gv
