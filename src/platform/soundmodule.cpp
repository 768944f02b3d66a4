/*
 * Finds, loads and checks the sound module. Backend() picks a path, load() opens the library and
 * asks its exported function for the table of makers, and the result, nullptr included, is kept in
 * one state behind a mutex. A failed load is therefore not tried again until SetPathForTests()
 * clears the state.
 */
#include "soundmodule.h"

#include "log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

namespace gv {
namespace {

struct ModuleState {
    QMutex lock;
    bool tried = false;
    QString path;             // set by tests; empty: the usual places
    QString loadedFrom;
    const SoundBackend* backend = nullptr;
};

ModuleState& state()
{
    static ModuleState s;
    return s;
}

QString usualPath()
{
    // A value set here is returned without checking that the file exists: a wrong one makes the
    // load fail instead of moving on to the other places.
    const QString env = qEnvironmentVariable("GENUVO_SOUND_MODULE");
    if (!env.isEmpty())
        return env;
    if (QCoreApplication::instance()) {
        // For an app in /usr/bin this is /usr/bin/../lib/genuvo/genuvo_sound.so, which cleanPath()
        // shortens to /usr/lib/genuvo/genuvo_sound.so.
        const QString beside = QDir(QCoreApplication::applicationDirPath())
                                   .absoluteFilePath(QStringLiteral("../lib/genuvo/") + QLatin1String(SoundModule::kFileName));
        if (QFileInfo::exists(beside))
            return QDir::cleanPath(beside);
    }
    return QStringLiteral(GENUVO_BUILD_SOUND_MODULE);
}

const SoundBackend* load(const QString& path)
{
    // Kept loaded: the objects it makes live until the app ends.
    auto* library = new QLibrary(path);
    if (!library->load()) {
        Log::Debug(QStringLiteral("sound: the sound module could not be loaded, sound is off (") +
                   library->errorString() + QLatin1Char(')'));
        delete library;
        return nullptr;
    }
    const auto entry = reinterpret_cast<GenuvoSoundBackendFunction>(library->resolve(GENUVO_SOUND_BACKEND_SYMBOL));
    const SoundBackend* backend = entry ? entry() : nullptr;
    // The order matters: the version is compared before the makers are read, as another version
    // may lay out the fields after it differently.
    if (!backend || backend->version != SoundBackend::kVersion || !backend->makeOutput || !backend->makeSpeech) {
        Log::Debug(QStringLiteral("sound: ") + path +
                   QStringLiteral(" is not a sound module of this version, sound is off"));
        library->unload();
        delete library;
        return nullptr;
    }
    Log::Debug(QStringLiteral("sound: module loaded from ") + path);
    return backend;
}

} // namespace

const SoundBackend* SoundModule::Backend()
{
    ModuleState& s = state();
    QMutexLocker lock(&s.lock);
    if (!s.tried) {
        // The lock is held through the load, so a second thread waits and gets the same backend.
        s.tried = true;
        s.loadedFrom = s.path.isEmpty() ? usualPath() : s.path;
        s.backend = load(s.loadedFrom);
    }
    return s.backend;
}

bool SoundModule::Tried()
{
    ModuleState& s = state();
    QMutexLocker lock(&s.lock);
    return s.tried;
}

QString SoundModule::Path()
{
    ModuleState& s = state();
    QMutexLocker lock(&s.lock);
    if (s.tried)
        return s.loadedFrom;
    return s.path.isEmpty() ? usualPath() : s.path;
}

void SoundModule::SetPathForTests(const QString& path)
{
    ModuleState& s = state();
    QMutexLocker lock(&s.lock);
    s.path = path;
    s.tried = false;
    s.backend = nullptr;
}

} // namespace gv
