#pragma once
// The small pieces that finish an effect; each works on its parent object (its "element").
//
//   new gv::VFX_AutoDestroyParticle(copy);      // destroys `copy` once its particles are done
//   auto* f = new gv::VFX_RenderFudge(copy); f->sortingFudge = 2;   // drawn 2 places later
//   auto* r = new gv::VFX_RotateAdd(copy);  r->rotationSpeed = {0, 0, 90};
//
// VFX_AutoDestroyParticle: takes the particle systems of its element when it starts; each frame,
//   once none of them is alive any more (done emitting, no particle left: the systems' clocks run
//   on frame time with the emitter settings of the template), destroys the element.
// VFX_RenderFudge: when it starts, adds sortingFudge to the draw shift of the particle systems
//   directly under its element, or of every system below it with applyToChildren.
// VFX_RotateAdd: each frame turns its element (an EffectInstance or a RectElement) by
//   rotationSpeed x frame time, in degrees about x, y and z.
#include "particlesystem.h"
#include "platform/gameobject.h"

#include <QPointer>
#include <QVector3D>

#include <vector>

namespace gv {

class VFX_AutoDestroyParticle : public GameObject {
    Q_OBJECT
public:
    explicit VFX_AutoDestroyParticle(GameObject* element);
    std::vector<QPointer<ParticleSystemElement>> ps;

protected:
    void Start() override;
    void Update() override;
};

class VFX_RenderFudge : public GameObject {
    Q_OBJECT
public:
    explicit VFX_RenderFudge(GameObject* element);
    int sortingFudge = 0;
    bool applyToChildren = false;

protected:
    void Start() override;
};

class VFX_RotateAdd : public GameObject {
    Q_OBJECT
public:
    explicit VFX_RotateAdd(GameObject* element);
    QVector3D rotationSpeed{0, 10, 0};

protected:
    void Update() override;
};

} // namespace gv
