// AudioPlayer: one of the game's sound channels (music, effects, voice) over the audio source on
// its object, with its own volume kept in the preferences under saveKey.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

class AudioPlayer : public engine::Behaviour {
public:
    std::string saveKey = "Vol";
    float defalutVol = 1.0f;
    float _vol = 1.0f;
    engine::Ref<engine::AudioSource> _source;

    float Vol() const { return _vol; }
    // Applies the volume and stores it at once (it survives a restart).
    void SetVol(float value);
    engine::AudioSource* Source() const { return _source.Get(); }

    // Nothing when the clip is missing or the volume is 0. A looping source (music) switches to
    // the clip; any other plays it once over whatever sounds.
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    // Loads the clip by resource path first (a downloaded file wins); a path that loads nothing
    // plays nothing.
    void Play(const std::string& clipPath);

    void Awake() override;
};
