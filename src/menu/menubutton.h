#pragma once
// Menu_Button: one book, chapter or lesson of the menu, with its progress bar (books and chapters)
// or crown (lessons). CrownFlyToLesson: the crown just won flying from the top of the screen onto
// the played lesson's button.
//
//   auto* b = lessonButtons->Instantiate<Menu_Button>(QStringLiteral("LessonButton"));
//   b->Setup(lesson.name, "down", k, true, stats, 0, resize, false, isUserLesson, false);
//   connect(b, &Menu_Button::mainClicked, ...);   // a lesson: toggle the lesson information
//   connect(b, &Menu_Button::playClicked, ...);   // a lesson's play control: start the round
//   b->SetHighlight(true);                        // bold name (the previous round's item)
//   b->SetOutline(true);                          // the outline of the current item
//
//   // QML: MenuEntry { entry: element }  (qrc:/Genuvo/menu/MenuEntry.qml)
//   //   name: entry.myText.styledText; crown: entry.crownImage (0 none, 1 bronze, 2 silver, 3 gold)
//   //   bar: entry.bookBarImageFill.fillAmount / entry.mySlider.value while shown
//   //   taps: entry.buttonMain.Click(), entry.playButton.Click()
//
//   auto* flight = new CrownFlyToLesson(panel, blocker);
//   flight->CrownFly(lessonButton->FlyTarget(), grade);   // "Fly": 1.2 s; lands at 1.0 s
//   // QML draws the crown at flight.flyPosition (window coordinates) while flight.isFlying.
#include "platform/animator.h"
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "records/statisticsrecords.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>

namespace gv {

class VFX_EffectSpawner;
class AudioManager;

class Menu_Button : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Menu buttons are made by the menu")
    Q_PROPERTY(gv::TextElement* myText READ MyText CONSTANT)
    Q_PROPERTY(gv::TextElement* detailText READ DetailText CONSTANT)
    Q_PROPERTY(gv::ButtonElement* buttonMain READ ButtonMain CONSTANT)
    Q_PROPERTY(gv::ButtonElement* playButton READ PlayButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* userButtonDelete READ UserButtonDelete CONSTANT)
    Q_PROPERTY(gv::GameObject* outlinePanel READ OutlinePanel CONSTANT)
    Q_PROPERTY(gv::GameObject* crownPanel READ CrownPanel CONSTANT)
    Q_PROPERTY(gv::SliderElement* mySlider READ MySlider CONSTANT)
    Q_PROPERTY(gv::ImageElement* bookBarImageFill READ BookBarImageFill CONSTANT)
    Q_PROPERTY(gv::RectElement* flyTarget READ FlyTarget CONSTANT)
    Q_PROPERTY(int crownImage READ CrownImage NOTIFY setupChanged)
    Q_PROPERTY(bool isLessonButton READ IsLessonButton NOTIFY setupChanged)
    Q_PROPERTY(bool isBookButton READ IsBookButton NOTIFY setupChanged)
    Q_PROPERTY(bool isUserButton READ IsUserButton NOTIFY setupChanged)
    Q_PROPERTY(bool mainFillsCrown READ MainFillsCrown NOTIFY setupChanged)
    Q_PROPERTY(int myIndex READ MyIndex NOTIFY setupChanged)
    Q_PROPERTY(QString coverSource READ CoverSource NOTIFY setupChanged)
    Q_PROPERTY(bool highlighted READ Highlighted NOTIFY setupChanged)
    Q_PROPERTY(bool focused READ Focused NOTIFY focusedChanged)

public:
    explicit Menu_Button(QObject* parent = nullptr);

    // The menu's set-up of every button (arguments per kind: the menu controller).
    void Setup(const QString& text, const QString& direction, int index, bool lesson,
               const StatisticsLesson& lessonStats, double sliderValue, bool resizeButton,
               bool displayProgressBar, bool userButton, bool bookButton);
    // Best grade with a count above 0: 3 gold, 2 silver, 1 bronze, 0 none (the empty crown).
    void SetupCrown(const StatisticsLesson& stats);
    // The crown shown, set directly (0 none .. 3 gold): the crown before a round while the
    // round's crown is still flying to the button.
    void ShowCrownImage(int image);
    static int BestCrown(const StatisticsLessonCrowns& crowns);
    // Bold name. Highlighting twice shows it bold once; false takes the bold away.
    void SetHighlight(bool highlight);
    void SetOutline(bool outline);
    void SetInteractable(bool interact);
    void SetCoverSource(const QString& source);
    void SetFocused(bool focused);

    // The button's taps (the view calls Click() on the elements; these are what they do).
    void OnClick();
    void OnClickPlay();
    void OnClickDelete();

    TextElement* MyText() const { return myText_; }
    TextElement* DetailText() const { return detailText_; }
    ButtonElement* ButtonMain() const { return buttonMain_; }
    ButtonElement* PlayButton() const { return playButton_; }
    ButtonElement* UserButtonDelete() const { return userButtonDelete_; }
    GameObject* OutlinePanel() const { return outlinePanel_; }
    GameObject* CrownPanel() const { return crownPanel_; }
    SliderElement* MySlider() const { return mySlider_; }
    ImageElement* BookBarImageFill() const { return bookBarImageFill_; }
    RectElement* FlyTarget() const { return flyTarget_; }
    int CrownImage() const { return crownImage_; }
    bool IsLessonButton() const { return isLessonButton; }
    bool IsBookButton() const { return isBookButton; }
    bool IsUserButton() const { return isUserButton; }
    bool MainFillsCrown() const { return mainFillsCrown_; }
    int MyIndex() const { return myIndex; }
    const QString& CoverSource() const { return cover_; }
    bool Highlighted() const { return highlighted_; }
    bool Focused() const { return focused_; }
    bool Outlined() const { return outlinePanel_->IsActive(); }
    // The name as set up, without the highlight.
    const QString& Name() const { return name_; }

    QString hierarchyDirection;
    int myIndex = -1;
    bool isLessonButton = false;
    bool isBookButton = false;
    bool isUserButton = false;

signals:
    void mainClicked(int index);
    void playClicked(int index);
    void deleteClicked(int index);
    void setupChanged();
    void focusedChanged();

private:
    void ApplyText();

    TextElement* myText_;
    TextElement* detailText_;
    ButtonElement* buttonMain_;
    ButtonElement* playButton_;
    ButtonElement* userButtonDelete_;
    GameObject* outlinePanel_;
    GameObject* crownPanel_;
    SliderElement* mySlider_;
    ImageElement* bookBarImageFill_;
    RectElement* flyTarget_;
    QString name_;
    QString cover_;
    int crownImage_ = 0;
    bool highlighted_ = false;
    bool mainFillsCrown_ = false;
    bool focused_ = false;
};

// The crown of the round just won, flying onto its lesson. The flight object is the menu's
// crownFlyToLessonPanel: shown for the flight, hidden at its end.
class CrownFlyToLesson : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The crown flight belongs to the menu")
    Q_PROPERTY(gv::Animator* myAnimator READ MyAnimator CONSTANT)
    Q_PROPERTY(gv::RectElement* sourceRect READ SourceRect CONSTANT)
    Q_PROPERTY(int crownQuality READ CrownQuality NOTIFY flightChanged)
    Q_PROPERTY(bool isFlying READ IsFlying NOTIFY flightChanged)
    Q_PROPERTY(bool landed READ Landed NOTIFY flightChanged)
    Q_PROPERTY(QPointF flyPosition READ FlyPosition NOTIFY flyPositionChanged)
    Q_PROPERTY(double flyScale READ FlyScale NOTIFY flyPositionChanged)

public:
    // Layout settings of the flight.
    static constexpr double flightLength = 1.2;  // the "Fly" state
    static constexpr double landingTime = 1.0;   // SpawnReachEffect
    // FlyFinished comes at the latest this long after CrownFly, even if the animation's end
    // event is lost (the input blocker must never stay up).
    static constexpr double fallbackTimeout = flightLength + 1.0;

    explicit CrownFlyToLesson(QObject* parent = nullptr, AudioManager* audio = nullptr);

    // grade 0 bronze, 1 silver, 2 gold. Nothing for another grade or a null target.
    void CrownFly(RectElement* target, int grade);
    void SpawnReachEffect();
    void FlyFinished();
    // Called once by FlyFinished (the menu releases its input blocker or hands over to the tutorial).
    std::function<void()> onFinished;
    // Called when the crown reaches its button (the button shows its new crown from then on).
    std::function<void()> onLanded;

    Animator* MyAnimator() const { return myAnimator_; }
    RectElement* SourceRect() const { return sourceRect_; }
    RectElement* TargetRect() const { return targetRect_; }
    int CrownQuality() const { return crownQuality; }
    bool IsFlying() const { return isFlying; }
    bool Landed() const { return landed_; }
    bool Finished() const { return finished_; }
    QPointF FlyPosition() const { return flyPosition_; }
    double FlyScale() const { return flyScale_; }
    double FlyLerp() const { return myAnimator_->Value(QStringLiteral("flyLerp")); }
    VFX_EffectSpawner* SpawnEffect(int grade) const { return spawnEffect_.at(std::size_t(grade)); }
    VFX_EffectSpawner* ReachEffect(int grade) const { return reachEffect_.at(std::size_t(grade)); }

    QString a_CrownSpawn = QStringLiteral("crown");
    QString a_CrownReach = QStringLiteral("win");
    int crownQuality = -1;
    bool isFlying = false;

signals:
    void flightChanged();
    void flyPositionChanged();

protected:
    void Update() override;

private:
    void Follow();
    void Play(const QString& clip) const;

    AudioManager* audio_;
    Animator* myAnimator_;
    RectElement* sourceRect_;
    QPointer<RectElement> targetRect_;
    std::array<VFX_EffectSpawner*, 3> spawnEffect_{};
    std::array<VFX_EffectSpawner*, 3> reachEffect_{};
    QPointF flyPosition_;
    double flyScale_ = 1.0;
    bool landed_ = false;
    bool finished_ = false;
    std::uint64_t flight_ = 0;
};

} // namespace gv
