#pragma once
// RoundOverManager: the round-over screen of the quiz. It takes over when GameController::EndRound
// has graded the round (GameController::roundEnded): the crown with its effect (gold with
// confetti), "Fehler: N" and "Zeit: m:ss" (the round-end display's texts), then the experience
// bar filling with the crown's points and its level-ups, then each achievement reached with its
// badge and bonus, and the ways on: again, next lesson (when there is one), menu, and the heart
// button (heart count dialogue, or the daily refill at 0 hearts).
//
//   auto* roundOver = new RoundOverManager(screenRoot, {game, xp, achievements, prefs, audio, data, fader});
//   // QML: RoundOverPanel { roundOver: ...; game: ... }   (qrc:/Genuvo/progress/RoundOverPanel.qml)
//
// Everything the screen gives is stored when the round ends, before anything is animated: the
// crown's experience, the tutorial round's reward and all four achievement checks with their
// bonuses. The "EndRound" timeline (roundOverAnimator) only shows them, in this order:
//
//   0.00-0.30  background fades in          (curve "background")
//   0.15-0.60  the crown pops in            (curve "crown"; event CrownReveal at 0.35: its effect)
//   0.40-0.80  texts and ways on fade in    (curves "stats", "buttons")
//   0.80       AnimateExperience            the crown's points run into the bar
//   0.90       AchievementCheckCrown        each shows its badge and runs the bonus into the bar,
//   0.95       AchievementCheckLesson       if its achievement was reached in this round
//   1.00       AchievementCheckWord
//   1.05       AchievementCheckLevel        (last: levels gained through the bonuses count too)
//   1.20       EndRoundTutorialPopup
//
// Each step that animates stops the timeline (speed 0) and lets it go on when it is done, so the
// steps never overlap (the animator fires no later event in the frame of a stop). Leaving the
// screen at any moment loses nothing but the animation; the experience sound stops with it.
#include "effects/vfx_effectspawner.h"
#include "platform/animator.h"
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "progress/achievementbadge.h"
#include "progress/hearts.h"
#include "quiz/roundenddisplay.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace gv {

class AchievementManager;
class AudioManager;
class DataController;
class FullscreenFaderHelper;
class GameController;
class PlayerPrefsService;
class StatisticsExperienceHelper;

struct RoundOverCollaborators {
    GameController* game = nullptr;                 // the round (required)
    StatisticsExperienceHelper* experience = nullptr;
    AchievementManager* achievements = nullptr;
    PlayerPrefsService* prefs = nullptr;
    AudioManager* audio = nullptr;
    DataController* data = nullptr;
    FullscreenFaderHelper* fader = nullptr;         // the screen's dimmer (may be null)
};

// One achievement reached in the round: credited when the round ends, shown by its step.
struct RoundAchievement {
    int type = 0;
    int band = -1;
    int value = 0;
    QString text;
    int experienceBefore = 0;
    int bonus = 0;
    bool shown = false;
};

class RoundOverManager : public GameObject, public SingleInstance<RoundOverManager> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("RoundOverManager is created by the Game screen")
    Q_PROPERTY(gv::InteractionGroup* panel READ Panel CONSTANT)
    Q_PROPERTY(gv::RoundEndDisplay* display READ Display CONSTANT)
    Q_PROPERTY(int grade READ Grade NOTIFY screenChanged)
    Q_PROPERTY(bool nextLessonOffered READ NextLessonOffered NOTIFY screenChanged)
    Q_PROPERTY(gv::ImageElement* crownImage READ CrownImage CONSTANT)
    Q_PROPERTY(gv::TextElement* crownName READ CrownName CONSTANT)
    Q_PROPERTY(gv::ImageElement* experienceBar READ ExperienceBar CONSTANT)
    Q_PROPERTY(gv::TextElement* titleText READ TitleText CONSTANT)
    Q_PROPERTY(gv::TextElement* levelText READ LevelText CONSTANT)
    Q_PROPERTY(gv::TextElement* bonusText READ BonusText CONSTANT)
    Q_PROPERTY(gv::Animator* roundOverAnimator READ RoundOverAnimator CONSTANT)
    Q_PROPERTY(gv::Animator* achievementAnimator READ AchievementAnimator CONSTANT)
    Q_PROPERTY(gv::AchievementProfileChild* achievementChild READ AchievementChild CONSTANT)
    Q_PROPERTY(gv::VFX_EffectSpawner* crownVFX READ CrownVfx CONSTANT)
    Q_PROPERTY(gv::VFX_EffectSpawner* achievementVFX READ AchievementVfx CONSTANT)
    Q_PROPERTY(gv::VFX_EffectSpawner* levelUpVFX READ LevelUpVfx CONSTANT)
    Q_PROPERTY(QList<gv::VFX_EffectSpawner*> confettiVFX READ ConfettiVfx CONSTANT)
    Q_PROPERTY(gv::ButtonElement* heartButtonEmpty READ HeartButtonEmpty CONSTANT)
    Q_PROPERTY(gv::ButtonElement* heartButtonFull READ HeartButtonFull CONSTANT)
    Q_PROPERTY(gv::TextElement* heartCountText READ HeartCountText CONSTANT)
    Q_PROPERTY(gv::VFX_EffectSpawner* heartButtonFullVFX READ HeartButtonFullVfx CONSTANT)
    Q_PROPERTY(gv::VFX_EffectSpawner* heartRewardVFX READ HeartRewardVfx CONSTANT)
    Q_PROPERTY(gv::AlreadyHaveHeart* alreadyHaveHeart READ CountDialogue CONSTANT)
    Q_PROPERTY(gv::HeartRefillDialogue* refillDialogue READ RefillDialogue CONSTANT)
    Q_PROPERTY(double backgroundAlpha READ BackgroundAlpha NOTIFY backgroundChanged)
    Q_PROPERTY(bool backgroundShown READ BackgroundShown NOTIFY backgroundChanged)

public:
    static constexpr int heartDialogueSortOrder = 9;

    explicit RoundOverManager(QObject* parent, RoundOverCollaborators collaborators);
    ~RoundOverManager() override;

    InteractionGroup* Panel() const { return panel_; }
    RoundEndDisplay* Display() const;
    int Grade() const { return grade_; }
    bool NextLessonOffered() const { return nextLessonOffered_; }
    ImageElement* CrownImage() const { return crownImage_; }
    TextElement* CrownName() const { return crownName_; }
    ImageElement* ExperienceBar() const { return experienceBar_; }
    TextElement* TitleText() const { return titleText_; }
    TextElement* LevelText() const { return levelText_; }
    TextElement* BonusText() const { return bonusText_; }
    Animator* RoundOverAnimator() const { return roundOverAnimator_; }
    Animator* AchievementAnimator() const { return achievementAnimator_; }
    AchievementProfileChild* AchievementChild() const { return achievementChild_; }
    VFX_EffectSpawner* CrownVfx() const { return crownVfx_; }
    VFX_EffectSpawner* AchievementVfx() const { return achievementVfx_; }
    VFX_EffectSpawner* LevelUpVfx() const { return levelUpVfx_; }
    QList<VFX_EffectSpawner*> ConfettiVfx() const { return {confetti_.begin(), confetti_.end()}; }
    ButtonElement* HeartButtonEmpty() const { return heartButtonEmpty_; }
    ButtonElement* HeartButtonFull() const { return heartButtonFull_; }
    TextElement* HeartCountText() const { return heartCountText_; }
    VFX_EffectSpawner* HeartButtonFullVfx() const { return heartButtonFullVfx_; }
    VFX_EffectSpawner* HeartRewardVfx() const { return heartRewardVfx_; }
    AlreadyHaveHeart* CountDialogue() const { return countDialogue_; }
    HeartRefillDialogue* RefillDialogue() const { return refillDialogue_; }
    double BackgroundAlpha() const { return targetAlpha_; }
    bool BackgroundShown() const { return targetAlpha_ > 0.0; }
    const QList<RoundAchievement>& Achievements() const { return achievements_; }
    bool Started() const { return screenStarted_; }
    bool ExperienceSoundPlaying() const { return soundPlaying_; }

    // --- Called by the "EndRound" timeline ---
    Q_INVOKABLE void PlayAnimator();
    Q_INVOKABLE void SetAnimatorSpeed(double newSpeed);
    Q_INVOKABLE void TitleTextSet(const QString& text);
    Q_INVOKABLE void TitleTextReset();
    Q_INVOKABLE void LevelTextSet(const QString& text);
    Q_INVOKABLE void LevelTextUpdate();
    Q_INVOKABLE void UpdateExperienceBar(double xp);
    Q_INVOKABLE void CrownReveal();
    Q_INVOKABLE void AnimateExperience();
    Q_INVOKABLE void AchievementCheckLevel();
    Q_INVOKABLE void AchievementCheckCrown();
    Q_INVOKABLE void AchievementCheckLesson();
    Q_INVOKABLE void AchievementCheckWord();
    Q_INVOKABLE void EndRoundTutorialPopup();

    // --- The heart button's faces ---
    Q_INVOKABLE void HaveHeartDialogueOpen();
    Q_INVOKABLE void GetHeartDialogueOpen();

    // Escape: closes the topmost heart dialogue, else back to the menu. True when taken.
    Q_INVOKABLE bool HandleKey(int key, int modifiers = 0);

    // The screen's start (normally through GameController::roundEnded): stores everything the
    // round gives and plays "EndRound". Runs once.
    void StartScreen(int grade);

    // floor(experienceDeltaLevelUp / experiencePerLevel)
    int GetDeltaLevel() const;
    // x / experiencePerLevel minus its floor.
    double ProgressOf(double experience) const;

    // --- State (in the order of the screen's description) ---
    double levelsPerSecond = 0.5;        // bar speed: calm
    int oldExperience = 0;
    int gainedExperience = 0;
    int experiencePerLevel = 100;
    int experienceDeltaLevelUp = 0;
    bool hasLeveledUp = false;
    int levelUpCount = 0;                // LevelUp calls on this screen (for tests)

    // Sounds.
    QString a_Achievement = QStringLiteral("achievement");
    QString a_LevelUp = QStringLiteral("level-up");
    QString a_HeartPressedHaveHeart = QStringLiteral("heart");
    QString a_HeartPressedNoHeart = QStringLiteral("click");

    // The timeline of the screen (see the top).
    static AnimationTimeline EndRoundTimeline();
    static AnimationTimeline AchievementTimeline();

signals:
    void screenChanged();
    void backgroundChanged();
    void levelUp(int level);
    void achievementShown(int type, const QString& text);

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void InitExperienceBar();
    void InitHeartButtons();
    void EvaluateAchievements();
    void AchievementStep(int type);
    void AchievementChildSetup(int index, int myType);
    void AchievementTriggerVFX();
    void LevelUp();
    void TriggerConfetti();
    void StopExperienceSound();
    void Refilled();
    Routine AnimateExperienceBar();
    Routine AnimateAchievement(RoundAchievement achievement);
    void Play(const QString& clip) const;
    StatisticsExperienceHelper* Experience() const;
    AchievementManager* Achievements_() const;
    PlayerPrefsService* Prefs() const;
    AudioManager* Sound() const;
    DataController* Data() const;
    void RegisterModal(QObject* dialogue, bool open);

    RoundOverCollaborators c_;
    InteractionGroup* panel_;
    ImageElement* crownImage_;
    TextElement* crownName_;
    ImageElement* experienceBar_;
    TextElement* titleText_;
    TextElement* levelText_;
    TextElement* bonusText_;
    Animator* roundOverAnimator_;
    Animator* achievementAnimator_;
    AchievementProfileChild* achievementChild_;
    VFX_EffectSpawner* crownVfx_;
    VFX_EffectSpawner* achievementVfx_;
    VFX_EffectSpawner* levelUpVfx_;
    std::array<VFX_EffectSpawner*, 2> confetti_{};
    ButtonElement* heartButtonEmpty_;
    ButtonElement* heartButtonFull_;
    TextElement* heartCountText_;
    VFX_EffectSpawner* heartButtonFullVfx_;
    VFX_EffectSpawner* heartRewardVfx_;
    AlreadyHaveHeart* countDialogue_;
    HeartRefillDialogue* refillDialogue_;

    QList<RoundAchievement> achievements_;
    int grade_ = -1;
    bool nextLessonOffered_ = false;
    bool screenStarted_ = false;
    bool soundPlaying_ = false;
    // The dimmed background (follows the timeline's "background" value).
    double alpha_ = 0.0;
    double targetAlpha_ = 0.0;
    double previousAlpha_ = 1.0;
};

} // namespace gv
