// The settings panel's view offscreen at a narrow window and a maximised one, used from the
// keyboard only: Tab to a language and Space, the arrow keys on the volume (stored on the key's
// release), Space on a switch, the reset asked first (Escape keeps everything, confirming resets
// and every control shows it). Any QML warning fails; screenshots under
// <build>/screenshots/settings.
#include "support/qmlharness.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "records/word.h"
#include "settings/playerprefshandler.h"
#include "settings/playerprefsservice.h"
#include "settings/settingspanel.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QWheelEvent>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace gv;
using namespace gv::test;

namespace {

QString SizeName(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

class SettingsView : public ::testing::TestWithParam<QSize> {
protected:
    SettingsView() { Log::SetStderrEnabled(false); }
    ~SettingsView() override
    {
        engine.DestroyAllObjects();
        engine.FlushDestroyed();
        Log::SetStderrEnabled(true);
    }

    // Loads the view over the panel, gives it the keyboard, lets it draw.
    bool Load(QmlHarness& qml)
    {
        if (!qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/settings/SettingsPanelView.qml")),
                      {{QStringLiteral("settings"), QVariant::fromValue(panel)}}))
            return false;
        qobject_cast<QQuickItem*>(qml.Root())->forceActiveFocus();
        Run(qml, 0.3);
        return true;
    }
    // Frames and the view together.
    void Run(QmlHarness& qml, double seconds)
    {
        for (double t = 0; t < seconds; t += 0.05) {
            frames.Step(1, 0.05);
            qml.Settle(5);
        }
    }
    void Key(QmlHarness& qml, Qt::Key key)
    {
        QTest::keyClick(qml.Window(), key);
        Run(qml, 0.05);
    }
    // Until the confirmation has faded fully in (shown) or out.
    bool WaitConfirmation(QmlHarness& qml, bool shown)
    {
        auto* layer = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("resetConfirmation")));
        auto* card = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("dialogueCard")));
        return layer && card && qml.WaitFor([&] {
            frames.Step(1, 0.05);
            return shown ? layer->opacity() == 1.0 && card->opacity() == 1.0 : !layer->isVisible();
        });
    }
    QQuickItem* Focused(QmlHarness& qml) const { return qml.Window()->activeFocusItem(); }
    QString Shot(const QString& what) const
    {
        return QStringLiteral("settings/settings-%1-%2.png").arg(what, SizeName(GetParam()));
    }

    Engine engine;
    SteppedDriver frames{engine};
    MemoryPreferenceStore store;
    ScopedPreferenceStore useStore{&store};
    RecordingAudio audio;
    ScopedAudio useAudio{&audio};
    PlayerPrefsService* prefs = new PlayerPrefsService();
    SettingsPanel* panel = new SettingsPanel(nullptr, prefs, nullptr);
};

TEST_P(SettingsView, EveryControlByKeyboard)
{
    QmlHarness qml(GetParam());
    ASSERT_TRUE(Load(qml)) << qml.WarningsText().toStdString();
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    ASSERT_FALSE(qml.SaveScreenshot(Shot("start")).isEmpty());

    // Nothing is wider than the window; the languages stand in more than one column when wide.
    auto* grid = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("languageGrid")));
    ASSERT_NE(grid, nullptr);
    const QRectF gridRect = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
    EXPECT_GE(gridRect.left(), 0);
    EXPECT_LE(gridRect.right(), GetParam().width());
    const int columns = grid->property("columns").toInt();
    EXPECT_GE(columns, GetParam().width() >= 1000 ? 4 : 2) << "at " << SizeName(GetParam()).toStdString();
    auto* english = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("language5")));
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(english->property("on").toBool());

    // The chips in the alphabetical order of their German names, row by row.
    QObject* repeater = qml.Find(QStringLiteral("languageRepeater"));
    ASSERT_NE(repeater, nullptr);
    const auto chip = [&](int position) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, position));
        return item;
    };
    QStringList names;
    for (int i = 0; i < 22; ++i) {
        ASSERT_NE(chip(i), nullptr) << i;
        names << chip(i)->property("label").toString();
    }
    EXPECT_EQ(names.first(), QStringLiteral("Dänisch"));
    EXPECT_EQ(names.at(1), QStringLiteral("Englisch"));
    EXPECT_EQ(names.last(), QStringLiteral("Ungarisch"));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    EXPECT_EQ(names, sorted);

    // Tab reaches the first language (Dänisch); Space switches it on, with its sound.
    Key(qml, Qt::Key_Tab);
    QQuickItem* danish = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("language%1").arg(int(languages::danish))));
    ASSERT_NE(danish, nullptr);
    ASSERT_EQ(danish, chip(0));
    ASSERT_EQ(Focused(qml), danish);
    audio.Clear();
    Key(qml, Qt::Key_Space);
    EXPECT_EQ(store.GetInt(QStringLiteral("danish"), -1), 1);
    EXPECT_TRUE(prefs->languagePrefs.danish);
    EXPECT_TRUE(danish->property("on").toBool());
    EXPECT_EQ(audio.OneShots(), QStringList{panel->LanguageButton(int(languages::danish))->a_ValueChangedOn});
    ASSERT_FALSE(qml.SaveScreenshot(Shot("language-focus")).isEmpty());

    // The arrow keys walk the grid: right to Englisch, down a row, back up and left again; at the
    // first chip Left goes nowhere.
    Key(qml, Qt::Key_Right);
    EXPECT_EQ(Focused(qml), chip(1));
    Key(qml, Qt::Key_Down);
    EXPECT_EQ(Focused(qml), chip(1 + columns));
    Key(qml, Qt::Key_Up);
    Key(qml, Qt::Key_Left);
    Key(qml, Qt::Key_Left);
    ASSERT_EQ(Focused(qml), danish);

    // Past the other 21 languages to the volume: Left twice, stored once the key is let go.
    for (int i = 0; i < 22; ++i)
        Key(qml, Qt::Key_Tab);
    auto* slider = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("volumeSlider")));
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(Focused(qml), slider);
    audio.Clear();
    QTest::keyPress(qml.Window(), Qt::Key_Left);
    QTest::keyPress(qml.Window(), Qt::Key_Left, Qt::NoModifier); // held: a second press
    Run(qml, 0.05);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 1.0f) << "nothing stored while the key is down";
    EXPECT_NEAR(slider->property("value").toDouble(), 0.9, 1e-9) << "the handle moves";
    auto* percent = qml.Find(QStringLiteral("volumePercent"));
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->property("text").toString(), QStringLiteral("90%"));
    QTest::keyRelease(qml.Window(), Qt::Key_Left);
    Run(qml, 0.05);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 0.9f);
    EXPECT_EQ(audio.OneShots(), QStringList{panel->Volume()->a_ValueChanged});
    ASSERT_FALSE(qml.SaveScreenshot(Shot("volume-focus")).isEmpty());

    // The vibration switch: Space switches it off.
    Key(qml, Qt::Key_Tab);
    Key(qml, Qt::Key_Space);
    EXPECT_EQ(store.GetInt(QStringLiteral("vibration"), -1), 0);
    // Tovik, the word said after the answer, word statistics, the daily goal's two buttons,
    // reminders, saving and restoring, then the reset button.
    for (const char* name : {"tovikSwitch", "speakSwitch", "wordStatsSwitch", "dailyGoalLess", "dailyGoalMore",
                             "remindersSwitch", "exportButton", "importButton"}) {
        Key(qml, Qt::Key_Tab);
        QQuickItem* focused = Focused(qml);
        QQuickItem* expected = qobject_cast<QQuickItem*>(qml.Find(QString::fromLatin1(name)));
        ASSERT_NE(expected, nullptr) << name;
        EXPECT_TRUE(focused == expected || expected->isAncestorOf(focused)) << name;
    }
    Key(qml, Qt::Key_Tab);
    auto* reset = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("resetButton")));
    ASSERT_NE(reset, nullptr);
    ASSERT_EQ(Focused(qml), reset);

    // Space asks first; the safe answer has the focus; Escape keeps everything.
    Key(qml, Qt::Key_Space);
    ASSERT_TRUE(WaitConfirmation(qml, true));
    EXPECT_TRUE(panel->ClearPrefs()->ConfirmOpen());
    EXPECT_EQ(Focused(qml), qml.Find(QStringLiteral("resetCancel")));
    ASSERT_FALSE(qml.SaveScreenshot(Shot("confirm")).isEmpty());
    Key(qml, Qt::Key_Tab);
    EXPECT_EQ(Focused(qml), qml.Find(QStringLiteral("resetConfirm"))) << "Tab stays in the dialogue";
    Key(qml, Qt::Key_Tab);
    EXPECT_EQ(Focused(qml), qml.Find(QStringLiteral("resetCancel")));
    Key(qml, Qt::Key_Escape);
    ASSERT_TRUE(WaitConfirmation(qml, false));
    EXPECT_FALSE(panel->ClearPrefs()->ConfirmOpen());
    EXPECT_EQ(Focused(qml), reset) << "the focus goes back to the reset button";
    EXPECT_EQ(store.GetInt(QStringLiteral("danish"), -1), 1);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 0.9f);

    // Asked again and confirmed: every control shows the first-start values at once.
    Key(qml, Qt::Key_Space);
    ASSERT_TRUE(WaitConfirmation(qml, true));
    Key(qml, Qt::Key_Tab);
    ASSERT_EQ(Focused(qml), qml.Find(QStringLiteral("resetConfirm")));
    audio.Clear();
    Key(qml, Qt::Key_Space);
    ASSERT_TRUE(WaitConfirmation(qml, false));
    EXPECT_FALSE(panel->ClearPrefs()->ConfirmOpen());
    EXPECT_FALSE(danish->property("on").toBool());
    EXPECT_TRUE(english->property("on").toBool());
    EXPECT_NEAR(slider->property("value").toDouble(), 1.0, 1e-9);
    EXPECT_EQ(percent->property("text").toString(), QStringLiteral("100%"));
    EXPECT_TRUE(qml.Find(QStringLiteral("vibrationSwitch"))->property("row").value<QObject*>()->property("on").toBool());
    EXPECT_EQ(audio.OneShots(), QStringList{prefs->a_ResetPrefs});
    ASSERT_FALSE(qml.SaveScreenshot(Shot("after-reset")).isEmpty());

    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

// The pointer on the slider: a drag moves the handle and the label, the release stores; a turn
// of the wheel over it is stored once it rests.
TEST_P(SettingsView, SliderByPointerAndWheel)
{
    QmlHarness qml(GetParam());
    ASSERT_TRUE(Load(qml)) << qml.WarningsText().toStdString();
    auto* slider = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("volumeSlider")));
    ASSERT_NE(slider, nullptr);
    // Into view first (the narrow window shows the languages at the top).
    auto* flick = qml.Find(QStringLiteral("settingsFlick"));
    slider->forceActiveFocus(Qt::TabFocusReason);
    Run(qml, 0.1);
    ASSERT_TRUE(qml.WaitFor([&] {
        const QPointF c = slider->mapToScene(QPointF(slider->width() / 2, slider->height() / 2));
        return c.y() > 0 && c.y() < GetParam().height();
    })) << flick->property("contentY").toDouble();

    const double handle = 13; // half the handle: the track runs between the handle's centres
    const auto at = [&](double fraction) {
        return slider->mapToScene(QPointF(handle + fraction * (slider->width() - 2 * handle), slider->height() / 2)).toPoint();
    };
    audio.Clear();
    QTest::mousePress(qml.Window(), Qt::LeftButton, Qt::NoModifier, at(1.0));
    for (double f = 0.95; f >= 0.49; f -= 0.05)
        QTest::mouseMove(qml.Window(), at(f), 5);
    QTest::mouseMove(qml.Window(), at(0.5), 5);
    Run(qml, 0.05);
    auto* percent = qml.Find(QStringLiteral("volumePercent"));
    EXPECT_NEAR(slider->property("value").toDouble(), 0.5, 0.02);
    EXPECT_EQ(percent->property("text").toString(), panel->Volume()->PercentText(panel->Volume()->VolumeSlider()->Value()));
    EXPECT_FLOAT_EQ(prefs->GetVolume(), 1.0f) << "nothing stored while dragging";
    EXPECT_TRUE(audio.OneShots().isEmpty());
    QTest::mouseRelease(qml.Window(), Qt::LeftButton, Qt::NoModifier, at(0.5));
    Run(qml, 0.05);
    EXPECT_NEAR(prefs->GetVolume(), 0.5, 0.02);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), float(panel->Volume()->VolumeSlider()->Value()));
    EXPECT_EQ(audio.OneShots(), QStringList{panel->Volume()->a_ValueChanged});
    ASSERT_FALSE(qml.SaveScreenshot(Shot("volume-dragged")).isEmpty());

    // Two notches down on the wheel over the slider: stored once, after the wheel rests.
    const float before = prefs->GetVolume();
    audio.Clear();
    for (int i = 0; i < 2; ++i) {
        QWheelEvent wheel(at(0.5), qml.Window()->mapToGlobal(at(0.5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(qml.Window(), &wheel);
    }
    qml.Settle(5);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), before);
    EXPECT_NEAR(slider->property("value").toDouble(), before - 0.1, 1e-6);
    Run(qml, panel->Volume()->wheelCommitDelay + 0.1);
    EXPECT_NEAR(prefs->GetVolume(), before - 0.1, 1e-6);
    EXPECT_EQ(audio.OneShots(), QStringList{panel->Volume()->a_ValueChanged});
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

// Escape closes the open confirmation inside the view; with nothing open the view leaves it to
// its owner, which closes the panel.
TEST_P(SettingsView, EscapeIsLeftToTheOwnerUnlessTheConfirmationIsOpen)
{
    QmlHarness qml(GetParam());
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/GenuvoTest/SettingsHost.qml")),
                         {{QStringLiteral("settings"), QVariant::fromValue(panel)}}))
        << qml.WarningsText().toStdString();
    qobject_cast<QQuickItem*>(qml.Root())->forceActiveFocus();
    Run(qml, 0.2);
    Key(qml, Qt::Key_Escape);
    EXPECT_EQ(qml.Root()->property("escapesLeft").toInt(), 1) << "focus on the view itself";

    Key(qml, Qt::Key_Tab);
    Key(qml, Qt::Key_Escape);
    EXPECT_EQ(qml.Root()->property("escapesLeft").toInt(), 2) << "focus on a language";

    panel->ClearPrefs()->ResetButton()->Click();
    ASSERT_TRUE(WaitConfirmation(qml, true));
    Key(qml, Qt::Key_Escape);
    EXPECT_FALSE(panel->ClearPrefs()->ConfirmOpen());
    EXPECT_EQ(qml.Root()->property("escapesLeft").toInt(), 2) << "the confirmation took it";
    ASSERT_TRUE(WaitConfirmation(qml, false));
    Key(qml, Qt::Key_Escape);
    EXPECT_EQ(qml.Root()->property("escapesLeft").toInt(), 3);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

// The vibration sample moves the panel's content sideways and brings it back.
TEST_P(SettingsView, VibrationSampleShakesTheContent)
{
    prefs->SetVibration(false);
    panel->Init();
    QmlHarness qml(GetParam());
    ASSERT_TRUE(Load(qml)) << qml.WarningsText().toStdString();
    auto* flick = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("settingsFlick")));
    ASSERT_NE(flick, nullptr);
    const QPointF rest = flick->mapToScene(QPointF(0, 0));

    panel->Vibration()->MyToggle()->ToggleFromUser();
    double largest = 0;
    for (int i = 0; i < 8; ++i) {
        frames.Step(1, 1.0 / 60);
        qml.Settle(5);
        largest = std::max(largest, std::abs(flick->mapToScene(QPointF(0, 0)).x() - rest.x()));
    }
    EXPECT_GT(largest, 2.0);
    Run(qml, 0.5);
    EXPECT_EQ(flick->mapToScene(QPointF(0, 0)), rest);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

// A narrow window, the room the menu's side panel leaves in it, and a maximised window.
INSTANTIATE_TEST_SUITE_P(Sizes, SettingsView, ::testing::Values(QSize(340, 640), QSize(284, 560), QSize(1920, 1080)),
                         [](const auto& info) { return SizeName(info.param).toStdString(); });

} // namespace
