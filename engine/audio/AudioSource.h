// AudioSource: a component that plays clips: one main clip (Play, Stop, looping for music) and
// any number of overlapping one-shots. A volume of 0 starts nothing; a looping clip held back by
// it starts as soon as the volume is raised. Disabling or destroying the source silences it;
// enabling it plays the clip when playOnAwake is set.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;

    float volume() const { return volume_; }
    // Clamped to 0..1; applies to what is sounding now.
    void SetVolume(float v);

    // Starts the clip from its beginning (stopping the main clip if it was sounding). Nothing
    // without a clip, on a disabled source, or at volume 0 (a looping clip then waits for volume).
    void Play();
    // Plays `oneShot` once over whatever sounds (the main clip and other one-shots), at
    // volume × volumeScale; nothing at a volume of 0. Stop() silences it too.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the main clip and the one-shots.
    void Stop();
    // The main clip is sounding (or, looping, waiting for a volume above 0 or for the device,
    // still opening in the background; sounds that do not loop are dropped then).
    bool isPlaying() const;
    // One-shots still sounding.
    int OneShotsPlaying() const;

    void OnEnable() override;
    // Starts music that was held back while the sound device was still opening.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Sound {
        Audio::Voice voice;
        std::shared_ptr<AudioClip> clip; // kept while it sounds
        float scale = 1.0f;
    };
    void StartMain();
    void Prune();

    float volume_ = 1.0f;
    Sound main_;
    bool waitingForVolume_ = false;
    bool waitingForDevice_ = false; // a looping main clip asked for while the device was opening
    std::vector<Sound> oneShots_;
};

} // namespace engine
