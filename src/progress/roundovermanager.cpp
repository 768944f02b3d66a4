/*
 * Runs the screen at the end of a round. When the game reports the end, StartScreen credits the
 * crown experience and the achievement bonuses at once, then starts the EndRound timeline, which
 * only replays these gains for the eye. The timeline's named events call back into this class; the
 * bar and achievement routines set its speed to 0 while they run and back to 1 afterwards, so the
 * steps follow one another. They share oldExperience, gainedExperience and experienceDeltaLevelUp,
 * which describe the stretch the bar is showing and not the stored total. The heart dialogues run
 * beside this and are reported to the game as modals.
 */
#include "progress/roundovermanager.h"

#include "content/datacontroller.h"
#include "menu/fullscreenfaderhelper.h"
#include "platform/easing.h"
#include "platform/engine.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "quiz/audiomanager.h"
#include "quiz/gamecontroller.h"
#include "quiz/roundenddisplay.h"
#include "settings/playerprefsservice.h"

#include <algorithm>
#include <cmath>

namespace gv {

namespace {

// Gives each spawner exactly one effect entry; StartScreen relies on this when it tints
// EffectList[0] of the crown effect. With onEnable the effect spawns on activation, otherwise only
// through TriggerSpawner().
VFX_EffectSpawner* MakeSpawner(QObject* parent, const QString& name, const QString& effect, bool onEnable = false)
{
    auto* spawner = new VFX_EffectSpawner(parent, name);
    spawner->setObjectName(name);
    spawner->m_SpawnOnEnable = onEnable;
    EffectSpawnerAttributeList entry;
    entry.m_EffectTemplate = effect;
    entry.m_Detached = true;
    spawner->EffectList.push_back(entry);
    return spawner;
}

// Images and names are indexed by grade + 1, so grade -1 gives no crown and grade 2 the gold one.
// The tints have no entry for "none" and are indexed by the grade itself.
const char* const kCrownImages[4] = {"crown-none", "crown-bronze", "crown-silver", "crown-gold"};
const char* const kCrownNames[4] = {"Keine Krone", "Bronzekrone", "Silberkrone", "Goldkrone"};
const QColor kCrownTints[3] = {QColor(0xC5, 0x8A, 0x4E), QColor(0xB9, 0xBE, 0xC6), QColor(0xE3, 0xB2, 0x3C)};

} // namespace

// The curves bring in the background, crown, figures and buttons one after another, the crown
// overshooting to 1.12 at 0.45 s and settling at 0.6 s. The events are method names of this class,
// so renaming a method means renaming it here too. The experience comes before the achievements,
// and the level achievement after the other three, in the order in which EvaluateAchievements
// credits them.
AnimationTimeline RoundOverManager::EndRoundTimeline()
{
    AnimationTimeline t;
    t.initial = QStringLiteral("Idle");
    AnimationState endRound;
    endRound.name = QStringLiteral("EndRound");
    endRound.length = 1.4;
    endRound.events = {
        {0.35, QStringLiteral("CrownReveal"), {}},
        {0.80, QStringLiteral("AnimateExperience"), {}},
        {0.90, QStringLiteral("AchievementCheckCrown"), {}},
        {0.95, QStringLiteral("AchievementCheckLesson"), {}},
        {1.00, QStringLiteral("AchievementCheckWord"), {}},
        {1.05, QStringLiteral("AchievementCheckLevel"), {}},
        {1.20, QStringLiteral("EndRoundTutorialPopup"), {}},
    };
    endRound.curves = {
        {QStringLiteral("background"), {{0.0, 0.0}, {0.3, 1.0}}, Interpolation::Smooth},
        {QStringLiteral("crown"), {{0.15, 0.0}, {0.45, 1.12}, {0.6, 1.0}}, Interpolation::Smooth},
        {QStringLiteral("stats"), {{0.4, 0.0}, {0.7, 1.0}}, Interpolation::Smooth},
        {QStringLiteral("buttons"), {{0.5, 0.0}, {0.8, 1.0}}, Interpolation::Smooth},
    };
    t.states = {{QStringLiteral("Idle"), 0.0, false, {}, {}, {}}, endRound};
    return t;
}

// The badge reaches its place at 0.55 s, just as its scale peaks at 1.12, and is back at 1.0 by
// 0.8 s. AnimateAchievement waits for the length of this state before it moves the bar, so a
// longer state delays the bar as well.
AnimationTimeline RoundOverManager::AchievementTimeline()
{
    AnimationTimeline t;
    t.initial = QStringLiteral("Idle");
    AnimationState play;
    play.name = QStringLiteral("Play");
    play.length = 0.9;
    play.curves = {
        // The badge flies in from above and settles with a little overshoot.
        {QStringLiteral("fly"), {{0.0, 0.0}, {0.55, 1.0}}, Interpolation::Smooth},
        {QStringLiteral("scale"), {{0.0, 0.4}, {0.55, 1.12}, {0.8, 1.0}}, Interpolation::Smooth},
        {QStringLiteral("alpha"), {{0.0, 0.0}, {0.25, 1.0}}, Interpolation::Smooth},
    };
    // The badge stays once it is in.
    AnimationState idle{QStringLiteral("Idle"), 0.0, false, {}, {{QStringLiteral("fly"), {{0.0, 1.0}}},
                                                            {QStringLiteral("scale"), {{0.0, 1.0}}},
                                                            {QStringLiteral("alpha"), {{0.0, 1.0}}}}, {}};
    t.states = {idle, play};
    return t;
}

// panel_ must exist before the elements that take it as parent, and heartButtonFull_ before its
// count text and effect. C++ initialises members in the order of their declaration in the class,
// not in the order written here, so a reordering there can break this.
RoundOverManager::RoundOverManager(QObject* parent, RoundOverCollaborators collaborators)
    : GameObject(parent)
    , c_(collaborators)
    , panel_(new InteractionGroup(this))
    , crownImage_(new ImageElement(panel_))
    , crownName_(new TextElement(panel_))
    , experienceBar_(new ImageElement(panel_))
    , titleText_(new TextElement(panel_))
    , levelText_(new TextElement(panel_))
    , bonusText_(new TextElement(panel_))
    , roundOverAnimator_(new Animator(this, EndRoundTimeline(), this))
    , achievementAnimator_(new Animator(this, AchievementTimeline(), this))
    , achievementChild_(new AchievementProfileChild(panel_, AchievementType::none, 0, false, collaborators.achievements))
    , crownVfx_(MakeSpawner(panel_, QStringLiteral("CrownVFX"), QStringLiteral("Sparkle")))
    , achievementVfx_(MakeSpawner(panel_, QStringLiteral("AchievementVFX"), QStringLiteral("LevelUpBurst")))
    , levelUpVfx_(MakeSpawner(panel_, QStringLiteral("LevelUpVFX"), QStringLiteral("LevelUpBurst")))
    , heartButtonEmpty_(new ButtonElement(panel_))
    , heartButtonFull_(new ButtonElement(panel_))
    , heartCountText_(new TextElement(heartButtonFull_))
    , heartButtonFullVfx_(MakeSpawner(heartButtonFull_, QStringLiteral("HeartButtonFullVFX"), QStringLiteral("Sparkle")))
    , heartRewardVfx_(MakeSpawner(panel_, QStringLiteral("HeartRewardVFX"), QStringLiteral("LevelUpBurst")))
    , countDialogue_(new AlreadyHaveHeart(this, {collaborators.prefs, collaborators.audio, collaborators.fader},
                                          heartDialogueSortOrder))
    , refillDialogue_(new HeartRefillDialogue(this, {collaborators.prefs, collaborators.audio, collaborators.fader},
                                              heartDialogueSortOrder))
{
    // Confetti for level-ups and achievements: shown they spawn, and shown again they are
    // triggered by hand (TriggerConfetti).
    confetti_[0] = MakeSpawner(panel_, QStringLiteral("ConfettiLeft"), QStringLiteral("StreakConfetti"), true);
    confetti_[1] = MakeSpawner(panel_, QStringLiteral("ConfettiRight"), QStringLiteral("GoldConfetti"), true);
    for (VFX_EffectSpawner* c : confetti_)
        c->SetActive(false);
    experienceBar_->SetFillAmount(0.0);
    titleText_->SetText(QStringLiteral("Erfahrung"));
    crownImage_->SetSource(QStringLiteral("qrc:/Genuvo/images/crown-none.svg"));
    crownName_->SetText(QString::fromUtf8(kCrownNames[0]));
    heartButtonEmpty_->SetLabel(QStringLiteral("Neue Herzen"));
    heartButtonFull_->SetLabel(QStringLiteral("Deine Herzen"));
    heartButtonEmpty_->SetActive(false);
    heartButtonFull_->SetActive(false);
    achievementChild_->SetActive(false);
    // The whole screen stays hidden until StartScreen has filled it.
    panel_->SetActive(false);

    connect(heartButtonFull_, &ButtonElement::clicked, this, &RoundOverManager::HaveHeartDialogueOpen);
    connect(heartButtonEmpty_, &ButtonElement::clicked, this, &RoundOverManager::GetHeartDialogueOpen);
    // The dialogue reports a refill through this callback, which swaps the empty heart button for
    // the full one.
    refillDialogue_->onRefilled = [this] { Refilled(); };
    // Both dialogues tell the game when they open and close, so that its list of modals matches
    // what is on screen.
    countDialogue_->onOpenChanged = [this](bool open) { RegisterModal(countDialogue_, open); };
    refillDialogue_->onOpenChanged = [this](bool open) { RegisterModal(refillDialogue_, open); };

    if (c_.game)
        connect(c_.game, &GameController::roundEnded, this, &RoundOverManager::StartScreen);
    // Per-frame work (the background) only while the screen's timeline runs.
    SetUpdateEnabled(false);
    // The measures before the round, for the achievement checks at its end.
    if (AchievementManager* a = Achievements_())
        a->BeforeGameSetAll();
}

RoundOverManager::~RoundOverManager() = default;

// Null without a game; callers have to check.
RoundEndDisplay* RoundOverManager::Display() const { return c_.game ? c_.game->RoundEnd() : nullptr; }

// The accessors from here to Data() prefer the collaborator passed in and otherwise ask for the
// shared instance on each call, so an instance created later is still found. The result can be
// null.
StatisticsExperienceHelper* RoundOverManager::Experience() const
{
    return c_.experience ? c_.experience : StatisticsExperienceHelper::Instance();
}

AchievementManager* RoundOverManager::Achievements_() const
{
    return c_.achievements ? c_.achievements : AchievementManager::Instance();
}

PlayerPrefsService* RoundOverManager::Prefs() const { return c_.prefs ? c_.prefs : PlayerPrefsService::Instance(); }

AudioManager* RoundOverManager::Sound() const { return c_.audio ? c_.audio : AudioManager::instance; }

DataController* RoundOverManager::Data() const { return c_.data ? c_.data : DataController::Instance(); }

// Silent without an audio manager or with an empty clip name, so callers need no check of their
// own.
void RoundOverManager::Play(const QString& clip) const
{
    if (AudioManager* audio = Sound(); audio && !clip.isEmpty())
        audio->PlaySingle(clip);
}

void RoundOverManager::RegisterModal(QObject* dialogue, bool open)
{
    if (!c_.game)
        return;
    if (open)
        c_.game->OpenModal(dialogue);
    else
        c_.game->CloseModal(dialogue);
}

// --- Start ------------------------------------------------------------------------------------

void RoundOverManager::StartScreen(int grade)
{
    // The experience is credited below, so a second roundEnded for the same screen would credit it
    // twice.
    if (screenStarted_)
        return;
    // grade_ must be set before EvaluateAchievements, which passes it to the lessons check, and
    // before the CrownReveal event.
    screenStarted_ = true;
    grade_ = grade;
    // 1.
    achievementChild_->SetActive(false);
    alpha_ = 0.0;
    // Differs from alpha_ on purpose: the first Update() then sees a change even at background 0
    // and sends backgroundChanged().
    previousAlpha_ = 1.0;
    targetAlpha_ = 0.0;
    hasLeveledUp = false;
    // 2.
    StatisticsExperienceHelper* xp = Experience();
    // Falls back to 100 per level, because the level and the bar divide by this value.
    experiencePerLevel = xp && xp->GetExperiencePerLevel() > 0 ? xp->GetExperiencePerLevel() : 100;
    // The total is taken before anything is credited; the bar starts from it and the gain is
    // measured against it.
    oldExperience = experienceDeltaLevelUp = xp ? xp->GetCurrentExperience() : 0;
    // 3.
    LevelTextUpdate();
    // 4. Stored before anything is shown. The tutorial's reward goes to the tutorial round
    // itself (the round's own flag, taken when it was created), once.
    if (grade != -1 && xp) {
        if (c_.game && c_.game->IsTutorial()) {
            xp->AddTutorialExperience();
            // The tutorial takes it from here ("tutorialGameDone", its next step); a round
            // without the tutorial attached only records the flag.
            if (GameTutorial* tutorial = c_.game->Tutorial())
                tutorial->TutorialRoundRewarded();
            else if (PlayerPrefsService* prefs = Prefs())
                prefs->SetTutorialGameDone(true);
        } else {
            xp->AddCrownExperience(grade);
        }
    }
    // 5.
    gainedExperience = xp ? xp->GetCurrentExperience() - oldExperience : 0;
    // 6.
    InitExperienceBar();
    // 7.
    InitHeartButtons();
    // 8. The round's controller shows the next-lesson control only when there is a next lesson.
    RoundEndDisplay* display = Display();
    // Read once here, so the offer stays as it was when the round ended.
    nextLessonOffered_ = display ? display->NextLessonButton()->IsActive() : false;
    if (display && !display->NextLessonButton()->IsActive())
        display->NextLessonButton()->SetInteractable(false);
    // Every achievement of the round, with its bonus, stored now.
    EvaluateAchievements();
    // The crown.
    const int crown = std::clamp(grade + 1, 0, 3);
    // The index is clamped to 0..3: grade -1 gives 0 and the empty crown, grade 1 gives 2 and the
    // silver one.
    crownImage_->SetSource(QStringLiteral("qrc:/Genuvo/images/") + QString::fromLatin1(kCrownImages[crown])
                           + QStringLiteral(".svg"));
    crownName_->SetText(QString::fromUtf8(kCrownNames[crown]));
    if (grade >= 0) {
        crownVfx_->EffectList[0].m_Tint = true;
        crownVfx_->EffectList[0].m_TintColor = kCrownTints[grade];
    }
    // Shown only after texts, bar, buttons and crown are set, so no half-filled screen appears.
    panel_->SetActive(true);
    emit screenChanged();
    SetUpdateEnabled(true);
    // Comes last, because the timeline's events use the gains and achievements prepared above.
    PlayAnimator();
}

// Starts from the old total although the new one is already stored, so that the gain can be
// animated.
void RoundOverManager::InitExperienceBar() { UpdateExperienceBar(ProgressOf(oldExperience)); }

void RoundOverManager::InitHeartButtons()
{
    PlayerPrefsService* prefs = Prefs();
    const int count = prefs ? prefs->GetHeart() : 0;
    // Exactly one of the two buttons is active: 0 hearts show the empty one, 1 or more the full
    // one.
    heartButtonEmpty_->SetActive(count <= 0);
    heartButtonFull_->SetActive(count > 0);
    heartCountText_->SetText(QString::number(std::max(0, count)));
}

void RoundOverManager::EvaluateAchievements()
{
    // Checks and credits all achievements while the round ends, so the bonuses are stored even if
    // the learner leaves before the animation. Each entry keeps the total before its own bonus. As
    // the timeline shows the types in this same order, every bar run begins where the one before
    // it ended.
    achievements_.clear();
    AchievementManager* manager = Achievements_();
    StatisticsExperienceHelper* xp = Experience();
    if (!manager || !xp)
        return;
    // The level last, so that levels reached through the other bonuses count as well.
    for (int type : {AchievementType::crowns, AchievementType::lessons, AchievementType::words, AchievementType::level}) {
        int band = -1;
        switch (type) {
        case AchievementType::crowns:
            band = manager->AfterGameCheckCrowns();
            break;
        case AchievementType::lessons:
            band = manager->AfterGameCheckLessons(grade_);
            break;
        case AchievementType::words:
            band = manager->AfterGameCheckWords();
            break;
        default:
            band = manager->AfterGameCheckLevel();
            break;
        }
        const QList<int>& range = manager->RangeFor(type);
        // A negative band means nothing new was reached; the upper check protects the lookup
        // range[band].
        if (band < 0 || band >= range.size())
            continue;
        RoundAchievement a;
        a.type = type;
        a.band = band;
        a.value = range[band];
        a.text = AchievementManager::GetAchievementText(type, a.value);
        a.experienceBefore = xp->GetCurrentExperience();
        xp->AddExperience(xp->ExperienceFalloff(manager->BonusFor(band)));
        // Measured from the totals and not taken from BonusFor, so the screen shows what was
        // really added after the falloff. A total going from 340 to 365 gives a bonus of 25.
        a.bonus = xp->GetCurrentExperience() - a.experienceBefore;
        achievements_.append(a);
    }
}

// --- Timeline operations ------------------------------------------------------------------------

void RoundOverManager::PlayAnimator()
{
    // Speed back to 1 first, as the bar routine works by setting it to 0.
    roundOverAnimator_->SetSpeed(1.0);
    roundOverAnimator_->Play(QStringLiteral("EndRound"), 0.0);
}

void RoundOverManager::SetAnimatorSpeed(double newSpeed) { roundOverAnimator_->SetSpeed(newSpeed); }

void RoundOverManager::TitleTextSet(const QString& text) { titleText_->SetText(text); }

void RoundOverManager::TitleTextReset() { titleText_->SetText(QStringLiteral("Erfahrung")); }

void RoundOverManager::LevelTextSet(const QString& text) { levelText_->SetText(text); }

// Levels count from 0 inside and from 1 on screen: 250 experience at 100 per level is level 2
// inside and reads "Level 3".
void RoundOverManager::LevelTextUpdate()
{
    levelText_->SetText(QStringLiteral("Level ") + QString::number(GetDeltaLevel() + 1));
}

void RoundOverManager::UpdateExperienceBar(double xp) { experienceBar_->SetFillAmount(xp); }

// Follows the animated total experienceDeltaLevelUp, not the stored one, so the level text changes
// when the bar gets there. 199 at 100 per level gives 1, and 200 gives 2.
int RoundOverManager::GetDeltaLevel() const
{
    if (experiencePerLevel <= 0)
        return 0;
    return int(std::floor(float(experienceDeltaLevelUp) / float(experiencePerLevel)));
}

// The share of the current level, from 0 up to but not including 1: 250 at 100 per level gives
// 0.5, and 300 gives 0.0, an empty bar at the start of the next level.
double RoundOverManager::ProgressOf(double experience) const
{
    if (experiencePerLevel <= 0)
        return 0.0;
    const double r = experience / double(experiencePerLevel);
    return r - std::floor(r);
}

void RoundOverManager::CrownReveal()
{
    // A round without a crown gets no sparkle.
    if (grade_ >= 0)
        crownVfx_->TriggerSpawner();
}

void RoundOverManager::AnimateExperience() { StartRoutine(AnimateExperienceBar()); }

// Moves the bar from oldExperience by gainedExperience and holds the EndRound timeline meanwhile.
// Both fields must be set beforehand: StartScreen does it for the crown, AnimateAchievement for
// each bonus.
Routine RoundOverManager::AnimateExperienceBar()
{
    // 1.
    SetAnimatorSpeed(0.0);
    double t = 0.0;
    const double fromXP = ProgressOf(oldExperience);
    // Taken from experienceDeltaLevelUp, which still stands where the previous run left it.
    int fromLevel = GetDeltaLevel();
    // Measured in levels and allowed to pass 1. From 80 with a gain of 50 at 100 per level the bar
    // runs from 0.8 to 1.3, which takes 0.5 s at one level per second.
    const double toXP = fromXP + double(gainedExperience) / double(experiencePerLevel);
    const double speed = levelsPerSecond > 0.0 ? levelsPerSecond : 1.0;
    const double duration = (toXP - fromXP) / speed;
    if (gainedExperience > 0) {
        if (AudioManager* audio = Sound())
            audio->ExperieceGainPlay();
        // Remembers that the sound runs, so that it can be stopped when the screen is disabled or
        // destroyed before the routine ends.
        soundPlaying_ = true;
    }
    // 2.
    while (t <= duration) {
        // The loop tests t before the step, so its last pass goes beyond the duration and is
        // clamped to s = 1. The shared total thus ends exactly on oldExperience +
        // gainedExperience. Without a gain the duration is 0, and s is set to 1 without dividing.
        t += Engine::FrameTime();
        const double s = duration > 0.0 ? Smoothstep(0.0, 1.0, std::clamp(t / duration, 0.0, 1.0)) : 1.0;
        const double shown = fromXP + (toXP - fromXP) * s;
        // Dropping the whole levels lets the bar wrap: 0.95 shows 0.95, and 1.05 shows 0.05.
        UpdateExperienceBar(shown - std::floor(shown));
        experienceDeltaLevelUp = int(std::floor(double(oldExperience) + double(gainedExperience) * s));
        // The animated total must be updated first, since GetDeltaLevel() reads it. Several levels
        // passed within one frame give a single LevelUp() with the highest of them.
        if (GetDeltaLevel() > fromLevel) {
            LevelUp();
            fromLevel = GetDeltaLevel();
            hasLeveledUp = true;
        }
        co_await NextFrame{};
    }
    // 3.
    if (gainedExperience > 0)
        StopExperienceSound();
    // 4.
    if (hasLeveledUp)
        co_await WaitSeconds{1.0};
    // 5.
    SetAnimatorSpeed(1.0);
}

// May be called more than once: the flag makes a second call do nothing, so the routine's end,
// OnDisable and OnDestroy can all use it.
void RoundOverManager::StopExperienceSound()
{
    if (!soundPlaying_)
        return;
    soundPlaying_ = false;
    if (AudioManager* audio = Sound())
        audio->ExperieceGainStop();
}

// Called by the bar routine after the animated total has passed a level, so the text and the
// signal carry the new level. The title returns to "Erfahrung", replacing an achievement's text if
// one stands there.
void RoundOverManager::LevelUp()
{
    hasLeveledUp = true;
    ++levelUpCount;
    Play(a_LevelUp);
    TitleTextReset();
    LevelTextUpdate();
    levelUpVfx_->TriggerSpawner();
    TriggerConfetti();
    emit levelUp(GetDeltaLevel() + 1);
}

// The first call activates the spawners, which makes them spawn by themselves; later calls find
// them active and have to trigger them, as setting them active again would be no change.
void RoundOverManager::TriggerConfetti()
{
    for (VFX_EffectSpawner* c : confetti_) {
        if (c->IsActive())
            c->TriggerSpawner();
        else
            c->SetActive(true);
    }
}

void RoundOverManager::AchievementTriggerVFX() { achievementVfx_->TriggerSpawner(); }

void RoundOverManager::AchievementChildSetup(int index, int myType)
{
    // Set up while the badge is still hidden or being replaced; the timeline moves only after
    // this.
    achievementChild_->Setup(index, myType);
    achievementChild_->SetVisuals(1.0f);
}

// These four are reached through the event names in EndRoundTimeline.
void RoundOverManager::AchievementCheckLevel() { AchievementStep(AchievementType::level); }
void RoundOverManager::AchievementCheckCrown() { AchievementStep(AchievementType::crowns); }
void RoundOverManager::AchievementCheckLesson() { AchievementStep(AchievementType::lessons); }
void RoundOverManager::AchievementCheckWord() { AchievementStep(AchievementType::words); }

// Shows at most one stored achievement of the type and marks it, so a repeated event does not show
// it twice. Nothing is credited here.
void RoundOverManager::AchievementStep(int type)
{
    for (RoundAchievement& a : achievements_) {
        if (a.type != type || a.shown)
            continue;
        a.shown = true;
        AchievementChildSetup(a.band, a.type);
        StartRoutine(AnimateAchievement(a));
        return;
    }
    // Nothing new of this type: the timeline runs on.
}

// Takes the achievement by value: the routine goes on over many frames, and a copy does not depend
// on the list it came from.
Routine RoundOverManager::AnimateAchievement(RoundAchievement achievement)
{
    // 1. The bonus was credited when the round ended; the bar shows it from the total before it.
    oldExperience = achievement.experienceBefore;
    // Points the bar at this bonus. With 340 before and a bonus of 25 at 100 per level, it runs
    // from 0.40 to 0.65.
    gainedExperience = achievement.bonus;
    // 2.
    AchievementTriggerVFX();
    TriggerConfetti();
    Play(a_Achievement);
    // 3.
    SetAnimatorSpeed(0.0);
    // Started from 0, because one animator serves every badge of the round.
    achievementAnimator_->Play(QStringLiteral("Play"), 0.0);
    achievementChild_->SetActive(true);
    // 4.
    TitleTextSet(achievement.text);
    LevelTextSet(QStringLiteral("+ Erfahrung"));
    bonusText_->SetText(QStringLiteral("+") + QString::number(achievement.bonus));
    emit achievementShown(achievement.type, achievement.text);
    // 5.
    co_await EndOfFrame{};
    // Waits for the badge to land before the bar moves: 0.9 s for the Play state.
    co_await WaitSeconds{achievementAnimator_->CurrentStateLength()};
    // 6.
    co_await AnimateExperienceBar();
}

void RoundOverManager::EndRoundTutorialPopup()
{
    if (c_.game)
        c_.game->EndRoundTutorialPopup();
}

// --- Hearts -------------------------------------------------------------------------------------

void RoundOverManager::HaveHeartDialogueOpen()
{
    // Only one of the two heart dialogues may be open at a time, and a second click must not open
    // the same one again.
    if (countDialogue_->IsOpen() || refillDialogue_->IsOpen())
        return;
    heartButtonFullVfx_->TriggerSpawner();
    Play(a_HeartPressedHaveHeart);
    countDialogue_->Open();
}

void RoundOverManager::GetHeartDialogueOpen()
{
    // The same guard as for the count dialogue: an open dialogue swallows the click, sound
    // included.
    if (countDialogue_->IsOpen() || refillDialogue_->IsOpen())
        return;
    refillDialogue_->Open();
    Play(a_HeartPressedNoHeart);
}

void RoundOverManager::Refilled()
{
    // The refill step of this screen (the count is already 3).
    heartButtonEmpty_->SetActive(false);
    heartButtonFull_->SetActive(true);
    // Reads the stored count again, which sets both the number on the button and which button is
    // shown.
    InitHeartButtons();
    heartRewardVfx_->TriggerSpawner();
}

// Returns whether the key was used. An open dialogue takes Escape before the screen does, so one
// press closes the dialogue and does not also leave for the menu.
bool RoundOverManager::HandleKey(int key, int /*modifiers*/)
{
    if (key != Qt::Key_Escape)
        return false;
    if (refillDialogue_->IsOpen()) {
        refillDialogue_->EscapePressed();
        return true;
    }
    if (countDialogue_->IsOpen()) {
        countDialogue_->EscapePressed();
        return true;
    }
    // With no dialogue open, Escape acts as a click on the menu button, and the button's own
    // result decides whether the key counts as used.
    if (RoundEndDisplay* display = Display(); display && panel_->IsActive())
        return display->MenuButton()->Click();
    return false;
}

// --- Frames and the end of the screen -----------------------------------------------------------

void RoundOverManager::Update()
{
    // The dimmed background follows the timeline's value.
    alpha_ = roundOverAnimator_->Value(QStringLiteral("background"));
    // The signal goes out only when the value moved. Updates end only once the value is steady and
    // the timeline is at its end, so they go on while a routine holds the timeline part-way.
    if (alpha_ != previousAlpha_) {
        targetAlpha_ = alpha_ + (targetAlpha_ - alpha_) * Engine::FrameTime();
        previousAlpha_ = alpha_;
        emit backgroundChanged();
    } else if (roundOverAnimator_->CurrentState() == QLatin1String("EndRound") && roundOverAnimator_->AtEnd()) {
        SetUpdateEnabled(false); // the background stays as it is
    }
}

// The bar routine may not reach its own stop once the screen is disabled, so the running sound is
// ended here.
void RoundOverManager::OnDisable() { StopExperienceSound(); }

void RoundOverManager::OnDestroy() { StopExperienceSound(); }

} // namespace gv
