#pragma once
// The device side of sound and speech, kept in a module of its own (genuvo_sound) that the app
// loads when the first sound plays (gv::SoundModule). The app itself links neither the media
// library nor the speech library: starting it maps neither, and a machine where the module or
// its libraries cannot be loaded runs silent.
//
// The module has no state of the app's and logs nothing itself: it plays the files it is given
// at the volumes it is given and answers in return values; the app's side (gv::Audio, the word
// speaker) decides, logs and keeps the volumes.
//
//   const gv::SoundBackend* backend = gv::SoundModule::Backend();   // nullptr: silent
//   std::unique_ptr<gv::SoundOutput> out(backend->makeOutput(true));
//   out->PlayOneShot("/usr/share/genuvo/sounds/right.wav", 0.8f);
#include "speech.h"

#include <QString>

namespace gv {

// One output device: one-shot clips that overlap (each file gets a few voices used in turn),
// one looping clip. Paths are absolute paths of WAV files.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // False when no output device was found: nothing plays.
    virtual bool HasDevice() const = 0;
    virtual void PlayOneShot(const QString& path, float volume) = 0;
    // The volume of every one-shot voice made so far.
    virtual void SetOneShotVolume(float volume) = 0;
    // Replaces a loop that plays.
    virtual void PlayLoop(const QString& path, float volume) = 0;
    virtual void StopLoop() = 0;
    virtual void SetLoopVolume(float volume) = 0;
};

// What the module hands out. Made objects belong to the caller.
struct SoundBackend {
    // Bumped when this interface changes: a module of another version is not used.
    static constexpr int kVersion = 1;
    int version = kVersion;
    // detectDevice false: never touch a device (HasDevice() false).
    SoundOutput* (*makeOutput)(bool detectDevice) = nullptr;
    // The German voice; nullptr with the reason in *why when it cannot be loaded.
    SpeechSynth* (*makeSpeech)(QString* why) = nullptr;
};

} // namespace gv

// The module's one exported symbol.
#define GENUVO_SOUND_BACKEND_SYMBOL "genuvo_sound_backend"
extern "C" {
typedef const gv::SoundBackend* (*GenuvoSoundBackendFunction)();
}
