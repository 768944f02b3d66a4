/*
 * One helper acts on construction and the other at its start; nothing here undoes either effect.
 */
#include "releasehelpers.h"

#include "platform/log.h"

namespace gv {

ReleaseManager::ReleaseManager(QObject* parent) : GameObject(parent)
{
    DontDestroyOnLoad();
    Log::SetOutputEnabled(false);
}

ReleaseDisable::ReleaseDisable(QObject* parent) : GameObject(parent) {}

void ReleaseDisable::Start() { SetActive(false); }

} // namespace gv
