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
    Audio::Get().StopLoop();
}

AudioManager::~AudioManager()
{
    if (instance == this)
        instance = nullptr;
}

void AudioManager::PlaySingle(const QString& clip)
{
    if (clip.isEmpty())
        return;
    Audio::Get().PlayOneShot(clip);
}

void AudioManager::SetVolume(float newVolume)
{
    volume_ = std::clamp(newVolume, 0.0f, 1.0f);
    Audio::Get().SetEffectVolume(volume_);
    Audio::Get().SetLoopVolume(efxSource_experience_volume_mult * volume_);
}

void AudioManager::ExperieceGainPlay() { Audio::Get().PlayLoop(experienceClip); }

void AudioManager::ExperieceGainStop() { Audio::Get().StopLoop(); }

} // namespace gv
