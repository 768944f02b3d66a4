#pragma once
// Sound output: one effect player on which one-shot clips overlap, one looping player, and a
// global output volume that scales both.
//
//   gv::Audio& audio = gv::Audio::Get();
//   audio.PlayOneShot("right");        // data/sounds/right.wav, overlapping whatever plays
//   audio.SetEffectVolume(0.8f);       // the effect player's own volume
//   audio.PlayLoop("xp-loop");         // until StopLoop()
//   audio.SetMasterVolume(0.5f);       // global output volume, scales every player
//
// Clips are named by file name without extension, found in the packaged data folder's
// "sounds" folder (a name with ".wav" or a path also works). A missing clip logs one line and
// stays silent. Without an audio output device everything is silent and nothing waits: the
// players never report "still playing" from the device, only what was asked of them.
//
// Tests install a recording double:
//   gv::RecordingAudio rec;
//   gv::ScopedAudio use(&rec);
//   ...; EXPECT_EQ(rec.OneShots(), QStringList{"right"});
#include "soundbackend.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace gv {

class Audio {
public:
    virtual ~Audio() = default;

    // Plays a clip once on the effect player; clips already playing go on.
    virtual void PlayOneShot(const QString& clip) = 0;
    // Effect player's volume, 0..1 (clamped).
    virtual void SetEffectVolume(float volume) = 0;
    virtual float EffectVolume() const = 0;

    // The looping player: plays `clip` over and over until stopped; a second PlayLoop replaces it.
    virtual void PlayLoop(const QString& clip) = 0;
    virtual void StopLoop() = 0;
    // Whether a loop was started and not stopped (not whether the device is producing sound).
    virtual bool LoopPlaying() const = 0;
    virtual void SetLoopVolume(float volume) = 0;
    virtual float LoopVolume() const = 0;

    // Global output volume, 0..1 (clamped); multiplies the players' volumes.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;

    // Gets the device ready ahead of the first sound (a round about to start); nothing else
    // changes. Does nothing where there is nothing to get ready.
    virtual void Prepare() {}

    // The app's audio: a DeviceAudio created on first use unless replaced (silent when the
    // environment variable GENUVO_NO_SOUND is set). Replace(nullptr) goes
    // back to it; it returns the replacement installed before (nullptr for the default).
    static Audio& Get();
    static Audio* Replace(Audio* audio);

    // The file a clip name stands for, or an empty text when there is none.
    static QString ClipPath(const QString& clip);
};

// The app's audio on the output device. The device side (Qt Multimedia) lives in the sound
// module, which is loaded and asked for the device only when the first sound plays (or at
// Prepare()): starting the app and changing volumes touch no sound system. Each clip gets a few
// voices used in turn, so the same clip can overlap itself. Without the module or a device
// everything is silent (one log line says why).
class DeviceAudio : public Audio {
public:
    // Detect: the module's output on the default device. Silent: never load the module.
    enum class Device { Detect, Silent };
    explicit DeviceAudio(Device device = Device::Detect);
    // Tests: the output `make` returns, asked for on the first play (nullptr: silent).
    using OutputMaker = std::function<std::unique_ptr<SoundOutput>()>;
    explicit DeviceAudio(OutputMaker make);
    ~DeviceAudio() override;
    DeviceAudio(const DeviceAudio&) = delete;
    DeviceAudio& operator=(const DeviceAudio&) = delete;

    void PlayOneShot(const QString& clip) override;
    void SetEffectVolume(float volume) override;
    float EffectVolume() const override { return effectVolume_; }
    void PlayLoop(const QString& clip) override;
    void StopLoop() override;
    bool LoopPlaying() const override { return !loopClip_.isEmpty(); }
    void SetLoopVolume(float volume) override;
    float LoopVolume() const override { return loopVolume_; }
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return masterVolume_; }
    // Loads the module and asks for the device now, so that the first sound does not wait.
    void Prepare() override;

    // Whether the output was asked for (a sound played, or Prepare()).
    bool OutputMade() const { return outputTried_; }
    // False when no output device was found (or before the output was made): nothing plays.
    bool HasDevice() const { return hasDevice_; }

private:
    SoundOutput* output();

    OutputMaker make_;
    bool outputTried_ = false;
    bool hasDevice_ = false;
    float effectVolume_ = 1.0f;
    float loopVolume_ = 1.0f;
    float masterVolume_ = 1.0f;
    std::unique_ptr<SoundOutput> output_;
    QStringList missingLogged_;
    QString loopClip_;
};

// Records what was asked, plays nothing.
class RecordingAudio : public Audio {
public:
    struct Event {
        enum Kind { OneShot, LoopStart, LoopStop } kind;
        QString clip;
        float effectiveVolume; // master x player volume at that moment
    };

    void PlayOneShot(const QString& clip) override;
    void SetEffectVolume(float volume) override;
    float EffectVolume() const override { return effectVolume_; }
    void PlayLoop(const QString& clip) override;
    void StopLoop() override;
    bool LoopPlaying() const override { return !loopClip_.isEmpty(); }
    void SetLoopVolume(float volume) override;
    float LoopVolume() const override { return loopVolume_; }
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return masterVolume_; }

    const QList<Event>& Events() const { return events_; }
    // The one-shot clips in the order played.
    QStringList OneShots() const;
    const QString& LoopClip() const { return loopClip_; }
    void Clear() { events_.clear(); }

private:
    QList<Event> events_;
    float effectVolume_ = 1.0f;
    float loopVolume_ = 1.0f;
    float masterVolume_ = 1.0f;
    QString loopClip_;
};

class ScopedAudio {
public:
    explicit ScopedAudio(Audio* audio) : previous_(Audio::Replace(audio)) {}
    ~ScopedAudio() { Audio::Replace(previous_); }
    ScopedAudio(const ScopedAudio&) = delete;
    ScopedAudio& operator=(const ScopedAudio&) = delete;

private:
    Audio* previous_;
};

} // namespace gv
