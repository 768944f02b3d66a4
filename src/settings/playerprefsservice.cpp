/*
 * Keeps an in-memory mirror of the stored preferences and announces changes to volume, languages
 * and a full reset by signal. The getters read the store again through the handler and refresh the
 * mirror on the way, while the setters write through the handler first and update the mirror
 * afterwards. Language flags take another path: a language write in the handler calls back into
 * this object, which reloads the whole set. The counter methods combine a fresh read, a saturating
 * addition and the matching setter, so they build on the stored value and not on the mirror.
 */
#include "settings/playerprefsservice.h"

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferencestore.h"

#include <limits>

namespace gv {

namespace {

// Counters never wrap around into negative numbers.
int saturatingAdd(int count, int amount)
{
    // The sum is formed in 64 bits because overflow of a signed int is undefined behaviour. For
    // example, 2147483647 + 1 gives 2147483648 here, which exceeds the int maximum, so the result
    // stays at 2147483647.
    const qint64 sum = qint64(count) + qint64(amount);
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    // Reachable only with a negative amount, which the crown counters accept from their callers.
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(sum);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Language mirror

void SettingsLanguageHandler::Setup(const std::array<bool, PlayerPrefsHandler::languageCount>& v)
{
    // The positions follow the language enumeration and must match both LanguageKeys() and the
    // table in Get(). Index 5, for instance, is english in all of them; inserting a language in
    // one place only would shift every flag after it.
    catalan = v[0];
    croatian = v[1];
    czech = v[2];
    danish = v[3];
    dutch = v[4];
    english = v[5];
    finnish = v[6];
    french = v[7];
    hungarian = v[8];
    icelandic = v[9];
    italian = v[10];
    latin = v[11];
    latvian = v[12];
    norweigan = v[13];
    polish = v[14];
    portuguese = v[15];
    romanian = v[16];
    slovak = v[17];
    slovenian = v[18];
    spanish = v[19];
    swedish = v[20];
    turkish = v[21];
}

bool SettingsLanguageHandler::Get(int language) const
{
    // The table is rebuilt on each call from the addresses of this object's own members, so a
    // copied object looks up its own flags. Its order has to stay the same as in Setup().
    const bool* flags[PlayerPrefsHandler::languageCount] = {
        &catalan, &croatian, &czech, &danish, &dutch, &english, &finnish, &french,
        &hungarian, &icelandic, &italian, &latin, &latvian, &norweigan, &polish, &portuguese,
        &romanian, &slovak, &slovenian, &spanish, &swedish, &turkish};
    // The check must come before the table access: -1 and 22 both answer false instead of reading
    // outside the array.
    if (language < 0 || language >= PlayerPrefsHandler::languageCount)
        return false;
    return *flags[language];
}

// ---------------------------------------------------------------------------------------------
// Life

PlayerPrefsService::PlayerPrefsService(QObject* parent)
    : GameObject(parent)
    , prefs(std::make_unique<PlayerPrefsHandler>())
{
    DontDestroyOnLoad();
    // The handler runs this callback after a language value has been saved, so the reload already
    // sees the new flag. GetLanguages() only reads from the handler, which keeps the callback from
    // triggering itself.
    prefs->SetLanguagesChanged([this] { GetLanguages(); });
    Init();
}

PlayerPrefsService::~PlayerPrefsService() = default;

// Loads the mirror at construction and again after ClearAll(). The two prompt dates are left out
// on purpose of their getters' side effect: reading an absent date stores the current time, so
// loading them here would start those dates at launch.
void PlayerPrefsService::Init()
{
    // Has to run before the reads below, so that on an empty store they pick up the first-start
    // values, such as english and vibration on.
    prefs->RestorePreferences();
    // Emits languagesChanged() before the remaining fields are loaded, so during ClearAll() a
    // directly connected slot still finds the old values in them.
    GetLanguages();
    GetAgbAccepted();
    GetVolume();
    GetWordStats();
    GetVibration();
    GetTovik();
    GetRemindersEnabled();
    GetSpeakAfterAnswer();
    GetHeart();
    GetTutorialStep();
    GetTutorialGameDone();
    GetPreviousBook();
    GetPreviousChapter();
    GetPreviousLesson();
    GetWordsLearnt();
    GetBronzeCrownsRecieved();
    GetSilverCrownsRecieved();
    GetGoldCrownsRecieved();
}

// Empties the store and saves that state first, then lets Init() write the first-start values and
// reload the mirror. Running Init() any earlier would read the old preferences back in.
void PlayerPrefsService::ClearAll()
{
    PreferenceStore& store = PreferenceStore::Get();
    store.DeleteAll();
    store.Save();
    Log::Debug(QStringLiteral("Cleared Player Preferences"));
    Init();
    // The audio follows the first-start volume at once, not only after the slider moves.
    emit volumeChanged(volume);
    // The prompt dates and counters are not part of Init(); forget what the mirror held.
    rateAppRequestLastDate = QDateTime();
    // Assigned directly and not through the getter, which would put the current time into the
    // freshly emptied store.
    ownLessonRequestLastDate = QDateTime();
    rateAppRequestCount = 0;
    rateAppMenuLoadedCount = 0;
    ownLessonRequestCount = 0;
    ownLessonMenuLoadedCount = 0;
    heartRefillLastDay = QDate();
    // Comes after every mirror field has been reset, so slots see a consistent first-start state.
    emit preferencesCleared();
    Audio::Get().PlayOneShot(a_ResetPrefs);
}

// ---------------------------------------------------------------------------------------------
// Getters

bool PlayerPrefsService::GetAgbAccepted() { return agbAccepted = prefs->GetAgbAccepted(); }
// The assignment is also the return value, so a single store read serves both the caller and the
// mirror. The other one-line getters work the same way.
float PlayerPrefsService::GetVolume() { return volume = prefs->GetVolume(); }
bool PlayerPrefsService::GetWordStats() { return wordStats = prefs->GetWordStats(); }
bool PlayerPrefsService::GetVibration() { return vibration = prefs->GetVibration(); }
bool PlayerPrefsService::GetTovik() { return tovik = prefs->GetTovik(); }
bool PlayerPrefsService::GetRemindersEnabled() { return remindersEnabled = prefs->GetRemindersEnabled(); }
bool PlayerPrefsService::GetSpeakAfterAnswer() { return speakAfterAnswer = prefs->GetSpeakAfterAnswer(); }
int PlayerPrefsService::GetHeart() { return heartCount = prefs->GetHeart(); }
// Gives an invalid date when no refill has been stored; unlike the prompt dates, reading it writes
// nothing.
QDate PlayerPrefsService::GetHeartRefillLastDay() { return heartRefillLastDay = prefs->GetHeartRefillLastDay(); }

int PlayerPrefsService::GetTutorialStep()
{
    tutorialStep = prefs->GetTutorialStep();
    Log::Debug(QStringLiteral("get tutorial step: ") + QString::number(tutorialStep));
    return tutorialStep;
}

bool PlayerPrefsService::GetTutorialGameDone() { return tutorialGameDone = prefs->GetTutorialGameDone(); }
int PlayerPrefsService::GetPreviousBook() { return previousBook = prefs->GetPreviousBook(); }
int PlayerPrefsService::GetPreviousChapter() { return previousChapter = prefs->GetPreviousChapter(); }
int PlayerPrefsService::GetPreviousLesson() { return previousLesson = prefs->GetPreviousLesson(); }
int PlayerPrefsService::GetWordsLearnt() { return wordsLearnt = prefs->GetWordsLearnt(); }
int PlayerPrefsService::GetBronzeCrownsRecieved() { return bronzeCrownsRecieved = prefs->GetBronzeCrownsRecieved(); }
int PlayerPrefsService::GetSilverCrownsRecieved() { return silverCrownsRecieved = prefs->GetSilverCrownsRecieved(); }
int PlayerPrefsService::GetGoldCrownsRecieved() { return goldCrownsRecieved = prefs->GetGoldCrownsRecieved(); }
// May write as well as read: if no date is stored, the handler saves the current local time and
// returns it. The own-lesson date behaves alike.
QDateTime PlayerPrefsService::GetRateAppRequestLastDate() { return rateAppRequestLastDate = prefs->GetRateAppRequestLastDate(); }
int PlayerPrefsService::GetRateAppRequestCount() { return rateAppRequestCount = prefs->GetRateAppRequestCount(); }
int PlayerPrefsService::GetRateAppMenuLoadedCount() { return rateAppMenuLoadedCount = prefs->GetRateAppMenuLoadedCount(); }
QDateTime PlayerPrefsService::GetOwnLessonRequestLastDate() { return ownLessonRequestLastDate = prefs->GetOwnLessonRequestLastDate(); }
int PlayerPrefsService::GetOwnLessonRequestCount() { return ownLessonRequestCount = prefs->GetOwnLessonRequestCount(); }
int PlayerPrefsService::GetOwnLessonMenuLoadedCount() { return ownLessonMenuLoadedCount = prefs->GetOwnLessonMenuLoadedCount(); }

// ---------------------------------------------------------------------------------------------
// Setters

void PlayerPrefsService::SetAgbAccepted(bool accepted)
{
    // The handler saves at once, and the mirror then takes the argument without a second read.
    // Setters whose value the handler may alter, such as volume and hearts, read it back instead.
    prefs->SetAgbAccepted(accepted);
    agbAccepted = accepted;
}

void PlayerPrefsService::SetVolume(float newVolume)
{
    prefs->SetVolume(newVolume);
    // The mirror holds what was stored, i.e. the clamped value.
    volume = prefs->GetVolume();
    // Carries the clamped value: SetVolume(1.5) announces 1. It is sent even if the volume did not
    // change.
    emit volumeChanged(volume);
}

void PlayerPrefsService::SetWordStats(bool on)
{
    prefs->SetWordStats(on);
    wordStats = on;
}

void PlayerPrefsService::SetVibration(bool on)
{
    prefs->SetVibration(on);
    vibration = on;
}

void PlayerPrefsService::SetTovik(bool on)
{
    prefs->SetTovik(on);
    tovik = on;
}

void PlayerPrefsService::SetRemindersEnabled(bool on)
{
    prefs->SetRemindersEnabled(on);
    remindersEnabled = on;
}

void PlayerPrefsService::SetSpeakAfterAnswer(bool on)
{
    prefs->SetSpeakAfterAnswer(on);
    speakAfterAnswer = on;
}

void PlayerPrefsService::SetHeartRefillLastDay(QDate day)
{
    prefs->SetHeartRefillLastDay(day);
    heartRefillLastDay = prefs->GetHeartRefillLastDay();
}

void PlayerPrefsService::SetHeart(int hearts)
{
    prefs->SetHeart(hearts);
    // Read back because the handler clamps to 0 through maxHearts: 5 becomes 3 and -1 becomes 0.
    heartCount = prefs->GetHeart();
}

void PlayerPrefsService::SetTutorialStep(int step)
{
    prefs->SetTutorialStep(step);
    tutorialStep = step;
}

void PlayerPrefsService::SetTutorialGameDone(bool done)
{
    prefs->SetTutorialGameDone(done);
    tutorialGameDone = done;
}

void PlayerPrefsService::SetPreviousBook(int position)
{
    prefs->SetPreviousBook(position);
    previousBook = position;
}

void PlayerPrefsService::SetPreviousChapter(int position)
{
    prefs->SetPreviousChapter(position);
    previousChapter = position;
}

void PlayerPrefsService::SetPreviousLesson(int position)
{
    prefs->SetPreviousLesson(position);
    previousLesson = position;
}

void PlayerPrefsService::SetWordsLearnt(int count)
{
    prefs->SetWordsLearnt(count);
    wordsLearnt = count;
}

void PlayerPrefsService::SetBronzeCrownsRecieved(int count)
{
    prefs->SetBronzeCrownsRecieved(count);
    bronzeCrownsRecieved = count;
}

void PlayerPrefsService::SetSilverCrownsRecieved(int count)
{
    prefs->SetSilverCrownsRecieved(count);
    silverCrownsRecieved = count;
}

void PlayerPrefsService::SetGoldCrownsRecieved(int count)
{
    prefs->SetGoldCrownsRecieved(count);
    goldCrownsRecieved = count;
}

void PlayerPrefsService::SetRateAppRequestCount(int count)
{
    prefs->SetRateAppRequestCount(count);
    rateAppRequestCount = count;
}

void PlayerPrefsService::SetRateAppMenuLoadedCount(int count)
{
    prefs->SetRateAppMenuLoadedCount(count);
    rateAppMenuLoadedCount = count;
}

void PlayerPrefsService::SetOwnLessonRequestCount(int count)
{
    prefs->SetOwnLessonRequestCount(count);
    ownLessonRequestCount = count;
}

void PlayerPrefsService::SetOwnLessonMenuLoadedCount(int count)
{
    prefs->SetOwnLessonMenuLoadedCount(count);
    ownLessonMenuLoadedCount = count;
}

// ---------------------------------------------------------------------------------------------
// Counters

void PlayerPrefsService::AddBronzeCrownsRecieved(int amount)
{
    // The getter reads the store again, so the addition starts from the saved count. A negative
    // amount lowers it.
    SetBronzeCrownsRecieved(saturatingAdd(GetBronzeCrownsRecieved(), amount));
}

void PlayerPrefsService::AddSilverCrownsRecieved(int amount)
{
    SetSilverCrownsRecieved(saturatingAdd(GetSilverCrownsRecieved(), amount));
}

void PlayerPrefsService::AddGoldCrownsRecieved(int amount)
{
    SetGoldCrownsRecieved(saturatingAdd(GetGoldCrownsRecieved(), amount));
}

void PlayerPrefsService::AddRateAppRequestCount()
{
    SetRateAppRequestCount(saturatingAdd(GetRateAppRequestCount(), 1));
}

void PlayerPrefsService::AddRateAppMenuLoadedCount()
{
    SetRateAppMenuLoadedCount(saturatingAdd(GetRateAppMenuLoadedCount(), 1));
}

void PlayerPrefsService::AddOwnLessonRequestCount()
{
    SetOwnLessonRequestCount(saturatingAdd(GetOwnLessonRequestCount(), 1));
}

void PlayerPrefsService::AddOwnLessonMenuLoadedCount()
{
    SetOwnLessonMenuLoadedCount(saturatingAdd(GetOwnLessonMenuLoadedCount(), 1));
}

void PlayerPrefsService::AddMenuLoadedCounts()
{
    const int rateApp = saturatingAdd(GetRateAppMenuLoadedCount(), 1);
    const int ownLesson = saturatingAdd(GetOwnLessonMenuLoadedCount(), 1);
    // Writes both counters with one save, where calling the two single Add methods would save
    // twice. This bypasses the service's setters, so the mirror fields are updated by hand below.
    prefs->SetMenuLoadedCounts(rateApp, ownLesson);
    rateAppMenuLoadedCount = rateApp;
    ownLessonMenuLoadedCount = ownLesson;
}

// ---------------------------------------------------------------------------------------------
// Dates

void PlayerPrefsService::SetRateAppRequestLastDate() { SetRateAppRequestDate(Clock::Get().LocalNow()); }
void PlayerPrefsService::SetOwnLessonRequestLastDate() { SetOwnLessonRequestDate(Clock::Get().LocalNow()); }

void PlayerPrefsService::SetRateAppRequestDate(const QDateTime& moment)
{
    prefs->SetRateAppRequestLastDate(moment);
    // The round trip through the stored encoding gives the mirror what a later read would decode:
    // local time, in steps of 100 ns. An invalid moment encodes as 0 and leaves the mirror
    // invalid.
    rateAppRequestLastDate = PlayerPrefsHandler::DateFromBinary(PlayerPrefsHandler::DateToBinary(moment));
}

void PlayerPrefsService::SetOwnLessonRequestDate(const QDateTime& moment)
{
    prefs->SetOwnLessonRequestLastDate(moment);
    ownLessonRequestLastDate = PlayerPrefsHandler::DateFromBinary(PlayerPrefsHandler::DateToBinary(moment));
}

// ---------------------------------------------------------------------------------------------
// Hearts, tutorial, languages

int PlayerPrefsService::RemoveOneHeart()
{
    const int remaining = GetHeart() - 1;
    SetHeart(remaining);
    // This is the count before clamping: with 0 hearts left the caller gets -1, while the store
    // and the mirror hold 0.
    return remaining;
}

int PlayerPrefsService::TutorialStepNext()
{
    // Reads through the handler directly, so only the new step is logged; SetTutorialStep() below
    // brings the mirror up to date.
    const int next = saturatingAdd(prefs->GetTutorialStep(), 1);
    Log::Debug(QStringLiteral("tutorial step: ") + QString::number(next));
    SetTutorialStep(next);
    return next;
}

// Reloads all flags even when a single one was written, since the callback does not say which key
// changed.
void PlayerPrefsService::GetLanguages()
{
    std::array<bool, PlayerPrefsHandler::languageCount> flags{};
    for (int i = 0; i < PlayerPrefsHandler::languageCount; ++i)
        flags[size_t(i)] = prefs->GetLanguage(i);
    languagePrefs.Setup(flags);
    // Sent after Setup(), so slots that query languagePrefs get the new flags. It is also sent
    // when no flag differs.
    emit languagesChanged();
}

} // namespace gv
