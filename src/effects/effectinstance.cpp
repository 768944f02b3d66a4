/*
 * Builds a running effect from a template: one particle system per emitter, plus helper objects,
 * some of them only when the template sets their values. The position has two sources: while
 * attached, the spawner's position plus an offset, otherwise a stored world point, and Detach
 * carries the first over into the second. The sort order is derived from the systems and
 * recomputed whenever one reports a sorting change.
 */
#include "effectinstance.h"

#include "vfx_auxiliary.h"
#include "vfx_container.h"
#include "vfx_effectspawner.h"

#include <algorithm>

namespace gv {

EffectInstance::EffectInstance(QObject* parent, const EffectTemplate& effectTemplate)
    : GameObject(parent), templateName_(effectTemplate.name)
{
    setObjectName(effectTemplate.name);
    for (const EmitterSettings& e : effectTemplate.emitters) {
        auto* ps = new ParticleSystemElement(this, e);
        connect(ps, &ParticleSystemElement::sortingChanged, this, &EffectInstance::RefreshSortOrder);
        systems_.push_back(ps);
    }
    new VFX_AutoDestroyParticle(this);
    if (effectTemplate.sortingFudge != 0) {
        auto* fudge = new VFX_RenderFudge(this);
        fudge->sortingFudge = effectTemplate.sortingFudge;
        fudge->applyToChildren = true;
    }
    if (!effectTemplate.rotationSpeed.isNull()) {
        auto* rotate = new VFX_RotateAdd(this);
        rotate->rotationSpeed = effectTemplate.rotationSpeed;
    }
    // Needed even with the connections above, since they are made after each system is constructed
    // and miss any sorting set during construction.
    RefreshSortOrder();
}

QVector3D EffectInstance::Position() const
{
    if (const VFX_EffectSpawner* s = spawner_.data())
        return s->Position() + offset_;
    return world_;
}

// While attached, the point is stored relative to the spawner: with the spawner at (10, 0, 0),
// setting (12, 0, 0) stores the offset (2, 0, 0), and the effect keeps that distance as the
// spawner moves.
void EffectInstance::SetPosition(const QVector3D& world)
{
    if (const VFX_EffectSpawner* s = spawner_.data())
        offset_ = world - s->Position();
    else
        world_ = world;
    emit positionChanged();
}

void EffectInstance::SetRotation(const QVector3D& degrees)
{
    if (rotation_ == degrees)
        return;
    rotation_ = degrees;
    emit rotationChanged();
}

void EffectInstance::SetScale(const QVector3D& scale)
{
    if (scale_ == scale)
        return;
    scale_ = scale;
    emit scaleChanged();
}

bool EffectInstance::ParticlesAlive() const
{
    return std::any_of(systems_.begin(), systems_.end(),
                       [](const ParticleSystemElement* ps) { return ps->IsAlive(); });
}

QList<ParticleSystemElement*> EffectInstance::ParticleSystemsList() const
{
    return QList<ParticleSystemElement*>(systems_.begin(), systems_.end());
}

// Returns the first match in emitter order, so a later system with a duplicate name cannot be
// reached this way; null when no name matches.
ParticleSystemElement* EffectInstance::system(const QString& name) const
{
    for (ParticleSystemElement* ps : systems_)
        if (ps->Name() == name)
            return ps;
    return nullptr;
}

void EffectInstance::StopParticles()
{
    for (ParticleSystemElement* ps : systems_)
        ps->Stop();
}

void EffectInstance::TintParticles(const QColor& color)
{
    for (ParticleSystemElement* ps : systems_)
        ps->SetStartColor(color);
}

void EffectInstance::AttachTo(VFX_EffectSpawner* spawner, const QVector3D& offset)
{
    // Read before the assignment so that detachedChanged fires only on a switch between attached
    // and detached. Moving from one spawner to another reports just the position.
    const bool wasDetached = spawner_.isNull();
    spawner_ = spawner;
    offset_ = offset;
    emit positionChanged();
    if (wasDetached != spawner_.isNull())
        emit detachedChanged();
}

void EffectInstance::Detach()
{
    if (spawner_.isNull())
        return;
    // Must come before the spawner is cleared, since Position() then falls back to the old world
    // point. With the spawner at (10, 0, 0) and the offset (0, 2, 0), the effect stays at (10, 2,
    // 0), which is why no position change is reported.
    world_ = Position();
    spawner_ = nullptr;
    emit detachedChanged();
}

VFX_EffectSpawner* EffectInstance::AttachedSpawner() const { return spawner_.data(); }
bool EffectInstance::IsDetached() const { return spawner_.isNull(); }
VFX_Container* EffectInstance::DrawingContainer() const { return container_.data(); }
void EffectInstance::SetDrawingContainer(VFX_Container* container) { container_ = container; }

void EffectInstance::OnDestroy()
{
    emit aliveChanged();
    emit ended(this);
}

void EffectInstance::RefreshSortOrder()
{
    int order = 0;
    // The first system's order replaces the starting 0 instead of competing with it, so orders -5
    // and -3 give -3, not 0. An effect without systems gets 0.
    bool first = true;
    for (const ParticleSystemElement* ps : systems_) {
        order = first ? ps->DrawOrder() : std::max(order, ps->DrawOrder());
        first = false;
    }
    if (order == sortOrder_)
        return;
    sortOrder_ = order;
    emit sortOrderChanged();
}

} // namespace gv
