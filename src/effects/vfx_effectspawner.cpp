/*
 * Makes effect copies from the entries of EffectList. A trigger spawns an entry at once or starts
 * a routine that waits for its delay, and both ways end in Spawn, which creates, places, styles
 * and registers the copy. Copies are remembered through guarded pointers, so those that ended
 * elsewhere are skipped when the group is stopped, tinted or detached. Disabling the spawner
 * cancels the waits still running. Its position follows its RectElement once that has a window
 * rectangle, and attached copies are told when it moves.
 */
#include "vfx_effectspawner.h"

#include "effectslog.h"

#include <algorithm>

namespace gv {

VFX_EffectSpawner::VFX_EffectSpawner(QObject* parent, QString name)
    : GameObject(parent), rect_(new RectElement(this))
{
    setObjectName(name);
    connect(rect_, &RectElement::windowRectChanged, this, &VFX_EffectSpawner::PositionMoved);
}

QString VFX_EffectSpawner::DisplayName() const
{
    if (!objectName().isEmpty())
        return objectName();
    if (!Tag().isEmpty())
        return Tag();
    return QStringLiteral("VFX_EffectSpawner");
}

QVector3D VFX_EffectSpawner::Position() const
{
    const QRectF where = rect_->WindowRect();
    if (where == QRectF()) // not reported yet
        return position_;
    // A rectangle at (100, 40), 60 wide and 20 high, gives x 130 and y 50. It has no depth, so z
    // still comes from position_.
    const QPointF centre = where.center();
    return {float(centre.x()), float(centre.y()), position_.z()};
}

void VFX_EffectSpawner::SetPosition(const QVector3D& position)
{
    if (position_ == position)
        return;
    // Once the rectangle is known, x and y of position_ no longer affect the result. Comparing
    // before and after limits the signal to real moves, such as a new z.
    const QVector3D before = Position();
    position_ = position;
    if (Position() != before)
        PositionMoved();
}

void VFX_EffectSpawner::PositionMoved()
{
    emit positionChanged();
    // Detached copies may still be in this list, but they hold their own world position, so they
    // are passed over.
    for (const QPointer<EffectInstance>& copy : SpawnedInstances)
        if (copy && copy->AttachedSpawner() == this)
            copy->NotifySpawnerMoved();
}

void VFX_EffectSpawner::OnEnable()
{
    if (m_SpawnOnEnable)
        TriggerSpawner();
}

void VFX_EffectSpawner::OnDisable()
{
    // Delayed copies end with the spawner: a hidden spawner makes none.
    for (RoutineHandle& h : pending_)
        h.Stop();
    pending_.clear();
}

void VFX_EffectSpawner::AnimEventSpawner()
{
    if (m_SpawnOnAnimEvent)
        TriggerSpawner();
}

void VFX_EffectSpawner::TriggerSpawner()
{
    if (!IsActiveInHierarchy() || IsDestroyed()) {
        effects::Warn(QStringLiteral("Effect spawner %1 could not trigger: it is inactive").arg(DisplayName()));
        return;
    }
    if (!Container)
        Container = VFX_Container::Find();
    if (EffectList.empty()) {
        effects::Warn(QStringLiteral("Effect spawner %1 could not trigger: its effect list is empty")
                          .arg(DisplayName()));
        return;
    }
    // Handles of finished waits stay in the list until the next trigger or OnDisable, which is why
    // PendingSpawnCount counts the running ones instead of taking the size.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const RoutineHandle& h) { return !h.Running(); }),
                   pending_.end());
    // Copy the list size first: a copy made now cannot change which entries this trigger covers.
    const int count = int(EffectList.size());
    // The second bound covers a list that shrinks during the loop, for instance in a handler of
    // the spawned signal.
    for (int i = 0; i < count && i < int(EffectList.size()); ++i) {
        const double delay = EffectList[std::size_t(i)].m_Delay;
        // The routine gets the index, not a reference to the entry, because the list may be
        // changed or reallocated during the wait. With a delay of 0.5 s, an offset changed after
        // 0.2 s is the one used.
        if (delay > 0.0)
            pending_.push_back(StartRoutine(DelayedSpawn(i, delay)));
        else
            Spawn(EffectList[std::size_t(i)]);
    }
}

Routine VFX_EffectSpawner::DelayedSpawn(int entryIndex, double delay)
{
    co_await WaitSeconds{delay};
    // The state is checked again because the spawner may have changed while the routine waited.
    if (!IsActiveInHierarchy() || IsDestroyed()) {
        effects::Warn(QStringLiteral("Effect spawner %1 dropped a delayed effect: it is inactive")
                          .arg(DisplayName()));
        co_return;
    }
    if (entryIndex < 0 || entryIndex >= int(EffectList.size()))
        co_return;
    Spawn(EffectList[std::size_t(entryIndex)]);
}

int VFX_EffectSpawner::PendingSpawnCount() const
{
    return int(std::count_if(pending_.begin(), pending_.end(),
                             [](const RoutineHandle& h) { return h.Running(); }));
}

EffectInstance* VFX_EffectSpawner::Spawn(const EffectSpawnerAttributeList& entry)
{
    const EffectTemplate* effectTemplate = EffectTemplate::Find(entry.m_EffectTemplate);
    if (!effectTemplate) {
        effects::Warn(QStringLiteral("Effect spawner %1 has no effect template named \"%2\"")
                          .arg(DisplayName(), entry.m_EffectTemplate));
        return nullptr;
    }
    if (!Container)
        Container = VFX_Container::Find();

    // Used for detached copies only: a spawner at (130, 50, 0) and an offset of (0, -10, 0) give
    // (130, 40, 0). An attached copy gets the bare offset, since it adds the spawner's position
    // itself.
    const QVector3D world = Position() + entry.m_Offset;
    EffectInstance* copy = nullptr;
    if (!entry.m_Detached) {
        copy = new EffectInstance(this, *effectTemplate);
        copy->AttachTo(this, entry.m_Offset);
    } else if (Container) {
        copy = new EffectInstance(Container.data(), *effectTemplate);
        copy->SetPosition(world);
    } else {
        copy = new EffectInstance(nullptr, *effectTemplate);
        copy->SetPosition(world);
        effects::Warn(QStringLiteral("Effect container is missing: %1 placed at the scene root")
                          .arg(copy->objectName()));
    }

    // Forget copies that have ended, so a long-lived spawner's list does not grow without end.
    SpawnedInstances.erase(std::remove_if(SpawnedInstances.begin(), SpawnedInstances.end(),
                                          [](const QPointer<EffectInstance>& c) {
                                              return !c || c->IsDestroyed();
                                          }),
                           SpawnedInstances.end());
    SpawnedInstances.emplace_back(copy);
    copy->SetRotation(entry.m_OffsetRotation);
    copy->SetScale(entry.m_Scale);
    if (entry.m_Tint)
        copy->TintParticles(entry.m_TintColor);
    // Registering comes after placement, rotation, scale and tint, so the view's new row starts
    // with the final values.
    if (Container)
        Container->Register(copy);
    // A handler may change EffectList, which can invalidate the entry reference, so entry must not
    // be used after this signal.
    emit spawned(copy);
    return copy;
}

std::vector<EffectInstance*> VFX_EffectSpawner::GetAllInstances() const
{
    // The result is a separate list, so callers can loop over it even if SpawnedInstances changes
    // meanwhile.
    std::vector<EffectInstance*> live;
    for (const QPointer<EffectInstance>& c : SpawnedInstances)
        if (c && !c->IsDestroyed())
            live.push_back(c.data());
    return live;
}

void VFX_EffectSpawner::StopAllInstances()
{
    for (EffectInstance* copy : GetAllInstances())
        copy->StopParticles();
}

void VFX_EffectSpawner::DetachAllInstances()
{
    if (!Container)
        Container = VFX_Container::Find();
    for (EffectInstance* copy : GetAllInstances()) {
        // The world position is fixed first. The copy then leaves the spawner's object tree, so
        // deleting the spawner no longer deletes it.
        copy->Detach();
        if (Container) {
            copy->setParent(Container.data());
            Container->Register(copy);
        } else if (copy->parent()) {
            copy->setParent(nullptr);
            // At the root nothing above can hide it: take up its own active state again.
            if (copy->IsActive() && !copy->IsActiveInHierarchy()) {
                copy->SetActive(false);
                copy->SetActive(true);
            }
        }
    }
}

void VFX_EffectSpawner::DropAllInstances()
{
    // The copies are not destroyed. They only leave the list that the stop, tint and detach
    // methods use, and those parented to the spawner remain its children.
    SpawnedInstances.clear();
}

void VFX_EffectSpawner::TintInstanceParticles(EffectInstance* instance, const QColor& color)
{
    if (instance && !instance->IsDestroyed())
        instance->TintParticles(color);
}

void VFX_EffectSpawner::TintAllInstanceParticles(const QColor& color)
{
    for (EffectInstance* copy : GetAllInstances())
        copy->TintParticles(color);
}

void VFX_EffectSpawner::SetSortLayerAllInstanceParticles(const QString& layerName, int order)
{
    // This searches the object tree, not SpawnedInstances: it reaches copies still under the
    // spawner, even after DropAllInstances, but not detached ones placed elsewhere.
    for (ParticleSystemElement* ps : findChildren<ParticleSystemElement*>())
        if (!ps->IsDestroyed())
            ps->SetSorting(layerName, order);
}

void VFX_EffectSpawner::SetOffset(int entryIndex, const QVector3D& offset)
{
    if (entryIndex < 0 || entryIndex >= int(EffectList.size())) {
        effects::Warn(QStringLiteral("Effect spawner %1 has no entry %2 to move").arg(DisplayName()).arg(entryIndex));
        return;
    }
    // Existing copies keep the offset they were given. The new one applies to later spawns,
    // including a delayed one still waiting.
    EffectList[std::size_t(entryIndex)].m_Offset = offset;
}

} // namespace gv
