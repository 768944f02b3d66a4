#include "fullscreenfaderhelper.h"

#include "platform/engine.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace gv {
namespace {

// The live object of exactly type T (kinds derived from T are not taken), kept once found.
template <class T>
T* ExactInstance()
{
    static QPointer<T> cached;
    Engine& engine = Engine::Current();
    if (T* t = cached.data()) {
        if (!t->IsDestroyed() && t->OwningEngine() == &engine)
            return t;
    }
    cached = nullptr;
    T* found = nullptr;
    engine.ForEachObject([&](GameObject* o) {
        if (!found && o->metaObject() == &T::staticMetaObject)
            found = static_cast<T*>(o);
    });
    cached = found;
    return found;
}

double Clamp(double v, double lo, double hi)
{
    if (!(v >= lo)) // also NaN
        return lo;
    return v > hi ? hi : v;
}

} // namespace

FullscreenFaderHelper::FullscreenFaderHelper(QObject* parent, QString tag)
    : GameObject(parent, std::move(tag)), canvas_(new CanvasElement(this)), image_(new ImageElement(canvas_))
{
    image_->SetColor(QColor::fromRgbF(0, 0, 0, 0));
    image_->SetActive(false);
    SetUpdateEnabled(false);
}

FullscreenFaderHelper* FullscreenFaderHelper::Instance()
{
    return ExactInstance<FullscreenFaderHelper>();
}

void FullscreenFaderHelper::Start()
{
    // A fade asked for before the first frame (by an object started earlier in the same frame)
    // is kept; otherwise the dimmer starts clear.
    if (requested_)
        return;
    alphaCurrent_ = alphaTarget_ = 0.0;
    emit fadeChanged();
}

void FullscreenFaderHelper::EnableFader(int sortOrder, double alpha, double duration)
{
    requested_ = true;
    canvas_->SetSortOrder(sortOrder);
    image_->SetActive(true);
    fadeDuration_ = duration;
    alphaCurrent_ = Engine::FrameTime();
    alphaTarget_ = Clamp(alpha, 0.0, 1.0);
    Settle();
}

void FullscreenFaderHelper::DisableFader(double duration)
{
    requested_ = true;
    alphaCurrent_ = shownAlpha_;
    alphaTarget_ = 0.0;
    fadeDuration_ = duration;
    Settle();
}

void FullscreenFaderHelper::Settle()
{
    // Already on the target (cleared in the frame it was dimmed, before any step showed it): no
    // step would come to set the colour or hide the image, which would go on eating input
    // unseen; so it takes its end state now.
    if (!Fading()) {
        SetShownAlpha(alphaTarget_);
        if (alphaTarget_ == 0.0)
            image_->SetActive(false);
    }
    emit fadeChanged();
    SetUpdateEnabled(Fading());
}

void FullscreenFaderHelper::Update()
{
    if (!Fading()) {
        SetUpdateEnabled(false);
        return;
    }
    const bool up = alphaCurrent_ < alphaTarget_;
    // A duration of 0 or less (or not a number) changes at once instead of never or backwards.
    const double step = fadeDuration_ > 0.0 ? Engine::FrameTime() / fadeDuration_ : 1.0;
    double a = alphaCurrent_ + (up ? 1.0 : -1.0) * step;
    a = up ? Clamp(a, 0.0, alphaTarget_) : Clamp(a, 0.0, 1.0);
    alphaCurrent_ = a;
    SetShownAlpha(a);
    if (a == 0.0)
        image_->SetActive(false);
    emit fadeChanged();
    if (!Fading())
        SetUpdateEnabled(false);
}

void FullscreenFaderHelper::SetShownAlpha(double a)
{
    shownAlpha_ = a;
    image_->SetColor(QColor::fromRgbF(0, 0, 0, float(a)));
}

// --- the prompts' own dimmers: the same fader on a layer of their own -------------------------

FullScreenFaderHelperRateApp::FullScreenFaderHelperRateApp(QObject* parent, QString tag)
    : FullscreenFaderHelper(parent, std::move(tag)) {}

FullScreenFaderHelperRateApp* FullScreenFaderHelperRateApp::Instance()
{
    return ExactInstance<FullScreenFaderHelperRateApp>();
}

void FullScreenFaderHelperRateApp::Start() { FullscreenFaderHelper::Start(); }
void FullScreenFaderHelperRateApp::EnableFader(int sortOrder, double alpha, double duration)
{
    FullscreenFaderHelper::EnableFader(sortOrder, alpha, duration);
}
void FullScreenFaderHelperRateApp::DisableFader(double duration) { FullscreenFaderHelper::DisableFader(duration); }
void FullScreenFaderHelperRateApp::Update() { FullscreenFaderHelper::Update(); }

FullScreenFaderHelperOwnLesson::FullScreenFaderHelperOwnLesson(QObject* parent, QString tag)
    : FullscreenFaderHelper(parent, std::move(tag)) {}

FullScreenFaderHelperOwnLesson* FullScreenFaderHelperOwnLesson::Instance()
{
    return ExactInstance<FullScreenFaderHelperOwnLesson>();
}

void FullScreenFaderHelperOwnLesson::Start() { FullscreenFaderHelper::Start(); }
void FullScreenFaderHelperOwnLesson::EnableFader(int sortOrder, double alpha, double duration)
{
    FullscreenFaderHelper::EnableFader(sortOrder, alpha, duration);
}
void FullScreenFaderHelperOwnLesson::DisableFader(double duration) { FullscreenFaderHelper::DisableFader(duration); }
void FullScreenFaderHelperOwnLesson::Update() { FullscreenFaderHelper::Update(); }

} // namespace gv
