#pragma once
// The settings panel of the menu: the translation languages of the word cards, the volume, the
// wrong-answer shake ("vibration"), the mascot Tovik, the per-word statistics, the reminders and
// the reset of all preferences. The menu makes one SettingsPanel and mounts its view
// (qrc:/Genuvo/settings/SettingsPanelView.qml, `settings: menu.settingsPanel`) in its side panel.
//
//   auto* settings = new gv::SettingsPanel(menu);            // every control shows the stored value
//   settings->Vibration()->MyToggle()->ToggleFromUser();     // sound, store, shake sample
//   settings->Volume()->VolumeSlider()->SetValueFromUser(0.5);
//   settings->Volume()->VolumeSlider()->Release();           // stores 0.5, sample sound, "50%"
//   settings->ClearPrefs()->ResetButton()->Click();          // asks first ...
//   settings->ClearPrefs()->ConfirmButton()->Click();        // ... then resets; controls follow
//   if (settings->Escape()) return;                          // the confirmation took the Escape
//
// Each control reads its value from the preference service when it is built and writes it back
// the moment the learner changes it; nothing waits for the panel to close. A toggle set from the
// stored value (Init) makes no sound and no sample: `isInit` is false during that first setting.
// After PlayerPrefsService::ClearAll() (preferencesCleared) the panel runs Init() again, so every
// control shows the first-start values at once.
//
// The volume is stored when the learner lets go of the slider (Release), when a key that moved it
// is released (CommitFromUser) and once a turn of the wheel has come to rest (wheelCommitDelay
// seconds after its last step); each store plays the sample sound once.
#include "progress/progressbackup.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>

namespace gv {

class AudioManager;
class PlayerPrefsService;

// The German name of a translation language by its enumeration value (0 "Katalanisch" ...
// 21 "Türkisch"); empty outside 0 to 21.
QString SettingsLanguageName(int language);

// What every settings control shares: the service it reads and writes and the sound it plays
// (through the audio manager when there is one, else straight on the effect player).
struct SettingsContext {
    PlayerPrefsService* prefs = nullptr;
    AudioManager* audio = nullptr;
    void Play(const QString& clip) const;
};

// An on/off control bound to one preference. Init() shows the stored value; a change by the
// learner plays a_ValueChangedOn / a_ValueChangedOff, stores the state and runs the control's
// own after-effect.
class SettingsToggle : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings controls belong to the settings panel")
    Q_PROPERTY(gv::ToggleElement* myToggle READ MyToggle CONSTANT)

public:
    ToggleElement* MyToggle() const { return myToggle_; }

    // Shows the stored value (isInit false meanwhile: no sound, nothing stored, no sample).
    void Init();

    bool isInit = false;
    QString a_ValueChangedOn = QStringLiteral("toggle-on");
    QString a_ValueChangedOff = QStringLiteral("toggle-off");

protected:
    SettingsToggle(QObject* parent, const SettingsContext& context);
    // The toggle's change event.
    void HandleChange();
    virtual bool ReadStored() const = 0;
    virtual void Store(bool on) = 0;
    // After the store, for a change by the learner.
    virtual void AfterLearnerChange(bool /*on*/) {}

    SettingsContext context_;

private:
    ToggleElement* myToggle_;
};

// One translation language; its key is that of `myLanguage` (PlayerPrefsHandler::LanguageKey).
class SettingsLanguageButton : public SettingsToggle {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings controls belong to the settings panel")
    Q_PROPERTY(int myLanguage READ MyLanguage CONSTANT)
    Q_PROPERTY(QString languageName READ LanguageName CONSTANT)

public:
    SettingsLanguageButton(QObject* parent, const SettingsContext& context, int myLanguage);

    int MyLanguage() const { return myLanguage_; }
    QString LanguageName() const { return SettingsLanguageName(myLanguage_); }
    // The change handler (the toggle calls it). A language outside 0 to 21 only logs "NOTHING".
    void OnValueChanged() { HandleChange(); }

protected:
    bool ReadStored() const override;
    void Store(bool on) override;

private:
    int myLanguage_;
};

// "vibration": on the desktop a stronger, sideways shake of the noun card on a wrong answer.
// Switching it on by hand shakes the settings panel once as a sample (onSample).
class SettingsVibration : public SettingsToggle {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings controls belong to the settings panel")

public:
    SettingsVibration(QObject* parent, const SettingsContext& context);
    void ChangeValue() { HandleChange(); }
    std::function<void()> onSample;

protected:
    bool ReadStored() const override;
    void Store(bool on) override;
    void AfterLearnerChange(bool on) override;
};

// "tovik": the mascot's celebration after a streak of right answers.
class SettingsTovik : public SettingsToggle {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings controls belong to the settings panel")

public:
    SettingsTovik(QObject* parent, const SettingsContext& context);
    void ChangeValue() { HandleChange(); }

protected:
    bool ReadStored() const override;
    void Store(bool on) override;
};

// "wordStats": the learner's right and wrong counts beside the words.
class SettingsWordStats : public SettingsToggle {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings controls belong to the settings panel")

public:
    SettingsWordStats(QObject* parent, const SettingsContext& context);
    void ChangeValue() { HandleChange(); }

protected:
    bool ReadStored() const override;
    void Store(bool on) override;
};

// "remindersEnabled": whether the reminder schedule posts reminders.
class SettingsReminders : public SettingsToggle {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings controls belong to the settings panel")

public:
    SettingsReminders(QObject* parent, const SettingsContext& context);
    void ChangeValue() { HandleChange(); }

protected:
    bool ReadStored() const override;
    void Store(bool on) override;
};

// "speakAfterAnswer": the quiz card says the noun with its article after a right answer.
class SettingsSpeakAfterAnswer : public SettingsToggle {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings controls belong to the settings panel")

public:
    static inline const QString key = QStringLiteral("speakAfterAnswer");
    SettingsSpeakAfterAnswer(QObject* parent, const SettingsContext& context);
    void ChangeValue() { HandleChange(); }
    // The stored value (off when absent).
    static bool Stored();

protected:
    bool ReadStored() const override;
    void Store(bool on) override;
};

// "dailyGoal": how many words a day the learner means to answer right, one of `choices`; the
// buttons step to the next smaller or larger choice.
class SettingsDailyGoal : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings controls belong to the settings panel")
    Q_PROPERTY(int goal READ Goal NOTIFY goalChanged)
    Q_PROPERTY(QString goalText READ GoalText NOTIFY goalChanged)
    Q_PROPERTY(gv::ButtonElement* lessButton READ LessButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* moreButton READ MoreButton CONSTANT)

public:
    static inline const QList<int> choices = {5, 10, 15, 20, 30, 50, 100};

    SettingsDailyGoal(QObject* parent, const SettingsContext& context);
    void Init();
    int Goal() const { return goal_; }
    QString GoalText() const;
    ButtonElement* LessButton() const { return less_; }
    ButtonElement* MoreButton() const { return more_; }
    void Step(int direction);

signals:
    void goalChanged();

private:
    void Show(int goal);
    SettingsContext context_;
    ButtonElement* less_;
    ButtonElement* more_;
    int goal_ = 20;
};

// The master volume: a slider from 0 to 1 and its label ("50%"). The label follows the slider
// while it moves; the value is stored only when the learner lets go (see the file comment).
class SettingsVolumeSlider : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings controls belong to the settings panel")
    Q_PROPERTY(gv::SliderElement* volumeSlider READ VolumeSlider CONSTANT)
    Q_PROPERTY(gv::TextElement* volumeText READ VolumeText CONSTANT)

public:
    SettingsVolumeSlider(QObject* parent, const SettingsContext& context);

    SliderElement* VolumeSlider() const { return volumeSlider_; }
    TextElement* VolumeText() const { return volumeText_; }

    // Shows the stored volume on the slider and the label (nothing stored, no sound).
    void Init();
    // Stores the slider's current value (not the argument), plays a_ValueChanged, shows it.
    void SetNewVolume(double ignored);
    // The label: v x 100 rounded to a whole number (a half to the even neighbour) and "%".
    void UpdateText(double v);
    static QString PercentText(double v);

    // Keys: move by `steps` key steps (on a grid of keyStep; clamped), nothing stored yet.
    Q_INVOKABLE bool StepFromUser(int steps);
    // Keys: to 0 or 1 (Home, End), nothing stored yet.
    Q_INVOKABLE bool SetFromUser(double value);
    // The key that moved the slider was released: store the value if it differs.
    Q_INVOKABLE bool CommitFromUser();
    // Wheel: move by `notches` key steps; stored wheelCommitDelay seconds after the last one.
    Q_INVOKABLE bool WheelFromUser(double notches);

    // Stores a moved but not yet stored value (the panel closes or the focus leaves).
    void CommitPending();
    bool HasPending() const;

    QString a_ValueChanged = QStringLiteral("click");
    double keyStep = 0.05;
    double wheelCommitDelay = 0.4;

protected:
    void OnDisable() override;

private:
    Routine CommitAfterWheel();

    SettingsContext context_;
    SliderElement* volumeSlider_;
    TextElement* volumeText_;
    RoutineHandle wheelCommit_;
};

// Lets go of the slider: SetNewVolume with the slider's value.
class SettingsVolumeSliderRelease : public GameObject {
    Q_OBJECT

public:
    SettingsVolumeSliderRelease(QObject* parent, SettingsVolumeSlider* volume);
    SettingsVolumeSlider* mySettingsVolumeRef;
};

// The reset of all preferences, asked first: the reset button opens a confirmation; "Abbrechen"
// (or Escape) closes it and changes nothing, "Zurücksetzen" runs ClearAll(). The reset clears
// every preference (see PlayerPrefsService::ClearAll); the statistics and own lessons in the
// user database are not touched.
class SettingsClearPlayerPrefs : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings controls belong to the settings panel")
    Q_PROPERTY(gv::ButtonElement* resetButton READ ResetButton CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* confirmDialogue READ ConfirmDialogue CONSTANT)
    Q_PROPERTY(gv::ButtonElement* confirmButton READ ConfirmButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* cancelButton READ CancelButton CONSTANT)
    Q_PROPERTY(bool confirmOpen READ ConfirmOpen NOTIFY confirmOpenChanged)

public:
    // The confirmation dialogue lives under `dialogueParent` (outside the group that it locks).
    SettingsClearPlayerPrefs(QObject* parent, GameObject* dialogueParent, const SettingsContext& context);

    ButtonElement* ResetButton() const { return resetButton_; }
    InteractionGroup* ConfirmDialogue() const { return confirmDialogue_; }
    ButtonElement* ConfirmButton() const { return confirmButton_; }
    ButtonElement* CancelButton() const { return cancelButton_; }
    bool ConfirmOpen() const { return confirmDialogue_->IsActive(); }

    void AskClearAll();
    void CancelClearAll();
    // The reset itself (the confirmation's "Zurücksetzen").
    void ClearAll();

signals:
    void confirmOpenChanged();

private:
    void SetConfirmOpen(bool open);

    SettingsContext context_;
    ButtonElement* resetButton_;
    InteractionGroup* confirmDialogue_;
    ButtonElement* confirmButton_;
    ButtonElement* cancelButton_;
};

class SettingsPanel : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings panel belongs to the menu")
    Q_PROPERTY(gv::InteractionGroup* group READ Group CONSTANT)
    Q_PROPERTY(QList<gv::SettingsLanguageButton*> languageButtons READ LanguageButtonList CONSTANT)
    Q_PROPERTY(gv::SettingsVolumeSlider* volume READ Volume CONSTANT)
    Q_PROPERTY(gv::SettingsVibration* vibration READ Vibration CONSTANT)
    Q_PROPERTY(gv::SettingsTovik* tovik READ Tovik CONSTANT)
    Q_PROPERTY(gv::SettingsWordStats* wordStats READ WordStats CONSTANT)
    Q_PROPERTY(gv::SettingsReminders* reminders READ Reminders CONSTANT)
    Q_PROPERTY(gv::SettingsSpeakAfterAnswer* speakAfterAnswer READ SpeakAfterAnswer CONSTANT)
    Q_PROPERTY(gv::SettingsDailyGoal* dailyGoal READ DailyGoal CONSTANT)
    Q_PROPERTY(gv::ProgressBackup* backup READ Backup CONSTANT)
    Q_PROPERTY(gv::SettingsClearPlayerPrefs* clearPrefs READ ClearPrefs CONSTANT)
    Q_PROPERTY(gv::RectElement* shakeRect READ ShakeRect CONSTANT)

public:
    static constexpr int languageCount = 22;

    // Reads the live preference service and audio manager.
    explicit SettingsPanel(GameObject* parent);
    SettingsPanel(GameObject* parent, PlayerPrefsService* prefs, AudioManager* audio);

    // Every control shows the stored value again (no sound); an open reset confirmation closes.
    // The menu calls it whenever it opens the panel.
    Q_INVOKABLE void Init();
    // Escape: closes the reset confirmation and returns true; false when nothing was open (the
    // owner then closes the panel).
    Q_INVOKABLE bool Escape();

    // The controls sit under this group; it is locked while the confirmation is open.
    InteractionGroup* Group() const { return group_; }
    const std::array<SettingsLanguageButton*, languageCount>& LanguageButtons() const { return languages_; }
    QList<SettingsLanguageButton*> LanguageButtonList() const;
    SettingsLanguageButton* LanguageButton(int language) const;
    SettingsVolumeSlider* Volume() const { return volume_; }
    SettingsVibration* Vibration() const { return vibration_; }
    SettingsTovik* Tovik() const { return tovik_; }
    SettingsWordStats* WordStats() const { return wordStats_; }
    SettingsReminders* Reminders() const { return reminders_; }
    SettingsSpeakAfterAnswer* SpeakAfterAnswer() const { return speakAfterAnswer_; }
    SettingsDailyGoal* DailyGoal() const { return dailyGoal_; }
    ProgressBackup* Backup() const { return backup_; }
    SettingsClearPlayerPrefs* ClearPrefs() const { return clear_; }

    // The vibration sample: anchoredPosition.x swings for shakeDuration seconds, then rests at 0.
    RectElement* ShakeRect() const { return shakeRect_; }
    void ShakeSample();
    bool Shaking() const { return shake_.Running(); }
    double shakeDuration = 0.35;
    double shakeAmplitude = 10.0;
    double shakeFrequency = 9.0; // swings per second

protected:
    void OnDisable() override;

private:
    Routine Shake();

    SettingsContext context_;
    InteractionGroup* group_;
    std::array<SettingsLanguageButton*, languageCount> languages_{};
    SettingsVolumeSlider* volume_;
    SettingsVolumeSliderRelease* volumeRelease_;
    SettingsVibration* vibration_;
    SettingsTovik* tovik_;
    SettingsWordStats* wordStats_;
    SettingsReminders* reminders_;
    SettingsSpeakAfterAnswer* speakAfterAnswer_;
    SettingsDailyGoal* dailyGoal_;
    ProgressBackup* backup_;
    SettingsClearPlayerPrefs* clear_;
    RectElement* shakeRect_;
    RoutineHandle shake_;
};

} // namespace gv
