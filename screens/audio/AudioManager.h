// AudioManager: the start scene's sound, three players (music, effects, voice), the music list
// and the game's own effect clips; and the small components that play a click or a show sound
// and show a switch's on or off picture.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "foundation/util/Singleton.h"
#include "screens/audio/AudioPlayer.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Toggle;
} // namespace engine

class AudioManager : public Singleton<AudioManager> {
public:
    engine::Ref<AudioPlayer> MusicPlayer;
    engine::Ref<AudioPlayer> SfxPlayer;
    engine::Ref<AudioPlayer> VoicePlayer;
    // Resource paths of music clips.
    std::vector<std::string> MusicList;
    std::shared_ptr<engine::AudioClip> Block_Fly;
    std::shared_ptr<engine::AudioClip> Block_Destroy;
    std::shared_ptr<engine::AudioClip> Game_Win;
    std::shared_ptr<engine::AudioClip> GetCoin;
    bool musicIsOn = false;

    // Plays one path of the list, picked uniformly (it may be the one already playing).
    void PlayRandomMusic();
    // Silences the music for a video (storing volume 0) when it is fully on; remembers whether it was.
    void VideoPlayStart();
    // Turns the music back on after the video when it was on before.
    void VideoPlayCancel();

    // The random source of the music pick (tests seed it).
    static void SeedRandom(std::uint32_t seed);
    // The index the next pick would use for a list of n (tests).
    static int PickIndex(int n);
};

// Plays a click sound on the effects player when its object is clicked.
class AutoAudioBtn : public engine::Behaviour, public engine::IPointerClickHandler, public engine::IPointerDownHandler {
public:
    std::string AudioClipPath = "Audio/click";
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override { (void)e; }
};

// Plays a sound on the effects player every time its object becomes active.
class PlaySfxOnShow : public engine::Behaviour {
public:
    std::string clip;
    void OnEnable() override;
};

// Shows onNode while the toggle beside it is on and offNode while it is off, from its first change.
class SettingToggle : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> onNode;
    engine::Ref<engine::GameObject> offNode;
    engine::Ref<engine::Toggle> _toggle;

    void Awake() override;
    void OnDestroy() override;
    void OnToggle(bool isOn);

private:
    std::uint64_t listener_ = 0;
};
