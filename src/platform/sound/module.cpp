// The sound module's entry: the one symbol the app looks up (soundbackend.h).
#include "espeakspeech.h"
#include "qtsoundoutput.h"

namespace {

gv::SoundOutput* MakeOutput(bool detectDevice) { return new gv::QtSoundOutput(detectDevice); }

gv::SpeechSynth* MakeSpeech(QString* why)
{
    if (!gv::EspeakSpeech::Load(why))
        return nullptr;
    return new gv::EspeakSpeech();
}

const gv::SoundBackend backend{gv::SoundBackend::kVersion, &MakeOutput, &MakeSpeech};

} // namespace

extern "C" __attribute__((visibility("default"))) const gv::SoundBackend* genuvo_sound_backend()
{
    return &backend;
}
