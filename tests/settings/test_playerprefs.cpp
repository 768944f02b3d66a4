// The preference handler and service: keys, defaults, clamps, first-start values, the date text,
// the language mirror, ClearAll, and the real file backend with a damaged file.
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "settings/playerprefshandler.h"
#include "settings/playerprefsservice.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using gv::PlayerPrefsHandler;
using gv::PlayerPrefsService;

// 11:00 UTC is 12:00 in Berlin, the zone of the fixture's clock. The one-hour gap makes a mix-up
// of UTC and local time show as a wrong hour in the date tests.
const QDateTime kExampleMoment(QDate(2024, 3, 10), QTime(11, 0), Qt::UTC);
// Ticks are 100 ns steps counted from the start of year 1. The smallest qint64 has just bit 63 set
// and the tick count stays below 2^62, so the addition sets the same bits as an OR, without
// shifting into the sign bit.
constexpr qint64 kExampleBinary = std::numeric_limits<qint64>::min() + 638456652000000000LL; // ticks | bit 63
// The decimal form of kExampleBinary, which is how a date lies in the store: as a string, not as a
// number. It is written out by hand so that it also pins the arithmetic above;
// EncodesTheExampleMomentInEveryZone compares the two.
const QString kExampleText = QStringLiteral("-8584915384854775808");

// An in-memory store and a fixed clock for the lifetime of each test.
class Prefs : public ::testing::Test {
protected:
    // The switch is static and outlives the test, so TearDown has to turn it back on. The
    // LogCapture member is what the tests use to look at log lines.
    void SetUp() override { gv::Log::SetStderrEnabled(false); }
    void TearDown() override { gv::Log::SetStderrEnabled(true); }

    // The fallback -12345 is a value no test expects, so a key that was never written fails the
    // comparison instead of passing as 0, 1 or -1.
    int StoredInt(QLatin1String key) const { return store.GetInt(QString(key), -12345); }

    gv::Engine engine; // the services join this engine; no object outlives the test
    // Members are built from top to bottom and destroyed in reverse. Each fake therefore stands
    // before the Scoped object that holds its address, and is still alive when that object goes.
    gv::MemoryPreferenceStore store;
    gv::ScopedPreferenceStore useStore{&store};
    gv::FakeClock clock{kExampleMoment, QTimeZone("Europe/Berlin")};
    gv::ScopedClock useClock{&clock};
    gv::RecordingAudio audio;
    gv::ScopedAudio useAudio{&audio};
    gv::LogCapture log;
};

// ---------------------------------------------------------------------------------------------
// First start, defaults

TEST_F(Prefs, FreshStoreGetsTheFirstStartValues)
{
    // Building the service is what runs the first start: it fills the store and then the mirror
    // fields. No setter is called in this test.
    PlayerPrefsService service;

    EXPECT_EQ(StoredInt(PlayerPrefsHandler::english_INT), 1);
    EXPECT_EQ(StoredInt(PlayerPrefsHandler::vibration_INT), 1);
    EXPECT_EQ(StoredInt(PlayerPrefsHandler::tovik_INT), 1);
    EXPECT_EQ(StoredInt(PlayerPrefsHandler::wordStats_INT), 0);
    EXPECT_EQ(StoredInt(PlayerPrefsHandler::agb_accepted_INT), 0);
    EXPECT_GE(store.SaveCount(), 1) << "first-start values must reach the disk";

    // Each language is read twice, through the handler (the store) and through languagePrefs (the
    // mirror). English alone may be on.
    for (int i = 0; i < PlayerPrefsHandler::languageCount; ++i) {
        const bool english = PlayerPrefsHandler::LanguageKey(i) == PlayerPrefsHandler::english_INT;
        EXPECT_EQ(service.prefs->GetLanguage(i), english) << i;
        EXPECT_EQ(service.languagePrefs.Get(i), english) << i;
    }

    // The mirror is filled by the start.
    EXPECT_TRUE(service.vibration);
    EXPECT_TRUE(service.tovik);
    EXPECT_FALSE(service.wordStats);
    EXPECT_FALSE(service.agbAccepted);
    EXPECT_FLOAT_EQ(service.volume, 1.0f);
    EXPECT_EQ(service.heartCount, 0);
    EXPECT_EQ(service.tutorialStep, 0);
    EXPECT_FALSE(service.tutorialGameDone);
    EXPECT_EQ(service.previousBook, -1);
    EXPECT_EQ(service.previousChapter, -1);
    EXPECT_EQ(service.previousLesson, -1);
    EXPECT_TRUE(log.Contains("get tutorial step: 0"));

    // The prompt dates are not touched by the start (their first read stores the time).
    EXPECT_FALSE(store.HasKey(QString(PlayerPrefsHandler::rate_app_request_last_date_LONG)));
    EXPECT_FALSE(store.HasKey(QString(PlayerPrefsHandler::own_lesson_request_last_date_LONG)));
}

// Uses the handler without the service, so no first-start values are written. That is why
// vibration, tovik and english read 0 here, while the test above finds them at 1.
TEST_F(Prefs, AbsentKeysReadTheirDefaults)
{
    PlayerPrefsHandler h;
    // Every reader returns double so that bool, int and float getters fit in one table. The
    // expected values are small whole numbers, which double holds exactly, so EXPECT_EQ is enough.
    struct Case {
        const char* name;
        std::function<double()> read;
        double expected;
    };
    const Case cases[] = {
        {"volume", [&] { return h.GetVolume(); }, 1.0},
        {"heart", [&] { return h.GetHeart(); }, 0},
        {"tutorialStep", [&] { return h.GetTutorialStep(); }, 0},
        {"tutorialGameDone", [&] { return h.GetTutorialGameDone(); }, 0},
        {"prevbook", [&] { return h.GetPreviousBook(); }, -1},
        {"prevchapter", [&] { return h.GetPreviousChapter(); }, -1},
        {"prevlesson", [&] { return h.GetPreviousLesson(); }, -1},
        {"wordsLearnt", [&] { return h.GetWordsLearnt(); }, 0},
        {"bronze", [&] { return h.GetBronzeCrownsRecieved(); }, 0},
        {"silver", [&] { return h.GetSilverCrownsRecieved(); }, 0},
        {"gold", [&] { return h.GetGoldCrownsRecieved(); }, 0},
        {"rateAppRequestCount", [&] { return h.GetRateAppRequestCount(); }, 0},
        {"rateAppMenuLoadedCount", [&] { return h.GetRateAppMenuLoadedCount(); }, 0},
        {"ownLessonRequestCount", [&] { return h.GetOwnLessonRequestCount(); }, 0},
        {"ownLessonMenuLoadedCount", [&] { return h.GetOwnLessonMenuLoadedCount(); }, 0},
        {"agbAccepted", [&] { return h.GetAgbAccepted(); }, 0},
        {"wordStats", [&] { return h.GetWordStats(); }, 0},
        {"vibration", [&] { return h.GetVibration(); }, 0},
        {"tovik", [&] { return h.GetTovik(); }, 0},
        {"english", [&] { return h.GetEnglish(); }, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.name;
    EXPECT_EQ(store.SaveCount(), 0) << "reads never write";
}

TEST_F(Prefs, RestorePreferencesKeepsWhatIsStoredAndNormalisesFlags)
{
    struct Case {
        QLatin1String key;
        int stored;
        int expected;
    };
    // The first rows hold values that differ from the first-start ones and must survive. The 2 and
    // the -1 show that a flag counts as on only when it is exactly 1: both are rewritten to 0, not
    // to the first-start value 1.
    const Case cases[] = {
        {PlayerPrefsHandler::english_INT, 0, 0},     {PlayerPrefsHandler::vibration_INT, 0, 0},
        {PlayerPrefsHandler::tovik_INT, 0, 0},       {PlayerPrefsHandler::wordStats_INT, 1, 1},
        {PlayerPrefsHandler::agb_accepted_INT, 1, 1}, {PlayerPrefsHandler::english_INT, 2, 0},
        {PlayerPrefsHandler::vibration_INT, -1, 0},
    };
    for (const Case& c : cases) {
        // Starts each row with one stored key and all the others absent; otherwise the values
        // restored for the previous row would still be there.
        store.DeleteAll();
        store.SetInt(QString(c.key), c.stored);
        PlayerPrefsHandler().RestorePreferences();
        EXPECT_EQ(StoredInt(c.key), c.expected) << c.key.data() << " stored " << c.stored;
    }
}

// ---------------------------------------------------------------------------------------------
// Setters write and save at once

TEST_F(Prefs, EverySetterWritesItsKeyAndSavesAtOnce)
{
    // One service runs through the whole table, so the rows build on each other and their order
    // matters. The Add rows need the Set rows before them: bronze 11 + 2 = 13, silver 12 + 3 = 15,
    // gold 13 + 1 = 14, request count 9999 + 1 = 10000.
    PlayerPrefsService s;
    struct Case {
        const char* name;
        std::function<void()> set;
        QLatin1String key;
        int expected;
    };
    // Each expected value differs from what the key held before its row ran, so a setter that did
    // nothing would fail. Vibration, tovik and english start at 1 and are therefore switched off,
    // the other flags on.
    const Case cases[] = {
        {"SetAgbAccepted", [&] { s.SetAgbAccepted(true); }, PlayerPrefsHandler::agb_accepted_INT, 1},
        {"SetWordStats", [&] { s.SetWordStats(true); }, PlayerPrefsHandler::wordStats_INT, 1},
        {"SetVibration", [&] { s.SetVibration(false); }, PlayerPrefsHandler::vibration_INT, 0},
        {"SetTovik", [&] { s.SetTovik(false); }, PlayerPrefsHandler::tovik_INT, 0},
        {"SetHeart", [&] { s.SetHeart(2); }, PlayerPrefsHandler::heart_INT, 2},
        {"SetTutorialStep", [&] { s.SetTutorialStep(7); }, PlayerPrefsHandler::tutorial_step_INT, 7},
        {"SetTutorialGameDone", [&] { s.SetTutorialGameDone(true); }, PlayerPrefsHandler::tutorial_game_done_INT, 1},
        {"SetPreviousBook", [&] { s.SetPreviousBook(3); }, PlayerPrefsHandler::previous_book_INT, 3},
        {"SetPreviousChapter", [&] { s.SetPreviousChapter(4); }, PlayerPrefsHandler::previous_chapter_INT, 4},
        {"SetPreviousLesson", [&] { s.SetPreviousLesson(5); }, PlayerPrefsHandler::previous_lesson_INT, 5},
        {"SetWordsLearnt", [&] { s.SetWordsLearnt(812); }, PlayerPrefsHandler::words_learnt_INT, 812},
        {"SetBronze", [&] { s.SetBronzeCrownsRecieved(11); }, PlayerPrefsHandler::bronze_crowns_recieved_INT, 11},
        {"SetSilver", [&] { s.SetSilverCrownsRecieved(12); }, PlayerPrefsHandler::silver_crowns_recieved_INT, 12},
        {"SetGold", [&] { s.SetGoldCrownsRecieved(13); }, PlayerPrefsHandler::gold_crowns_recieved_INT, 13},
        {"SetRateAppRequestCount", [&] { s.SetRateAppRequestCount(9999); }, PlayerPrefsHandler::rate_app_request_count_INT, 9999},
        {"SetRateAppMenuLoadedCount", [&] { s.SetRateAppMenuLoadedCount(6); }, PlayerPrefsHandler::rate_app_menu_loaded_count_INT, 6},
        {"SetOwnLessonRequestCount", [&] { s.SetOwnLessonRequestCount(2); }, PlayerPrefsHandler::own_lesson_request_count_INT, 2},
        {"SetOwnLessonMenuLoadedCount", [&] { s.SetOwnLessonMenuLoadedCount(8); }, PlayerPrefsHandler::own_lesson_menu_loaded_count_INT, 8},
        {"AddBronze", [&] { s.AddBronzeCrownsRecieved(2); }, PlayerPrefsHandler::bronze_crowns_recieved_INT, 13},
        {"AddSilver", [&] { s.AddSilverCrownsRecieved(3); }, PlayerPrefsHandler::silver_crowns_recieved_INT, 15},
        {"AddGold", [&] { s.AddGoldCrownsRecieved(1); }, PlayerPrefsHandler::gold_crowns_recieved_INT, 14},
        {"AddRateAppRequestCount", [&] { s.AddRateAppRequestCount(); }, PlayerPrefsHandler::rate_app_request_count_INT, 10000},
        {"AddRateAppMenuLoadedCount", [&] { s.AddRateAppMenuLoadedCount(); }, PlayerPrefsHandler::rate_app_menu_loaded_count_INT, 7},
        {"AddOwnLessonRequestCount", [&] { s.AddOwnLessonRequestCount(); }, PlayerPrefsHandler::own_lesson_request_count_INT, 3},
        {"AddOwnLessonMenuLoadedCount", [&] { s.AddOwnLessonMenuLoadedCount(); }, PlayerPrefsHandler::own_lesson_menu_loaded_count_INT, 9},
        {"SetFrench", [&] { s.prefs->SetFrench(true); }, PlayerPrefsHandler::french_INT, 1},
        {"SetEnglish", [&] { s.prefs->SetEnglish(false); }, PlayerPrefsHandler::english_INT, 0},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(StoredInt(c.key), c.expected) << c.name;
        // Checked after each row, not once at the end, because a later setter's save would also
        // write out a value that an earlier one had left pending.
        EXPECT_FALSE(store.Dirty()) << c.name << " left the value unsaved";
    }

    // The mirror follows each setter.
    EXPECT_TRUE(s.agbAccepted);
    // The mirror holds the result of the last row for each key, so the crowns and counters are
    // compared with the sums after the Add rows, not with the values first set.
    EXPECT_TRUE(s.wordStats);
    EXPECT_FALSE(s.vibration);
    EXPECT_FALSE(s.tovik);
    EXPECT_EQ(s.heartCount, 2);
    EXPECT_EQ(s.tutorialStep, 7);
    EXPECT_TRUE(s.tutorialGameDone);
    EXPECT_EQ(s.previousBook, 3);
    EXPECT_EQ(s.previousChapter, 4);
    EXPECT_EQ(s.previousLesson, 5);
    EXPECT_EQ(s.wordsLearnt, 812);
    EXPECT_EQ(s.bronzeCrownsRecieved, 13);
    EXPECT_EQ(s.silverCrownsRecieved, 15);
    EXPECT_EQ(s.goldCrownsRecieved, 14);
    EXPECT_EQ(s.rateAppRequestCount, 10000);
    EXPECT_EQ(s.rateAppMenuLoadedCount, 7);
    EXPECT_EQ(s.ownLessonRequestCount, 3);
    EXPECT_EQ(s.ownLessonMenuLoadedCount, 9);
}

TEST_F(Prefs, GettersReadTheStoreNotTheMirror)
{
    PlayerPrefsService s;
    // Writes past the service, so the mirror still holds its old value. The getter has to run
    // before the field is compared, since it is the getter that brings the field up to date.
    store.SetInt(QString(PlayerPrefsHandler::heart_INT), 2);
    store.SetInt(QString(PlayerPrefsHandler::gold_crowns_recieved_INT), 40);
    EXPECT_EQ(s.GetHeart(), 2);
    EXPECT_EQ(s.heartCount, 2);
    EXPECT_EQ(s.GetGoldCrownsRecieved(), 40);
    EXPECT_EQ(s.goldCrownsRecieved, 40);
}

TEST_F(Prefs, CountersStopAtTheLargestInt)
{
    PlayerPrefsService s;
    // One below the limit plus 5 would overflow a signed int, which is undefined behaviour in C++.
    // The sum has to stop at the limit instead of wrapping to a negative count.
    s.SetGoldCrownsRecieved(std::numeric_limits<int>::max() - 1);
    s.AddGoldCrownsRecieved(5);
    EXPECT_EQ(s.GetGoldCrownsRecieved(), std::numeric_limits<int>::max());
    s.SetRateAppMenuLoadedCount(std::numeric_limits<int>::max());
    s.AddRateAppMenuLoadedCount();
    EXPECT_EQ(s.GetRateAppMenuLoadedCount(), std::numeric_limits<int>::max());
    // The combined raise has to respect the same limit as the single one; the counter is already
    // at its maximum when this runs.
    s.AddMenuLoadedCounts();
    EXPECT_EQ(s.GetRateAppMenuLoadedCount(), std::numeric_limits<int>::max());
}

// Every load of the menu raises both counters; they reach the store in one save, and the mirror
// follows.
TEST_F(Prefs, MenuLoadRaisesBothCountersWithOneSave)
{
    PlayerPrefsService s;
    s.SetRateAppMenuLoadedCount(4);
    s.SetOwnLessonMenuLoadedCount(0);
    // Taken after the two setters, because each of them saves by itself. From here exactly one
    // further save is allowed for both counters together.
    const int saves = store.SaveCount();
    s.AddMenuLoadedCounts();
    EXPECT_EQ(store.SaveCount(), saves + 1);
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(StoredInt(PlayerPrefsHandler::rate_app_menu_loaded_count_INT), 5);
    EXPECT_EQ(StoredInt(PlayerPrefsHandler::own_lesson_menu_loaded_count_INT), 1);
    EXPECT_EQ(s.rateAppMenuLoadedCount, 5);
    EXPECT_EQ(s.ownLessonMenuLoadedCount, 1);
}

// ---------------------------------------------------------------------------------------------
// Clamps

TEST_F(Prefs, VolumeIsClampedOnWriteAndRead)
{
    PlayerPrefsService s;
    // The spy is attached after the service is built, so it holds only what SetVolume emits.
    QSignalSpy changed(&s, &PlayerPrefsService::volumeChanged);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float written;
        float stored;
    };
    // NaN compares false with everything, so plain min and max comparisons do not reliably catch
    // it; it has to end as full volume. The first row stores 1.0, which is also the starting
    // volume, so the signal must come even when the value stays the same.
    const Case writes[] = {{1.5f, 1.0f}, {-3.0f, 0.0f}, {0.4f, 0.4f}, {0.0f, 0.0f}, {nan, 1.0f}};
    for (const Case& c : writes) {
        s.SetVolume(c.written);
        EXPECT_FLOAT_EQ(store.GetFloat(QString(PlayerPrefsHandler::volume_F), -9.0f), c.stored) << c.written;
        EXPECT_FLOAT_EQ(s.volume, c.stored) << c.written;
        // takeLast on an empty list is not allowed, so a missing signal has to stop the test here.
        // Taking the entry out also means that the next row needs a signal of its own.
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_FLOAT_EQ(changed.takeLast().at(0).toFloat(), c.stored) << "the audio player gets the stored value";
        EXPECT_FLOAT_EQ(audio.MasterVolume(), c.stored) << "global output volume";
    }

    const Case reads[] = {{-0.2f, 0.0f}, {7.0f, 1.0f}, {0.25f, 0.25f}, {nan, 1.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const Case& c : reads) {
        // Goes around SetVolume to plant a value that the setter would never store, as a changed
        // file might hold. The getter has to clamp on its own: 7.0 reads as 1.0 and -0.2 as 0.0.
        store.SetFloat(QString(PlayerPrefsHandler::volume_F), c.written);
        EXPECT_FLOAT_EQ(s.GetVolume(), c.stored) << c.written;
    }
}

TEST_F(Prefs, HeartsStayWithinZeroToThree)
{
    PlayerPrefsService s;
    // The smallest int checks that the lower bound holds for the most extreme input, and 3 and 0
    // that both ends of the range are themselves allowed.
    const std::pair<int, int> cases[] = {{5, 3}, {-1, 0}, {3, 3}, {0, 0}, {2, 2},
                                         {std::numeric_limits<int>::min(), 0}};
    for (const auto& [written, stored] : cases) {
        s.SetHeart(written);
        EXPECT_EQ(StoredInt(PlayerPrefsHandler::heart_INT), stored) << written;
        EXPECT_EQ(s.heartCount, stored) << written;
    }

    // The result of RemoveOneHeart is the count before clamping, the store gets the clamped one.
    // From 2 both are 1; from 0 the caller sees -1 while 0 stays stored. Code that uses the result
    // as a heart count must expect -1.
    s.SetHeart(2);
    EXPECT_EQ(s.RemoveOneHeart(), 1);
    EXPECT_EQ(s.GetHeart(), 1);
    s.SetHeart(0);
    EXPECT_EQ(s.RemoveOneHeart(), -1) << "at 0 it reports -1 ...";
    EXPECT_EQ(StoredInt(PlayerPrefsHandler::heart_INT), 0) << "... and stores 0";
}

TEST_F(Prefs, TutorialStepNextAdvancesStoresAndLogs)
{
    PlayerPrefsService s;
    // Building the service already logs a step line ("get tutorial step: 0"), so the log is
    // emptied before the lines of TutorialStepNext are looked for.
    log.Clear();
    EXPECT_EQ(s.TutorialStepNext(), 1);
    EXPECT_TRUE(log.Contains("tutorial step: 1"));
    EXPECT_EQ(s.TutorialStepNext(), 2);
    EXPECT_TRUE(log.Contains("tutorial step: 2"));
    EXPECT_EQ(StoredInt(PlayerPrefsHandler::tutorial_step_INT), 2);
    EXPECT_EQ(s.tutorialStep, 2) << "the tutorial reads the mirror field directly";
    // Emptied again so that Lines() can be compared as a whole: the getter logs exactly one line
    // and nothing else.
    log.Clear();
    EXPECT_EQ(s.GetTutorialStep(), 2);
    EXPECT_EQ(log.Lines(), QStringList{"get tutorial step: 2"});
}

// ---------------------------------------------------------------------------------------------
// Languages

TEST_F(Prefs, EachLanguageSetterWritesItsOwnKeyAndTheMirrorFollows)
{
    PlayerPrefsService s;
    // The service's own handler, not a second one: what is set through it has to show up in this
    // service's languagePrefs without a call on the service.
    PlayerPrefsHandler& h = *s.prefs;
    using Set = void (PlayerPrefsHandler::*)(bool);
    using Get = bool (PlayerPrefsHandler::*)() const;
    // The position in this table is the language's number, the same one that LanguageKey,
    // GetLanguage and languagePrefs.Get take. A new language needs its row at the same place here
    // and in the names below.
    const std::pair<Set, Get> ops[PlayerPrefsHandler::languageCount] = {
        {&PlayerPrefsHandler::SetCatalan, &PlayerPrefsHandler::GetCatalan},
        {&PlayerPrefsHandler::SetCroatian, &PlayerPrefsHandler::GetCroatian},
        {&PlayerPrefsHandler::SetCzech, &PlayerPrefsHandler::GetCzech},
        {&PlayerPrefsHandler::SetDanish, &PlayerPrefsHandler::GetDanish},
        {&PlayerPrefsHandler::SetDutch, &PlayerPrefsHandler::GetDutch},
        {&PlayerPrefsHandler::SetEnglish, &PlayerPrefsHandler::GetEnglish},
        {&PlayerPrefsHandler::SetFinnish, &PlayerPrefsHandler::GetFinnish},
        {&PlayerPrefsHandler::SetFrench, &PlayerPrefsHandler::GetFrench},
        {&PlayerPrefsHandler::SetHungarian, &PlayerPrefsHandler::GetHungarian},
        {&PlayerPrefsHandler::SetIcelandic, &PlayerPrefsHandler::GetIcelandic},
        {&PlayerPrefsHandler::SetItalian, &PlayerPrefsHandler::GetItalian},
        {&PlayerPrefsHandler::SetLatin, &PlayerPrefsHandler::GetLatin},
        {&PlayerPrefsHandler::SetLatvian, &PlayerPrefsHandler::GetLatvian},
        {&PlayerPrefsHandler::SetNorweigan, &PlayerPrefsHandler::GetNorweigan},
        {&PlayerPrefsHandler::SetPolish, &PlayerPrefsHandler::GetPolish},
        {&PlayerPrefsHandler::SetPortuguese, &PlayerPrefsHandler::GetPortuguese},
        {&PlayerPrefsHandler::SetRomanian, &PlayerPrefsHandler::GetRomanian},
        {&PlayerPrefsHandler::SetSlovak, &PlayerPrefsHandler::GetSlovak},
        {&PlayerPrefsHandler::SetSlovenian, &PlayerPrefsHandler::GetSlovenian},
        {&PlayerPrefsHandler::SetSpanish, &PlayerPrefsHandler::GetSpanish},
        {&PlayerPrefsHandler::SetSwedish, &PlayerPrefsHandler::GetSwedish},
        {&PlayerPrefsHandler::SetTurkish, &PlayerPrefsHandler::GetTurkish},
    };
    // The keys are spelled out instead of taken from the handler's constants, so a changed
    // constant fails the test. Values already stored under the old key would no longer be found
    // after such a change.
    const char* names[PlayerPrefsHandler::languageCount] = {
        "catalan", "croatian", "czech", "danish", "dutch", "english", "finnish", "french",
        "hungarian", "icelandic", "italian", "latin", "latvian", "norweigan", "polish",
        "portuguese", "romanian", "slovak", "slovenian", "spanish", "swedish", "turkish"};

    for (int i = 0; i < PlayerPrefsHandler::languageCount; ++i) {
        // Emptying the store goes past the service, so GetLanguages has to reload the mirror
        // before the next language is set; otherwise the previous round could linger there.
        store.DeleteAll();
        s.GetLanguages();
        (h.*ops[i].first)(true);
        EXPECT_EQ(PlayerPrefsHandler::LanguageKey(i), QLatin1String(names[i]));
        EXPECT_EQ(store.GetInt(QString::fromLatin1(names[i]), -1), 1) << names[i];
        EXPECT_FALSE(store.Dirty()) << names[i];
        // Reads every language after each single set, 22 x 22 combinations in all, so that two
        // swapped keys or a getter reading its neighbour's key cannot go unnoticed.
        for (int j = 0; j < PlayerPrefsHandler::languageCount; ++j) {
            EXPECT_EQ((h.*ops[j].second)(), i == j) << names[i] << " read as " << names[j];
            EXPECT_EQ(s.languagePrefs.Get(j), i == j) << "mirror after " << names[i] << ": " << names[j];
        }
        (h.*ops[i].first)(false);
        // Switching off stores a 0 and does not remove the key; an absent key would give the
        // fallback -1.
        EXPECT_EQ(store.GetInt(QString::fromLatin1(names[i]), -1), 0) << names[i];
        EXPECT_FALSE(s.languagePrefs.Get(i)) << names[i];
    }
}

TEST_F(Prefs, LanguageByValueOutsideTheRangeDoesNothing)
{
    PlayerPrefsService s;
    const int saves = store.SaveCount();
    // The valid numbers run from 0 to 21, so -1 and 22 are the nearest ones outside, and 1000 lies
    // far off.
    for (int bad : {-1, 22, 1000}) {
        s.prefs->SetLanguage(bad, true);
        EXPECT_FALSE(s.prefs->GetLanguage(bad));
        EXPECT_FALSE(s.languagePrefs.Get(bad));
        EXPECT_TRUE(PlayerPrefsHandler::LanguageKey(bad).isEmpty());
    }
    EXPECT_EQ(store.SaveCount(), saves);
    // A number inside the range still works after the refused ones; 7 is French in the order of
    // the table above.
    s.prefs->SetLanguage(7, true);
    EXPECT_TRUE(s.languagePrefs.french);
}

// ---------------------------------------------------------------------------------------------
// Date text

TEST(PrefsDate, EncodesTheExampleMomentInEveryZone)
{
    EXPECT_EQ(QString::number(kExampleBinary), kExampleText);
    // The moment in UTC, as seen in Berlin (12:00 local) and in Los Angeles (03:00 local): one text.
    for (const char* zone : {"UTC", "Europe/Berlin", "America/Los_Angeles", "Asia/Kolkata"}) {
        // toTimeZone keeps the instant and changes only the local clock time, so the encoding may
        // depend on the instant alone. Kolkata adds an offset that is not a whole number of hours
        // (+5:30).
        const QDateTime local = kExampleMoment.toTimeZone(QTimeZone(zone));
        EXPECT_EQ(PlayerPrefsHandler::DateToBinary(local), kExampleBinary) << zone;
    }
}

TEST_F(Prefs, StoresTheExampleTextAndReadsItBack)
{
    PlayerPrefsService s;
    s.SetRateAppRequestDate(kExampleMoment.toTimeZone(QTimeZone("Europe/Berlin")));
    EXPECT_EQ(store.GetString(QString(PlayerPrefsHandler::rate_app_request_last_date_LONG)), kExampleText);

    // The other date is planted as text, so this half tests reading by itself and does not depend
    // on what the setter wrote.
    store.SetString(QString(PlayerPrefsHandler::own_lesson_request_last_date_LONG), kExampleText);
    const QDateTime read = s.GetOwnLessonRequestLastDate();
    // QDateTime compares instants whatever their zones, so this would also pass for a value given
    // in UTC. The check of time() below is what pins the local form.
    EXPECT_EQ(read, kExampleMoment);
    EXPECT_EQ(read.time(), QTime(12, 0)) << "read as local (Berlin) time";
    EXPECT_EQ(s.ownLessonRequestLastDate, kExampleMoment);
}

// One trip of a date: written with the clock in writeZone, read with it in readZone. The moment
// itself is kept in UTC, so neither zone has a say in what is expected.
struct ZoneCase {
    const char* writeZone;
    const char* readZone;
    QDateTime utc;
};

// GoogleTest finds this overload through the namespace of ZoneCase, so it has to stay beside the
// type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ZoneCase& c, std::ostream* os)
{
    *os << c.writeZone << " -> " << c.readZone << " at " << c.utc.toString(Qt::ISODateWithMs).toStdString();
}

// Prefs already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PrefsDateZones : public Prefs, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(PrefsDateZones, ADateWrittenInOneZoneIsTheSameInstantInAnother)
{
    const ZoneCase& c = GetParam();
    // The clock is set before the service exists, so nothing the service does at its start sees
    // another zone or time.
    clock.SetZone(QTimeZone(c.writeZone));
    clock.SetNow(c.utc);
    {
        // The writing service is gone before the reading one is built, so the date can reach the
        // reader only through the store.
        PlayerPrefsService s;
        s.SetRateAppRequestLastDate(); // now, as local time of the writing zone
    }
    clock.SetZone(QTimeZone(c.readZone));
    clock.AdvanceDays(40); // the read happens later; the stored moment must not move
    PlayerPrefsService s;
    const QDateTime read = s.GetRateAppRequestLastDate();
    EXPECT_EQ(read.toMSecsSinceEpoch(), c.utc.toMSecsSinceEpoch());
    // The offset must be the one valid at the stored moment, not at the time of reading. Adelaide
    // shows the difference: on 31 March 2024 it is at +10:30, and 40 days later, after its clocks
    // went back, at +9:30.
    EXPECT_EQ(read.offsetFromUtc(), QTimeZone(c.readZone).offsetFromUtc(c.utc)) << "given as local time";
}

// The two Berlin cases in October are both 02:30 on the wall, at 00:30 and 01:30 UTC, so a stored
// wall time could not tell them apart. Kiritimati (+14) and Pago Pago (-11) lie 25 hours apart:
// 10:00 UTC on 1 June is midnight on 2 June in one and 23:00 on 31 May in the other. St. John's
// and Kathmandu have offsets with parts of an hour.
INSTANTIATE_TEST_SUITE_P(
    Zones, PrefsDateZones,
    ::testing::Values(
        ZoneCase{"Europe/Berlin", "Asia/Tokyo", QDateTime(QDate(2024, 3, 10), QTime(11, 0), Qt::UTC)},
        ZoneCase{"Asia/Tokyo", "America/New_York", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)},
        // 02:30 local happens twice in Berlin on this night (clocks go back at 03:00).
        ZoneCase{"Europe/Berlin", "UTC", QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC)},
        ZoneCase{"Europe/Berlin", "UTC", QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::UTC)},
        // Just after the spring-forward gap.
        ZoneCase{"Europe/Berlin", "Australia/Adelaide", QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC)},
        ZoneCase{"Pacific/Kiritimati", "Pacific/Pago_Pago", QDateTime(QDate(2025, 6, 1), QTime(10, 0), Qt::UTC)},
        ZoneCase{"America/St_Johns", "Asia/Kathmandu", QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC)}),
    // "Europe_Berlin_to_Asia_Tokyo_20240310T1100"
    [](const ::testing::TestParamInfo<ZoneCase>& info) {
        // The time is part of the name because GoogleTest needs unique names: the two cases from
        // Berlin to UTC differ only in 0030 and 0130.
        std::string name = std::string(info.param.writeZone) + "_to_" + info.param.readZone + "_"
                           + info.param.utc.toString(QStringLiteral("yyyyMMddTHHmm")).toStdString();
        // GoogleTest allows only letters, digits and underscores in a parameter name, so the slash
        // in a zone becomes an underscore. The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(PrefsDate, RoundTripsAtTheEdgesOfTheRange)
{
    // These tests use no fixture and bring their own clock, since decoding gives local time. In
    // Tokyo the last moment of the list already falls into the local year 10000, while its UTC
    // form is still in range.
    gv::FakeClock clock(kExampleMoment, QTimeZone("Asia/Tokyo"));
    gv::ScopedClock use(&clock);
    const QDateTime moments[] = {
        QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC),
        // A local time on the first day east of Greenwich is a moment before year 1 in UTC.
        QDateTime(QDate(1, 1, 1), QTime(0, 30), QTimeZone(3600)),
        QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 1), Qt::UTC),
        QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2024, 3, 10), QTime(11, 0, 0, 123), Qt::UTC),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
    };
    // The awkward moments are those with a negative count: 00:30 at +01:00 on the first day is
    // 23:30 UTC the day before, and 23:59:59.001 in 1969 is -999 ms from the epoch, where rounding
    // towards zero would shift the result.
    for (const QDateTime& m : moments) {
        const qint64 binary = PlayerPrefsHandler::DateToBinary(m);
        // The flag is bit 63, the sign bit, so every encoded date is negative. That also keeps the
        // very first moment, with 0 ticks, apart from the plain 0 that means no date.
        EXPECT_LT(binary, 0) << m.toString(Qt::ISODateWithMs).toStdString() << " carries the local flag";
        const QDateTime back = PlayerPrefsHandler::DateFromBinary(binary);
        EXPECT_EQ(back.toMSecsSinceEpoch(), m.toMSecsSinceEpoch()) << m.toString(Qt::ISODateWithMs).toStdString();
    }
    // No date, and moments outside years 1 to 9999, encode as 0 (no date).
    EXPECT_EQ(PlayerPrefsHandler::DateToBinary(QDateTime()), 0);
    // 2 January leaves a full day beyond the end of year 9999, more than any zone's offset, so the
    // moment is outside the range in local time as well as in UTC.
    EXPECT_EQ(PlayerPrefsHandler::DateToBinary(QDateTime(QDate(10000, 1, 2), QTime(0, 0), Qt::UTC)), 0);
    EXPECT_EQ(PlayerPrefsHandler::DateToBinary(QDateTime(QDate(-5, 1, 1), QTime(0, 0), Qt::UTC)), 0);
    // The counterpart of the three lines above: the 0 written for no date reads back as an invalid
    // QDateTime, not as the first day of year 1.
    EXPECT_FALSE(PlayerPrefsHandler::DateFromBinary(0).isValid());
}

TEST(PrefsDate, ValuesWithoutTheLocalFlag)
{
    gv::FakeClock clock(kExampleMoment, QTimeZone("Europe/Berlin"));
    gv::ScopedClock use(&clock);
    // The same ticks are read in two ways below. Without a flag they are 11:00 on the Berlin wall,
    // which is 10:00 UTC; with bit 62 they are 11:00 UTC. With bit 63, as in kExampleBinary, they
    // also count UTC but are given back as local time.
    const qint64 ticks = 638456652000000000LL; // 2024-03-10 11:00:00
    // Without any flag: the ticks count a local wall time.
    const QDateTime wall = PlayerPrefsHandler::DateFromBinary(ticks);
    EXPECT_EQ(wall.date(), QDate(2024, 3, 10));
    EXPECT_EQ(wall.time(), QTime(11, 0));
    EXPECT_EQ(wall.offsetFromUtc(), 3600);
    // With the UTC flag (bit 62): a UTC moment.
    const QDateTime utc = PlayerPrefsHandler::DateFromBinary(ticks | (qint64(1) << 62));
    EXPECT_EQ(utc, kExampleMoment);
}

TEST_F(Prefs, FirstReadOfAnUnsetDateStoresNowAndKeepsIt)
{
    PlayerPrefsService s;
    const QDateTime first = s.GetRateAppRequestLastDate();
    EXPECT_EQ(first, kExampleMoment);
    EXPECT_EQ(store.GetString(QString(PlayerPrefsHandler::rate_app_request_last_date_LONG)), kExampleText);
    EXPECT_FALSE(store.Dirty());

    // Time has to pass between the two reads; with a clock standing still, a getter that stored
    // the current time on every call would pass too.
    clock.AdvanceDays(3);
    EXPECT_EQ(s.GetRateAppRequestLastDate(), first) << "a second read returns the same moment";
    EXPECT_EQ(s.rateAppRequestLastDate, first);

    // The other date is independent and starts from the time of its own first read.
    EXPECT_EQ(s.GetOwnLessonRequestLastDate(), kExampleMoment.addDays(3));

    // Without an argument the setter takes the current time, which the clock now puts at 13 March,
    // and replaces the stored first read.
    s.SetRateAppRequestLastDate();
    EXPECT_EQ(s.GetRateAppRequestLastDate(), kExampleMoment.addDays(3));
}

TEST_F(Prefs, AnUnreadableDateIsTreatedAsUnsetAndReplacedByNow)
{
    // Text counts as a date only if all of it is a number that fits 64 bits and the ticks are in
    // range: "12abc" merely starts with digits, and the row of nines is too large. The last tick
    // of year 9999 is about 3.155e18; the two flagged values carry about 4.61e18 and 3.2e18.
    const QString damaged[] = {
        "", "garbage", "  ", "12abc", "99999999999999999999999",
        // The local flag with ticks beyond the year 9999.
        QString::number(qint64((quint64(1) << 63) | ((quint64(1) << 62) - (quint64(1) << 40)))),
        // The UTC flag with ticks beyond the year 9999.
        QString::number((qint64(1) << 62) | 3'200'000'000'000'000'000LL),
    };
    PlayerPrefsService s;
    for (const QString& text : damaged) {
        // Overwrites the good text that the previous round's read left behind, so each damaged
        // text is met afresh. The clock does not move, so "now" is kExampleMoment every time.
        store.SetString(QString(PlayerPrefsHandler::own_lesson_request_last_date_LONG), text);
        const QDateTime read = s.GetOwnLessonRequestLastDate();
        EXPECT_EQ(read, kExampleMoment) << text.toStdString();
        EXPECT_EQ(store.GetString(QString(PlayerPrefsHandler::own_lesson_request_last_date_LONG)), kExampleText)
            << text.toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// ClearAll

TEST_F(Prefs, ClearAllResetsEverythingThenNotifiesThenAsksForTheSound)
{
    PlayerPrefsService s;
    // Everything is moved away from its first-start value, so that each check after ClearAll can
    // fail if that value was left out.
    s.SetAgbAccepted(true);
    s.SetHeart(3);
    s.SetTutorialStep(12);
    s.SetTutorialGameDone(true);
    s.SetPreviousBook(2);
    s.SetWordsLearnt(50);
    s.SetGoldCrownsRecieved(4);
    s.SetRateAppRequestCount(9999);
    s.SetRateAppRequestLastDate();
    s.prefs->SetEnglish(false);
    s.prefs->SetFrench(true);
    s.SetVibration(false);
    s.SetWordStats(true);
    s.SetVolume(0.3f);

    QStringList order;
    // The lambda runs inside ClearAll, at the moment the signal is emitted, and so sees the state
    // that a connected control would see. Its checks would be skipped silently if the signal never
    // came; the order list below catches that.
    QObject::connect(&s, &PlayerPrefsService::preferencesCleared, [&] {
        // Controls re-initialise from the new values: the store and the mirror are already reset.
        EXPECT_TRUE(s.prefs->GetEnglish());
        EXPECT_TRUE(s.languagePrefs.english);
        EXPECT_FALSE(s.languagePrefs.french);
        EXPECT_FLOAT_EQ(s.GetVolume(), 1.0f);
        EXPECT_TRUE(s.GetVibration());
        EXPECT_FALSE(s.GetWordStats());
        EXPECT_TRUE(audio.OneShots().isEmpty()) << "the sound comes after the controls";
        order << "controls";
    });
    log.Clear();
    // Drops whatever was recorded during the setup, so that the one-shots seen in the lambda and
    // afterwards can come only from ClearAll.
    audio.Clear();
    s.ClearAll();

    // Exactly one entry: the signal came, and it came once.
    EXPECT_EQ(order, QStringList{"controls"});
    EXPECT_EQ(audio.OneShots(), QStringList{s.a_ResetPrefs});
    EXPECT_TRUE(log.Contains("Cleared Player Preferences"));
    EXPECT_FALSE(store.Dirty());
    EXPECT_FALSE(s.agbAccepted);
    EXPECT_EQ(s.heartCount, 0);
    EXPECT_EQ(s.tutorialStep, 0);
    EXPECT_FALSE(s.tutorialGameDone);
    EXPECT_EQ(s.previousBook, -1);
    EXPECT_EQ(s.wordsLearnt, 0);
    EXPECT_EQ(s.goldCrownsRecieved, 0);
    EXPECT_EQ(s.GetRateAppRequestCount(), 0);
    // The date key is gone, not set to the current time, so the next read of the date starts its
    // count anew. The french key is absent too, while tovik and vibration are on again through the
    // first-start values.
    EXPECT_FALSE(store.HasKey(QString(PlayerPrefsHandler::rate_app_request_last_date_LONG)));
    EXPECT_FALSE(store.HasKey(QString(PlayerPrefsHandler::french_INT)));
    EXPECT_TRUE(s.tovik);
    EXPECT_TRUE(s.vibration);

    // The next start shows the terms dialogue again and the tutorial starts from step 0.
    PlayerPrefsService next;
    EXPECT_FALSE(next.GetAgbAccepted());
    EXPECT_EQ(next.GetTutorialStep(), 0);
}

// ---------------------------------------------------------------------------------------------
// With the real file in the data folder

class PrefsOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked first, because without a valid folder the data path below would point nowhere
        // useful.
        ASSERT_TRUE(dir.isValid());
        gv::Log::SetStderrEnabled(false);
        gv::Files::SetDataPath(dir.path());
    }
    void TearDown() override
    {
        // The data path is shared by the whole process and the folder is deleted with the fixture,
        // so the path must not stay set for later tests.
        gv::Files::SetDataPath(QString());
        gv::Log::SetStderrEnabled(true);
    }
    // Asks for the path on each call, so the result goes with the data path that SetUp or a test
    // has set; call it only while that is the temporary folder.
    QString PrefsFile() const { return gv::PreferenceStore::DefaultFilePath(); }

    gv::Engine engine;
    QTemporaryDir dir;
    gv::FakeClock clock{kExampleMoment};
    gv::ScopedClock useClock{&clock};
    gv::RecordingAudio audio;
    gv::ScopedAudio useAudio{&audio};
};

TEST_F(PrefsOnDisk, SetValuesAreOnDiskAtOnce)
{
    PlayerPrefsService s;
    s.SetAgbAccepted(true);
    s.SetHeart(2);
    s.SetVolume(0.5f);
    s.prefs->SetTurkish(true);
    s.SetRateAppRequestDate(kExampleMoment);

    // A second reader of the file (as after a crash and restart) sees every value.
    gv::FilePreferenceStore reopened(PrefsFile());
    EXPECT_EQ(reopened.GetInt("agbAccepted", -1), 1);
    EXPECT_EQ(reopened.GetInt("heartCount", -1), 2);
    EXPECT_FLOAT_EQ(reopened.GetFloat("volume", -1.0f), 0.5f);
    EXPECT_EQ(reopened.GetInt("turkish", -1), 1);
    // English was not set in this test: the 1 comes from the first-start values, which therefore
    // have to be in the file as well.
    EXPECT_EQ(reopened.GetInt("english", -1), 1);
    EXPECT_EQ(reopened.GetString("rateAppRequestLastDate"), kExampleText);
}

TEST_F(PrefsOnDisk, ADamagedFileGivesTheDefaults)
{
    // The length 20 is given because the first byte is 0 and would otherwise end the string at
    // once. The second file breaks off after a complete agbAccepted of 1, which must not be taken
    // over either. The third is valid JSON whose values have the wrong type: a text for a flag,
    // 2.5 for the hearts, a number for the date.
    const QByteArray damaged[] = {
        QByteArray("\x00\x13\xff\xfe random bytes \x80\x81", 20),
        QByteArray(R"({"format":1,"values":{"agbAccepted":{"int":1},"heartCount":{"int":)"),
        QByteArray(R"({"format":1,"values":{"agbAccepted":{"text":"1"},"heartCount":{"float":2.5},)"
                   R"("volume":{"text":"loud"},"tutorialStep":{"int":"x"},"rateAppRequestLastDate":{"int":5}}})"),
    };
    for (const QByteArray& bytes : damaged) {
        {
            // The inner block closes the file before the store is opened; until then the bytes
            // might still sit in QFile's buffer.
            QFile f(PrefsFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        // Drop any store the app already holds for this path, so the file is read afresh.
        gv::Files::SetDataPath(dir.filePath("elsewhere"));
        // Asking for the store while the path points elsewhere is what makes the app let go of the
        // old one; changing the path there and back without this call would not be enough to rely
        // on.
        gv::PreferenceStore::Get();
        gv::Files::SetDataPath(dir.path());

        PlayerPrefsService s;
        EXPECT_FALSE(s.GetAgbAccepted()) << bytes.toStdString();
        EXPECT_EQ(s.GetHeart(), 0);
        EXPECT_FLOAT_EQ(s.GetVolume(), 1.0f);
        EXPECT_EQ(s.GetTutorialStep(), 0);
        EXPECT_EQ(s.GetPreviousBook(), -1);
        // Vibration and English are on because the damaged file counts as a first start, so the
        // first-start values are applied and not just the defaults of absent keys.
        EXPECT_TRUE(s.GetVibration());
        EXPECT_TRUE(s.prefs->GetEnglish());
        EXPECT_EQ(s.GetRateAppRequestLastDate(), kExampleMoment);

        // The store works on: a value set now is on disk.
        s.SetHeart(1);
        gv::FilePreferenceStore reopened(PrefsFile());
        EXPECT_EQ(reopened.GetInt("heartCount", -1), 1);
    }
}

// ---------------------------------------------------------------------------------------------
// The single instance

TEST_F(Prefs, TheServiceIsTheSingleInstanceAndSurvivesScreenChanges)
{
    // The fixture's engine alone does not create the service; the instance exists only from its
    // construction to its destruction.
    EXPECT_EQ(PlayerPrefsService::Instance(), nullptr);
    {
        // The block ends the service's life before the last check: its destruction has to clear
        // the instance, or later callers would get a dangling pointer.
        PlayerPrefsService s;
        EXPECT_EQ(PlayerPrefsService::Instance(), &s);
        EXPECT_TRUE(s.SurvivesScreenChanges());
        PlayerPrefsService::Instance()->SetAgbAccepted(true);
        EXPECT_TRUE(PlayerPrefsService::Instance()->GetAgbAccepted());
    }
    EXPECT_EQ(PlayerPrefsService::Instance(), nullptr);
}

} // namespace
