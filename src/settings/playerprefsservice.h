#pragma once
// The single long-lived preference service: PlayerPrefsService::Instance(). Created with the
// first screen, it survives every screen change. It owns the handler (`prefs`), mirrors the
// values in fields of its own and offers the operations the rest of the app calls. Every getter
// reads the store and refreshes its mirror field; every setter writes (and saves) through the
// handler and sets its mirror field.
//
//   if (!PlayerPrefsService::Instance()->GetAgbAccepted()) ...
//   PlayerPrefsService::Instance()->SetHeart(3);
//   PlayerPrefsService::Instance()->prefs->GetFrench();     // language flags via the handler
#include "platform/gameobject.h"
#include "settings/playerprefshandler.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

namespace gv {

// Mirror of the 22 translation-language flags, named like their keys, in enumeration order.
struct SettingsLanguageHandler {
    bool catalan = false;
    bool croatian = false;
    bool czech = false;
    bool danish = false;
    bool dutch = false;
    bool english = false;
    bool finnish = false;
    bool french = false;
    bool hungarian = false;
    bool icelandic = false;
    bool italian = false;
    bool latin = false;
    bool latvian = false;
    bool norweigan = false;
    bool polish = false;
    bool portuguese = false;
    bool romanian = false;
    bool slovak = false;
    bool slovenian = false;
    bool spanish = false;
    bool swedish = false;
    bool turkish = false;

    // Stores the 22 values, catalan first.
    void Setup(const std::array<bool, PlayerPrefsHandler::languageCount>& values);
    // By enumeration value; false outside 0 to 21.
    bool Get(int language) const;
};

class PlayerPrefsService : public GameObject, public SingleInstance<PlayerPrefsService> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The preference service is created by the app.")

public:
    // Survives screen changes from construction on; creates the handler and runs Init(), so the
    // values are readable right after construction.
    explicit PlayerPrefsService(QObject* parent = nullptr);
    ~PlayerPrefsService() override;

    // Getters: read the store, refresh the mirror field, return the value.
    bool GetAgbAccepted();
    float GetVolume();
    bool GetWordStats();
    bool GetVibration();
    bool GetTovik();
    bool GetRemindersEnabled();
    bool GetSpeakAfterAnswer();
    int GetHeart();
    int GetTutorialStep();          // also logs "get tutorial step: <step>"
    bool GetTutorialGameDone();
    int GetPreviousBook();
    int GetPreviousChapter();
    int GetPreviousLesson();
    int GetWordsLearnt();
    int GetBronzeCrownsRecieved();
    int GetSilverCrownsRecieved();
    int GetGoldCrownsRecieved();
    QDateTime GetRateAppRequestLastDate();     // first read of an unset date stores now
    int GetRateAppRequestCount();
    int GetRateAppMenuLoadedCount();
    QDateTime GetOwnLessonRequestLastDate();   // first read of an unset date stores now
    int GetOwnLessonRequestCount();
    int GetOwnLessonMenuLoadedCount();
    QDate GetHeartRefillLastDay();             // invalid when there was no refill yet

    // Setters: write through the handler (saved at once) and set the mirror field.
    void SetAgbAccepted(bool accepted);
    void SetVolume(float volume);   // also emits volumeChanged with the stored (clamped) value
    void SetWordStats(bool on);
    void SetVibration(bool on);
    void SetTovik(bool on);
    void SetRemindersEnabled(bool on);
    void SetSpeakAfterAnswer(bool on);
    void SetHeart(int hearts);      // stored clamped into [0, 3]
    void SetTutorialStep(int step);
    void SetTutorialGameDone(bool done);
    void SetPreviousBook(int position);
    void SetPreviousChapter(int position);
    void SetPreviousLesson(int position);
    void SetWordsLearnt(int count);
    void SetBronzeCrownsRecieved(int count);
    void SetSilverCrownsRecieved(int count);
    void SetGoldCrownsRecieved(int count);
    void SetRateAppRequestCount(int count);
    void SetRateAppMenuLoadedCount(int count);
    void SetOwnLessonRequestCount(int count);
    void SetOwnLessonMenuLoadedCount(int count);
    void SetHeartRefillLastDay(QDate day);

    // Read the count, write count + amount (never past the int range).
    void AddBronzeCrownsRecieved(int amount);
    void AddSilverCrownsRecieved(int amount);
    void AddGoldCrownsRecieved(int amount);
    void AddRateAppRequestCount();
    void AddRateAppMenuLoadedCount();
    void AddOwnLessonRequestCount();
    void AddOwnLessonMenuLoadedCount();
    // AddRateAppMenuLoadedCount and AddOwnLessonMenuLoadedCount together, as every load of the
    // menu does, with one save of the store instead of two.
    void AddMenuLoadedCounts();

    // Store the current local time / the given moment.
    void SetRateAppRequestLastDate();
    void SetOwnLessonRequestLastDate();
    void SetRateAppRequestDate(const QDateTime& moment);
    void SetOwnLessonRequestDate(const QDateTime& moment);

    // Reads n, stores n - 1 (never below 0) and returns n - 1 (so -1 at 0 hearts).
    int RemoveOneHeart();
    // Reads the step, logs "tutorial step: <step + 1>", stores step + 1 and returns it.
    int TutorialStepNext();

    // Reads the 22 language flags into languagePrefs.
    void GetLanguages();

    // Writes the first-start values where keys are absent and refills the mirror.
    void Init();

    // The reset of all preferences: deletes every preference (logs "Cleared Player Preferences"),
    // runs Init(), emits volumeChanged (the audio follows the first-start volume) and
    // preferencesCleared() so that every live settings control shows the new values, then plays
    // a_ResetPrefs once on the effect player. Hearts, tutorial progress, the last lesson, every
    // counter and the terms acceptance start again (the terms gate shows at the next start); the
    // user database (statistics, own lessons) is untouched.
    void ClearAll();

    // Mirror fields: whatever was last read or written.
    std::unique_ptr<PlayerPrefsHandler> prefs;
    bool agbAccepted = false;
    float volume = 1.0f;
    bool wordStats = false;
    bool vibration = false;
    bool tovik = false;
    bool remindersEnabled = true;
    bool speakAfterAnswer = false;
    SettingsLanguageHandler languagePrefs;
    int heartCount = 0;
    int tutorialStep = 0;
    bool tutorialGameDone = false;
    int previousBook = -1;
    int previousChapter = -1;
    int previousLesson = -1;
    int wordsLearnt = 0;
    int bronzeCrownsRecieved = 0;
    int silverCrownsRecieved = 0;
    int goldCrownsRecieved = 0;
    QDateTime rateAppRequestLastDate;
    int rateAppRequestCount = 0;
    int rateAppMenuLoadedCount = 0;
    QDateTime ownLessonRequestLastDate;
    int ownLessonRequestCount = 0;
    int ownLessonMenuLoadedCount = 0;
    QDate heartRefillLastDay;
    // The clip played after clearing (a clip name of the audio player).
    QString a_ResetPrefs = QStringLiteral("confirm");

signals:
    // The stored volume changed (already clamped); the audio player follows it.
    void volumeChanged(float volume);
    // The language mirror was refreshed.
    void languagesChanged();
    // ClearAll() has reset the store and the mirror; settings controls re-initialise on this.
    void preferencesCleared();
};

} // namespace gv
