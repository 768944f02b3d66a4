/*
 * Plays sound files through QSoundEffect. A one-shot path gets its set of effects on its first
 * play, and they stay until the destructor, so later plays reuse them. The loop is one separate
 * effect, made anew by each PlayLoop(). Without a device no effect is made, and the volume setters
 * find nothing to change.
 */
#include "qtsoundoutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace gv {

// With detectDevice false the && stops before Qt is asked for devices. The answer is fixed here,
// so a device connected later is not noticed.
QtSoundOutput::QtSoundOutput(bool detectDevice)
    : hasDevice_(detectDevice && !QMediaDevices::audioOutputs().isEmpty())
{
}

QtSoundOutput::~QtSoundOutput()
{
    for (Voices& v : voices_)
        qDeleteAll(v.effects);
}

int QtSoundOutput::VoiceCount() const
{
    int n = 0;
    for (const Voices& v : voices_)
        n += int(v.effects.size());
    return n;
}

void QtSoundOutput::PlayOneShot(const QString& path, float volume)
{
    if (!hasDevice_)
        return;
    auto it = voices_.find(path);
    if (it == voices_.end()) {
        Voices voices;
        const QUrl url = QUrl::fromLocalFile(path);
        for (int i = 0; i < kVoicesPerClip; ++i) {
            auto* effect = new QSoundEffect();
            effect->setSource(url);
            effect->setVolume(volume);
            voices.effects.append(effect);
        }
        it = voices_.insert(path, voices);
    }
    // Voices are used in turn; the state the device reports is never consulted, so nothing
    // waits on it. With all voices busy the oldest one starts again.
    QSoundEffect* effect = it->effects.at(it->next);
    // With four voices next runs 0, 1, 2, 3, 0, so the fifth play restarts the first voice.
    it->next = (it->next + 1) % int(it->effects.size());
    effect->setVolume(volume);
    effect->play();
}

void QtSoundOutput::SetOneShotVolume(float volume)
{
    for (Voices& v : voices_)
        for (QSoundEffect* e : v.effects)
            e->setVolume(volume);
}

void QtSoundOutput::PlayLoop(const QString& path, float volume)
{
    // Comes before the device check and drops the old effect, so the same path starts again from
    // its beginning.
    StopLoop();
    if (!hasDevice_)
        return;
    loop_ = std::make_unique<QSoundEffect>();
    loop_->setSource(QUrl::fromLocalFile(path));
    loop_->setLoopCount(QSoundEffect::Infinite);
    loop_->setVolume(volume);
    loop_->play();
}

void QtSoundOutput::StopLoop()
{
    if (loop_) {
        loop_->stop();
        loop_.reset();
    }
}

void QtSoundOutput::SetLoopVolume(float volume)
{
    if (loop_)
        loop_->setVolume(volume);
}

} // namespace gv
