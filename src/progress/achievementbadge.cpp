/*
 * Draws one achievement badge and the enlarged badge dialogue. Start and Setup turn type and index
 * into a pair of thresholds through the manager; Start can also turn the current measure into a
 * fraction, and SetVisuals turns a fraction into fill and colours. A tap sends title, fraction and
 * type out through popupRequested, and AchievementPopup::Open takes the same three values to dress
 * its own badge. That badge is built as not clickable, so it shows the fraction it is handed and
 * measures nothing itself.
 */
#include "progress/achievementbadge.h"

#include "menu/dialogues.h"
#include "menu/fullscreenfaderhelper.h"
#include "progress/achievementmanager.h"

#include <algorithm>

namespace gv {

AchievementProfileChild::AchievementProfileChild(QObject* parent, int type, int index, bool isClickable,
                                                 AchievementManager* manager)
    : GameObject(parent)
    , myType(type)
    , myIndex(index)
    , clickable(isClickable)
    , manager_(manager)
    , ring_(new ImageElement(this))
    , background_(new ImageElement(this))
    , bar_(new ImageElement(this))
    , icon_(new ImageElement(this))
    , button_(new ButtonElement(this))
{
    bar_->SetFillAmount(0.0);
    icon_->SetSource(SpriteFor(type));
    connect(button_, &ButtonElement::clicked, this, &AchievementProfileChild::OnClick);
    InitColors();
    SetVisuals(0.0f);
}

// Looks the single instance up at each call when none was handed in, so a badge may be built
// before the manager exists. The result can still be null, and callers check for it.
AchievementManager* AchievementProfileChild::Manager() const
{
    return manager_ ? manager_ : AchievementManager::Instance();
}

QString AchievementProfileChild::SpriteFor(int type)
{
    switch (type) {
    case AchievementType::crowns:
        return QStringLiteral("qrc:/Genuvo/images/badge-crown.svg");
    case AchievementType::lessons:
        return QStringLiteral("qrc:/Genuvo/images/badge-lesson.svg");
    case AchievementType::words:
        return QStringLiteral("qrc:/Genuvo/images/badge-word.svg");
    default:
        return QStringLiteral("qrc:/Genuvo/images/badge-level.svg");
    }
}

void AchievementProfileChild::ReadThresholds()
{
    const AchievementManager* manager = Manager();
    const QList<int> range = manager ? manager->RangeFor(myType) : QList<int>();
    // Badge 2 of the crown range {1, 5, 10, ...} runs from 5 to 10, badge 0 from 0 to 1. With a
    // range too short for the index, both bounds end up equal, which GetValueFraction treats as a
    // span of zero.
    const int index = std::clamp(myIndex, 0, 7);
    valueMinimum = index == 0 || index - 1 >= range.size() ? 0 : range[index - 1];
    valueMaximum = index < range.size() ? range[index] : valueMinimum;
}

void AchievementProfileChild::Start()
{
    // 1. Only a clickable badge takes taps.
    button_->SetInteractable(clickable);
    // An untyped badge keeps the icon, fill and title it already has.
    if (myType == AchievementType::none) {
        emit visualsChanged();
        return;
    }
    if (myType >= AchievementType::level && myType <= AchievementType::words) {
        ReadThresholds();
        icon_->SetSource(SpriteFor(myType));
        // Without clickable the fill is left alone, so a value set earlier through SetVisuals
        // survives the start.
        if (clickable) {
            AchievementManager* manager = Manager();
            fraction = GetValueFraction(manager ? manager->CurrentMeasure(myType) : 0);
            SetVisuals(fraction);
        }
        popupTitleText = AchievementManager::GetAchievementText(myType, valueMaximum);
    } else {
        SetVisuals(0.0f);
        popupTitleText = QStringLiteral("default");
    }
    emit visualsChanged();
}

void AchievementProfileChild::Setup(int index, int type)
{
    myIndex = index;
    myType = type;
    ReadThresholds();
    icon_->SetSource(SpriteFor(type));
    popupTitleText = AchievementManager::GetAchievementText(type, valueMaximum);
    emit visualsChanged();
}

void AchievementProfileChild::InitColors()
{
    if (const AchievementManager* m = Manager()) {
        ringColorDisabled = m->ringColorDisabled;
        ringColorClaimed = m->ringColorClaimed;
        bgColorDisabled = m->bgColorDisabled;
        bgColorClaimed = m->bgColorClaimed;
        iconImageColorDisabled = m->iconImageColorDisabled;
        iconImageColorClaimed = m->iconImageColorClaimed;
    } else {
        ringColorDisabled = QColor(0xCF, 0xC6, 0xBA);
        ringColorClaimed = QColor(0xD9, 0x82, 0x2B);
        bgColorDisabled = QColor(0xF3, 0xEA, 0xDC);
        bgColorClaimed = QColor(0xF6, 0xE2, 0xC8);
        iconImageColorDisabled = QColor(0xA8, 0x9E, 0x92);
        iconImageColorClaimed = QColor(0x8A, 0x5A, 0x1E);
    }
}

float AchievementProfileChild::GetValueFraction(int val) const
{
    const int span = valueMaximum - valueMinimum;
    if (span <= 0)
        return val >= valueMaximum ? 1.0f : 0.0f;
    // With thresholds 5 and 10, a measure of 7 gives 2 / 5 = 0.4; 3 gives 0 and 12 is cut to 1.
    const float f = float(std::max(0, val - valueMinimum)) / float(span);
    return std::clamp(f, 0.0f, 1.0f);
}

// Rereads the colours at each call, so a manager that appeared after construction is followed. The
// value goes to the bar and claimed_ only; the fraction field, which OnClick sends, keeps what
// Start computed.
void AchievementProfileChild::SetVisuals(float val)
{
    InitColors();
    bar_->SetFillAmount(val);
    claimed_ = val >= 1.0f;
    ring_->SetColor(claimed_ ? ringColorClaimed : ringColorDisabled);
    bar_->SetColor(ringColorClaimed);
    background_->SetColor(claimed_ ? bgColorClaimed : bgColorDisabled);
    icon_->SetColor(claimed_ ? iconImageColorClaimed : iconImageColorDisabled);
    emit visualsChanged();
}

void AchievementProfileChild::SetNewType(int newType)
{
    myType = newType;
    icon_->SetSource(SpriteFor(newType));
    emit visualsChanged();
}

void AchievementProfileChild::OnClick()
{
    if (!clickable)
        return;
    emit popupRequested(popupTitleText, fraction, myType);
}

// panel_ is declared before the elements it parents, and members are initialised in declaration
// order, so it must stay ahead of them in the class.
AchievementPopup::AchievementPopup(QObject* parent, AchievementManager* manager, FullscreenFaderHelper* fader)
    : GameObject(parent)
    , fader_(fader)
    , panel_(new InteractionGroup(this))
    , titleText_(new TextElement(panel_))
    , child_(new AchievementProfileChild(panel_, AchievementType::none, 0, false, manager))
    , close_(new ButtonElement(panel_))
{
    close_->SetLabel(QStringLiteral("Schließen"));
    connect(close_, &ButtonElement::clicked, this, &AchievementPopup::Close);
    panel_->SetActive(false);
}

void AchievementPopup::Open(const QString& text, double fraction, int type)
{
    if (open_)
        return;
    open_ = true;
    // A fraction coming from popupRequested began as a float, so narrowing it back loses nothing
    // and a full 1 still shows as claimed.
    Setup(text, float(fraction), type);
    if (fader_)
        fader_->EnableFader(sortOrder, 0.3, dimDuration);
    Utility::FadeCanvasGroup(this, panel_, 0.25, true);
    emit openChanged();
}

void AchievementPopup::Close()
{
    if (!open_)
        return;
    open_ = false;
    if (fader_)
        fader_->DisableFader(dimDuration);
    Utility::FadeCanvasGroup(this, panel_, 0.25, false);
    emit openChanged();
}

void AchievementPopup::Setup(const QString& text, float fraction, int type)
{
    titleText_->SetText(text);
    child_->SetVisuals(fraction);
    child_->SetNewType(type);
}

} // namespace gv
