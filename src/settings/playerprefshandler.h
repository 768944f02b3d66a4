#pragma once
// Typed access to every stored preference: one getter and one setter per key. The handler holds
// no values of its own; it reads the app's preference store (gv::PreferenceStore::Get()) on every
// call, and every setter writes the value and saves the store at once, so a value is on disk as
// soon as it is set. A key that is absent reads as its default.
//
// Booleans are stored as integer 1 (true) or 0 (false). Dates are stored as text (see
// DateToBinary).
#include <QDateTime>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

namespace gv {

class PlayerPrefsHandler {
public:
    // Keys.
    static constexpr QLatin1String agb_accepted_INT{"agbAccepted"};
    static constexpr QLatin1String volume_F{"volume"};
    static constexpr QLatin1String wordStats_INT{"wordStats"};
    static constexpr QLatin1String vibration_INT{"vibration"};
    static constexpr QLatin1String tovik_INT{"tovik"};
    static constexpr QLatin1String heart_INT{"heartCount"};
    static constexpr QLatin1String tutorial_step_INT{"tutorialStep"};
    static constexpr QLatin1String tutorial_game_done_INT{"tutorialGameDone"};
    static constexpr QLatin1String previous_book_INT{"prevbook"};
    static constexpr QLatin1String previous_chapter_INT{"prevchapter"};
    static constexpr QLatin1String previous_lesson_INT{"prevlesson"};
    static constexpr QLatin1String words_learnt_INT{"wordsLearnt"};
    static constexpr QLatin1String bronze_crowns_recieved_INT{"bronzeCrownsRecieved"};
    static constexpr QLatin1String silver_crowns_recieved_INT{"silverCrownsRecieved"};
    static constexpr QLatin1String gold_crowns_recieved_INT{"goldCrownsRecieved"};
    static constexpr QLatin1String rate_app_request_last_date_LONG{"rateAppRequestLastDate"};
    static constexpr QLatin1String rate_app_request_count_INT{"rateAppRequestCount"};
    static constexpr QLatin1String rate_app_menu_loaded_count_INT{"rateAppMenuLoadedCount"};
    static constexpr QLatin1String own_lesson_request_last_date_LONG{"ownLessonRequestLastDate"};
    static constexpr QLatin1String own_lesson_request_count_INT{"ownLessonRequestCount"};
    static constexpr QLatin1String own_lesson_menu_loaded_count_INT{"ownLessonMenuLoadedCount"};
    static constexpr QLatin1String heart_refill_last_day_STRING{"heartRefillLastDay"};
    static constexpr QLatin1String reminders_enabled_INT{"remindersEnabled"};
    static constexpr QLatin1String speak_after_answer_INT{"speakAfterAnswer"};

    // Translation-language flags, in the order of the language enumeration (0 catalan ...
    // 21 turkish). The key is the language's English name in lower case.
    static constexpr QLatin1String catalan_INT{"catalan"};
    static constexpr QLatin1String croatian_INT{"croatian"};
    static constexpr QLatin1String czech_INT{"czech"};
    static constexpr QLatin1String danish_INT{"danish"};
    static constexpr QLatin1String dutch_INT{"dutch"};
    static constexpr QLatin1String english_INT{"english"};
    static constexpr QLatin1String finnish_INT{"finnish"};
    static constexpr QLatin1String french_INT{"french"};
    static constexpr QLatin1String hungarian_INT{"hungarian"};
    static constexpr QLatin1String icelandic_INT{"icelandic"};
    static constexpr QLatin1String italian_INT{"italian"};
    static constexpr QLatin1String latin_INT{"latin"};
    static constexpr QLatin1String latvian_INT{"latvian"};
    static constexpr QLatin1String norweigan_INT{"norweigan"};
    static constexpr QLatin1String polish_INT{"polish"};
    static constexpr QLatin1String portuguese_INT{"portuguese"};
    static constexpr QLatin1String romanian_INT{"romanian"};
    static constexpr QLatin1String slovak_INT{"slovak"};
    static constexpr QLatin1String slovenian_INT{"slovenian"};
    static constexpr QLatin1String spanish_INT{"spanish"};
    static constexpr QLatin1String swedish_INT{"swedish"};
    static constexpr QLatin1String turkish_INT{"turkish"};

    static constexpr int languageCount = 22;
    static const std::array<QLatin1String, languageCount>& LanguageKeys();
    // The key of a language by its enumeration value; empty outside 0 to 21.
    static QLatin1String LanguageKey(int language);

    static constexpr int maxHearts = 3;

    PlayerPrefsHandler() = default;

    bool GetAgbAccepted() const;
    void SetAgbAccepted(bool accepted);

    // Clamped into [0, 1] on every read and every write. SetVolume also sets the global audio
    // output volume.
    float GetVolume() const;
    void SetVolume(float volume);

    bool GetWordStats() const;
    void SetWordStats(bool on);
    bool GetVibration() const;
    void SetVibration(bool on);
    bool GetTovik() const;
    void SetTovik(bool on);
    // Whether reminders are posted; on unless the learner switched them off (absent reads true).
    bool GetRemindersEnabled() const;
    void SetRemindersEnabled(bool on);
    // Whether the quiz card says the noun with its article after a right answer (absent reads false).
    bool GetSpeakAfterAnswer() const;
    void SetSpeakAfterAnswer(bool on);

    // Stored clamped into [0, maxHearts].
    int GetHeart() const;
    void SetHeart(int hearts);

    int GetTutorialStep() const;
    void SetTutorialStep(int step);
    bool GetTutorialGameDone() const;
    void SetTutorialGameDone(bool done);

    // Positions of the last lesson set up for a round; -1 = none yet.
    int GetPreviousBook() const;
    void SetPreviousBook(int position);
    int GetPreviousChapter() const;
    void SetPreviousChapter(int position);
    int GetPreviousLesson() const;
    void SetPreviousLesson(int position);

    int GetWordsLearnt() const;
    void SetWordsLearnt(int count);
    int GetBronzeCrownsRecieved() const;
    void SetBronzeCrownsRecieved(int count);
    int GetSilverCrownsRecieved() const;
    void SetSilverCrownsRecieved(int count);
    int GetGoldCrownsRecieved() const;
    void SetGoldCrownsRecieved(int count);

    // A date that is not stored yet (or cannot be read) is set to the current local time by the
    // first read, which then returns that moment. Results are in the clock's local zone.
    QDateTime GetRateAppRequestLastDate();
    void SetRateAppRequestLastDate(const QDateTime& moment);
    QDateTime GetOwnLessonRequestLastDate();
    void SetOwnLessonRequestLastDate(const QDateTime& moment);

    // The local calendar day of the last daily heart refill, stored as text "yyyy-MM-dd";
    // invalid when there was none (or the text cannot be read).
    QDate GetHeartRefillLastDay() const;
    void SetHeartRefillLastDay(QDate day);

    int GetRateAppRequestCount() const;
    void SetRateAppRequestCount(int count);
    int GetRateAppMenuLoadedCount() const;
    void SetRateAppMenuLoadedCount(int count);
    int GetOwnLessonRequestCount() const;
    void SetOwnLessonRequestCount(int count);
    int GetOwnLessonMenuLoadedCount() const;
    void SetOwnLessonMenuLoadedCount(int count);
    // Both menu-load counters with one save.
    void SetMenuLoadedCounts(int rateAppCount, int ownLessonCount);

    // Language flags. Each setter goes through SetLanguage.
    bool GetCatalan() const;
    bool GetCroatian() const;
    bool GetCzech() const;
    bool GetDanish() const;
    bool GetDutch() const;
    bool GetEnglish() const;
    bool GetFinnish() const;
    bool GetFrench() const;
    bool GetHungarian() const;
    bool GetIcelandic() const;
    bool GetItalian() const;
    bool GetLatin() const;
    bool GetLatvian() const;
    bool GetNorweigan() const;
    bool GetPolish() const;
    bool GetPortuguese() const;
    bool GetRomanian() const;
    bool GetSlovak() const;
    bool GetSlovenian() const;
    bool GetSpanish() const;
    bool GetSwedish() const;
    bool GetTurkish() const;
    void SetCatalan(bool on);
    void SetCroatian(bool on);
    void SetCzech(bool on);
    void SetDanish(bool on);
    void SetDutch(bool on);
    void SetEnglish(bool on);
    void SetFinnish(bool on);
    void SetFrench(bool on);
    void SetHungarian(bool on);
    void SetIcelandic(bool on);
    void SetItalian(bool on);
    void SetLatin(bool on);
    void SetLatvian(bool on);
    void SetNorweigan(bool on);
    void SetPolish(bool on);
    void SetPortuguese(bool on);
    void SetRomanian(bool on);
    void SetSlovak(bool on);
    void SetSlovenian(bool on);
    void SetSpanish(bool on);
    void SetSwedish(bool on);
    void SetTurkish(bool on);

    // By enumeration value (0 catalan ... 21 turkish); a value outside that range reads false and
    // writes nothing.
    bool GetLanguage(int language) const;
    void SetLanguage(int language, bool on);
    // Writes 1 or 0 under the key, saves, then tells the owner (see SetLanguagesChanged) so that
    // its mirror of the flags follows.
    void SetLanguage(const QString& key, bool on);

    // Called after every language write; the preference service sets it to refresh its mirror.
    void SetLanguagesChanged(std::function<void()> callback) { languagesChanged_ = std::move(callback); }

    // Makes sure the keys with a non-zero first-start value exist: english, vibration and tovik
    // on; wordStats and agbAccepted as stored (off on a fresh store).
    void RestorePreferences();

    // Date text: the decimal text of a signed 64-bit value. The moment is converted to UTC and
    // counted in ticks of 100 ns since 0001-01-01 00:00:00; bit 63 marks a local time, so the
    // text is negative (2024-03-10 11:00:00 UTC is "-8584915384854775808"). 0 means no date.
    // An invalid or unrepresentable moment encodes as 0.
    static qint64 DateToBinary(const QDateTime& moment);
    // The moment in the clock's local zone; invalid for 0 and for values that denote no date.
    static QDateTime DateFromBinary(qint64 value);

private:
    int GetInt(QLatin1String key, int defaultValue) const;
    void SetInt(QLatin1String key, int value);
    bool GetFlag(QLatin1String key) const;
    void SetFlag(QLatin1String key, bool on);
    QDateTime GetDate(QLatin1String key);
    void SetDate(QLatin1String key, const QDateTime& moment);

    std::function<void()> languagesChanged_;
};

} // namespace gv
