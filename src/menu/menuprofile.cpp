/*
 * Fills the learner's figures in the top bar and the profile panel. LevelFigures turns a point
 * total into a level and the filled part of its bar, and both classes show that result. Refresh()
 * reads the sources again and rewrites the texts, so a changed total stays unseen until the next
 * call. The sources are the collaborators given at construction, or the global instances where
 * those are null. A tapped badge asks for its enlarged popup, and the popup's own open state makes
 * a second request a no-op.
 */
#include "menuprofile.h"

#include "dialogues.h"
#include "fullscreenfaderhelper.h"
#include "progress/achievementbadge.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanager.h"
#include "quiz/audiomanager.h"

#include <cmath>
#include <QTimer>

namespace gv {

LevelFigures LevelFigures::For(int experience, int perLevel)
{
    // A step of 0 or less counts as 1 point, which avoids a division by zero, and a negative total
    // counts as 0. With 250 points and 100 per level q is 2.5: level 3, bar half full. Exactly 200
    // points give level 3 with an empty bar.
    const double p = perLevel > 0 ? double(perLevel) : 1.0;
    const double q = double(std::max(0, experience)) / p;
    LevelFigures f;
    f.level = int(std::floor(q)) + 1;
    f.progress = q - std::floor(q);
    return f;
}

// --- MenuTopBarLevel ----------------------------------------------------------------------------

MenuTopBarLevel::MenuTopBarLevel(QObject* parent, StatisticsExperienceHelper* experience)
    : GameObject(parent),
      experience_(experience),
      experienceBar_(new ImageElement(this)),
      levelText_(new TextElement(this))
{
    Refresh();
}

void MenuTopBarLevel::Refresh()
{
    StatisticsExperienceHelper* xp = experience_ ? experience_ : StatisticsExperienceHelper::Instance();
    const LevelFigures f = xp ? LevelFigures::For(xp->currentExperience, xp->experiencePerLevel) : LevelFigures{};
    experienceBar_->SetFillAmount(f.progress);
    levelText_->SetText(QString::number(f.level));
}

// --- MenuProfilePanelHelper ---------------------------------------------------------------------

MenuProfilePanelHelper::MenuProfilePanelHelper(QObject* parent, const ProfileCollaborators& c)
    : GameObject(parent),
      c_(c),
      panel_(new InteractionGroup(this)),
      experienceBar_(new ImageElement(panel_)),
      levelText_(new TextElement(panel_)),
      experienceText_(new TextElement(panel_)),
      wordsLearntText_(new TextElement(panel_)),
      roundsText_(new TextElement(panel_)),
      closeButton_(new ButtonElement(panel_)),
      badges_(new ElementList(panel_)),
      achievementPopupRef_(new AchievementPopup(this, c.achievements, c.fader)),
      progress_(new ProgressPage(this, c.statistics))
{
    // The array starts out with null pointers, and the Refresh() at the end of this constructor
    // writes to all three, so they must exist before it.
    for (auto& t : crownTexts_)
        t = new TextElement(panel_);
    closeButton_->SetLabel(QStringLiteral("Schließen"));
    panel_->SetActive(false);
    // Each badge hands its text, fraction and type straight to OpenAchievementPopup when it is
    // tapped.
    for (int type : {AchievementType::level, AchievementType::crowns, AchievementType::lessons, AchievementType::words}) {
        for (int index = 0; index < 8; ++index) {
            auto* badge = badges_->Instantiate<AchievementProfileChild>(QStringLiteral("AchievementBadge"), type, index,
                                                                        true, c.achievements);
            connect(badge, &AchievementProfileChild::popupRequested, this, &MenuProfilePanelHelper::OpenAchievementPopup);
        }
    }
    connect(achievementPopupRef_, &AchievementPopup::openChanged, this, &MenuProfilePanelHelper::achievementChanged);
    Refresh();
}

void MenuProfilePanelHelper::Start()
{
    Refresh();
    // The top bar's goal and streak read the answer log: after the menu's first frame, not
    // before it; the statistics page's other figures when it opens (ToggleProfile).
    QTimer::singleShot(0, progress_, &ProgressPage::RefreshGoal);
}

void MenuProfilePanelHelper::Refresh()
{
    StatisticsExperienceHelper* xp = c_.experience ? c_.experience : StatisticsExperienceHelper::Instance();
    // Without an experience source the panel falls back to 0 points at 100 per level: level 1 and
    // an empty bar.
    const int experience = xp ? xp->currentExperience : 0;
    const int perLevel = xp ? xp->experiencePerLevel : 100;
    const LevelFigures f = LevelFigures::For(experience, perLevel);
    experienceBar_->SetFillAmount(f.progress);
    level = f.level;
    levelText_->SetText(QStringLiteral("Level ") + QString::number(level));
    const int perLevelShown = perLevel > 0 ? perLevel : 1;
    // The points inside the level are recovered from the fraction: 250 points at 100 per level
    // leave 0.5, shown as 50 / 100 on the way to level 4. Rounding is needed because the fraction
    // times the step can fall just below a whole number.
    experienceText_->SetText(QStringLiteral("%1 / %2 Punkte bis Level %3")
                                 .arg(int(std::lround(f.progress * perLevelShown)))
                                 .arg(perLevelShown)
                                 .arg(level + 1));

    AchievementManager* am = c_.achievements ? c_.achievements : AchievementManager::Instance();
    const StatisticsLessonCrowns crowns = am ? am->crowns : StatisticsLessonCrowns{};
    crownTexts_[0]->SetText(QString::number(crowns.bronze));
    crownTexts_[1]->SetText(QString::number(crowns.silver));
    crownTexts_[2]->SetText(QString::number(crowns.gold));
    // Rounds won are derived, one crown standing for one round: 2 bronze, 1 silver and 3 gold show
    // 6.
    roundsText_->SetText(QString::number(crowns.bronze + crowns.silver + crowns.gold));

    StatisticsManager* stats = c_.statistics ? c_.statistics : StatisticsManager::Instance();
    wordsLearntText_->SetText(QString::number(stats ? stats->StatsGetTotalWordsLearnt() : 0));
    emit figuresChanged();
}


void MenuProfilePanelHelper::Play(const QString& clip) const
{
    AudioManager* audio = c_.audio ? c_.audio : AudioManager::instance;
    if (audio && !clip.isEmpty())
        audio->PlaySingle(clip);
}

void MenuProfilePanelHelper::OpenAchievementPopup(const QString& text, double fraction, int myType)
{
    if (IsAchievementOpen())
        return;
    // The dialogue dims the screen (sort order 8, 0.3 over 0.5 s) and fades in.
    achievementPopupRef_->Open(text, std::clamp(fraction, 0.0, 1.0), myType);
    Play(a_ButtonAchievementOpen);
}

void MenuProfilePanelHelper::CloseAchievementPopup()
{
    if (!IsAchievementOpen())
        return;
    achievementPopupRef_->Close();
    Play(a_ButtonAchievementClose);
}

} // namespace gv
