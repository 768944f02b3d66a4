#pragma once
// Helpers for release builds. ReleaseManager, once created, survives every screen change and
// switches the debug log output off for the rest of the process. ReleaseDisable hides the object
// it is placed on when its screen starts (objects meant only for development builds carry it).
#include "platform/gameobject.h"

#include <QObject>

namespace gv {

class ReleaseManager : public GameObject {
    Q_OBJECT
public:
    explicit ReleaseManager(QObject* parent = nullptr);
};

class ReleaseDisable : public GameObject {
    Q_OBJECT
public:
    explicit ReleaseDisable(QObject* parent = nullptr);

protected:
    void Start() override;
};

} // namespace gv
