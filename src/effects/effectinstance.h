#pragma once
// One copy of an effect template, made by a VFX_EffectSpawner. It holds one
// ParticleSystemElement per emitter of the template and, for every copy, a
// VFX_AutoDestroyParticle that destroys it once its particles are done.
//
// Placement is in window coordinates (pixels, x right, y down; z is depth and unused by the
// flat view). A copy under its spawner (not detached) follows it: its position is the
// spawner's position plus the offset it was given. A detached copy keeps the world position it
// had when it was spawned or detached.
//
//   copy->TemplateName();     // "Sparkle"
//   copy->Position();         // spawner position + m_Offset
//   copy->IsAlive();          // false once destroyed (the view drops it then)
//
// The view (EffectLayer.qml) draws it at `position` with `rotation` (degrees) and `scale`, at
// z = `sortOrder` among the copies, while `shown`.
#include "effecttemplate.h"
#include "particlesystem.h"
#include "platform/gameobject.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

namespace gv {

class VFX_EffectSpawner;
class VFX_Container;

class EffectInstance : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Effect copies are made by effect spawners")
    Q_PROPERTY(QString templateName READ TemplateName CONSTANT)
    Q_PROPERTY(QVector3D position READ Position NOTIFY positionChanged)
    Q_PROPERTY(QVector3D rotation READ Rotation NOTIFY rotationChanged)
    Q_PROPERTY(QVector3D scale READ Scale NOTIFY scaleChanged)
    Q_PROPERTY(int sortOrder READ SortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(bool alive READ IsAlive NOTIFY aliveChanged)
    Q_PROPERTY(bool detached READ IsDetached NOTIFY detachedChanged)
    Q_PROPERTY(QList<gv::ParticleSystemElement*> particleSystems READ ParticleSystemsList CONSTANT)

public:
    // A copy of `effectTemplate` under `parent` (a spawner, a container, or nullptr for the root).
    EffectInstance(QObject* parent, const EffectTemplate& effectTemplate);

    const QString& TemplateName() const { return templateName_; }

    // World position. While attached to a spawner: the spawner's position + offset.
    QVector3D Position() const;
    void SetPosition(const QVector3D& world);    // keeps this world position (offset updated if attached)
    QVector3D Rotation() const { return rotation_; }
    void SetRotation(const QVector3D& degrees);
    QVector3D Scale() const { return scale_; }
    void SetScale(const QVector3D& scale);

    // Draw order among the copies of the layer: the highest order (+ shift) of its systems.
    int SortOrder() const { return sortOrder_; }

    bool IsAlive() const { return !IsDestroyed(); }
    // Any particle system still emitting or with a particle left.
    bool ParticlesAlive() const;

    const std::vector<ParticleSystemElement*>& ParticleSystems() const { return systems_; }
    QList<ParticleSystemElement*> ParticleSystemsList() const;
    // The system of that emitter name, or nullptr (the template views bind to it).
    Q_INVOKABLE gv::ParticleSystemElement* system(const QString& name) const;

    void StopParticles();
    void TintParticles(const QColor& color);

    // Spawner that follows it (nullptr once detached) and the container that draws it.
    VFX_EffectSpawner* AttachedSpawner() const;
    bool IsDetached() const;
    VFX_Container* DrawingContainer() const;

    // Used by the spawner and the container.
    void AttachTo(VFX_EffectSpawner* spawner, const QVector3D& offset);
    void Detach();                                 // keeps the current world position
    void SetDrawingContainer(VFX_Container* container);
    void NotifySpawnerMoved() { emit positionChanged(); }

signals:
    void positionChanged();
    void rotationChanged();
    void scaleChanged();
    void sortOrderChanged();
    void aliveChanged();
    void detachedChanged();
    void ended(gv::EffectInstance* self);            // Destroy() was called

protected:
    void OnDestroy() override;

private:
    void RefreshSortOrder();
    QString templateName_;
    std::vector<ParticleSystemElement*> systems_;
    QPointer<VFX_EffectSpawner> spawner_;
    QPointer<VFX_Container> container_;
    QVector3D offset_{0, 0, 0};      // from the spawner, while attached
    QVector3D world_{0, 0, 0};       // while detached
    QVector3D rotation_{0, 0, 0};
    QVector3D scale_{1, 1, 1};
    int sortOrder_ = 0;
};

} // namespace gv
