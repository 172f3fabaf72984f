/*
 * Plays one main clip and a list of one-shots through voices that Audio hands out. Play, enabling
 * the source, Update and a raised volume all lead to StartMain, which drops the old main voice
 * first, so a source holds at most one main sound. Two flags remember a looping clip that could
 * not start yet; Stop clears them too, so it also cancels a start that was held back.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float v) {
    // NaN and both infinities count as 0, so positive infinity gives silence, not full volume.
    volume_ = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
    Audio::SetVolume(main_.voice, volume_);
    for (auto& s : oneShots_) Audio::SetVolume(s.voice, volume_ * s.scale);
    if (waitingForVolume_ && volume_ > 0.0f && isActiveAndEnabled()) StartMain();
}

void AudioSource::StartMain() {
    Audio::Stop(main_.voice);
    main_ = {};
    waitingForVolume_ = false;
    waitingForDevice_ = false;
    if (!clip) return;
    if (!(volume_ > 0.0f)) {
        // Silent: nothing starts. Music remembers to start once it may be heard.
        waitingForVolume_ = loop;
        return;
    }
    // Comes after the volume test: a clip held back by volume that is raised while the device
    // opens passes through here again and then waits for the device.
    if (Audio::Opening()) {
        // The first frames do not wait for the sound hardware; music starts once it is open.
        waitingForDevice_ = loop;
        return;
    }
    // Looping music streams; a stream already held by another source leaves this one a chunk.
    if (loop) main_.voice = Audio::StartMusic(clip->music(), volume_);
    // No voice yet means the clip does not loop or its stream gave none.
    if (!main_.voice) main_.voice = Audio::Start(clip->chunk(), loop, volume_);
    if (main_.voice) main_.clip = clip;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on " + GetName() + ": cannot play while disabled");
        return;
    }
    StartMain();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // The scale may exceed 1 and is stored that way; only the product is clamped. Volume 0.25 with
    // scale 2 sounds at 0.5.
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    float v = Mathf::Clamp01(volume_ * scale);
    if (!(v > 0.0f)) return;
    // The only place where single finished one-shots leave the list.
    Prune();
    Sound s;
    s.voice = Audio::Start(oneShot->chunk(), false, v);
    if (!s.voice) return;
    s.clip = oneShot;
    s.scale = scale;
    oneShots_.push_back(std::move(s));
}

void AudioSource::Stop() {
    Audio::Stop(main_.voice);
    main_ = {};
    waitingForVolume_ = false;
    waitingForDevice_ = false;
    for (auto& s : oneShots_) Audio::Stop(s.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return waitingForVolume_ || waitingForDevice_ || Audio::IsPlaying(main_.voice); }

void AudioSource::Update() {
    if (waitingForDevice_ && !Audio::Opening()) StartMain();
}

int AudioSource::OneShotsPlaying() const {
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [](const Sound& s) { return Audio::IsPlaying(s.voice); }));
}

void AudioSource::Prune() {
    oneShots_.erase(
        std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Sound& s) { return !Audio::IsPlaying(s.voice); }),
        oneShots_.end());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) StartMain();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace engine

REGISTER_COMPONENT(engine::AudioSource) {
    r.Field("clip", &engine::AudioSource::clip);
    r.Field("loop", &engine::AudioSource::loop);
    r.Field("playOnAwake", &engine::AudioSource::playOnAwake);
    // Goes through the setter, so a value set by name is clamped and reaches the sounding voices.
    r.Property("volume", &engine::AudioSource::volume, &engine::AudioSource::SetVolume);
    r.Method("Play", &engine::AudioSource::Play);
    r.Method("Stop", &engine::AudioSource::Stop);
}
