#include "menuprofile.h"

#include "dialogues.h"
#include "fullscreenfaderhelper.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanager.h"
#include "quiz/audiomanager.h"

#include <cmath>

namespace gv {

LevelFigures LevelFigures::For(int experience, int perLevel)
{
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
      badges_(new ElementList(this)),
      achievementPopup_(new InteractionGroup(this)),
      achievementTitle_(new TextElement(achievementPopup_)),
      achievementClose_(new ButtonElement(achievementPopup_))
{
    for (auto& t : crownTexts_)
        t = new TextElement(panel_);
    closeButton_->SetLabel(QStringLiteral("Schließen"));
    achievementClose_->SetLabel(QStringLiteral("Schließen"));
    panel_->SetActive(false);
    achievementPopup_->SetActive(false);
    connect(achievementClose_, &ButtonElement::clicked, this, &MenuProfilePanelHelper::CloseAchievementPopup);
    Refresh();
}

void MenuProfilePanelHelper::Start()
{
    isAchievementOpen = false;
    achievementPopup_->SetActive(false);
    Refresh();
}

void MenuProfilePanelHelper::Refresh()
{
    StatisticsExperienceHelper* xp = c_.experience ? c_.experience : StatisticsExperienceHelper::Instance();
    const int experience = xp ? xp->currentExperience : 0;
    const int perLevel = xp ? xp->experiencePerLevel : 100;
    const LevelFigures f = LevelFigures::For(experience, perLevel);
    experienceBar_->SetFillAmount(f.progress);
    level = f.level;
    levelText_->SetText(QStringLiteral("Level ") + QString::number(level));
    const int perLevelShown = perLevel > 0 ? perLevel : 1;
    experienceText_->SetText(QStringLiteral("%1 / %2 Punkte bis Level %3")
                                 .arg(int(std::lround(f.progress * perLevelShown)))
                                 .arg(perLevelShown)
                                 .arg(level + 1));

    AchievementManager* am = c_.achievements ? c_.achievements : AchievementManager::Instance();
    const StatisticsLessonCrowns crowns = am ? am->crowns : StatisticsLessonCrowns{};
    crownTexts_[0]->SetText(QString::number(crowns.bronze));
    crownTexts_[1]->SetText(QString::number(crowns.silver));
    crownTexts_[2]->SetText(QString::number(crowns.gold));
    roundsText_->SetText(QString::number(crowns.bronze + crowns.silver + crowns.gold));

    StatisticsManager* stats = c_.statistics ? c_.statistics : StatisticsManager::Instance();
    wordsLearntText_->SetText(QString::number(stats ? stats->StatsGetTotalWordsLearnt() : 0));
    emit figuresChanged();
}

void MenuProfilePanelHelper::AddBadge(GameObject* badge)
{
    if (badge)
        badges_->Append(badge, QStringLiteral("AchievementBadge"));
}

void MenuProfilePanelHelper::Play(const QString& clip) const
{
    AudioManager* audio = c_.audio ? c_.audio : AudioManager::instance;
    if (audio && !clip.isEmpty())
        audio->PlaySingle(clip);
}

void MenuProfilePanelHelper::OpenAchievementPopup(const QString& text, double fraction, int myType)
{
    isAchievementOpen = true;
    if (c_.fader)
        c_.fader->EnableFader(dialogueSortOrder, 0.3, 0.5);
    achievementTitle_->SetText(text);
    achievementFraction_ = std::clamp(fraction, 0.0, 1.0);
    achievementType_ = myType;
    Utility::FadeCanvasGroup(this, achievementPopup_, 0.2, true);
    Play(a_ButtonAchievementOpen);
    emit achievementChanged();
}

void MenuProfilePanelHelper::CloseAchievementPopup()
{
    if (isAchievementOpen) {
        if (c_.fader)
            c_.fader->DisableFader(0.5);
        Utility::FadeCanvasGroup(this, achievementPopup_, 0.2, false);
        Play(a_ButtonAchievementClose);
    }
    isAchievementOpen = false;
    emit achievementChanged();
}

} // namespace gv
