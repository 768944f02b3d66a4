/*
 * Routes sound requests either to an installed replacement or to one lazily created DeviceAudio.
 * Playing or preparing goes through output(), which makes the device side at most once; volume
 * setters and StopLoop only reach an output that already exists. Volumes are therefore kept as
 * clamped fields and pushed to the device when it appears. Clip names become file paths only at
 * play time, and RecordingAudio skips both steps and just logs the requests.
 */
#include "audio.h"

#include "files.h"
#include "log.h"
#include "soundmodule.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace gv {
namespace {

float clamp01(float v)
{
    // Comparisons with NaN are false, so the negated test sends it to 0, where a plain v < 0 would
    // let it through.
    if (!(v >= 0.0f)) // also NaN
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

struct AudioSlot {
    Audio* replacement = nullptr;
    std::unique_ptr<DeviceAudio> app;
};

AudioSlot& slot()
{
    static AudioSlot s;
    return s;
}

} // namespace

Audio& Audio::Get()
{
    AudioSlot& s = slot();
    // Checked first so that no DeviceAudio is created while a replacement is installed.
    if (s.replacement)
        return *s.replacement;
    if (!s.app) {
        // GENUVO_NO_SOUND=1 keeps the app away from the sound system (automated runs).
        s.app = std::make_unique<DeviceAudio>(qEnvironmentVariableIsSet("GENUVO_NO_SOUND")
                                                  ? DeviceAudio::Device::Silent : DeviceAudio::Device::Detect);
        // Sound objects must go before the application object does.
        if (QCoreApplication::instance())
            qAddPostRoutine([] { slot().app.reset(); });
    }
    return *s.app;
}

Audio* Audio::Replace(Audio* audio)
{
    // Only the pointer is stored: the caller keeps ownership and must restore the previous one
    // before its object dies.
    Audio* previous = slot().replacement;
    slot().replacement = audio;
    return previous;
}

QString Audio::ClipPath(const QString& clip)
{
    if (clip.isEmpty())
        return {};
    // A name with a slash is taken as a path as it stands, with no suffix added.
    if (clip.contains(QLatin1Char('/')))
        return Files::FileExists(clip) ? clip : QString();
    const QString folder = Files::Join(Files::PackagedDataPath(), QStringLiteral("sounds"));
    const QString name = clip.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)
        ? clip : clip + QStringLiteral(".wav");
    const QString path = Files::Join(folder, name);
    return Files::FileExists(path) ? path : QString();
}

// ---------------------------------------------------------------------------------------------

DeviceAudio::DeviceAudio(Device device)
{
    // Marking the output as tried while make_ stays empty makes output() return null from then on,
    // so the module is never loaded.
    if (device == Device::Silent) {
        outputTried_ = true;
        Log::Debug(QStringLiteral("Sound is off"));
        return;
    }
    make_ = []() -> std::unique_ptr<SoundOutput> {
        const SoundBackend* backend = SoundModule::Backend();
        if (!backend)
            return nullptr; // the module said why
        return std::unique_ptr<SoundOutput>(backend->makeOutput(true));
    };
}

DeviceAudio::DeviceAudio(OutputMaker make) : make_(std::move(make)) {}

DeviceAudio::~DeviceAudio() = default;

SoundOutput* DeviceAudio::output()
{
    if (!outputTried_) {
        // Set before the attempt, so a failure is remembered and later sounds neither retry nor
        // log again.
        outputTried_ = true;
        if (make_)
            output_ = make_();
        hasDevice_ = output_ && output_->HasDevice();
        if (output_ && !hasDevice_)
            Log::Debug(QStringLiteral("No audio output device: sound is off"));
        // Volumes set before the device existed were only stored, so they are applied now.
        if (hasDevice_) {
            output_->SetOneShotVolume(masterVolume_ * effectVolume_);
            output_->SetLoopVolume(masterVolume_ * loopVolume_);
        }
    }
    return hasDevice_ ? output_.get() : nullptr;
}

void DeviceAudio::Prepare() { output(); }

void DeviceAudio::PlayOneShot(const QString& clip)
{
    SoundOutput* out = output();
    if (!out)
        return;
    const QString path = ClipPath(clip);
    if (path.isEmpty()) {
        // Each missing name is logged once, however often it is played.
        if (!missingLogged_.contains(clip)) {
            missingLogged_.append(clip);
            Log::Debug(QStringLiteral("Sound clip not found: ") + clip);
        }
        return;
    }
    // The product is the effective volume: master 0.5 and effect 0.8 play at 0.4.
    out->PlayOneShot(QFileInfo(path).absoluteFilePath(), masterVolume_ * effectVolume_);
}

void DeviceAudio::SetEffectVolume(float volume)
{
    effectVolume_ = clamp01(volume);
    if (output_ && hasDevice_)
        output_->SetOneShotVolume(masterVolume_ * effectVolume_);
}

void DeviceAudio::PlayLoop(const QString& clip)
{
    StopLoop();
    // Recorded before the device and file checks, so LoopPlaying() is true even when nothing can
    // be heard.
    loopClip_ = clip;
    SoundOutput* out = output();
    if (!out)
        return;
    const QString path = ClipPath(clip);
    if (path.isEmpty()) {
        Log::Debug(QStringLiteral("Sound clip not found: ") + clip);
        return;
    }
    out->PlayLoop(QFileInfo(path).absoluteFilePath(), masterVolume_ * loopVolume_);
}

void DeviceAudio::StopLoop()
{
    loopClip_.clear();
    // Tests output_ instead of calling output(), because stopping must not load the sound module.
    if (output_ && hasDevice_)
        output_->StopLoop();
}

void DeviceAudio::SetLoopVolume(float volume)
{
    loopVolume_ = clamp01(volume);
    if (output_ && hasDevice_)
        output_->SetLoopVolume(masterVolume_ * loopVolume_);
}

void DeviceAudio::SetMasterVolume(float volume)
{
    masterVolume_ = clamp01(volume);
    if (output_ && hasDevice_) {
        output_->SetOneShotVolume(masterVolume_ * effectVolume_);
        output_->SetLoopVolume(masterVolume_ * loopVolume_);
    }
}

// ---------------------------------------------------------------------------------------------

void RecordingAudio::PlayOneShot(const QString& clip)
{
    events_.append({Event::OneShot, clip, masterVolume_ * effectVolume_});
}

void RecordingAudio::SetEffectVolume(float volume) { effectVolume_ = clamp01(volume); }

void RecordingAudio::PlayLoop(const QString& clip)
{
    loopClip_ = clip;
    // Replacing a running loop adds no LoopStop event here.
    events_.append({Event::LoopStart, clip, masterVolume_ * loopVolume_});
}

void RecordingAudio::StopLoop()
{
    // Logged before the name is cleared; with no loop running, the event carries an empty clip.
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
