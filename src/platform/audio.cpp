/*
 * Turns clip names into sound, either through Qt effect objects or as a list of recorded requests.
 * Callers reach the current implementation through one shared slot: an installed replacement wins,
 * otherwise a QtAudio is built on first use. A one-shot name is resolved to a file once, gets a
 * small pool of preloaded voices, and later plays take those voices in turn. The loop has a single
 * effect of its own, rebuilt at each start. Stored volumes are clamped to 0..1, and what a player
 * gets is the master volume times its own.
 */
#include "audio.h"

#include "files.h"
#include "log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace gv {
namespace {

float clamp01(float v)
{
    if (!(v >= 0.0f)) // also NaN
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// The replacement is borrowed, so whoever installed it must keep it alive while it is in place;
// the QtAudio is owned here.
struct AudioSlot {
    Audio* replacement = nullptr;
    std::unique_ptr<QtAudio> qt;
};

// A function-local static is built on the first call, so it is ready even when used during static
// initialisation.
AudioSlot& slot()
{
    static AudioSlot s;
    return s;
}

} // namespace

Audio& Audio::Get()
{
    AudioSlot& s = slot();
    if (s.replacement)
        return *s.replacement;
    // Reached only without a replacement, so a test that installs its double first never creates
    // sound objects.
    if (!s.qt) {
        // GENUVO_NO_SOUND=1 keeps the app away from the sound system (automated runs).
        s.qt = std::make_unique<QtAudio>(qEnvironmentVariableIsSet("GENUVO_NO_SOUND")
                                             ? QtAudio::Device::Silent : QtAudio::Device::Detect);
        // Sound objects must go before the application object does.
        if (QCoreApplication::instance())
            qAddPostRoutine([] { slot().qt.reset(); });
    }
    return *s.qt;
}

Audio* Audio::Replace(Audio* audio)
{
    Audio* previous = slot().replacement;
    slot().replacement = audio;
    return previous;
}

// "right" and "right.wav" both become sounds/right.wav, and an ending such as ".WAV" is kept as
// written. A name with a slash is taken as the path itself, with no folder or extension added.
QString Audio::ClipPath(const QString& clip)
{
    if (clip.isEmpty())
        return {};
    if (clip.contains(QLatin1Char('/')))
        return Files::FileExists(clip) ? clip : QString();
    const QString folder = Files::Join(Files::PackagedDataPath(), QStringLiteral("sounds"));
    const QString name = clip.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)
        ? clip : clip + QStringLiteral(".wav");
    const QString path = Files::Join(folder, name);
    return Files::FileExists(path) ? path : QString();
}

// ---------------------------------------------------------------------------------------------

QtAudio::QtAudio(Device device)
{
    // The short circuit matters: with Silent the device list is not even queried.
    hasDevice_ = device == Device::Detect && !QMediaDevices::audioOutputs().isEmpty();
    if (!hasDevice_)
        Log::Debug(device == Device::Detect ? QStringLiteral("No audio output device: sound is off")
                                           : QStringLiteral("Sound is off"));
}

QtAudio::~QtAudio()
{
    // The effects have no parent object, so the pool has to delete them itself.
    for (Voices& v : voices_)
        qDeleteAll(v.effects);
}

// The returned pointer leads into the hash and may dangle after the next insert, so use it at once
// and don't keep it. A missing clip is not stored: its file is looked for again on each request,
// but logged only once.
QtAudio::Voices* QtAudio::voicesFor(const QString& clip)
{
    auto it = voices_.find(clip);
    if (it != voices_.end())
        return &*it;
    const QString path = ClipPath(clip);
    if (path.isEmpty()) {
        if (!missingLogged_.contains(clip)) {
            missingLogged_.append(clip);
            Log::Debug(QStringLiteral("Sound clip not found: ") + clip);
        }
        return nullptr;
    }
    Voices voices;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    for (int i = 0; i < kVoicesPerClip; ++i) {
        auto* effect = new QSoundEffect();
        effect->setSource(url);
        effect->setVolume(masterVolume_ * effectVolume_);
        voices.effects.append(effect);
    }
    return &*voices_.insert(clip, voices);
}

void QtAudio::PlayOneShot(const QString& clip)
{
    if (!hasDevice_)
        return;
    Voices* voices = voicesFor(clip);
    if (!voices)
        return;
    // Voices are used in turn; the state the device reports is never consulted, so nothing
    // waits on it. With all voices busy the oldest one starts again.
    QSoundEffect* effect = voices->effects.at(voices->next);
    // With four voices the index runs 0, 1, 2, 3, 0, so a fifth play in quick succession restarts
    // the first voice.
    voices->next = (voices->next + 1) % int(voices->effects.size());
    effect->setVolume(masterVolume_ * effectVolume_);
    effect->play();
}

void QtAudio::SetEffectVolume(float volume)
{
    effectVolume_ = clamp01(volume);
    applyVolumes();
}

void QtAudio::PlayLoop(const QString& clip)
{
    StopLoop();
    // Set after StopLoop, which clears it, and before the early returns, so LoopPlaying reports
    // the request even without a device or file.
    loopClip_ = clip;
    if (!hasDevice_)
        return;
    const QString path = ClipPath(clip);
    if (path.isEmpty()) {
        Log::Debug(QStringLiteral("Sound clip not found: ") + clip);
        return;
    }
    loop_ = std::make_unique<QSoundEffect>();
    loop_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    loop_->setLoopCount(QSoundEffect::Infinite);
    loop_->setVolume(masterVolume_ * loopVolume_);
    loop_->play();
}

void QtAudio::StopLoop()
{
    loopClip_.clear();
    if (loop_) {
        loop_->stop();
        loop_.reset();
    }
}

void QtAudio::SetLoopVolume(float volume)
{
    loopVolume_ = clamp01(volume);
    applyVolumes();
}

void QtAudio::SetMasterVolume(float volume)
{
    masterVolume_ = clamp01(volume);
    applyVolumes();
}

// Reaches voices that are already sounding, not just later plays: master 0.5 and effect 0.8 give
// 0.4.
void QtAudio::applyVolumes()
{
    for (Voices& v : voices_)
        for (QSoundEffect* e : v.effects)
            e->setVolume(masterVolume_ * effectVolume_);
    if (loop_)
        loop_->setVolume(masterVolume_ * loopVolume_);
}

// ---------------------------------------------------------------------------------------------

void RecordingAudio::PlayOneShot(const QString& clip)
{
    // The product is stored as it stands now; later volume changes leave recorded events alone.
    events_.append({Event::OneShot, clip, masterVolume_ * effectVolume_});
}

void RecordingAudio::SetEffectVolume(float volume) { effectVolume_ = clamp01(volume); }

void RecordingAudio::PlayLoop(const QString& clip)
{
    loopClip_ = clip;
    events_.append({Event::LoopStart, clip, masterVolume_ * loopVolume_});
}

void RecordingAudio::StopLoop()
{
    // Recorded before the name is cleared, so the event tells which loop ended; with no loop
    // running the clip is empty.
    events_.append({Event::LoopStop, loopClip_, 0.0f});
    loopClip_.clear();
}

void RecordingAudio::SetLoopVolume(float volume) { loopVolume_ = clamp01(volume); }

void RecordingAudio::SetMasterVolume(float volume) { masterVolume_ = clamp01(volume); }

QStringList RecordingAudio::OneShots() const
{
    QStringList out;
    for (const Event& e : events_)
        if (e.kind == Event::OneShot)
            out.append(e.clip);
    return out;
}

} // namespace gv
