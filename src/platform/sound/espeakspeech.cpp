/*
 * Turns text into 16-bit samples with eSpeak NG. Each public call takes the one mutex and then
 * runs a set-up whose outcome, good or bad, is kept for the life of the process. Render() passes a
 * byte array to the library as user data, and the callback appends each piece of sound to it.
 */
#include "espeakspeech.h"

#include <QMutex>

#include <espeak-ng/speak_lib.h>

namespace gv {
namespace {

// eSpeak NG's state is global: one set-up and one rendering at a time.
QMutex& EspeakLock()
{
    static QMutex lock;
    return lock;
}

struct EspeakState {
    bool tried = false;
    bool ready = false;
    // Reported by SampleRate() when the library could not be initialised; otherwise the library's
    // own rate replaces it.
    int sampleRate = 22050;
    QString failure;
};

EspeakState& Espeak()
{
    static EspeakState state;
    return state;
}

int CollectSamples(short* wav, int count, espeak_EVENT* events)
{
    // The library marks the end of a synthesis with a null wav, which adds no samples.
    if (!wav || count <= 0 || !events)
        return 0;
    auto* out = static_cast<QByteArray*>(events->user_data);
    if (out)
        out->append(reinterpret_cast<const char*>(wav), qsizetype(count) * qsizetype(sizeof(short)));
    // Zero lets the synthesis go on; 1 would stop it.
    return 0;
}

// Under EspeakLock.
bool EnsureEspeak()
{
    EspeakState& state = Espeak();
    if (state.tried)
        return state.ready;
    // Set before the first library call, so a failed set-up is not repeated and later calls get
    // false with the same reason.
    state.tried = true;
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) {
        state.failure = QStringLiteral("the eSpeak NG data could not be loaded");
        return false;
    }
    state.sampleRate = rate;
    espeak_SetSynthCallback(CollectSamples);
    if (espeak_SetVoiceByName("de") != EE_OK) {
        state.failure = QStringLiteral("eSpeak NG has no German voice");
        return false;
    }
    // A little slower than the default, as for learners.
    espeak_SetParameter(espeakRATE, 150, 0);
    state.ready = true;
    return true;
}

} // namespace

bool EspeakSpeech::Load(QString* why)
{
    QMutexLocker lock(&EspeakLock());
    const bool ready = EnsureEspeak();
    if (!ready && why)
        *why = Espeak().failure;
    return ready;
}

int EspeakSpeech::SampleRate() const
{
    QMutexLocker lock(&EspeakLock());
    EnsureEspeak();
    return Espeak().sampleRate;
}

QByteArray EspeakSpeech::Render(const QString& text)
{
    QMutexLocker lock(&EspeakLock());
    if (!EnsureEspeak())
        return {};
    QByteArray samples;
    // The size passed below counts the terminating zero that QByteArray keeps after its data:
    // "Tag" is passed as 4 bytes.
    const QByteArray utf8 = text.toUtf8();
    // espeakCHARS_UTF8 without SSML: the text is read as plain text, never as markup.
    const espeak_ERROR status = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, &samples);
    espeak_Synchronize();
    if (status != EE_OK)
        return {};
    return samples;
}

} // namespace gv
