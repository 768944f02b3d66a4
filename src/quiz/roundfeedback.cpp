/*
 * Drives three per-frame effects: a pulsing opacity, the reaction to a wrong answer, and a heart
 * that changes scale. Update advances a clock by Engine::FrameTime() and writes the result into
 * the elements. The highlight updates only while shown. The flash runs three clocks from 0 to 1
 * side by side, each with its own duration, and stops updating once all are through.
 */
#include "quiz/roundfeedback.h"

#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gv {

// --- NextWordButtonHighlight ---

NextWordButtonHighlight::NextWordButtonHighlight(QObject* parent)
    : GameObject(parent)
    , image_(new ImageElement(this))
{
    image_->SetColor(startColor);
    image_->SetActive(false);
}

// Takes the image's colour as the base of the pulse; its alpha does not matter, since Update
// overwrites it. Updates follow the image's state, so a SetHighlight(true) made before Start stays
// in force.
void NextWordButtonHighlight::Start()
{
    startColor = image_->Color();
    SetUpdateEnabled(image_->IsActive());
}

void NextWordButtonHighlight::SetHighlight(bool enabled)
{
    image_->SetActive(enabled);
    SetUpdateEnabled(enabled); // no per-frame work while hidden
}

void NextWordButtonHighlight::Update()
{
    if (!image_->IsActive())
        return;
    t += Engine::FrameTime() * pulseSpeed;
    QColor c = startColor;
    // Maps the sine from -1..1 to minAlpha..maxAlpha: with 0.25 and 0.9, a sine of 0 gives 0.575.
    c.setAlphaF(static_cast<float>(minAlpha + (std::sin(t) + 1.0) * 0.5 * (maxAlpha - minAlpha)));
    image_->SetColor(c);
}

// --- WrongAnswerScreenFlash ---

WrongAnswerScreenFlash::WrongAnswerScreenFlash(QObject* parent, RectElement* wobble)
    : GameObject(parent)
    , progressBarImage(new ImageElement(this))
    , progressBarImageHighlight(new ImageElement(this))
    , wobbleRect(wobble)
    , flashImage_(new ImageElement(this))
{
    flashImage_->SetColor(QColor(0, 0, 0, 0));
    flashImage_->SetActive(false);
    progressBarImage->SetColor(progressBarNormal);
    progressBarImageHighlight->SetColor(progressBarHighlightNormal);
}

QColor WrongAnswerScreenFlash::Lerp(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    QColor c;
    c.setRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
              mix(a.alphaF(), b.alphaF()));
    return c;
}

void WrongAnswerScreenFlash::FlashWrong(bool shake)
{
    screenFlashTime = 0.0;
    barFlashTime = 0.0;
    wobbleTime = 0.0;
    flashImage_->SetActive(true);
    screenIsFlashing = true;
    barIsFlashing = true;
    wordIsWobbling = true;
    // The rest position is taken only when no shake is running, because during one x is already
    // displaced and would be stored as the new rest.
    if (shake && !isShaking && wobbleRect)
        baseX_ = wobbleRect->AnchoredPosition().x();
    isShaking = shake;
    SetUpdateEnabled(true);
}

void WrongAnswerScreenFlash::Update()
{
    const double dt = Engine::FrameTime();
    if (screenIsFlashing) {
        if (screenFlashTime < 1.0) {
            QColor c(0, 0, 0);
            c.setAlphaF(static_cast<float>(std::clamp(flashIntensity.ValueAt(screenFlashTime), 0.0, 1.0)));
            flashImage_->SetColor(c);
            screenFlashTime += dt / screenFlashDuration;
        }
        if (screenFlashTime >= 1.0) {
            screenIsFlashing = false;
            flashImage_->SetActive(false);
        }
    }
    if (barIsFlashing) {
        if (barFlashTime < 1.0) {
            progressBarImage->SetColor(Lerp(progressBarWrong, progressBarNormal, barFlashTime));
            progressBarImageHighlight->SetColor(Lerp(progressBarHighlightWrong, progressBarHighlightNormal, barFlashTime));
            barFlashTime += dt / barFlashDuration;
        }
        if (barFlashTime >= 1.0)
            barIsFlashing = false;
    }
    if (wordIsWobbling) {
        // Without a card nothing is drawn, but wobbleTime still advances below, so the wobble ends
        // and updates can stop.
        if (wobbleTime < 1.0 && wobbleRect) {
            const double factor = isShaking ? shakeWobbleFactor : 1.0;
            QVector3D r = wobbleRect->Rotation();
            r.setZ(static_cast<float>(wobbleIntensity.ValueAt(wobbleTime) * wobbleMultiplier * factor));
            wobbleRect->SetRotation(r);
            if (isShaking) {
                // The product of wobbleTime and wobbleDuration is the elapsed seconds. Halfway,
                // 0.25 s at 9 swings per second is 2.25 turns: the sine is 1, the fade 0.5, and x
                // is baseX_ + 6.
                const double swing = std::sin(wobbleTime * wobbleDuration * shakeFrequency * 2.0 * std::numbers::pi);
                QPointF p = wobbleRect->AnchoredPosition();
                p.setX(baseX_ + swing * shakeAmplitude * (1.0 - wobbleTime));
                wobbleRect->SetAnchoredPosition(p);
            }
        }
        wobbleTime += dt / wobbleDuration;
        if (wobbleTime >= 1.0) {
            wordIsWobbling = false;
            if (isShaking && wobbleRect) {
                QPointF p = wobbleRect->AnchoredPosition();
                p.setX(baseX_);
                wobbleRect->SetAnchoredPosition(p);
            }
            isShaking = false;
        }
    }
    if (!screenIsFlashing && !barIsFlashing && !wordIsWobbling)
        SetUpdateEnabled(false); // idle until the next wrong answer
}

// --- HeartAnimator ---

HeartAnimator::HeartAnimator(QObject* parent)
    : GameObject(parent)
    , rect_(new RectElement(this))
    , image_(new ImageElement(this))
{
    image_->SetSource(QStringLiteral("heart"));
}

void HeartAnimator::Start() { t = startTime; }

void HeartAnimator::Update()
{
    const double s = anim.ValueAt(t);
    rect_->SetUniformScale(static_cast<float>(s));
    // Subtracts the whole part of the old t, so 1.01 is used for one frame before it wraps. The
    // curve is 1.0 at both ends, so the size does not jump.
    t = t + animationSpeed * Engine::FrameTime() - std::floor(t);
}

} // namespace gv
