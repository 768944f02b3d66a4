// The settings panel's controls over the preference service: what each shows and stores, the
// first-start values, no sound while the panel is built, the volume's release, keys and wheel,
// the vibration sample, and the reset with its confirmation, which leaves the statistics and
// own lessons of the user database as they were.
#include "content/test_datacontroller_support.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "quiz/audiomanager.h"
#include "settings/playerprefshandler.h"
#include "settings/playerprefsservice.h"
#include "settings/settingspanel.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

namespace {

using gv::PlayerPrefsHandler;
using gv::PlayerPrefsService;
using gv::SettingsPanel;

// Most tests here follow one pattern: put a value into the in-memory store, build a panel over the
// service, act through a call such as ToggleFromUser or CommitFromUser, then compare the store,
// the service's fields and the recorded sounds. GoogleTest makes a new fixture for each test, so
// no stored value carries over to the next.
class Settings : public ::testing::Test {
protected:
    Settings() { gv::Log::SetStderrEnabled(false); }
    void TearDown() override
    {
        // The panel and the service go while the test's store is still installed.
        engine.DestroyAllObjects();
        // Destroying an object takes effect at the flush, so both calls are needed before the
        // store and the audio recorder are taken down with the fixture's members.
        engine.FlushDestroyed();
        gv::Log::SetStderrEnabled(true);
    }

    // The fallback -1 is neither 0 nor 1, so a test can tell a key that was never written from a
    // control stored as off.
    int Stored(QLatin1String key) const { return store.GetInt(QString(key), -1); }

    // A panel under a root object, over the service; the audio of the building is forgotten.
    SettingsPanel* MakePanel()
    {
        // The third argument is the audio manager. With nullptr a test sees what is stored and
        // played, but not a change of the heard volume; tests that need this build the panel
        // themselves.
        auto* panel = new SettingsPanel(root, prefs, nullptr);
        // Later checks compare the whole list of one-shots, so a sound left over from building the
        // panel would make them fail.
        audio.Clear();
        return panel;
    }

    // Members are built in this order and destroyed in reverse. The engine must come before the
    // driver that steps it, and the store and recorder before the scoped objects that install
    // them. The root and the service come last, so they already find the test's store and audio in
    // place.
    gv::Engine engine;
    gv::SteppedDriver frames{engine};
    gv::MemoryPreferenceStore store;
    gv::ScopedPreferenceStore useStore{&store};
    gv::RecordingAudio audio;
    gv::ScopedAudio useAudio{&audio};
    gv::LogCapture log;
    // These two raw pointers are never deleted here; the engine destroys the objects in TearDown.
    gv::GameObject* root = new gv::GameObject();
    PlayerPrefsService* prefs = new PlayerPrefsService();
};

// One on/off control: how the test finds it, its key in the store, the service's mirror.
struct ToggleCase {
    // This is a bare pointer, so its text must outlive the case. The string literals do, and for
    // the languages it points at the characters behind LanguageKey(i), which must therefore be
    // lasting, null-terminated text.
    const char* name;
    // The control is looked up through a function because the test builds new panels for each
    // stored value, so a pointer kept here would dangle.
    std::function<gv::SettingsToggle*(SettingsPanel*)> control;
    QLatin1String key;
    // Reads the service's field directly and not through a getter, so a change that reaches the
    // store but not the memory copy is noticed.
    std::function<bool(PlayerPrefsService*)> mirror;
};

std::vector<ToggleCase> AllToggles()
{
    std::vector<ToggleCase> cases = {
        {"vibration", [](SettingsPanel* p) { return p->Vibration(); }, PlayerPrefsHandler::vibration_INT,
         [](PlayerPrefsService* s) { return s->vibration; }},
        {"tovik", [](SettingsPanel* p) { return p->Tovik(); }, PlayerPrefsHandler::tovik_INT,
         [](PlayerPrefsService* s) { return s->tovik; }},
        {"wordStats", [](SettingsPanel* p) { return p->WordStats(); }, PlayerPrefsHandler::wordStats_INT,
         [](PlayerPrefsService* s) { return s->wordStats; }},
        {"reminders", [](SettingsPanel* p) { return p->Reminders(); }, PlayerPrefsHandler::reminders_enabled_INT,
         [](PlayerPrefsService* s) { return s->remindersEnabled; }},
    };
    // The index is captured by value because the lambdas are called after this loop has ended.
    for (int i = 0; i < SettingsPanel::languageCount; ++i)
        cases.push_back({PlayerPrefsHandler::LanguageKey(i).data(),
                         [i](SettingsPanel* p) { return p->LanguageButton(i); }, PlayerPrefsHandler::LanguageKey(i),
                         [i](PlayerPrefsService* s) { return s->languagePrefs.Get(i); }});
    return cases;
}

// ---------------------------------------------------------------------------------------------
// First start and building the panel

TEST_F(Settings, FreshInstallShowsTheFirstStartValuesSilently)
{
    // Whatever the fixture's own set-up may have played is dropped first. The panel is then built
    // without MakePanel, which would clear the very sounds this test looks for.
    audio.Clear();
    SettingsPanel* panel = new SettingsPanel(root, prefs, nullptr);

    // Index 5 is English, the one language that is on at first start.
    for (int i = 0; i < SettingsPanel::languageCount; ++i)
        EXPECT_EQ(panel->LanguageButton(i)->MyToggle()->IsOn(), i == 5) << "language " << i;
    EXPECT_TRUE(panel->Vibration()->MyToggle()->IsOn());
    EXPECT_TRUE(panel->Tovik()->MyToggle()->IsOn());
    EXPECT_FALSE(panel->WordStats()->MyToggle()->IsOn());
    EXPECT_TRUE(panel->Reminders()->MyToggle()->IsOn());
    EXPECT_DOUBLE_EQ(panel->Volume()->VolumeSlider()->Value(), 1.0);
    EXPECT_EQ(panel->Volume()->VolumeText()->Text(), QStringLiteral("100%"));

    // Building sounds nothing and shakes nothing.
    EXPECT_TRUE(audio.Events().isEmpty()) << audio.OneShots().join(',').toStdString();
    // A shake started by the building would show up once frames run, so a few are stepped before
    // the position is checked.
    frames.Step(3);
    EXPECT_FALSE(panel->Shaking());
    EXPECT_EQ(panel->ShakeRect()->AnchoredPosition(), QPointF(0, 0));
}

TEST_F(Settings, LanguageButtonsCarryTheGermanNamesInTheEnumerationOrder)
{
    // The position in this list is the language's number, which other tests rely on: 5 is Englisch
    // and 7 is Französisch, the button paired with french_INT. Inserting a name in the middle
    // would shift the numbers after it.
    const char* const expected[] = {
        "Katalanisch", "Kroatisch", "Tschechisch", "Dänisch", "Niederländisch", "Englisch",
        "Finnisch", "Französisch", "Ungarisch", "Isländisch", "Italienisch", "Latein",
        "Lettisch", "Norwegisch", "Polnisch", "Portugiesisch", "Rumänisch", "Slowakisch",
        "Slowenisch", "Spanisch", "Schwedisch", "Türkisch"};
    SettingsPanel* panel = MakePanel();
    const QList<gv::SettingsLanguageButton*> list = panel->LanguageButtonList();
    ASSERT_EQ(list.size(), 22);
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(list[i]->MyLanguage(), i);
        EXPECT_EQ(list[i]->LanguageName(), QString::fromUtf8(expected[i])) << i;
    }
    // Valid numbers run from 0 to 21, so -1 and 22 are the nearest values outside on either side.
    EXPECT_EQ(gv::SettingsLanguageName(-1), QString());
    EXPECT_EQ(gv::SettingsLanguageName(22), QString());
    EXPECT_EQ(panel->LanguageButton(22), nullptr);

    // A button for a language outside the enumeration shows off and stores nothing.
    auto* stray = new gv::SettingsLanguageButton(root, gv::SettingsContext{prefs, nullptr}, 22);
    stray->Init();
    EXPECT_FALSE(stray->MyToggle()->IsOn());
    // Counted after Init, so the comparison below covers the toggle alone.
    const int saves = store.SaveCount();
    log.Clear();
    // The toggle itself still flips and returns true; it is the storing behind it that is refused
    // and logged.
    ASSERT_TRUE(stray->MyToggle()->ToggleFromUser());
    EXPECT_TRUE(log.Contains(QStringLiteral("NOTHING")));
    EXPECT_EQ(store.SaveCount(), saves);
    // The save count would miss a value that was set but not yet saved, so the dirty flag is
    // checked too.
    EXPECT_FALSE(store.Dirty());
}

// ---------------------------------------------------------------------------------------------
// Every toggle: read, write, sound

TEST_F(Settings, EveryToggleShowsTheStoredValueAndStoresTheLearnersChange)
{
    for (const ToggleCase& c : AllToggles()) {
        SCOPED_TRACE(c.name);
        for (const bool stored : {false, true}) {
            // Written straight to the store, past the service, so the panel has to show what is
            // stored and not what the service last held in its fields.
            store.SetInt(QString(c.key), stored ? 1 : 0);
            SettingsPanel* panel = MakePanel();
            gv::SettingsToggle* control = c.control(panel);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->MyToggle()->IsOn(), stored) << "read";
            EXPECT_TRUE(control->isInit);

            // For a stored 0 this writes 1, turns the mirror true and plays the on sound; for a
            // stored 1 it writes 0, turns the mirror false and plays the off sound.
            ASSERT_TRUE(control->MyToggle()->ToggleFromUser());
            EXPECT_EQ(Stored(c.key), stored ? 0 : 1) << "write";
            EXPECT_FALSE(store.Dirty()) << "saved at once";
            EXPECT_EQ(c.mirror(prefs), !stored) << "mirror";
            // Must come before the second panel is made, since MakePanel clears the recorded
            // sounds. Comparing the full list also catches a sound played twice.
            EXPECT_EQ(audio.OneShots(), QStringList{stored ? control->a_ValueChangedOff : control->a_ValueChangedOn});

            // A second panel (the menu built again) reads what the first stored.
            SettingsPanel* again = MakePanel();
            EXPECT_EQ(c.control(again)->MyToggle()->IsOn(), !stored);
            // Both panels go before the next value is set, so controls of an earlier round cannot
            // react to it or add sounds.
            panel->Destroy();
            again->Destroy();
            engine.FlushDestroyed();
        }
    }
}

TEST_F(Settings, RemindersAreOnUntilSwitchedOff)
{
    EXPECT_TRUE(prefs->GetRemindersEnabled()) << "absent key";
    // Asking for the value must not write the default into the store.
    EXPECT_FALSE(store.HasKey(QStringLiteral("remindersEnabled")));
    prefs->SetRemindersEnabled(false);
    EXPECT_EQ(Stored(PlayerPrefsHandler::reminders_enabled_INT), 0);
    // A temporary second service over the same store stands in for the next start of the app.
    EXPECT_FALSE(PlayerPrefsService().GetRemindersEnabled()) << "a restart keeps it";
    store.SetInt(QStringLiteral("remindersEnabled"), 7); // damaged: only 1 means on
    EXPECT_FALSE(prefs->GetRemindersEnabled());
}

TEST_F(Settings, ControlsDoNotReactWhileThePanelIsLocked)
{
    SettingsPanel* panel = MakePanel();
    // Locking the group is enough: the toggles, the volume and the reset button all refuse and
    // return false without a lock of their own.
    panel->Group()->SetInteractable(false);
    EXPECT_FALSE(panel->Tovik()->MyToggle()->ToggleFromUser());
    EXPECT_FALSE(panel->LanguageButton(7)->MyToggle()->ToggleFromUser());
    EXPECT_FALSE(panel->Volume()->StepFromUser(-1));
    EXPECT_FALSE(panel->Volume()->WheelFromUser(-1));
    EXPECT_FALSE(panel->ClearPrefs()->ResetButton()->Click());
    // The untouched values differ in kind: Tovik's first-start value is written in the store as 1,
    // while French has no key yet and reads as the fallback -1.
    EXPECT_EQ(Stored(PlayerPrefsHandler::tovik_INT), 1);
    EXPECT_EQ(Stored(PlayerPrefsHandler::french_INT), -1);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 1.0f);
    EXPECT_TRUE(audio.Events().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Vibration sample

TEST_F(Settings, SwitchingVibrationOnShakesThePanelOnce)
{
    // Vibration is on at first start, so it is switched off first to make the toggle below a
    // change to on.
    prefs->SetVibration(false);
    SettingsPanel* panel = MakePanel();
    EXPECT_FALSE(panel->Shaking());

    ASSERT_TRUE(panel->Vibration()->MyToggle()->ToggleFromUser());
    EXPECT_EQ(audio.OneShots(), QStringList{panel->Vibration()->a_ValueChangedOn});
    EXPECT_TRUE(panel->Shaking());
    double largest = 0;
    // One frame alone could catch the panel near its rest position, so the largest sideways offset
    // of ten frames is taken.
    for (int i = 0; i < 10; ++i) {
        frames.Step();
        largest = std::max(largest, std::abs(panel->ShakeRect()->AnchoredPosition().x()));
    }
    EXPECT_GT(largest, 2.0) << "the panel moves sideways";
    // The extra tenth of a second makes sure the shake has run out, whatever the frame rounding.
    frames.StepSeconds(panel->shakeDuration + 0.1);
    EXPECT_FALSE(panel->Shaking());
    EXPECT_EQ(panel->ShakeRect()->AnchoredPosition(), QPointF(0, 0)) << "rests where it was";

    // Off: the off sound and no shake.
    audio.Clear();
    ASSERT_TRUE(panel->Vibration()->MyToggle()->ToggleFromUser());
    EXPECT_EQ(audio.OneShots(), QStringList{panel->Vibration()->a_ValueChangedOff});
    EXPECT_FALSE(panel->Shaking());

    // Init with vibration stored on: neither sound nor shake.
    prefs->SetVibration(true);
    audio.Clear();
    // Init sets the toggle from the store and not as a learner's change; otherwise reopening the
    // panel would shake it and play the on sound.
    panel->Init();
    EXPECT_TRUE(panel->Vibration()->MyToggle()->IsOn());
    EXPECT_FALSE(panel->Shaking());
    EXPECT_TRUE(audio.Events().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Volume

TEST_F(Settings, VolumeIsStoredWhenTheSliderIsLetGo)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.125, "12%"}, {0.135, "14%"}, {0.5, "50%"}, {0.0, "0%"}, {1.0, "100%"}, {0.994, "99%"}};
    SettingsPanel* panel = MakePanel();
    gv::SliderElement* slider = panel->Volume()->VolumeSlider();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The start value must differ from the case's value, or the release would have nothing to
        // store. It is 0.5, except for the 0.5 case, which starts from 0.9.
        prefs->SetVolume(c.value == 0.5 ? 0.9f : 0.5f);
        // Init brings the value just stored into the slider of the panel that is already built.
        panel->Init();
        audio.Clear();
        // Read back after the new start value is set, to show that dragging leaves it alone and
        // the release replaces it.
        const float before = prefs->GetVolume();

        ASSERT_TRUE(slider->SetValueFromUser(c.value));
        EXPECT_EQ(panel->Volume()->VolumeText()->Text(), QString::fromLatin1(c.text)) << "label follows the slider";
        EXPECT_FLOAT_EQ(prefs->GetVolume(), before) << "nothing stored while dragging";
        EXPECT_TRUE(audio.OneShots().isEmpty());

        ASSERT_TRUE(slider->Release());
        EXPECT_FLOAT_EQ(store.GetFloat(QStringLiteral("volume"), -1.0f), float(c.value));
        EXPECT_FLOAT_EQ(prefs->volume, float(c.value));
        EXPECT_EQ(panel->Volume()->VolumeText()->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(audio.OneShots(), QStringList{panel->Volume()->a_ValueChanged}) << "the sample plays once";
    }
}

TEST_F(Settings, PercentLabelRoundsHalvesToTheEvenNeighbour)
{
    struct Case {
        double value;
        const char* text;
    };
    // 0.125 gives 12.5 and rounds to 12, 0.135 gives 13.5 and rounds to 14, and 0.005 gives 0.5
    // and rounds to 0. Rounding halves up would turn the first into 13 and the last into 1. The
    // float cases check that widening to double does not tip a half the wrong way.
    const Case cases[] = {{0.125, "12%"}, {0.135, "14%"}, {0.5, "50%"}, {0.005, "0%"}, {0.125f, "12%"},
                          {0.135f, "14%"}, {0.499, "50%"}, {0.0049, "0%"}, {1.0, "100%"}};
    for (const Case& c : cases)
        EXPECT_EQ(gv::SettingsVolumeSlider::PercentText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(Settings, StoredVolumeDrivesTheAudioManager)
{
    auto* manager = new gv::AudioManager(root, prefs);
    // Built directly, because the manager has to be passed in for the stored volume to reach what
    // is heard.
    SettingsPanel* panel = new SettingsPanel(root, prefs, manager);
    audio.Clear();
    panel->Volume()->VolumeSlider()->SetValueFromUser(0.25);
    EXPECT_FLOAT_EQ(manager->Volume(), 1.0f) << "dragging does not change what is heard";
    panel->Volume()->VolumeSlider()->Release();
    EXPECT_FLOAT_EQ(manager->Volume(), 0.25f);
    EXPECT_EQ(audio.OneShots(), QStringList{panel->Volume()->a_ValueChanged});
    ASSERT_FALSE(audio.Events().isEmpty());
    // This fixes the order on release: the manager takes the new volume before the sample plays.
    // The other way round, the sample would be recorded at 1.0.
    EXPECT_FLOAT_EQ(audio.Events().last().effectiveVolume, 0.25f) << "the sample is heard at the new volume";
}

TEST_F(Settings, KeysMoveTheVolumeOnAGridAndStoreOnRelease)
{
    prefs->SetVolume(0.125f);
    SettingsPanel* panel = MakePanel();
    gv::SettingsVolumeSlider* volume = panel->Volume();

    struct Step {
        int steps;
        double expected;
    };
    // 12.5% up one step is 15%, then down two steps 5%, far down clamps at 0, far up at 1.
    const Step walk[] = {{+1, 0.15}, {-2, 0.05}, {-5, 0.0}, {+30, 1.0}, {-1, 0.95}};
    // One step is 0.05, and a value between grid points moves to the next point, so 0.125 goes to
    // 0.15 and not to 0.175. The walk continues from each result: 0.05 minus five steps would be
    // -0.2 and stops at 0.
    for (const Step& s : walk) {
        volume->StepFromUser(s.steps);
        EXPECT_NEAR(volume->VolumeSlider()->Value(), s.expected, 1e-9) << s.steps;
    }
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 0.125f) << "held keys store nothing yet";
    EXPECT_EQ(volume->VolumeText()->Text(), QStringLiteral("95%"));
    EXPECT_TRUE(audio.OneShots().isEmpty());

    // Stands for the key release. Five moves end in a single store and a single sample.
    EXPECT_TRUE(volume->CommitFromUser());
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 0.95f);
    EXPECT_EQ(audio.OneShots(), QStringList{volume->a_ValueChanged});

    // A release with nothing moved (Tab, or a key at the end of the range) stores and sounds nothing.
    audio.Clear();
    const int saves = store.SaveCount();
    EXPECT_FALSE(volume->CommitFromUser());
    // The slider moves away and comes back to the stored 0.95. The commit still returns false, so
    // what counts is the difference from the stored value, not whether the slider was moved.
    volume->SetFromUser(1.0);
    volume->SetFromUser(0.95);
    EXPECT_FALSE(volume->CommitFromUser());
    EXPECT_EQ(store.SaveCount(), saves);
    EXPECT_TRUE(audio.OneShots().isEmpty());

    // Home and End.
    volume->SetFromUser(0.0);
    // Zero is an ordinary volume: it differs from 0.95, so it is stored like any other.
    EXPECT_TRUE(volume->CommitFromUser());
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 0.0f);
    EXPECT_EQ(volume->VolumeText()->Text(), QStringLiteral("0%"));
}

TEST_F(Settings, AWheelTurnIsStoredOnceItComesToRest)
{
    SettingsPanel* panel = MakePanel();
    gv::SettingsVolumeSlider* volume = panel->Volume();
    ASSERT_TRUE(volume->WheelFromUser(-1));
    // Two half delays add up to a full one since the first turn, but just half of one since the
    // second. Nothing may be stored yet, which shows that each turn starts the wait again.
    frames.StepSeconds(volume->wheelCommitDelay / 2);
    ASSERT_TRUE(volume->WheelFromUser(-1));
    frames.StepSeconds(volume->wheelCommitDelay / 2);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 1.0f) << "still turning";
    EXPECT_TRUE(audio.OneShots().isEmpty());

    frames.StepSeconds(volume->wheelCommitDelay);
    // Two notches of 0.05 down from 1.0 give 0.9, stored together.
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 0.9f);
    EXPECT_EQ(volume->VolumeText()->Text(), QStringLiteral("90%"));
    EXPECT_EQ(audio.OneShots(), QStringList{volume->a_ValueChanged}) << "one store, one sample";

    // Bad wheel input changes nothing.
    audio.Clear();
    // Not-a-number and zero are both refused with false, and no later commit may follow from them;
    // the second stepped below gives one time to show.
    EXPECT_FALSE(volume->WheelFromUser(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(volume->WheelFromUser(0));
    frames.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 0.9f);
    EXPECT_TRUE(audio.OneShots().isEmpty());
}

TEST_F(Settings, AMovedVolumeIsStoredWhenThePanelCloses)
{
    SettingsPanel* panel = MakePanel();
    frames.Step(); // the panel is up
    panel->Volume()->StepFromUser(-3); // the key release never arrived: the focus moved away
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 1.0f);
    // Closing commits the pending move: three steps of 0.05 down from 1.0 give 0.85, which would
    // otherwise be lost.
    panel->SetActive(false);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 0.85f);
}

// ---------------------------------------------------------------------------------------------
// Reset

// Every preference moved away from its first-start value, as a learner's store looks.
void UseTheApp(PlayerPrefsService* prefs)
{
    // A value added here must differ from its first-start value, or the reset tests would pass
    // without the reset having done anything. The heart, for example, is 2 here and 0 after a
    // reset.
    prefs->SetAgbAccepted(true);
    // The languages are set on the handler inside the service. English, on at first start, goes
    // off, while French and Turkish go on.
    prefs->prefs->SetEnglish(false);
    prefs->prefs->SetFrench(true);
    prefs->prefs->SetTurkish(true);
    prefs->SetVolume(0.3f);
    prefs->SetVibration(false);
    prefs->SetTovik(false);
    prefs->SetWordStats(true);
    prefs->SetRemindersEnabled(false);
    prefs->SetHeart(2);
    prefs->SetTutorialStep(14);
    prefs->SetTutorialGameDone(true);
    prefs->SetPreviousBook(1);
    prefs->SetWordsLearnt(40);
}

TEST_F(Settings, ResetAsksFirstAndCancelKeepsEverything)
{
    UseTheApp(prefs);
    SettingsPanel* panel = MakePanel();
    gv::SettingsClearPlayerPrefs* clear = panel->ClearPrefs();
    // The signal's count stays at 0 through all three ways out of the question tested here:
    // cancel, Escape and Init.
    QSignalSpy cleared(prefs, &PlayerPrefsService::preferencesCleared);

    ASSERT_TRUE(clear->ResetButton()->Click());
    EXPECT_TRUE(clear->ConfirmOpen());
    EXPECT_EQ(cleared.count(), 0) << "nothing happens before the answer";
    // Behind the open confirmation the controls do not react.
    EXPECT_FALSE(panel->Tovik()->MyToggle()->ToggleFromUser());
    // The reset button is locked as well, so a second question cannot be opened over the first.
    EXPECT_FALSE(clear->ResetButton()->Click());

    ASSERT_TRUE(clear->CancelButton()->Click());
    EXPECT_FALSE(clear->ConfirmOpen());
    EXPECT_TRUE(panel->Tovik()->MyToggle()->ToggleFromUser()) << "unlocked again";
    // Switches Tovik back off, so the store is again as UseTheApp left it.
    panel->Tovik()->MyToggle()->ToggleFromUser();

    // Escape closes it as well, and says so; with nothing open it leaves Escape to the menu.
    clear->ResetButton()->Click();
    // The return value tells the caller whether the key was used up here; false hands it on.
    EXPECT_TRUE(panel->Escape());
    EXPECT_FALSE(clear->ConfirmOpen());
    EXPECT_FALSE(panel->Escape());

    // The menu opens the panel afresh (Init): no question is left standing from before.
    clear->ResetButton()->Click();
    panel->Init();
    EXPECT_FALSE(clear->ConfirmOpen());
    EXPECT_TRUE(panel->Group()->Interactable());

    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(Stored(PlayerPrefsHandler::french_INT), 1);
    EXPECT_EQ(Stored(PlayerPrefsHandler::heart_INT), 2);
    EXPECT_EQ(Stored(PlayerPrefsHandler::tutorial_step_INT), 14);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 0.3f);
    EXPECT_FALSE(audio.OneShots().contains(prefs->a_ResetPrefs));
}

TEST_F(Settings, ConfirmedResetShowsTheFirstStartValuesAtOnce)
{
    UseTheApp(prefs);
    auto* manager = new gv::AudioManager(root, prefs);
    SettingsPanel* panel = new SettingsPanel(root, prefs, manager);
    // Confirms that the panel starts from the used values. If it already showed the first-start
    // ones, the checks after the reset would prove nothing.
    ASSERT_TRUE(panel->LanguageButton(7)->MyToggle()->IsOn());
    ASSERT_FALSE(panel->Vibration()->MyToggle()->IsOn());
    audio.Clear();

    ASSERT_TRUE(panel->ClearPrefs()->ResetButton()->Click());
    ASSERT_TRUE(panel->ClearPrefs()->ConfirmButton()->Click());

    // Without reopening the panel, every control shows the first-start value.
    EXPECT_FALSE(panel->ClearPrefs()->ConfirmOpen());
    for (int i = 0; i < SettingsPanel::languageCount; ++i)
        EXPECT_EQ(panel->LanguageButton(i)->MyToggle()->IsOn(), i == 5) << "language " << i;
    EXPECT_TRUE(panel->Vibration()->MyToggle()->IsOn());
    EXPECT_TRUE(panel->Tovik()->MyToggle()->IsOn());
    EXPECT_FALSE(panel->WordStats()->MyToggle()->IsOn());
    EXPECT_TRUE(panel->Reminders()->MyToggle()->IsOn());
    EXPECT_DOUBLE_EQ(panel->Volume()->VolumeSlider()->Value(), 1.0);
    EXPECT_EQ(panel->Volume()->VolumeText()->Text(), QStringLiteral("100%"));
    EXPECT_FLOAT_EQ(manager->Volume(), 1.0f) << "the sound follows the reset volume at once";
    // Only the reset sound: the controls were set from the store, not by the learner.
    EXPECT_EQ(audio.OneShots(), QStringList{prefs->a_ResetPrefs});
    EXPECT_FALSE(panel->Shaking());
    EXPECT_TRUE(panel->Group()->Interactable());

    // The store holds the first-start values; the next start begins with the terms and the
    // tutorial from step 0.
    EXPECT_EQ(Stored(PlayerPrefsHandler::english_INT), 1);
    EXPECT_EQ(Stored(PlayerPrefsHandler::french_INT), -1);
    EXPECT_EQ(Stored(PlayerPrefsHandler::heart_INT), -1);
    EXPECT_FALSE(store.HasKey(QStringLiteral("remindersEnabled")));
    // A new service reads the same store, so these values come from what was stored and not from
    // fields of the running service.
    PlayerPrefsService next;
    EXPECT_FALSE(next.GetAgbAccepted());
    EXPECT_EQ(next.GetTutorialStep(), 0);
    EXPECT_FALSE(next.GetTutorialGameDone());
    EXPECT_EQ(next.GetHeart(), 0);
    EXPECT_EQ(next.GetPreviousBook(), -1);
    EXPECT_TRUE(next.GetRemindersEnabled());

    // The controls work on after the reset: a change is stored and sounds again.
    audio.Clear();
    ASSERT_TRUE(panel->WordStats()->MyToggle()->ToggleFromUser());
    EXPECT_EQ(Stored(PlayerPrefsHandler::wordStats_INT), 1);
    EXPECT_EQ(audio.OneShots(), QStringList{panel->WordStats()->a_ValueChangedOn});
}

// The reset over a real data folder: the user database with statistics and own lessons.
TEST(SettingsReset, KeepsTheStatisticsAndOwnLessonsByteForByte)
{
    // Uses the managers' own engine, preferences and data files instead of the fixture above,
    // because the databases on disk are what is being compared.
    gv::test::Managers m(gv::test::FixtureContentDb());
    m.InitStores();
    // Words 10 and 12 are passed true and word 11 false, which gives the two learnt words asserted
    // below.
    for (int32_t id : {10, 11, 12})
        m.stats->StatsWordUpdate(id, id != 11);
    m.stats->StatsLessonUpdate(100, 2);
    m.AddUserLesson(QStringLiteral("Meine Küche"), {10, 11, 12, 13, 14, 15});
    // A file that cannot be opened reads as empty, and two empty results would compare equal. That
    // is why the statistics are asserted to be non-empty before the reset.
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QStringList files = QDir(QFileInfo(m.statsPath).path()).entryList(QDir::Files);
    const QByteArray statsBefore = read(m.statsPath);
    const QByteArray contentBefore = read(m.contentPath);
    ASSERT_FALSE(statsBefore.isEmpty());
    const int32_t learntBefore = m.stats->StatsGetTotalWordsLearnt();
    ASSERT_EQ(learntBefore, 2);
    // Gives the reset something visible to clear; without it, unchanged files could just mean that
    // the reset never ran.
    m.prefs->SetHeart(3);

    gv::RecordingAudio audio;
    gv::ScopedAudio useAudio(&audio);
    auto* panel = new SettingsPanel(nullptr, m.prefs, nullptr);
    panel->ClearPrefs()->ResetButton()->Click();
    panel->ClearPrefs()->ConfirmButton()->Click();
    // Frames are run before the files are compared, so that work put off to a later frame would
    // show in them.
    m.frames.Step(5);

    EXPECT_EQ(m.prefs->GetHeart(), 0) << "the reset ran";
    EXPECT_EQ(read(m.statsPath), statsBefore) << "statistics and own lessons are not touched";
    EXPECT_EQ(read(m.contentPath), contentBefore);
    EXPECT_EQ(QDir(QFileInfo(m.statsPath).path()).entryList(QDir::Files), files) << "no file added or removed";
    // Asked again through the managers, since unchanged files alone would not show that the
    // running app still gives the same answers.
    EXPECT_EQ(m.stats->StatsGetTotalWordsLearnt(), learntBefore);
    const QList<gv::UserLesson> lessons = m.userLessons->GetAllUserLessons();
    ASSERT_EQ(lessons.size(), 1);
    EXPECT_EQ(lessons[0].name, QStringLiteral("Meine Küche"));
}

} // namespace
