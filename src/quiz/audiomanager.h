#pragma once
// AudioManager: the single long-lived sound player (AudioManager::instance). Clips are the names of
// the files in data/sounds (without ".wav"); everything goes through gv::Audio, so without a
// device the app stays silent and nothing waits.
//
//   AudioManager::instance->PlaySingle(QStringLiteral("right"));  // once, overlapping
//   AudioManager::instance->SetVolume(0.8f);  // effects 0.8, the experience loop 0.4
//   AudioManager::instance->ExperieceGainPlay();  ...  ExperieceGainStop();
//
// It takes the stored volume when created and follows PlayerPrefsService::volumeChanged. The
// volume is that of the players (effects v, experience loop 0.5 v); the global output is kept at
// 1, so a stored 0.5 is heard as 0.5 from the start on and after every change.
#include "platform/gameobject.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace gv {

class Audio;
class PlayerPrefsService;

class AudioManager : public GameObject, public SingleInstance<AudioManager> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AudioManager is created by the loading screen")

public:
    // Becomes `instance`, survives screen changes, takes the stored volume from `prefs` (or the
    // live preference service when null) and stops the experience loop.
    explicit AudioManager(QObject* parent = nullptr, PlayerPrefsService* prefs = nullptr);
    ~AudioManager() override;

    static AudioManager* instance;

    Q_INVOKABLE void PlaySingle(const QString& clip);
    void SetVolume(float newVolume);
    void ExperieceGainPlay();
    void ExperieceGainStop();

    float Volume() const { return volume_; }

    // Settings.
    const float efxSource_experience_volume_mult = 0.5f;
    const float lowPitchRange = 0.95f;
    const float highPitchRange = 1.05f;
    QString experienceClip = QStringLiteral("xp-loop");

private:
    // The engine's audio, with this manager's volumes applied (again after it was replaced).
    Audio& Output();
    void ApplyVolume(Audio& audio) const;
    float volume_ = 1.0f;
    const Audio* applied_ = nullptr;
};

} // namespace gv
