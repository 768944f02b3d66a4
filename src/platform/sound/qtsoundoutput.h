#pragma once
// The sound module's output: Qt Multimedia's QSoundEffect, a few voices per file used in turn so
// that a clip can overlap itself. Only the module (and its tests) include this.
#include "soundbackend.h"

#include <QHash>
#include <QList>
#include <memory>

class QSoundEffect;

namespace gv {

class QtSoundOutput : public SoundOutput {
public:
    explicit QtSoundOutput(bool detectDevice);
    ~QtSoundOutput() override;
    QtSoundOutput(const QtSoundOutput&) = delete;
    QtSoundOutput& operator=(const QtSoundOutput&) = delete;

    bool HasDevice() const override { return hasDevice_; }
    void PlayOneShot(const QString& path, float volume) override;
    void SetOneShotVolume(float volume) override;
    void PlayLoop(const QString& path, float volume) override;
    void StopLoop() override;
    void SetLoopVolume(float volume) override;

    static constexpr int kVoicesPerClip = 4;
    // Voices made so far (all files).
    int VoiceCount() const;

private:
    struct Voices {
        QList<QSoundEffect*> effects;
        int next = 0;
    };
    bool hasDevice_ = false;
    QHash<QString, Voices> voices_;
    std::unique_ptr<QSoundEffect> loop_;
};

} // namespace gv
