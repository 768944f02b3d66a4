/*
 * Runs the emission clock of one emitter: each update adds the frame time, and the emitting and
 * alive states are derived anew from it, with a signal only on a change. Stopping by hand records
 * a time and goes through the same calculation.
 */
#include "particlesystem.h"

#include <algorithm>

namespace gv {

ParticleSystemElement::ParticleSystemElement(QObject* parent, const EmitterSettings& settings)
    : GameObject(parent), settings_(settings)
{
    setObjectName(settings.name);
    Refresh();
}

void ParticleSystemElement::Update()
{
    time_ += Engine::FrameTime();
    Refresh();
}

void ParticleSystemElement::Refresh()
{
    const bool stopped = stoppedAt_ >= 0.0;
    const bool emitting = !stopped && (settings_.looping || time_ < settings_.emitDuration);
    bool alive = emitting;
    if (!alive) {
        // With emitDuration 0.15 and particleLifetime 0.95, emission ends at 0.15 s and alive
        // turns false at 1.1 s.
        const double emissionEnd = stopped ? stoppedAt_ : settings_.emitDuration;
        alive = time_ < emissionEnd + settings_.particleLifetime;
    }
    if (emitting != emitting_) {
        emitting_ = emitting;
        emit emittingChanged();
    }
    if (alive != alive_) {
        alive_ = alive;
        emit aliveChanged();
        // Nothing left to count once the last particle has gone.
        if (!alive_)
            SetUpdateEnabled(false);
    }
}

void ParticleSystemElement::Stop()
{
    if (stoppedAt_ >= 0.0)
        return;
    // The earlier time counts, so a late Stop does not prolong the life: stopping at 0.5 s with
    // emitDuration 0.15 still stores 0.15.
    stoppedAt_ = settings_.looping ? time_ : std::min(time_, settings_.emitDuration);
    Refresh();
}

void ParticleSystemElement::SetStartColor(const QColor& color)
{
    if (hasStartColor_ && startColor_ == color)
        return;
    hasStartColor_ = true;
    startColor_ = color;
    emit startColorChanged();
}

void ParticleSystemElement::SetSorting(const QString& layerName, int order)
{
    if (layer_ == layerName && order_ == order)
        return;
    layer_ = layerName;
    order_ = order;
    emit sortingChanged();
}

void ParticleSystemElement::AddDrawShift(int shift)
{
    if (shift == 0)
        return;
    shift_ += shift;
    emit sortingChanged();
}

} // namespace gv
