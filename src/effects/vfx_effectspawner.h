#pragma once
// An effect spawner: a screen element that shows effects. It holds a list of entries (template,
// delay, tint, placement); TriggerSpawner copies every template at the spawner's position and
// keeps the copies.
//
//   auto* burst = new gv::VFX_EffectSpawner(answerButton, "CorrectAnswer");
//   burst->m_SpawnOnEnable = false;                 // triggered by hand
//   gv::EffectSpawnerAttributeList e;
//   e.m_EffectTemplate = "CorrectAnswerBurst";
//   e.m_Tint = true; e.m_TintColor = QColor("#6D6DA1");
//   burst->EffectList.push_back(e);
//   burst->TriggerSpawner();                        // copies now (delay 0)
//
//   // QML: place the spawner where the effect should appear
//   Item { id: button; GeometryReporter { element: controller.correctAnswer.rect } }
//
// Rules worth knowing:
// - A hidden spawner (IsActiveInHierarchy false) does not spawn: it logs
//   "Effect spawner <name> could not trigger: it is inactive". An empty list logs
//   "Effect spawner <name> could not trigger: its effect list is empty".
// - Entries with m_Delay 0 are copied inside the call, in list order; an entry with a delay is
//   copied by a routine of the spawner that waits m_Delay seconds of frame time. That routine ends
//   with the spawner: destroying or hiding the spawner cancels its delayed copies, and a delayed
//   copy is only made if the spawner is still shown when the wait is over.
// - Position: the centre of `rect`'s window rectangle, as the view reports it; until the view has
//   reported one, the position given with SetPosition (0, 0 by default).
// - A copy that is not detached is a child of the spawner: it follows the spawner and is hidden
//   and destroyed with it. A detached copy goes under the screen's VFX_Container, or to the scene
//   root with "Effect container is missing: <copy> placed at the scene root" when there is none.
// - Shown (OnEnable) triggers it when m_SpawnOnEnable (the default!); AnimEventSpawner triggers it
//   when m_SpawnOnAnimEvent.
#include "effectinstance.h"
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "vfx_container.h"

#include <QColor>
#include <QPointer>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace gv {

// One entry of a spawner.
struct EffectSpawnerAttributeList {
    double m_Delay = 0.0;                   // seconds before the copy is made; 0 = at once
    bool m_Tint = false;                    // tint the copy's particles with m_TintColor
    QColor m_TintColor = Qt::white;
    QVector3D m_Offset{0, 0, 0};            // from the spawner, window pixels (x right, y down)
    QVector3D m_OffsetRotation{0, 0, 0};    // degrees about x, y, z
    QVector3D m_Scale{1, 1, 1};
    bool m_Detached = false;                // the copy does not follow the spawner
    QString m_EffectTemplate;               // a template name (see effecttemplate.h)
};

class VFX_EffectSpawner : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Effect spawners are made by their controllers")
    Q_PROPERTY(gv::RectElement* rect READ Rect CONSTANT)
    Q_PROPERTY(QVector3D position READ Position NOTIFY positionChanged)

public:
    explicit VFX_EffectSpawner(QObject* parent = nullptr, QString name = {});

    bool m_SpawnOnAnimEvent = false;
    bool m_SpawnOnEnable = true;
    std::vector<EffectSpawnerAttributeList> EffectList;
    QPointer<VFX_Container> Container;                  // found by tag when first needed
    std::vector<QPointer<EffectInstance>> SpawnedInstances;

    RectElement* Rect() const { return rect_; }
    QVector3D Position() const;
    void SetPosition(const QVector3D& position);        // used until the view reports `rect`
    // The name warnings use: objectName, else the tag, else "VFX_EffectSpawner".
    QString DisplayName() const;

    Q_INVOKABLE void TriggerSpawner();
    Q_INVOKABLE void AnimEventSpawner();
    Q_INVOKABLE void StopAllInstances();
    Q_INVOKABLE void DetachAllInstances();
    Q_INVOKABLE void DropAllInstances();
    std::vector<EffectInstance*> GetAllInstances() const;   // live copies, in spawn order
    void TintInstanceParticles(EffectInstance* instance, const QColor& color);
    Q_INVOKABLE void TintAllInstanceParticles(const QColor& color);
    Q_INVOKABLE void SetSortLayerAllInstanceParticles(const QString& layerName, int order);
    void SetOffset(int entryIndex, const QVector3D& offset);

    // Delayed copies still waiting.
    int PendingSpawnCount() const;

signals:
    void positionChanged();
    void spawned(gv::EffectInstance* instance);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine DelayedSpawn(int entryIndex, double delay);
    EffectInstance* Spawn(const EffectSpawnerAttributeList& entry);
    void PositionMoved();
    std::vector<RoutineHandle> pending_;
    RectElement* rect_;
    QVector3D position_{0, 0, 0};
};

} // namespace gv
