// AudioClip: a sound decoded from a WAV or OGG file, loaded by resource path
// (Resources::Load<AudioClip>("Audio/click")). Without a sound device the clip keeps its bytes
// and decodes when a device is there.
#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A clip from a file's bytes; null, with `error` saying why, for bytes that are neither WAV
    // nor OGG (or that the mixer cannot decode).
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::string bytes, std::string* error = nullptr);
    // Registers the .wav and .ogg loaders with Resources (once; Audio::Init calls it too).
    static void RegisterLoader();

    // The last element of the resource path.
    std::string name;
    // Seconds; 0 while the clip is not decoded (no device).
    float length() const { return length_; }
    // The decoded sound, decoding it first when the device came after the loading; null without
    // a device.
    Mix_Chunk* chunk();

private:
    AudioClip() = default;
    bool Decode(std::string* error);

    std::string bytes_;
    Mix_Chunk* chunk_ = nullptr;
    bool failed_ = false;
    float length_ = 0.0f;
};

} // namespace engine
