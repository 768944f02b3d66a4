#pragma once
// Speech: a German text turned into sound samples (16-bit mono PCM). The app's voice lives in
// the sound module (soundbackend.h); tests hand in their own.
#include <QByteArray>
#include <QString>

namespace gv {

class SpeechSynth {
public:
    virtual ~SpeechSynth() = default;
    // Little-endian 16-bit samples; empty when the text could not be spoken.
    virtual QByteArray Render(const QString& text) = 0;
    virtual int SampleRate() const = 0;
};

} // namespace gv
