#pragma once
// The round-end display: shown by GameController::EndRound once the round is graded. It carries
// the crown objects (no crown, bronze, silver, gold), one effect object per crown, the gold
// confetti, the texts "Fehler: N" and "Zeit: m:ss", and the three ways on: again, next lesson
// (only offered when DataController::DoesNextLessonExist) and menu. The round-over screen with the
// experience bar and achievements comes with its own part and takes over from
// GameController::roundEnded.
//
//   View: visible: display.panel.shown; Text { text: display.wrongText.text } ...
//         PrimaryButton { button: display.playAgainButton } ...
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "effects/vfx_effectspawner.h"

#include <QList>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace gv {

class RoundEndDisplay : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The round-end display belongs to the quiz")
    Q_PROPERTY(gv::InteractionGroup* panel READ Panel CONSTANT)
    Q_PROPERTY(QList<gv::ImageElement*> crowns READ CrownsList CONSTANT)        // 0 none, 1 bronze, 2 silver, 3 gold
    Q_PROPERTY(QList<gv::ImageElement*> crownEffects READ CrownEffectsList CONSTANT) // by grade 0..2
    // Gold confetti ("GoldConfetti"): spawns when shown.
    Q_PROPERTY(gv::VFX_EffectSpawner* confetti READ Confetti CONSTANT)
    Q_PROPERTY(gv::TextElement* wrongText READ WrongText CONSTANT)
    Q_PROPERTY(gv::TextElement* timeText READ TimeText CONSTANT)
    Q_PROPERTY(gv::ButtonElement* playAgainButton READ PlayAgainButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* nextLessonButton READ NextLessonButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* menuButton READ MenuButton CONSTANT)
    Q_PROPERTY(int grade READ Grade NOTIFY gradeChanged)

public:
    explicit RoundEndDisplay(QObject* parent);

    InteractionGroup* Panel() const { return panel_; }
    QList<ImageElement*> CrownsList() const { return {crowns_.begin(), crowns_.end()}; }
    QList<ImageElement*> CrownEffectsList() const { return {crownEffects_.begin(), crownEffects_.end()}; }
    ImageElement* Crown(int i) const { return crowns_[i]; }
    ImageElement* CrownEffect(int grade) const { return crownEffects_[grade]; }
    VFX_EffectSpawner* Confetti() const { return confetti_; }
    TextElement* WrongText() const { return wrongText_; }
    TextElement* TimeText() const { return timeText_; }
    ButtonElement* PlayAgainButton() const { return playAgain_; }
    ButtonElement* NextLessonButton() const { return nextLesson_; }
    ButtonElement* MenuButton() const { return menu_; }
    int Grade() const { return grade_; }
    void SetGrade(int grade);

    // "Zeit: m:ss" for a number of seconds (negative counts as 0).
    static QString TimeTextFor(double seconds);

signals:
    void gradeChanged();

private:
    InteractionGroup* panel_;
    std::array<ImageElement*, 4> crowns_{};
    std::array<ImageElement*, 3> crownEffects_{};
    VFX_EffectSpawner* confetti_;
    TextElement* wrongText_;
    TextElement* timeText_;
    ButtonElement* playAgain_;
    ButtonElement* nextLesson_;
    ButtonElement* menu_;
    int grade_ = -1;
};

} // namespace gv
