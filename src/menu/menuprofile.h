#pragma once
// The learner's figures on the menu: MenuTopBarLevel (the level and its bar in the top bar) and
// MenuProfilePanelHelper (the profile panel: level bar, crown totals, words learnt, rounds won,
// the badges and their enlarged dialogue). Both read the figures when they start, that is once per
// load of the menu screen.
//
//   auto* profile = new MenuProfilePanelHelper(menu, {experience, achievements, statistics, fader, audio});
//   profile->Refresh();                      // read the figures again (also done at start)
//   profile->levelText->Text();              // "Level 3"
//
// Badges: one AchievementProfileChild per threshold and measure (drawn with AchievementBadge); a
// tap opens the enlarged badge (AchievementPopup, drawn with AchievementPopupDialogue).
#include "progress/progresspage.h"
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "platform/uilists.h"
#include "progress/achievementbadge.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace gv {

class StatisticsExperienceHelper;
class AchievementManager;
class StatisticsManager;
class FullscreenFaderHelper;
class AudioManager;

struct ProfileCollaborators {
    StatisticsExperienceHelper* experience = nullptr;
    AchievementManager* achievements = nullptr;
    StatisticsManager* statistics = nullptr;
    FullscreenFaderHelper* fader = nullptr;
    AudioManager* audio = nullptr;
};

// Level = floor(xp / perLevel) + 1, progress = the fractional part (perLevel <= 0 counts as 1).
struct LevelFigures {
    int level = 1;
    double progress = 0.0;
    static LevelFigures For(int experience, int perLevel);
};

class MenuTopBarLevel : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The top bar belongs to the menu")
    Q_PROPERTY(gv::ImageElement* experienceBar READ ExperienceBar CONSTANT)
    Q_PROPERTY(gv::TextElement* levelText READ LevelText CONSTANT)

public:
    MenuTopBarLevel(QObject* parent, StatisticsExperienceHelper* experience);
    void Refresh();
    ImageElement* ExperienceBar() const { return experienceBar_; }
    TextElement* LevelText() const { return levelText_; }

protected:
    void Start() override { Refresh(); }

private:
    StatisticsExperienceHelper* experience_;
    ImageElement* experienceBar_;
    TextElement* levelText_;
};

class MenuProfilePanelHelper : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The profile panel belongs to the menu")
    Q_PROPERTY(gv::InteractionGroup* panel READ Panel CONSTANT)
    Q_PROPERTY(gv::ImageElement* experienceBar READ ExperienceBar CONSTANT)
    Q_PROPERTY(gv::TextElement* levelText READ LevelText CONSTANT)
    Q_PROPERTY(gv::TextElement* experienceText READ ExperienceText CONSTANT)
    Q_PROPERTY(QList<gv::TextElement*> crownTexts READ CrownTextsList CONSTANT)
    Q_PROPERTY(gv::TextElement* wordsLearntText READ WordsLearntText CONSTANT)
    Q_PROPERTY(gv::TextElement* roundsText READ RoundsText CONSTANT)
    Q_PROPERTY(gv::ButtonElement* closeButton READ CloseButton CONSTANT)
    Q_PROPERTY(gv::ElementList* badges READ Badges CONSTANT)
    Q_PROPERTY(int level READ Level NOTIFY figuresChanged)
    Q_PROPERTY(bool isAchievementOpen READ IsAchievementOpen NOTIFY achievementChanged)
    Q_PROPERTY(gv::AchievementPopup* achievementPopup READ AchievementPopupRef CONSTANT)
    // The statistics page (daily goal and streak, learnt words per day, articles, endings).
    Q_PROPERTY(gv::ProgressPage* progress READ Progress CONSTANT)

public:
    static constexpr int dialogueSortOrder = 8;

    MenuProfilePanelHelper(QObject* parent, const ProfileCollaborators& c = {});

    void Refresh();
    // The 32 badges: eight thresholds of each measure (level, gold crowns, rounds, words).
    QList<AchievementProfileChild*> BadgeList() const { return badges_->All<AchievementProfileChild>(); }
    void OpenAchievementPopup(const QString& text, double fraction, int myType);
    void CloseAchievementPopup();

    InteractionGroup* Panel() const { return panel_; }
    ImageElement* ExperienceBar() const { return experienceBar_; }
    TextElement* LevelText() const { return levelText_; }
    TextElement* ExperienceText() const { return experienceText_; }
    QList<TextElement*> CrownTextsList() const { return {crownTexts_[0], crownTexts_[1], crownTexts_[2]}; }
    const std::array<TextElement*, 3>& CrownTexts() const { return crownTexts_; }
    TextElement* WordsLearntText() const { return wordsLearntText_; }
    TextElement* RoundsText() const { return roundsText_; }
    ButtonElement* CloseButton() const { return closeButton_; }
    ElementList* Badges() const { return badges_; }
    int Level() const { return level; }
    bool IsAchievementOpen() const { return achievementPopupRef_->IsOpen(); }
    AchievementPopup* AchievementPopupRef() const { return achievementPopupRef_; }
    ProgressPage* Progress() const { return progress_; }

    int level = 1;
    QString a_ButtonAchievementOpen = QStringLiteral("achievement");
    QString a_ButtonAchievementClose = QStringLiteral("backward");

signals:
    void figuresChanged();
    void achievementChanged();

protected:
    void Start() override;

private:
    void Play(const QString& clip) const;

    ProfileCollaborators c_;
    InteractionGroup* panel_;
    ImageElement* experienceBar_;
    TextElement* levelText_;
    TextElement* experienceText_;
    std::array<TextElement*, 3> crownTexts_{};
    TextElement* wordsLearntText_;
    TextElement* roundsText_;
    ButtonElement* closeButton_;
    ElementList* badges_;
    AchievementPopup* achievementPopupRef_;
    ProgressPage* progress_;
};

} // namespace gv
