#pragma once
// The sound module (soundbackend.h), loaded on the first call that needs it and kept loaded for
// the app's life. When it cannot be loaded (missing, not a library, a library it needs is
// missing, another version) one English log line says why and the app stays silent.
//
//   if (const gv::SoundBackend* backend = gv::SoundModule::Backend()) ...
//
// Looked for in: the environment variable GENUVO_SOUND_MODULE (a file), else beside the app as
// installed (<prefix>/bin/genuvo and <prefix>/lib/genuvo/genuvo_sound.so; the build tree has the
// same shape), else the build tree's module.
#include "soundbackend.h"

#include <QString>

namespace gv {

class SoundModule {
public:
    // The backend; nullptr when the module cannot be loaded (logged once).
    static const SoundBackend* Backend();
    // Whether Backend() has been asked (the module was tried, loaded or not).
    static bool Tried();
    // The file Backend() loads (or loaded).
    static QString Path();
    // Tests: the next Backend() tries `path` (empty: the places above), logging afresh. A module
    // loaded before stays loaded (objects made by it may still live).
    static void SetPathForTests(const QString& path);

    static constexpr const char* kFileName = "genuvo_sound.so";
};

} // namespace gv
