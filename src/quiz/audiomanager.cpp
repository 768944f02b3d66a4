#include "quiz/audiomanager.h"

#include "platform/audio.h"
#include "settings/playerprefsservice.h"

#include <algorithm>

namespace gv {

AudioManager* AudioManager::instance = nullptr;

AudioManager::AudioManager(QObject* parent, PlayerPrefsService* prefs)
    : GameObject(parent)
{
    instance = this;
    DontDestroyOnLoad();
    if (!prefs)
        prefs = PlayerPrefsService::Instance();
    SetVolume(prefs ? prefs->GetVolume() : 1.0f);
    if (prefs)
        connect(prefs, &PlayerPrefsService::volumeChanged, this, [this](float v) { SetVolume(v); });
}

Audio& AudioManager::Output()
{
    // The sound system is first touched when something plays: starting the app costs no device
    // look-up, and the players get the volumes then. The experience loop starts stopped.
    Audio& audio = Audio::Get();
    if (&audio != applied_) {
        applied_ = &audio;
        audio.StopLoop();
        ApplyVolume(audio);
    }
    return audio;
}

AudioManager::~AudioManager()
{
    if (instance == this)
        instance = nullptr;
}

void AudioManager::ApplyVolume(Audio& audio) const
{
    // The stored volume is applied once, on the two players. The global output stays at full
    // volume: the preference setter also sets it, and both together would square the volume
    // (0.5 heard as 0.25, and only after the slider had been touched).
    audio.SetMasterVolume(1.0f);
    audio.SetEffectVolume(volume_);
    audio.SetLoopVolume(efxSource_experience_volume_mult * volume_);
}

void AudioManager::PlaySingle(const QString& clip)
{
    if (clip.isEmpty())
        return;
    Output().PlayOneShot(clip);
}

void AudioManager::SetVolume(float newVolume)
{
    volume_ = std::clamp(newVolume, 0.0f, 1.0f);
    if (applied_)
        ApplyVolume(Output());
}

void AudioManager::ExperieceGainPlay() { Output().PlayLoop(experienceClip); }

void AudioManager::ExperieceGainStop() { Output().StopLoop(); }

} // namespace gv
