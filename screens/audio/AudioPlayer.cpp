#include "screens/audio/AudioPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/resources/UResources.h"

#include <algorithm>
#include <cmath>

void AudioPlayer::Awake() {
    _source = GetComponent<engine::AudioSource>();
    float stored = engine::PlayerPrefs::GetFloat(saveKey, defalutVol);
    // A damaged preference must not make the channel louder than full or quieter than silent.
    _vol = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : defalutVol;
    if (engine::AudioSource* s = _source.Get()) s->SetVolume(_vol);
}

void AudioPlayer::SetVol(float value) {
    _vol = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (engine::AudioSource* s = _source.Get()) s->SetVolume(_vol);
    engine::PlayerPrefs::SetFloat(saveKey, _vol);
    engine::PlayerPrefs::Save();
}

void AudioPlayer::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !(_vol > 0.0f)) return;
    engine::AudioSource* s = _source.Get();
    if (!s) return;
    if (!s->loop) {
        s->PlayOneShot(clip);
        return;
    }
    s->Stop();
    s->clip = clip;
    s->Play();
}

void AudioPlayer::Play(const std::string& clipPath) {
    if (clipPath.empty()) return;
    engine::AudioClip::RegisterLoader();
    Play(VornPlugin::Update::UResources::Load<engine::AudioClip>(clipPath));
}
