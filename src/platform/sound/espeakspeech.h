#pragma once
// The sound module's voice: eSpeak NG with its German voice. The library keeps one global state,
// so every EspeakSpeech shares it; it is set up by the first Load(). Only the module (and its
// tests) include this.
#include "speech.h"

namespace gv {

class EspeakSpeech : public SpeechSynth {
public:
    QByteArray Render(const QString& text) override;
    int SampleRate() const override;
    // Sets the voice up (once); false with the reason in *why when it cannot be loaded.
    static bool Load(QString* why = nullptr);
};

} // namespace gv
