/*
 * Holds the effects' warning function and three helpers that each work on their parent object. One
 * collects the particle systems at start and destroys the parent when they are done, one shifts
 * their draw order once at start, and one turns the parent a little each frame.
 */
#include "vfx_auxiliary.h"

#include "effectinstance.h"
#include "effectslog.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace gv {

namespace effects {

Q_LOGGING_CATEGORY(lcEffects, "genuvo.effects")

void Warn(const QString& line)
{
    Log::Debug(line);
    qCWarning(lcEffects).noquote() << line;
}

} // namespace effects

VFX_AutoDestroyParticle::VFX_AutoDestroyParticle(GameObject* element) : GameObject(element) {}

void VFX_AutoDestroyParticle::Start()
{
    ps.clear();
    if (QObject* element = parent())
        for (ParticleSystemElement* system : element->findChildren<ParticleSystemElement*>())
            ps.emplace_back(system);
}

void VFX_AutoDestroyParticle::Update()
{
    auto* element = qobject_cast<GameObject*>(parent());
    if (!element || element->IsDestroyed())
        return;
    // A system deleted in the meantime reads as null and counts as done. With an empty list
    // nothing is alive, so an element without particle systems is destroyed at the first update.
    const bool anyAlive = std::any_of(ps.begin(), ps.end(), [](const QPointer<ParticleSystemElement>& s) {
        return s && !s->IsDestroyed() && s->IsAlive();
    });
    if (!anyAlive)
        element->Destroy();
}

VFX_RenderFudge::VFX_RenderFudge(GameObject* element) : GameObject(element) {}

void VFX_RenderFudge::Start()
{
    QObject* element = parent();
    if (!element || sortingFudge == 0)
        return;
    const auto systems = element->findChildren<ParticleSystemElement*>(
        applyToChildren ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly);
    for (ParticleSystemElement* system : systems)
        system->AddDrawShift(sortingFudge);
}

VFX_RotateAdd::VFX_RotateAdd(GameObject* element) : GameObject(element) {}

namespace {
float Wrapped(float degrees)
{
    // fmod keeps the sign of its input: 370 gives 10, while -30 stays -30 and becomes 330 below.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}
QVector3D Turned(const QVector3D& r, const QVector3D& by)
{
    return {Wrapped(r.x() + by.x()), Wrapped(r.y() + by.y()), Wrapped(r.z() + by.z())};
}
} // namespace

void VFX_RotateAdd::Update()
{
    // The speed is in degrees per second: 90 about z with a frame of 0.02 s adds 1.8 degrees.
    const QVector3D by = rotationSpeed * float(Engine::FrameTime());
    if (auto* copy = qobject_cast<EffectInstance*>(parent()))
        copy->SetRotation(Turned(copy->Rotation(), by));
    else if (auto* rect = qobject_cast<RectElement*>(parent()))
        rect->SetRotation(Turned(rect->Rotation(), by));
}

} // namespace gv
