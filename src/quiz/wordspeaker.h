#pragma once
// Says a noun with its article aloud ("die Zeitung"), in a German voice.
//
//   gv::WordSpeaker speaker;               // the sound module's German voice, played through gv::Audio
//   speaker.Speak("die Zeitung");          // renders once, then plays the cached sound
//
// The voice renders into memory; the sound is written once per text as a WAV file into a
// temporary folder the speaker owns (removed with it) and played on the effect player, so it
// follows the volume setting like every other sound. The voice (eSpeak NG, in the sound module)
// is loaded at the first Speak(). Without a voice (the module or eSpeak NG's data missing)
// Speak() returns false and nothing plays. Tests hand in their own synthesizer.
#include "platform/gameobject.h"
#include "platform/speech.h"
#include "platform/ui.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace gv {

class WordSpeaker {
public:
    // Takes the synthesizer; nullptr means the sound module's voice, loaded at the first Speak().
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
    SpeechSynth* synth();

    std::unique_ptr<SpeechSynth> synth_;
    bool moduleVoice_ = false; // synth_ is to come from the sound module
    bool voiceTried_ = false;
    std::unique_ptr<QTemporaryDir> dir_;
    QHash<QString, QString> files_;
};

// The speaker button of a word card: says the card's noun with its article ("die Zeitung").
// All cards share one speaker (the app's; tests replace it).
class SpeakControl : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A speak control belongs to a word card")
    Q_PROPERTY(gv::ButtonElement* button READ Button CONSTANT)
    Q_PROPERTY(QString text READ Text NOTIFY textChanged)

public:
    explicit SpeakControl(QObject* parent = nullptr);

    // genus 0 to 2 (the singular's article), or plural for "die" with the plural form; an empty
    // noun disables the button.
    void SetWord(int genus, const QString& noun);
    const QString& Text() const { return text_; }
    ButtonElement* Button() const { return button_; }
    // Says the text now (the button's click and the key P); false when there is nothing to say.
    Q_INVOKABLE bool Speak();

    static WordSpeaker& Speaker();
    // Installs a speaker (nullptr: back to the app's); returns the one installed before.
    static WordSpeaker* ReplaceSpeaker(WordSpeaker* speaker);

signals:
    void textChanged();

private:
    ButtonElement* button_;
    QString text_;
};

} // namespace gv
