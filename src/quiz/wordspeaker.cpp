/*
 * Speaks a noun with its article: SpeakControl builds the text, WordSpeaker turns it into a WAV
 * file and plays it, and EspeakSynth renders the samples. Each text is rendered once per speaker
 * and then played from its file. The engine is set up on first use, behind one lock that the
 * synth's methods take, because its state is shared by the whole process.
 */
#include "quiz/wordspeaker.h"

#include "platform/audio.h"
#include "platform/log.h"
#include "records/article.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QtEndian>

#include <espeak-ng/speak_lib.h>

namespace gv {

namespace {

// eSpeak NG's state is global: one set-up and one rendering at a time.
QMutex& EspeakLock()
{
    static QMutex lock;
    return lock;
}

// "tried" makes the set-up a single attempt per process: after a failure "ready" stays false and
// later calls return at once. The sample rate is a default until the engine reports its own.
struct EspeakState {
    bool tried = false;
    bool ready = false;
    int sampleRate = 22050;
};

EspeakState& Espeak()
{
    static EspeakState state;
    return state;
}

// eSpeak NG calls this with blocks of samples during Render; user_data is the byte array Render
// passed in. count is in samples, so 100 samples append 200 bytes. Returning 0 lets the synthesis
// go on.
int CollectSamples(short* wav, int count, espeak_EVENT* events)
{
    if (!wav || count <= 0 || !events)
        return 0;
    auto* out = static_cast<QByteArray*>(events->user_data);
    if (out)
        out->append(reinterpret_cast<const char*>(wav), qsizetype(count) * qsizetype(sizeof(short)));
    return 0;
}

// The caller must hold EspeakLock, since this reads and writes the shared state without locking.
// The lock is not recursive, so it must not be taken again here.
bool EnsureEspeak()
{
    EspeakState& state = Espeak();
    if (state.tried)
        return state.ready;
    state.tried = true;
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) {
        Log::Debug(QStringLiteral("speech: the eSpeak NG data could not be loaded"));
        return false;
    }
    state.sampleRate = rate;
    espeak_SetSynthCallback(CollectSamples);
    if (espeak_SetVoiceByName("de") != EE_OK) {
        Log::Debug(QStringLiteral("speech: eSpeak NG has no German voice"));
        return false;
    }
    // A little slower than the default, as for learners.
    espeak_SetParameter(espeakRATE, 150, 0);
    state.ready = true;
    return true;
}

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

bool EspeakSynth::Available()
{
    QMutexLocker lock(&EspeakLock());
    return EnsureEspeak();
}

int EspeakSynth::SampleRate() const
{
    QMutexLocker lock(&EspeakLock());
    EnsureEspeak();
    return Espeak().sampleRate;
}

QByteArray EspeakSynth::Render(const QString& text)
{
    QMutexLocker lock(&EspeakLock());
    if (!EnsureEspeak())
        return {};
    // The callback appends to this local array, which works because the engine runs synchronously
    // and is done before the method returns. The length passed below is one more than the text, to
    // include the closing zero byte.
    QByteArray samples;
    const QByteArray utf8 = text.toUtf8();
    // espeakCHARS_UTF8 without SSML: the text is read as plain text, never as markup.
    const espeak_ERROR status = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, &samples);
    espeak_Synchronize();
    if (status != EE_OK)
        return {};
    return samples;
}

WordSpeaker::WordSpeaker(std::unique_ptr<SpeechSynth> synth)
    : synth_(synth ? std::move(synth) : std::make_unique<EspeakSynth>())
{
}

WordSpeaker::~WordSpeaker() = default;

// The header takes 44 bytes, and the RIFF size leaves out the first 8 of them, hence 36 +
// dataSize. One second at 22050 Hz is 44100 data bytes, a RIFF size of 44136 and a file of 44144
// bytes.
QByteArray WordSpeaker::WaveFile(const QByteArray& samples, int sampleRate)
{
    const quint32 dataSize = quint32(samples.size());
    QByteArray out;
    out.reserve(44 + samples.size());
    out.append("RIFF", 4);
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

// An empty noun or a genus outside 0 to 2 gives an empty text, which disables the button and makes
// Speak return false.
void SpeakControl::SetWord(int genus, const QString& noun)
{
    const QString word = noun.trimmed();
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

// Returns the previous speaker so the caller can put it back; null brings back the app's own one.
WordSpeaker* SpeakControl::ReplaceSpeaker(WordSpeaker* speaker)
{
    WordSpeaker* previous = installedSpeaker;
    installedSpeaker = speaker;
    return previous;
}

bool WordSpeaker::Speak(const QString& rawText)
{
    // Blanks are normalised before the lookup, so "die  Zeitung" and "die Zeitung" share one file.
    const QString text = rawText.simplified();
    if (text.isEmpty() || text.size() > maxTextLength)
        return false;
    QString file = files_.value(text);
    if (file.isEmpty()) {
        const QByteArray samples = synth_->Render(text);
        if (samples.isEmpty())
            return false;
        if (!dir_) {
            dir_ = std::make_unique<QTemporaryDir>();
            if (!dir_->isValid()) {
                Log::Debug(QStringLiteral("speech: no temporary folder for the spoken words"));
                // Dropping the invalid folder lets the next call try again.
                dir_.reset();
                return false;
            }
        }
        // The hash gives a file name of plain hex digits, whatever characters the text holds.
        const QString name =
            QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex()) +
            QStringLiteral(".wav");
        file = dir_->filePath(name);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(WaveFile(samples, synth_->SampleRate())) < 0) {
            Log::Debug(QStringLiteral("speech: could not write ") + file);
            return false;
        }
        out.close();
        // Stored only after the file was written, so a failed attempt is rendered afresh next
        // time.
        files_.insert(text, file);
    }
    Audio::Get().PlayOneShot(file);
    return true;
}

} // namespace gv
