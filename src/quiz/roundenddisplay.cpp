/*
 * Builds the round-end panel and leaves filling and showing it to its users. The constructor ends
 * with the panel inactive and only the first crown switched on. SetGrade stores the grade and
 * notifies but switches no crown or effect, so those objects have to be set separately.
 */
#include "quiz/roundenddisplay.h"

#include <cmath>

namespace gv {

RoundEndDisplay::RoundEndDisplay(QObject* parent)
    : GameObject(parent)
    , panel_(new InteractionGroup(this))
    , confetti_(new VFX_EffectSpawner(panel_, QStringLiteral("GoldConfetti")))
    , wrongText_(new TextElement(panel_))
    , timeText_(new TextElement(panel_))
    , playAgain_(new ButtonElement(panel_))
    , nextLesson_(new ButtonElement(panel_))
    , menu_(new ButtonElement(panel_))
{
    static const char* const crownImages[4] = {"crown-none", "crown-bronze", "crown-silver", "crown-gold"};
    for (int i = 0; i < 4; ++i) {
        crowns_[i] = new ImageElement(panel_);
        crowns_[i]->SetSource(QString::fromLatin1(crownImages[i]));
        crowns_[i]->SetActive(i == 0);
    }
    for (auto*& effect : crownEffects_) {
        effect = new ImageElement(panel_);
        effect->SetActive(false);
    }
    confetti_->setObjectName(QStringLiteral("GoldConfetti"));
    EffectSpawnerAttributeList gold;
    gold.m_EffectTemplate = QStringLiteral("GoldConfetti");
    gold.m_Detached = true;
    confetti_->EffectList.push_back(gold);
    confetti_->SetActive(false);
    playAgain_->SetLabel(QStringLiteral("Nochmal"));
    nextLesson_->SetLabel(QStringLiteral("Nächste Lektion"));
    menu_->SetLabel(QStringLiteral("Menü"));
    panel_->SetActive(false);
}

void RoundEndDisplay::SetGrade(int grade)
{
    // grade_ starts at -1, so a first SetGrade(0) still counts as a change and emits.
    if (grade_ == grade)
        return;
    grade_ = grade;
    emit gradeChanged();
}

QString RoundEndDisplay::TimeTextFor(double seconds)
{
    // NaN and infinity must be caught before the cast to long long, which is undefined for them.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // 125.9 becomes 125, so minutes is 2 and rest 5, padded to "Zeit: 2:05".
    const long long whole = static_cast<long long>(std::floor(seconds));
    const long long minutes = whole / 60;
    const long long rest = whole % 60;
    return QStringLiteral("Zeit: %1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace gv
