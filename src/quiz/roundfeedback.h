#pragma once
// The small feedback pieces of a round, each advancing once per frame:
//
//   NextWordButtonHighlight  the pulsing highlight of the next-word button
//       highlight->SetHighlight(true);          // opacity swings between minAlpha and maxAlpha
//   WrongAnswerScreenFlash   after a wrong pick: screen flash, bar colours, wobble of the noun card
//       flash->FlashWrong(/*shake=*/true);      // restarts all effects from 0; shake = "vibration"
//   TovikManager             the mascot Tovik celebrating a streak (see tovikmanager.h)
//   HeartAnimator            the pulsing heart icon
//
// Views draw from the elements: highlight.image (shown, color.a), flash.flashImage (shown,
// color), flash.progressBarImage / progressBarImageHighlight (color), flash.wobbleRect (rotation.z
// and anchoredPosition.x for the shake), heart.rect (scale).
#include "platform/animator.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace gv {

class NextWordButtonHighlight : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The highlight belongs to the quiz")
    Q_PROPERTY(gv::ImageElement* image READ Image CONSTANT)

public:
    explicit NextWordButtonHighlight(QObject* parent);
    ImageElement* Image() const { return image_; }
    void SetHighlight(bool enabled);

    QColor startColor{0xF2, 0xB4, 0x4C};
    double pulseSpeed = 4.0;
    double t = 0.0;
    double minAlpha = 0.25;
    double maxAlpha = 0.9;

protected:
    void Start() override;
    void Update() override;

private:
    ImageElement* image_;
};

class WrongAnswerScreenFlash : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The flash belongs to the quiz")
    Q_PROPERTY(gv::ImageElement* flashImage READ FlashImage CONSTANT)
    Q_PROPERTY(gv::ImageElement* progressBarImage READ ProgressBarImage CONSTANT)
    Q_PROPERTY(gv::ImageElement* progressBarImageHighlight READ ProgressBarImageHighlight CONSTANT)
    Q_PROPERTY(gv::RectElement* wobbleRect READ WobbleRect CONSTANT)

public:
    // `wobbleRect` is the noun card's rectangle (owned elsewhere).
    WrongAnswerScreenFlash(QObject* parent, RectElement* wobbleRect);
    ImageElement* FlashImage() const { return flashImage_; }
    ImageElement* ProgressBarImage() const { return progressBarImage; }
    ImageElement* ProgressBarImageHighlight() const { return progressBarImageHighlight; }
    RectElement* WobbleRect() const { return wobbleRect; }

    // Restarts the screen flash, the bar colours and the wobble from 0. With `shake` (the
    // "vibration" preference) the wobble is stronger and the card also shakes sideways.
    void FlashWrong(bool shake = false);

    // Screen content.
    AnimationCurve flashIntensity{QStringLiteral("flash"), {{0.0, 0.0}, {0.15, 0.35}, {1.0, 0.0}}};
    double screenFlashDuration = 0.35;
    bool screenIsFlashing = false;
    double screenFlashTime = 1.0;
    ImageElement* progressBarImage = nullptr;
    ImageElement* progressBarImageHighlight = nullptr;
    // Gradients over 0..1: from the wrong colour back to the bar's own colour.
    QColor progressBarWrong{0xA1, 0x5D, 0x5D};
    QColor progressBarNormal{0x5F, 0xA1, 0x5F};
    QColor progressBarHighlightWrong{0xD9, 0x8C, 0x8C};
    QColor progressBarHighlightNormal{0x9F, 0xD1, 0x9F};
    double barFlashDuration = 0.6;
    bool barIsFlashing = false;
    double barFlashTime = 1.0;
    RectElement* wobbleRect = nullptr;
    double wobbleMultiplier = 6.0;     // degrees
    AnimationCurve wobbleIntensity{QStringLiteral("wobble"),
        {{0.0, 0.0}, {0.1, 1.0}, {0.3, -0.8}, {0.5, 0.5}, {0.7, -0.3}, {0.85, 0.1}, {1.0, 0.0}}};
    double wobbleDuration = 0.5;
    bool wordIsWobbling = false;
    double wobbleTime = 1.0;
    // The shake with "vibration": a stronger wobble and a sideways shake of this many units.
    double shakeWobbleFactor = 2.0;
    double shakeAmplitude = 12.0;
    double shakeFrequency = 9.0;       // swings per second
    bool isShaking = false;

    static QColor Lerp(const QColor& a, const QColor& b, double t);

protected:
    void Update() override;

private:
    ImageElement* flashImage_;
    double baseX_ = 0.0;
};

class HeartAnimator : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The heart icon belongs to its screen")
    Q_PROPERTY(gv::RectElement* rect READ HeartTransform CONSTANT)
    Q_PROPERTY(gv::ImageElement* image READ Image CONSTANT)

public:
    explicit HeartAnimator(QObject* parent);
    RectElement* HeartTransform() const { return rect_; }
    ImageElement* Image() const { return image_; }

    AnimationCurve anim{QStringLiteral("heart"), {{0.0, 1.0}, {0.15, 1.15}, {0.3, 1.0}, {0.45, 1.1}, {0.6, 1.0}, {1.0, 1.0}}};
    double animationSpeed = 0.8;
    double startTime = 0.0;
    double t = 0.0;

protected:
    void Start() override;
    void Update() override;

private:
    RectElement* rect_;
    ImageElement* image_;
};

} // namespace gv
