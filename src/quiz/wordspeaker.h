#pragma once
// Says a noun with its article aloud ("die Zeitung"), in a German voice.
//
//   gv::WordSpeaker speaker;               // eSpeak NG's German voice, played through gv::Audio
//   speaker.Speak("die Zeitung");          // renders once, then plays the cached sound
//
// The voice renders into memory; the sound is written once per text as a WAV file into a
// temporary folder the speaker owns (removed with it) and played on the effect player, so it
// follows the volume setting like every other sound. Without a voice (eSpeak NG's data missing)
// Speak() returns false and nothing plays. Tests hand in their own synthesizer.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace gv {

// Turns a German text into 16-bit mono PCM samples.
class SpeechSynth {
public:
    virtual ~SpeechSynth() = default;
    // Little-endian 16-bit samples; empty when the text could not be spoken.
    virtual QByteArray Render(const QString& text) = 0;
    virtual int SampleRate() const = 0;
};

// eSpeak NG with its German voice. The library keeps one global state, so every EspeakSynth
// shares it; it is set up on first use.
class EspeakSynth : public SpeechSynth {
public:
    QByteArray Render(const QString& text) override;
    int SampleRate() const override;
    // Whether the German voice could be loaded.
    static bool Available();
};

class WordSpeaker {
public:
    // Takes the synthesizer; nullptr means eSpeak NG.
    explicit WordSpeaker(std::unique_ptr<SpeechSynth> synth = nullptr);
    ~WordSpeaker();
    WordSpeaker(const WordSpeaker&) = delete;
    WordSpeaker& operator=(const WordSpeaker&) = delete;

    // Plays the text; false (and silence) when it cannot be spoken. At most 200 characters.
    bool Speak(const QString& text);
    // The sound file a text was rendered to (empty before its first Speak).
    QString CachedFile(const QString& text) const { return files_.value(text); }

    // A RIFF/WAVE file of 16-bit mono samples.
    static QByteArray WaveFile(const QByteArray& samples, int sampleRate);

    static constexpr int maxTextLength = 200;

private:
    std::unique_ptr<SpeechSynth> synth_;
    std::unique_ptr<QTemporaryDir> dir_;
    QHash<QString, QString> files_;
};

} // namespace gv
