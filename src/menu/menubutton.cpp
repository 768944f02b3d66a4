/*
 * Holds the controls and state of one menu entry, and runs the flight of a newly won crown onto
 * such an entry. Setup fills a Menu_Button: its kind flags decide which of slider, fill image and
 * crown show, and taps on its child elements leave as signals that carry the entry's index. The
 * flight is driven by an animator timeline, whose curves give position and scale while its events
 * call SpawnReachEffect at the landing and FlyFinished at the end. Both classes report changes by
 * signal, so a view can follow them without polling.
 */
#include "menubutton.h"

#include "effects/vfx_effectspawner.h"
#include "platform/engine.h"
#include "quiz/audiomanager.h"

#include <QColor>

#include <algorithm>

namespace gv {

// --- Menu_Button --------------------------------------------------------------------------------

Menu_Button::Menu_Button(QObject* parent)
    : GameObject(parent),
      myText_(new TextElement(this)),
      detailText_(new TextElement(this)),
      buttonMain_(new ButtonElement(this)),
      playButton_(new ButtonElement(this)),
      userButtonDelete_(new ButtonElement(this)),
      outlinePanel_(new GameObject(this)),
      crownPanel_(new GameObject(this)),
      mySlider_(new SliderElement(this)),
      bookBarImageFill_(new ImageElement(this)),
      flyTarget_(new RectElement(this))
{
    outlinePanel_->SetActive(false);
    userButtonDelete_->SetActive(false);
    playButton_->SetActive(false);
    crownPanel_->SetActive(false);
    connect(buttonMain_, &ButtonElement::clicked, this, &Menu_Button::OnClick);
    connect(playButton_, &ButtonElement::clicked, this, &Menu_Button::OnClickPlay);
    connect(userButtonDelete_, &ButtonElement::clicked, this, &Menu_Button::OnClickDelete);
}

// A repeated call takes away an earlier highlight but leaves outline, cover and focus as they
// were, so whoever reuses a button has to set those again.
void Menu_Button::Setup(const QString& text, const QString& direction, int index, bool lesson,
                        const StatisticsLesson& lessonStats, double sliderValue, bool resizeButton,
                        bool displayProgressBar, bool userButton, bool bookButton)
{
    name_ = text;
    // Cleared before ApplyText, which reads this flag, so the new name starts without the bold
    // tags.
    highlighted_ = false;
    ApplyText();
    hierarchyDirection = direction;
    myIndex = index;
    isLessonButton = lesson;
    isUserButton = userButton;
    isBookButton = bookButton;
    userButtonDelete_->SetActive(isUserButton);
    playButton_->SetActive(isLessonButton);
    mainFillsCrown_ = false;

    // Books and chapters carry no crown. They show either nothing, the fill image (a book) or the
    // slider (a chapter); the two bars exclude each other, so each branch also hides the other
    // one.
    if (!isLessonButton) {
        crownPanel_->SetActive(false);
        if (!displayProgressBar) {
            mySlider_->SetActive(false);
            bookBarImageFill_->SetActive(false);
        } else if (isBookButton) {
            mySlider_->SetActive(false);
            bookBarImageFill_->SetActive(true);
            bookBarImageFill_->SetFillAmount(sliderValue);
        } else {
            bookBarImageFill_->SetActive(false);
            mySlider_->SetActive(true);
            mySlider_->SetValue(sliderValue);
        }
        emit setupChanged();
        return;
    }

    mySlider_->SetActive(false);
    bookBarImageFill_->SetActive(false);
    // Both flags are needed: an own lesson without resizing goes to the other branch and keeps its
    // crown panel.
    if (isUserButton && resizeButton) {
        // The main area takes the crown's place.
        crownPanel_->SetActive(false);
        mainFillsCrown_ = true;
        crownImage_ = 0;
    } else {
        crownPanel_->SetActive(true);
        SetupCrown(lessonStats);
    }
    // Needed even after SetupCrown, which stays silent when the grade is the same as before
    // although name, index or flags have changed.
    emit setupChanged();
}

// Tested from gold downwards, so lower counts do not matter: gold 0, silver 2, bronze 5 gives 2.
int Menu_Button::BestCrown(const StatisticsLessonCrowns& crowns)
{
    if (crowns.gold > 0)
        return 3;
    if (crowns.silver > 0)
        return 2;
    if (crowns.bronze > 0)
        return 1;
    return 0;
}

void Menu_Button::SetupCrown(const StatisticsLesson& stats)
{
    const int best = BestCrown(stats.crowns);
    if (best != crownImage_) {
        crownImage_ = best;
        emit setupChanged();
    }
}

void Menu_Button::ShowCrownImage(int image)
{
    // Out-of-range images are pulled to the nearest end: 5 becomes 3 and -1 becomes 0.
    image = std::clamp(image, 0, 3);
    if (image != crownImage_) {
        crownImage_ = image;
        emit setupChanged();
    }
}

// Always built from name_ and not from the text on show, so the tags cannot pile up.
void Menu_Button::ApplyText()
{
    myText_->SetText(highlighted_ ? QStringLiteral("<b>") + name_ + QStringLiteral("</b>") : name_);
}

void Menu_Button::SetHighlight(bool highlight)
{
    if (highlighted_ == highlight)
        return;
    highlighted_ = highlight;
    ApplyText();
    emit setupChanged();
}

void Menu_Button::SetOutline(bool outline) { outlinePanel_->SetActive(outline); }

void Menu_Button::SetInteractable(bool interact)
{
    buttonMain_->SetInteractable(interact);
    playButton_->SetInteractable(interact);
    userButtonDelete_->SetInteractable(interact);
}

void Menu_Button::SetCoverSource(const QString& source)
{
    if (cover_ == source)
        return;
    cover_ = source;
    emit setupChanged();
}

void Menu_Button::SetFocused(bool focused)
{
    if (focused_ == focused)
        return;
    focused_ = focused;
    emit focusedChanged();
}

// The index is read at the tap: it is the one from the latest Setup, or -1 before the first.
void Menu_Button::OnClick() { emit mainClicked(myIndex); }
void Menu_Button::OnClickPlay() { emit playClicked(myIndex); }
void Menu_Button::OnClickDelete() { emit deleteClicked(myIndex); }

// --- CrownFlyToLesson ---------------------------------------------------------------------------

namespace {

// Indexed by flight grade (0 bronze, 1 silver, 2 gold), which is one less than the crown image
// number of the same colour on a button.
const QColor gradeColors[3] = {QColor(0xC5, 0x8A, 0x4E), QColor(0xB9, 0xBE, 0xC6), QColor(0xE3, 0xB2, 0x3C)};

VFX_EffectSpawner* MakeSpawner(QObject* parent, const QString& name, const QString& effect, int grade)
{
    // The grade indexes the colour table unchecked, so it must be 0 to 2.
    auto* s = new VFX_EffectSpawner(parent, name);
    s->m_SpawnOnEnable = false;
    EffectSpawnerAttributeList e;
    e.m_EffectTemplate = effect;
    e.m_Tint = grade < 2;           // the gold effects keep their own gold
    e.m_TintColor = gradeColors[grade];
    e.m_Detached = true;
    s->EffectList.push_back(e);
    return s;
}

} // namespace

CrownFlyToLesson::CrownFlyToLesson(QObject* parent, AudioManager* audio)
    : GameObject(parent),
      audio_(audio),
      myAnimator_(nullptr),
      sourceRect_(new RectElement(this))
{
    // In "Fly" the lerp stays at 0 until 0.35 s, so the crown first pops up at its source (scale
    // 0.2 to 1.6 by 0.3 s) and only then travels, reaching 1 exactly at landingTime, when the
    // landing event fires.
    AnimationTimeline t;
    t.initial = QStringLiteral("Idle");
    t.states = {
        {QStringLiteral("Idle"), 0.0, false, {}, {}, {}},
        {QStringLiteral("Fly"), flightLength, false,
         {{landingTime, {}, [this] { SpawnReachEffect(); }}, {flightLength, {}, [this] { FlyFinished(); }}},
         {{QStringLiteral("flyLerp"), {{0.0, 0.0}, {0.35, 0.0}, {landingTime, 1.0}}, Interpolation::Smooth},
          {QStringLiteral("flyScale"), {{0.0, 0.2}, {0.3, 1.6}, {landingTime, 0.8}, {1.1, 1.1}, {flightLength, 1.0}},
           Interpolation::Smooth}},
         QStringLiteral("Idle")},
    };
    myAnimator_ = new Animator(this, t, this);
    for (int g = 0; g < 3; ++g) {
        spawnEffect_[std::size_t(g)] = MakeSpawner(this, QStringLiteral("CrownSpawn%1").arg(g), QStringLiteral("Sparkle"), g);
        reachEffect_[std::size_t(g)] = MakeSpawner(this, QStringLiteral("CrownReach%1").arg(g), QStringLiteral("GoldConfetti"), g);
    }
    // Moves with the source until it flies; then with the animation.
    connect(sourceRect_, &RectElement::windowRectChanged, this, &CrownFlyToLesson::Follow);
}

void CrownFlyToLesson::Play(const QString& clip) const
{
    // The shared instance is looked up at each sound, so one that appears after construction is
    // still found.
    AudioManager* audio = audio_ ? audio_ : AudioManager::instance;
    if (audio && !clip.isEmpty())
        audio->PlaySingle(clip);
}

void CrownFlyToLesson::CrownFly(RectElement* target, int grade)
{
    // Checked before anything changes, so a refused call leaves a running flight untouched.
    if (!target || grade < 0 || grade > 2)
        return;
    crownQuality = grade;
    targetRect_ = target;
    // Both flags may still be set from an earlier flight; with finished_ left true, FlyFinished
    // would return at once and onFinished would not come.
    landed_ = false;
    finished_ = false;
    ++flight_;
    SetActive(true);
    myAnimator_->Play(QStringLiteral("Fly"));
    // The spawn effect starts where the crown appears.
    const QRectF src = sourceRect_->WindowRect();
    VFX_EffectSpawner* spawn = spawnEffect_[std::size_t(grade)];
    spawn->SetPosition(QVector3D(float(src.center().x()), float(src.center().y()), 0));
    spawn->TriggerSpawner();
    Play(a_CrownSpawn);
    // Set before Follow, which reads the animated lerp and scale only while this is true.
    isFlying = true;
    Follow();
    emit flightChanged();
}

void CrownFlyToLesson::Follow()
{
    const QPointF from = sourceRect_->WindowRect().center();
    const QPointF to = targetRect_ ? targetRect_->WindowRect().center() : from;
    const double t = isFlying ? FlyLerp() : (landed_ ? 1.0 : 0.0);
    const QPointF p = from + (to - from) * t;
    const double scale = isFlying ? myAnimator_->Value(QStringLiteral("flyScale")) : 1.0;
    if (p != flyPosition_ || scale != flyScale_) {
        flyPosition_ = p;
        flyScale_ = scale;
        emit flyPositionChanged();
    }
}

void CrownFlyToLesson::Update()
{
    // The positions are read anew every frame, so a moving target is followed.
    if (isFlying)
        Follow();
}

void CrownFlyToLesson::SpawnReachEffect()
{
    if (crownQuality < 0 || crownQuality > 2)
        return;
    // Called while isFlying is still true, so the animated position at the landing is published
    // before the state changes.
    Follow();
    VFX_EffectSpawner* reach = reachEffect_[std::size_t(crownQuality)];
    if (targetRect_) {
        const QPointF c = targetRect_->WindowRect().center();
        reach->SetPosition(QVector3D(float(c.x()), float(c.y()), 0));
    }
    reach->TriggerSpawner();
    Play(a_CrownReach);
    // Switched before the callback, so onLanded already sees a landed crown.
    isFlying = false;
    landed_ = true;
    if (onLanded)
        onLanded();
    emit flightChanged();
}

void CrownFlyToLesson::FlyFinished()
{
    if (finished_)
        return;
    finished_ = true;
    // Normally the landing has cleared isFlying and this is skipped. If the end comes without it,
    // the landing is made up here, so onLanded still runs before onFinished.
    if (isFlying) {
        isFlying = false;
        landed_ = true;
        if (onLanded)
            onLanded();
    }
    emit flightChanged();
    if (onFinished)
        onFinished();
    SetActive(false);
}

} // namespace gv
