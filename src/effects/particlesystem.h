#pragma once
// One particle system of an effect copy: the C++ side of one emitter of its template. It keeps
// the emission clock on the frame loop (frame time), so whether it still emits and whether any
// particle is still alive are known headless; the view draws the particles from `emitting`,
// `startColor`, `count`, `emitDuration` and `particleLifetime`.
//
//   ps->IsEmitting();   // true until emitDuration has passed (or Stop) unless looping
//   ps->IsAlive();      // emitting, or a particle emitted last may still be on screen
//   ps->Stop();         // stops emitting; particles in flight finish their life
//   ps->SetStartColor(QColor("#A15D5D"));   // the tint: colour of every new particle
//
// Time runs only while the copy is shown (a hidden copy is paused, as its view is).
#include "effecttemplate.h"
#include "platform/gameobject.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace gv {

class ParticleSystemElement : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Particle systems are made with their effect copy")
    Q_PROPERTY(QString name READ Name CONSTANT)
    Q_PROPERTY(bool emitting READ IsEmitting NOTIFY emittingChanged)
    Q_PROPERTY(bool alive READ IsAlive NOTIFY aliveChanged)
    Q_PROPERTY(double emitDuration READ EmitDuration CONSTANT)
    Q_PROPERTY(double particleLifetime READ ParticleLifetime CONSTANT)
    Q_PROPERTY(bool looping READ Looping CONSTANT)
    Q_PROPERTY(int count READ Count CONSTANT)
    Q_PROPERTY(bool hasStartColor READ HasStartColor NOTIFY startColorChanged)
    Q_PROPERTY(QColor startColor READ StartColor NOTIFY startColorChanged)
    Q_PROPERTY(QString sortingLayerName READ SortingLayerName NOTIFY sortingChanged)
    Q_PROPERTY(int sortingOrder READ SortingOrder NOTIFY sortingChanged)
    Q_PROPERTY(int drawShift READ DrawShift NOTIFY sortingChanged)
    Q_PROPERTY(int drawOrder READ DrawOrder NOTIFY sortingChanged)

public:
    ParticleSystemElement(QObject* parent, const EmitterSettings& settings);

    const QString& Name() const { return settings_.name; }
    double EmitDuration() const { return settings_.emitDuration; }
    double ParticleLifetime() const { return settings_.particleLifetime; }
    bool Looping() const { return settings_.looping; }
    int Count() const { return settings_.count; }
    double Time() const { return time_; }

    bool IsEmitting() const { return emitting_; }
    bool IsAlive() const { return alive_; }
    void Stop();

    bool HasStartColor() const { return hasStartColor_; }
    QColor StartColor() const { return startColor_; }
    void SetStartColor(const QColor& color);

    // Draw layer and order of its renderer; drawShift is added by VFX_RenderFudge.
    const QString& SortingLayerName() const { return layer_; }
    int SortingOrder() const { return order_; }
    void SetSorting(const QString& layerName, int order);
    int DrawShift() const { return shift_; }
    void AddDrawShift(int shift);
    int DrawOrder() const { return order_ + shift_; }

signals:
    void emittingChanged();
    void aliveChanged();
    void startColorChanged();
    void sortingChanged();

protected:
    void Update() override;

private:
    void Refresh();
    EmitterSettings settings_;
    double time_ = 0.0;
    double stoppedAt_ = -1.0;     // time of Stop(), or -1
    bool emitting_ = true;
    bool alive_ = true;
    bool hasStartColor_ = false;
    QColor startColor_;
    QString layer_ = QStringLiteral("Default");
    int order_ = 0;
    int shift_ = 0;
};

} // namespace gv
