/*
 * Binds each control of the settings panel to its stored preference: Init() brings the stored
 * value to the control, and a change by the learner goes back to the store with a sound. Toggles
 * share one change path in their base class and differ in what they read and store. The volume
 * separates moving from storing, so drags, keys and wheel turns end in SetNewVolume(). The panel
 * builds the controls under one group, locks that group while the reset confirmation is open, and
 * runs Init() again once the preferences are cleared.
 */
#include "settings/settingspanel.h"

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "progress/progresspage.h"
#include "quiz/audiomanager.h"
#include "settings/playerprefshandler.h"
#include "settings/playerprefsservice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gv {

QString SettingsLanguageName(int language)
{
    // The position in this table is the language's number, so the order must not change. A list
    // shorter than languageCount would still compile and leave null entries at its end.
    static const char* const names[SettingsPanel::languageCount] = {
        "Katalanisch", "Kroatisch", "Tschechisch", "Dänisch", "Niederländisch", "Englisch",
        "Finnisch", "Französisch", "Ungarisch", "Isländisch", "Italienisch", "Latein",
        "Lettisch", "Norwegisch", "Polnisch", "Portugiesisch", "Rumänisch", "Slowakisch",
        "Slowenisch", "Spanisch", "Schwedisch", "Türkisch"};
    if (language < 0 || language >= SettingsPanel::languageCount)
        return {};
    return QString::fromUtf8(names[language]);
}

void SettingsContext::Play(const QString& clip) const
{
    // An empty clip name means silence, so clearing a control's clip field mutes it.
    if (clip.isEmpty())
        return;
    if (audio)
        audio->PlaySingle(clip);
    else
        Audio::Get().PlayOneShot(clip);
}

// ---------------------------------------------------------------------------------------------
// Toggles

SettingsToggle::SettingsToggle(QObject* parent, const SettingsContext& context)
    : GameObject(parent)
    , context_(context)
    , myToggle_(new ToggleElement(this))
{
    // The stored value cannot be read here, because ReadStored() is pure virtual until the derived
    // class is built. The owner calls Init() afterwards; until then isInit is false and changes
    // are ignored.
    connect(myToggle_, &ToggleElement::valueChanged, this, [this] { HandleChange(); });
}

void SettingsToggle::Init()
{
    // Lowered again on each call, since Init() also runs on panels already in use. A change signal
    // raised by SetIsOn() then ends at the guard in HandleChange() instead of being stored as the
    // learner's choice.
    isInit = false;
    myToggle_->SetIsOn(ReadStored());
    isInit = true;
}

// Sound, store and after-effect run in this order. Switching vibration on plays "toggle-on",
// stores true and then shakes the panel. Without a preference service the sound still plays.
void SettingsToggle::HandleChange()
{
    // The setting from the stored value: it is what the store holds already, and it makes no
    // sound and no sample.
    if (!isInit)
        return;
    const bool on = myToggle_->IsOn();
    context_.Play(on ? a_ValueChangedOn : a_ValueChangedOff);
    Store(on);
    AfterLearnerChange(on);
}

SettingsLanguageButton::SettingsLanguageButton(QObject* parent, const SettingsContext& context, int myLanguage)
    : SettingsToggle(parent, context)
    , myLanguage_(myLanguage)
{
}

// Without a service the language shows as off.
bool SettingsLanguageButton::ReadStored() const
{
    return context_.prefs && context_.prefs->prefs->GetLanguage(myLanguage_);
}

void SettingsLanguageButton::Store(bool on)
{
    // The sound has already played by now, as HandleChange() plays it before calling Store().
    if (myLanguage_ < 0 || myLanguage_ >= SettingsPanel::languageCount) {
        Log::Debug(QStringLiteral("NOTHING"));
        return;
    }
    // The handler's setter of the language refreshes the service's language mirror.
    if (context_.prefs)
        context_.prefs->prefs->SetLanguage(myLanguage_, on);
}

SettingsVibration::SettingsVibration(QObject* parent, const SettingsContext& context)
    : SettingsToggle(parent, context)
{
}

bool SettingsVibration::ReadStored() const { return context_.prefs && context_.prefs->GetVibration(); }

void SettingsVibration::Store(bool on)
{
    if (context_.prefs)
        context_.prefs->SetVibration(on);
}

void SettingsVibration::AfterLearnerChange(bool on)
{
    // The panel sets onSample after construction. The check matters because calling an empty
    // std::function throws.
    if (on && onSample)
        onSample();
}

SettingsTovik::SettingsTovik(QObject* parent, const SettingsContext& context)
    : SettingsToggle(parent, context)
{
}

bool SettingsTovik::ReadStored() const { return context_.prefs && context_.prefs->GetTovik(); }

void SettingsTovik::Store(bool on)
{
    if (context_.prefs)
        context_.prefs->SetTovik(on);
}

SettingsWordStats::SettingsWordStats(QObject* parent, const SettingsContext& context)
    : SettingsToggle(parent, context)
{
}

bool SettingsWordStats::ReadStored() const { return context_.prefs && context_.prefs->GetWordStats(); }

void SettingsWordStats::Store(bool on)
{
    if (context_.prefs)
        context_.prefs->SetWordStats(on);
}

SettingsReminders::SettingsReminders(QObject* parent, const SettingsContext& context)
    : SettingsToggle(parent, context)
{
}

bool SettingsReminders::ReadStored() const { return context_.prefs && context_.prefs->GetRemindersEnabled(); }

void SettingsReminders::Store(bool on)
{
    if (context_.prefs)
        context_.prefs->SetRemindersEnabled(on);
}

SettingsSpeakAfterAnswer::SettingsSpeakAfterAnswer(QObject* parent, const SettingsContext& context)
    : SettingsToggle(parent, context)
{
}

bool SettingsSpeakAfterAnswer::Stored() { return PlayerPrefsHandler().GetSpeakAfterAnswer(); }

bool SettingsSpeakAfterAnswer::ReadStored() const
{
    // Without a service this control goes straight to the handler, where the other toggles would
    // show off. Store() takes the same way, so reading and writing agree.
    return context_.prefs ? context_.prefs->GetSpeakAfterAnswer() : Stored();
}

void SettingsSpeakAfterAnswer::Store(bool on)
{
    if (context_.prefs)
        context_.prefs->SetSpeakAfterAnswer(on);
    else
        PlayerPrefsHandler().SetSpeakAfterAnswer(on);
}

SettingsDailyGoal::SettingsDailyGoal(QObject* parent, const SettingsContext& context)
    : GameObject(parent), context_(context), less_(new ButtonElement(this)), more_(new ButtonElement(this))
{
    less_->SetLabel(QStringLiteral("Weniger"));
    more_->SetLabel(QStringLiteral("Mehr"));
    connect(less_, &ButtonElement::clicked, this, [this] { Step(-1); });
    connect(more_, &ButtonElement::clicked, this, [this] { Step(1); });
}

// The goal bypasses the preference service: it is read through the progress page and written to
// the preference store under that page's key.
void SettingsDailyGoal::Init() { Show(ProgressPage::StoredDailyGoal()); }

QString SettingsDailyGoal::GoalText() const { return QStringLiteral("%1 Wörter am Tag").arg(goal_); }

// Locks the button that has no choice left on its side: "Weniger" at 5, "Mehr" at 100. A stored
// goal of 120 locks "Mehr" too, while "Weniger" leads back to 100.
void SettingsDailyGoal::Show(int goal)
{
    goal_ = goal;
    less_->SetInteractable(goal_ > choices.first());
    more_->SetInteractable(goal_ < choices.last());
    emit goalChanged();
}

// Both searches rely on `choices` being in ascending order. Upwards the first larger entry wins;
// downwards the list is read from its end, so the largest smaller entry wins. From 17, up gives 20
// and down gives 15.
void SettingsDailyGoal::Step(int direction)
{
    // The next choice past the current goal (a stored goal between two choices steps to either).
    int next = goal_;
    if (direction > 0) {
        for (int c : choices) {
            if (c > goal_) {
                next = c;
                break;
            }
        }
    } else {
        for (auto it = choices.crbegin(); it != choices.crend(); ++it) {
            if (*it < goal_) {
                next = *it;
                break;
            }
        }
    }
    // No choice lies further in this direction, so nothing is stored and no sound plays.
    if (next == goal_)
        return;
    // Stored before Show() emits goalChanged, so a listener that reads the stored goal finds the
    // new one.
    PreferenceStore::Get().SetInt(ProgressPage::dailyGoalKey, next);
    PreferenceStore::Get().Save();
    context_.Play(direction > 0 ? QStringLiteral("toggle-on") : QStringLiteral("toggle-off"));
    Show(next);
}

// ---------------------------------------------------------------------------------------------
// Volume

SettingsVolumeSlider::SettingsVolumeSlider(QObject* parent, const SettingsContext& context)
    : GameObject(parent)
    , context_(context)
    , volumeSlider_(new SliderElement(this))
    , volumeText_(new TextElement(this))
{
    volumeSlider_->SetRange(0.0, 1.0);
    // The label follows the slider while it moves; the store waits for the release.
    connect(volumeSlider_, &SliderElement::valueChanged, this, [this](double v) { UpdateText(v); });
}

void SettingsVolumeSlider::Init()
{
    // A waiting wheel commit is dropped together with the unstored move: the stored volume
    // replaces whatever the slider showed.
    wheelCommit_.Stop();
    const double v = context_.prefs ? double(context_.prefs->GetVolume()) : 1.0;
    // Set without the change signal, so the label has to be updated by hand below.
    volumeSlider_->SetValueWithoutNotify(v);
    UpdateText(v);
}

void SettingsVolumeSlider::SetNewVolume(double /*ignored*/)
{
    // This call stores the current value itself, so a wheel commit still waiting would be a second
    // store for the same move.
    wheelCommit_.Stop();
    const double v = volumeSlider_->Value();
    if (context_.prefs)
        context_.prefs->SetVolume(float(v));
    context_.Play(a_ValueChanged);
    UpdateText(v);
}

QString SettingsVolumeSlider::PercentText(double v)
{
    const double x = v * 100.0;
    double whole = std::floor(x);
    const double rest = x - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return QString::number(qint64(whole)) + QLatin1Char('%');
}

void SettingsVolumeSlider::UpdateText(double v) { volumeText_->SetText(PercentText(v)); }

bool SettingsVolumeSlider::StepFromUser(int steps)
{
    // Guards the division below against a step of zero.
    if (keyStep <= 0.0)
        return false;
    // On the grid of key steps, so that 12% goes to 15% and 10%, not to 17% and 7%.
    const double position = volumeSlider_->Value() / keyStep;
    // Going up starts from the grid line at or below the value, going down from the one at or
    // above it. At 12% the position is 2.4: up is 2 + 1 = 3, so 15%; down is 3 - 1 = 2, so 10%.
    // The 1e-9 lets a position that division leaves a hair beside a line count as on it.
    const double from = steps > 0 ? std::floor(position + 1e-9) : std::ceil(position - 1e-9);
    return volumeSlider_->SetValueFromUser(std::clamp((from + steps) * keyStep, 0.0, 1.0));
}

bool SettingsVolumeSlider::SetFromUser(double value)
{
    return volumeSlider_->SetValueFromUser(value);
}

// Returns true only if a store was made. A slider that is locked, itself or through its group,
// stores nothing, and a key release that left the value as stored makes no sound.
bool SettingsVolumeSlider::CommitFromUser()
{
    if (!InteractableInHierarchy(volumeSlider_) || !volumeSlider_->Interactable())
        return false;
    if (!HasPending())
        return false;
    SetNewVolume(volumeSlider_->Value());
    return true;
}

bool SettingsVolumeSlider::WheelFromUser(double notches)
{
    // A NaN would pass through std::clamp unchanged, and a zero turn must not restart the waiting
    // time.
    if (!std::isfinite(notches) || notches == 0.0)
        return false;
    // Added to the value as it is, without the key grid, so a fine wheel can move by parts of a
    // step: half a notch is 0.025.
    const double to = std::clamp(volumeSlider_->Value() + notches * keyStep, 0.0, 1.0);
    if (!volumeSlider_->SetValueFromUser(to))
        return false;
    // Each accepted step starts the wait afresh. Steps at 0, 0.3 and 0.6 seconds lead to one store
    // at about 1.0 seconds.
    wheelCommit_.Stop();
    wheelCommit_ = StartRoutine(CommitAfterWheel());
    return true;
}

Routine SettingsVolumeSlider::CommitAfterWheel()
{
    co_await WaitSeconds{wheelCommitDelay};
    // Asked again after the wait: a wheel turned up and back down to the stored value has nothing
    // to store and stays silent.
    if (HasPending())
        SetNewVolume(volumeSlider_->Value());
}

// A stored 0.3 reads back as about 0.30000001 when widened to double, so comparing doubles would
// report a change that is none. Without a service this is always true.
bool SettingsVolumeSlider::HasPending() const
{
    // The store holds a float: compare what storing the slider's value would store.
    return !context_.prefs || float(std::clamp(volumeSlider_->Value(), 0.0, 1.0)) != context_.prefs->GetVolume();
}

void SettingsVolumeSlider::CommitPending()
{
    wheelCommit_.Stop();
    // The service is checked first because HasPending() is true without one; each closing would
    // otherwise play the sample sound.
    if (context_.prefs && HasPending())
        SetNewVolume(volumeSlider_->Value());
}

// Closing within the wheel's waiting time would otherwise lose the last move.
void SettingsVolumeSlider::OnDisable() { CommitPending(); }

// `volume` must not be null, since its slider is used at once for the connection. The reference is
// a plain pointer; the panel makes this object a child of the volume control, which ties their
// lifetimes. Setting it to null later turns the release into a no-op.
SettingsVolumeSliderRelease::SettingsVolumeSliderRelease(QObject* parent, SettingsVolumeSlider* volume)
    : GameObject(parent)
    , mySettingsVolumeRef(volume)
{
    connect(volume->VolumeSlider(), &SliderElement::released, this, [this] {
        if (mySettingsVolumeRef)
            mySettingsVolumeRef->SetNewVolume(mySettingsVolumeRef->VolumeSlider()->Value());
    });
}

// ---------------------------------------------------------------------------------------------
// Reset

SettingsClearPlayerPrefs::SettingsClearPlayerPrefs(QObject* parent, GameObject* dialogueParent,
                                                   const SettingsContext& context)
    : GameObject(parent)
    , context_(context)
    , resetButton_(new ButtonElement(this))
    , confirmDialogue_(new InteractionGroup(dialogueParent))
    , confirmButton_(new ButtonElement(confirmDialogue_))
    , cancelButton_(new ButtonElement(confirmDialogue_))
{
    resetButton_->SetLabel(QStringLiteral("Alle Einstellungen zurücksetzen"));
    confirmButton_->SetLabel(QStringLiteral("Zurücksetzen"));
    cancelButton_->SetLabel(QStringLiteral("Abbrechen"));
    confirmDialogue_->SetActive(false);
    connect(resetButton_, &ButtonElement::clicked, this, [this] { AskClearAll(); });
    connect(cancelButton_, &ButtonElement::clicked, this, [this] { CancelClearAll(); });
    connect(confirmButton_, &ButtonElement::clicked, this, [this] {
        // Closed before the reset, so the controls are unlocked by the time the cleared
        // preferences make the panel run Init().
        SetConfirmOpen(false);
        ClearAll();
    });
}

void SettingsClearPlayerPrefs::SetConfirmOpen(bool open)
{
    // Repeated calls end here without a signal, so Init() and OnDisable() can close the dialogue
    // without asking whether it is open.
    if (confirmDialogue_->IsActive() == open)
        return;
    // The state changes before the signal, because the panel's listener reads ConfirmOpen() to
    // lock or unlock the group.
    confirmDialogue_->SetActive(open);
    emit confirmOpenChanged();
}

void SettingsClearPlayerPrefs::AskClearAll() { SetConfirmOpen(true); }

void SettingsClearPlayerPrefs::CancelClearAll() { SetConfirmOpen(false); }

// Asks nothing itself; the question belongs to the buttons. The controls are not touched here but
// follow through the service's preferencesCleared signal.
void SettingsClearPlayerPrefs::ClearAll()
{
    if (context_.prefs)
        context_.prefs->ClearAll();
}

// ---------------------------------------------------------------------------------------------
// Panel

SettingsPanel::SettingsPanel(GameObject* parent)
    : SettingsPanel(parent, PlayerPrefsService::Instance(), AudioManager::Instance())
{
}

// Both pointers may be null. Each control given the context keeps its own copy, so it must be
// complete before the first one is built; changing the panel's context later would not reach them.
SettingsPanel::SettingsPanel(GameObject* parent, PlayerPrefsService* prefs, AudioManager* audio)
    : GameObject(parent)
    , context_{prefs, audio}
    , group_(new InteractionGroup(this))
    , shakeRect_(new RectElement(this))
{
    for (int i = 0; i < languageCount; ++i)
        languages_[size_t(i)] = new SettingsLanguageButton(group_, context_, i);
    volume_ = new SettingsVolumeSlider(group_, context_);
    volumeRelease_ = new SettingsVolumeSliderRelease(volume_, volume_);
    vibration_ = new SettingsVibration(group_, context_);
    vibration_->onSample = [this] { ShakeSample(); };
    tovik_ = new SettingsTovik(group_, context_);
    wordStats_ = new SettingsWordStats(group_, context_);
    reminders_ = new SettingsReminders(group_, context_);
    speakAfterAnswer_ = new SettingsSpeakAfterAnswer(group_, context_);
    dailyGoal_ = new SettingsDailyGoal(group_, context_);
    backup_ = new ProgressBackup(group_);
    // The dialogue hangs under the panel, not under the group: inside the group its own buttons
    // would be locked as soon as it opened.
    clear_ = new SettingsClearPlayerPrefs(group_, this, context_);
    // While the confirmation is open, the controls behind it do not react.
    connect(clear_, &SettingsClearPlayerPrefs::confirmOpenChanged, this,
            [this] { group_->SetInteractable(!clear_->ConfirmOpen()); });
    shakeRect_->SetAnchoredPosition(QPointF(0, 0));
    if (prefs)
        connect(prefs, &PlayerPrefsService::preferencesCleared, this, [this] { Init(); });
    // Comes last because Init() uses every control built above.
    Init();
}

// Can run at any time, also while the panel is in use. It drops an unstored volume move, and the
// backup control has no part in it.
void SettingsPanel::Init()
{
    // A panel opened afresh (or reset) asks nothing.
    clear_->CancelClearAll();
    for (SettingsLanguageButton* b : languages_)
        b->Init();
    volume_->Init();
    vibration_->Init();
    tovik_->Init();
    wordStats_->Init();
    reminders_->Init();
    speakAfterAnswer_->Init();
    dailyGoal_->Init();
}

bool SettingsPanel::Escape()
{
    if (!clear_->ConfirmOpen())
        return false;
    clear_->CancelClearAll();
    return true;
}

// Copies the array into a QList for the QML property. The buttons are made once in the
// constructor, so the property can be constant.
QList<SettingsLanguageButton*> SettingsPanel::LanguageButtonList() const
{
    return QList<SettingsLanguageButton*>(languages_.begin(), languages_.end());
}

// Null for a number outside 0 to 21.
SettingsLanguageButton* SettingsPanel::LanguageButton(int language) const
{
    if (language < 0 || language >= languageCount)
        return nullptr;
    return languages_[size_t(language)];
}

void SettingsPanel::ShakeSample()
{
    // A sample still running is replaced, so quick switching starts the swing afresh instead of
    // letting two routines move the same rectangle.
    shake_.Stop();
    shake_ = StartRoutine(Shake());
}

// A sine whose reach shrinks evenly to nothing. With the default values the first peak comes after
// about 0.028 seconds at 10 x (1 - 0.028 / 0.35), roughly 9.2, and halfway through the reach is 5.
// A duration of zero skips the loop and with it the division.
Routine SettingsPanel::Shake()
{
    double t = 0.0;
    while (t < shakeDuration) {
        const double swing = std::sin(t * shakeFrequency * 2.0 * std::numbers::pi);
        shakeRect_->SetAnchoredPosition(QPointF(swing * shakeAmplitude * (1.0 - t / shakeDuration), 0.0));
        co_await NextFrame{};
        t += Engine::FrameTime();
    }
    // The last frame inside the loop usually leaves a small offset, so the rest position is set
    // outright.
    shakeRect_->SetAnchoredPosition(QPointF(0.0, 0.0));
}

void SettingsPanel::OnDisable()
{
    // A closed panel keeps nothing open or half done.
    shake_.Stop();
    // Stopping the routine cuts it off before its own return to 0, so the panel would reopen
    // shifted sideways.
    shakeRect_->SetAnchoredPosition(QPointF(0.0, 0.0));
    clear_->CancelClearAll();
}

} // namespace gv
