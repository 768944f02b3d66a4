/*
 * Turns a noun into "article noun" text, has it rendered to samples, and plays the result as a WAV
 * file. SpeakControl builds the text and hands it to the shared WordSpeaker, which looks in its
 * text-to-file map first and renders only on a miss. Failures along that path return false, and
 * nothing is played.
 */
#include "quiz/wordspeaker.h"

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/soundmodule.h"
#include "records/article.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

namespace gv {

namespace {

// Appends the value low byte first whatever the host's byte order, as RIFF requires: 36 becomes 24
// 00 00 00 in hex.
void PutLe32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void PutLe16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

} // namespace

// synth_ is declared before moduleVoice_, so !synth_ already tests the moved-in pointer; swapping
// the members would break this.
WordSpeaker::WordSpeaker(std::unique_ptr<SpeechSynth> synth)
    : synth_(std::move(synth)), moduleVoice_(!synth_)
{
}

SpeechSynth* WordSpeaker::synth()
{
    if (moduleVoice_ && !voiceTried_) {
        // Set before the attempt, so a failed load is not repeated on later calls.
        voiceTried_ = true;
        if (const SoundBackend* backend = SoundModule::Backend()) {
            QString why;
            synth_.reset(backend->makeSpeech(&why));
            if (!synth_)
                Log::Debug(QStringLiteral("speech: ") + why);
        }
    }
    return synth_.get();
}

WordSpeaker::~WordSpeaker() = default;

QByteArray WordSpeaker::WaveFile(const QByteArray& samples, int sampleRate)
{
    const quint32 dataSize = quint32(samples.size());
    QByteArray out;
    out.reserve(44 + samples.size());
    out.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the samples,
    // so 1000 sample bytes give 1036.
    PutLe32(out, 36 + dataSize);
    out.append("WAVEfmt ", 8);
    PutLe32(out, 16);                      // format chunk size
    PutLe16(out, 1);                       // PCM
    PutLe16(out, 1);                       // mono
    PutLe32(out, quint32(sampleRate));
    PutLe32(out, quint32(sampleRate) * 2); // bytes per second
    PutLe16(out, 2);                       // bytes per frame
    PutLe16(out, 16);                      // bits per sample
    out.append("data", 4);
    PutLe32(out, dataSize);
    out.append(samples);
    return out;
}

namespace {
// Not owned: whoever installs a speaker must keep it alive until it is replaced.
WordSpeaker* installedSpeaker = nullptr;
}

SpeakControl::SpeakControl(QObject* parent)
    : GameObject(parent), button_(new ButtonElement(this))
{
    button_->SetLabel(QStringLiteral("Vorlesen"));
    button_->SetInteractable(false);
    connect(button_, &ButtonElement::clicked, this, [this] { Speak(); });
}

void SpeakControl::SetWord(int genus, const QString& noun)
{
    const QString word = noun.trimmed();
    // Genus 2 with " Haus " gives "das Haus"; a blank noun or a genus outside 0 to 2 gives an
    // empty text, which disables the button.
    const QString text = word.isEmpty() || genus < 0 || genus > 2
                             ? QString()
                             : ArticleHandler::Lookup(genus, false).article + QLatin1Char(' ') + word;
    button_->SetInteractable(!text.isEmpty());
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
}

bool SpeakControl::Speak()
{
    if (text_.isEmpty())
        return false;
    return Speaker().Speak(text_);
}

WordSpeaker& SpeakControl::Speaker()
{
    if (installedSpeaker)
        return *installedSpeaker;
    static WordSpeaker app;
    return app;
}

WordSpeaker* SpeakControl::ReplaceSpeaker(WordSpeaker* speaker)
{
    WordSpeaker* previous = installedSpeaker;
    installedSpeaker = speaker;
    return previous;
}

bool WordSpeaker::Speak(const QString& rawText)
{
    const QString text = rawText.simplified();
    if (text.isEmpty() || text.size() > maxTextLength)
        return false;
    QString file = files_.value(text);
    if (file.isEmpty()) {
        SpeechSynth* voice = synth();
        if (!voice)
            return false;
        const QByteArray samples = voice->Render(text);
        if (samples.isEmpty())
            return false;
        // Created when the first sound is stored; an invalid folder is dropped so the next call
        // tries again.
        if (!dir_) {
            dir_ = std::make_unique<QTemporaryDir>();
            if (!dir_->isValid()) {
                Log::Debug(QStringLiteral("speech: no temporary folder for the spoken words"));
                dir_.reset();
                return false;
            }
        }
        // The hash gives a fixed-length name free of characters a file system might reject.
        const QString name =
            QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex()) +
            QStringLiteral(".wav");
        file = dir_->filePath(name);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(WaveFile(samples, voice->SampleRate())) < 0) {
            Log::Debug(QStringLiteral("speech: could not write ") + file);
            return false;
        }
        // Closing flushes the buffered data before the player opens the file. Only then is the
        // text cached, so a failed write is rendered anew next time.
        out.close();
        files_.insert(text, file);
    }
    Audio::Get().PlayOneShot(file);
    return true;
}

} // namespace gv
