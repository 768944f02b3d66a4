// The learning settings: the daily goal steps through its choices and is stored; "Wort nach der
// Antwort vorlesen" is stored (through the preference service) and makes a round say the word
// after a right answer.
#include "quiz/quiz_support.h"

#include "platform/preferencestore.h"
#include "progress/progresspage.h"
#include "quiz/wordspeaker.h"
#include "settings/settingspanel.h"

using namespace gv;
using namespace gv::test;

namespace {

class CountingSynth : public SpeechSynth {
public:
    QByteArray Render(const QString&) override { return QByteArray(400, '\x01'); }
    int SampleRate() const override { return 16000; }
};

class LearningSettings : public QuizRound {};

TEST_F(LearningSettings, TheDailyGoalStepsThroughItsChoicesAndIsStored)
{
    // The engine owns its objects (they go with the test's managers).
    auto* panel = new SettingsPanel(nullptr, m->prefs, audio);
    SettingsDailyGoal* goal = panel->DailyGoal();
    EXPECT_EQ(goal->Goal(), 20);
    EXPECT_EQ(goal->GoalText(), QStringLiteral("20 Wörter am Tag"));
    ASSERT_TRUE(goal->MoreButton()->Click());
    EXPECT_EQ(goal->Goal(), 30);
    EXPECT_EQ(ProgressPage::StoredDailyGoal(), 30);
    for (int i = 0; i < 10; ++i)
        goal->LessButton()->Click();
    EXPECT_EQ(goal->Goal(), 5);
    EXPECT_FALSE(goal->LessButton()->Interactable());
    EXPECT_EQ(ProgressPage::StoredDailyGoal(), 5);
    // A goal stored between two choices steps to the neighbours.
    PreferenceStore::Get().SetInt(ProgressPage::dailyGoalKey, 12);
    panel->Init();
    EXPECT_EQ(goal->Goal(), 12);
    goal->Step(1);
    EXPECT_EQ(goal->Goal(), 15);
    // The reset of all preferences brings the first-start goal back.
    m->prefs->ClearAll();
    EXPECT_EQ(goal->Goal(), 20);
}

TEST_F(LearningSettings, SpeakAfterAnswerSaysTheWordAfterARightAnswer)
{
    WordSpeaker speaker(std::make_unique<CountingSynth>());
    WordSpeaker* previous = SpeakControl::ReplaceSpeaker(&speaker);
    Play(106);
    // Made after the round's screen has loaded (a screen change takes the objects of the last one).
    auto* panel = new SettingsPanel(nullptr, m->prefs, audio);
    EXPECT_FALSE(panel->SpeakAfterAnswer()->MyToggle()->IsOn());
    sound.Clear();
    ASSERT_TRUE(TapRight());
    EXPECT_FALSE(sound.OneShots().contains(speaker.CachedFile(game->Card()->Speak()->Text())));

    panel->SpeakAfterAnswer()->MyToggle()->SetIsOn(true);
    EXPECT_TRUE(SettingsSpeakAfterAnswer::Stored());
    ASSERT_TRUE(Next());
    sound.Clear();
    ASSERT_TRUE(TapRight());
    const QString file = speaker.CachedFile(game->Card()->Speak()->Text());
    EXPECT_FALSE(file.isEmpty());
    EXPECT_TRUE(sound.OneShots().contains(file));

    // The round asks the preference service, which the panel writes through: switched off there,
    // the next right answer is silent and the panel shows it off.
    EXPECT_TRUE(m->prefs->GetSpeakAfterAnswer());
    m->prefs->SetSpeakAfterAnswer(false);
    EXPECT_FALSE(SettingsSpeakAfterAnswer::Stored());
    panel->Init();
    EXPECT_FALSE(panel->SpeakAfterAnswer()->MyToggle()->IsOn());
    ASSERT_TRUE(Next());
    sound.Clear();
    ASSERT_TRUE(TapRight());
    EXPECT_FALSE(sound.OneShots().contains(speaker.CachedFile(game->Card()->Speak()->Text())));
    SpeakControl::ReplaceSpeaker(previous);
}

} // namespace
