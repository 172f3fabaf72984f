#include "screens/audio/Volumes.h"

#include "screens/audio/AudioManager.h"
#include "screens/audio/AudioPlayer.h"

#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <cmath>

namespace Volumes {

namespace {

AudioPlayer* Player(bool music) {
    AudioManager* audio = AudioManager::Ins;
    if (audio == nullptr) return nullptr;
    return music ? audio->MusicPlayer.Get() : audio->SfxPlayer.Get();
}

float Stored(const char* key) {
    const float value = engine::PlayerPrefs::GetFloat(key, 1.0f);
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}

float Get(bool music) {
    AudioPlayer* p = Player(music);
    return p != nullptr ? p->Vol() : Stored(music ? MUSIC_KEY : SOUND_KEY);
}

void Set(bool music, float volume) {
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (AudioPlayer* p = Player(music)) {
        p->SetVol(volume);
        return;
    }
    engine::PlayerPrefs::SetFloat(music ? MUSIC_KEY : SOUND_KEY, volume);
    engine::PlayerPrefs::Save();
}

} // namespace

float Music() { return Get(true); }
float Sound() { return Get(false); }
void SetMusic(float volume) { Set(true, volume); }
void SetSound(float volume) { Set(false, volume); }

} // namespace Volumes
