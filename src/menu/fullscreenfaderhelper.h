#pragma once
// The full-screen dimmer behind a dialogue: a black image over the whole window whose opacity
// fades towards a target at one full opacity per `fadeDuration` seconds, drawn on a layer with a
// sort order so that it sits between the screen and the dialogue it serves.
//
//   auto* fader = new gv::FullscreenFaderHelper(screenRoot);    // one per screen (the shared one)
//   gv::FullscreenFaderHelper::Instance()->EnableFader(1, 0.3, 0.25);  // dim behind a dialogue
//   ...
//   gv::FullscreenFaderHelper::Instance()->DisableFader(0.25);         // clear again
//
//   // QML: the screen view draws it full-screen at its sort order
//   Dimmer { fader: game.fader }                                 // qrc:/Genuvo/menu/Dimmer.qml
//
// Timing: EnableFader shows the image at once and restarts the fade from the frame time (a small
// positive value), also when the dimmer already shows; each frame moves the opacity by
// frameTime / fadeDuration towards the target and stops exactly on it. EnableFader(8, 0.3, 0.25)
// reaches 0.3 after about 0.075 s; DisableFader(0.25) from there reaches 0 after about 0.075 s
// and hides the image. The last call wins: the dimmer keeps no count of its users.
//
// The two prompts of the menu dim on their own instances (FullScreenFaderHelperRateApp,
// FullScreenFaderHelperOwnLesson); FullscreenFaderHelper::Instance() never returns one of them.
// The dimmer does per-frame work only while it fades.
#include "platform/gameobject.h"
#include "platform/ui.h"

#include <QtQml/qqmlregistration.h>

namespace gv {

class FullscreenFaderHelper : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dimmer is made by its screen")
    // The dimmer object and its full-screen image are one element: hidden = not drawn.
    Q_PROPERTY(gv::ImageElement* fadeImageGO READ FadeImageGO CONSTANT)
    Q_PROPERTY(gv::ImageElement* faderImage READ FaderImage CONSTANT)
    // The drawing layer the image sits on, with its sort order (a higher order draws above a
    // lower one); the view puts the dimmer at z = faderCanvas.sortOrder.
    Q_PROPERTY(gv::CanvasElement* faderCanvas READ FaderCanvas CONSTANT)
    Q_PROPERTY(double alphaCurrent READ AlphaCurrent NOTIFY fadeChanged)
    Q_PROPERTY(double alphaTarget READ AlphaTarget NOTIFY fadeChanged)
    Q_PROPERTY(double fadeDuration READ FadeDuration NOTIFY fadeChanged)

public:
    explicit FullscreenFaderHelper(QObject* parent = nullptr, QString tag = {});

    // The live shared dimmer (exactly this type, not one of the prompt kinds), or nullptr.
    static FullscreenFaderHelper* Instance();

    ImageElement* FadeImageGO() const { return image_; }
    ImageElement* FaderImage() const { return image_; }
    CanvasElement* FaderCanvas() const { return canvas_; }
    int SortOrder() const { return canvas_->SortOrder(); }
    double AlphaCurrent() const { return alphaCurrent_; }
    double AlphaTarget() const { return alphaTarget_; }
    double FadeDuration() const { return fadeDuration_; }
    // The opacity the image shows now (what DisableFader fades down from).
    double ShownAlpha() const { return shownAlpha_; }
    bool Fading() const { return alphaCurrent_ != alphaTarget_; }

    // The operations, virtual in this order: the start step, EnableFader, DisableFader, the
    // per-frame step.
protected:
    void Start() override;

public:
    // Puts the layer at `sortOrder`, shows the image and fades from nearly 0 to `alpha` (clamped
    // into [0, 1]) at one full opacity per `duration` seconds (0 or less: at once).
    virtual void EnableFader(int sortOrder, double alpha, double duration);
    // Fades from the shown opacity to 0 at one full opacity per `duration` seconds and hides the
    // image there (at once when it shows nothing yet, e.g. cleared in the frame it was dimmed).
    virtual void DisableFader(double duration);

signals:
    void fadeChanged();

protected:
    void Update() override;

private:
    void SetShownAlpha(double a);
    void Settle();

    CanvasElement* canvas_;
    ImageElement* image_;
    double alphaCurrent_ = 0.0;
    double alphaTarget_ = 0.0;
    double fadeDuration_ = 0.25;
    double shownAlpha_ = 0.0;
    bool requested_ = false; // a fade was asked for before the start step
};

// The rate-app prompt's own dimmer.
class FullScreenFaderHelperRateApp : public FullscreenFaderHelper {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dimmer is made by its screen")

public:
    explicit FullScreenFaderHelperRateApp(QObject* parent = nullptr, QString tag = {});
    static FullScreenFaderHelperRateApp* Instance();

protected:
    void Start() override;

public:
    void EnableFader(int sortOrder, double alpha, double duration) override;
    void DisableFader(double duration) override;

protected:
    void Update() override;
};

// The own-lesson prompt's own dimmer.
class FullScreenFaderHelperOwnLesson : public FullscreenFaderHelper {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dimmer is made by its screen")

public:
    explicit FullScreenFaderHelperOwnLesson(QObject* parent = nullptr, QString tag = {});
    static FullScreenFaderHelperOwnLesson* Instance();

protected:
    void Start() override;

public:
    void EnableFader(int sortOrder, double alpha, double duration) override;
    void DisableFader(double duration) override;

protected:
    void Update() override;
};

} // namespace gv
