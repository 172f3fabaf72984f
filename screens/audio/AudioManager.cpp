#include "screens/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

namespace {

std::mt19937& Random() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

} // namespace

void AudioManager::SeedRandom(std::uint32_t seed) { Random().seed(seed); }

int AudioManager::PickIndex(int n) {
    if (n <= 0) return -1;
    return std::uniform_int_distribution<int>(0, n - 1)(Random());
}

void AudioManager::PlayRandomMusic() {
    int index = PickIndex(static_cast<int>(MusicList.size()));
    if (index < 0) return;
    if (AudioPlayer* music = MusicPlayer.Get()) music->Play(MusicList[static_cast<std::size_t>(index)]);
}

void AudioManager::VideoPlayStart() {
    AudioPlayer* music = MusicPlayer.Get();
    if (!music) return;
    if (music->Vol() < 1.0f) {
        musicIsOn = false;
        return;
    }
    musicIsOn = true;
    music->SetVol(0.0f);
}

void AudioManager::VideoPlayCancel() {
    if (!musicIsOn) return;
    if (AudioPlayer* music = MusicPlayer.Get()) music->SetVol(1.0f);
    PlayRandomMusic();
}

void AutoAudioBtn::OnPointerClick(engine::PointerEventData& e) {
    (void)e;
    AudioManager* audio = AudioManager::Ins;
    if (!audio) return;
    if (AudioPlayer* sfx = audio->SfxPlayer.Get()) sfx->Play(AudioClipPath);
}

void PlaySfxOnShow::OnEnable() {
    AudioManager* audio = AudioManager::Ins;
    if (!audio) return;
    if (AudioPlayer* sfx = audio->SfxPlayer.Get()) sfx->Play(clip);
}

void SettingToggle::Awake() {
    _toggle = GetComponent<engine::Toggle>();
    if (engine::Toggle* t = _toggle.Get()) {
        listener_ = t->onValueChanged.AddListener([this](bool isOn) { OnToggle(isOn); });
    }
}

void SettingToggle::OnDestroy() {
    if (engine::Toggle* t = _toggle.Get()) t->onValueChanged.RemoveListener(listener_);
}

void SettingToggle::OnToggle(bool isOn) {
    if (engine::GameObject* on = onNode.Get()) on->SetActive(isOn);
    if (engine::GameObject* off = offNode.Get()) off->SetActive(!isOn);
}
