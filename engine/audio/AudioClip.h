// AudioClip: a sound from a WAV or OGG file, loaded by resource path
// (Resources::Load<AudioClip>("Audio/click")). Loading only checks the file's header and keeps
// its bytes; the sound is decoded when it is first played (or its length asked) on a device.
// Looping music streams from those bytes instead of being decoded whole.
#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A clip from a file's bytes; null, with `error` saying why, for bytes that are neither WAV
    // (a RIFF file with its format and data chunks) nor OGG. Bytes that pass that check and still
    // do not decode are logged once, when the clip is first played.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::string bytes, std::string* error = nullptr);
    // Registers the .wav and .ogg loaders with Resources (once; Audio::Init calls it too).
    static void RegisterLoader();

    // The last element of the resource path.
    std::string name;
    // Seconds; 0 without a device or when the clip does not decode. A clip that streams as
    // music is measured on its stream, others are decoded first.
    float length();
    // The decoded sound, decoded on first use (the device opened first when it is not yet);
    // null without a device, and while the device is still opening in the background.
    Mix_Chunk* chunk();
    // The clip as a stream over its bytes, opened on first use; null without a device, when it
    // does not open, or once the clip was decoded whole (play the chunk then).
    _Mix_Music* music();

private:
    AudioClip() = default;
    bool Decode(std::string* error);

    std::string bytes_;
    Mix_Chunk* chunk_ = nullptr;
    _Mix_Music* music_ = nullptr;
    bool musicFailed_ = false;
    bool failed_ = false;
    float length_ = 0.0f;
};

} // namespace engine
