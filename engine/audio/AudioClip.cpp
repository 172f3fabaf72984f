/*
 * Keeps the bytes of a sound file and makes them playable on demand, either decoded whole as a
 * chunk or streamed as music. Creation checks only the headers; the first call to chunk() or
 * music() does the real work, and a failure there is remembered so that it is logged once. While
 * the device is still opening both return null without recording a failure, so a later call tries
 * again. The two forms share the file's bytes, which are dropped after decoding unless a stream
 * still reads them.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <cstdint>

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {
namespace {

// Lowest byte first: 10 00 00 00 (hex) gives 16. The caller makes sure four bytes exist at `at`.
// The cast to unsigned char keeps bytes above 0x7F from being sign-extended over the higher ones.
std::uint32_t Le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

// A RIFF/WAVE file whose chunks, walked from the header, hold a format chunk and a data chunk:
// enough to refuse a damaged file at load time without decoding every sound up front.
bool LooksLikeWav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    bool format = false, data = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        // Held in 64 bits so that adding the offset to a size near 4 GB cannot wrap round and pass
        // the bounds check.
        const std::uint64_t size = Le32(b, at + 4);
        if (b.compare(at, 4, "fmt ") == 0) format = size >= 16 && at + 8 + size <= b.size();
        if (b.compare(at, 4, "data") == 0) data = true; // some writers state a longer data chunk
        if (format && data) return true;
        // Chunks are padded to an even length: a size of 25 moves on by 8 + 26 = 34 bytes.
        at += 8 + static_cast<std::size_t>(size + (size & 1));
    }
    return false;
}

bool LooksLikeSound(const std::string& b) { return LooksLikeWav(b) || (b.size() >= 4 && b.compare(0, 4, "OggS") == 0); }

std::string LastElement(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[maybe_unused]] const bool g_loaders = [] {
    AudioClip::RegisterLoader();
    return true;
}();

} // namespace

// The stream must be freed here, while bytes_, which it reads from, still exists.
AudioClip::~AudioClip() {
    if (music_) Mix_FreeMusic(music_);
    if (chunk_) Mix_FreeChunk(chunk_);
}

float AudioClip::length() {
    // Asking the stream avoids decoding a long sound just to measure it. It also leaves the stream
    // open, so a later decode keeps bytes_. Without a usable duration the clip is decoded and
    // Decode sets length_.
    if (!chunk_ && music()) {
        const double seconds = Mix_MusicDuration(music_);
        if (seconds > 0) return static_cast<float>(seconds);
    }
    chunk();
    return length_;
}

Mix_Music* AudioClip::music() {
    // Once the clip is decoded with no stream open, bytes_ is empty and this returns null.
    if (music_ || musicFailed_ || bytes_.empty() || !Audio::TryInit()) return music_;
    // The stream reads from bytes_, which stay while the music is open.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
        musicFailed_ = true;
        Log::Warning("AudioClip " + name + ": cannot stream (" + Mix_GetError() + "); decoded whole instead");
    }
    return music_;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::string bytes, std::string* error) {
    if (!LooksLikeSound(bytes)) {
        if (error) *error = "not a WAV or OGG file";
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->bytes_ = std::move(bytes);
    return clip;
}

void AudioClip::RegisterLoader() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const std::string& path, const std::string& bytes) {
        // A clip that does not decode is reported by Resources itself.
        return FromBytes(LastElement(path), bytes);
    });
}

Mix_Chunk* AudioClip::chunk() {
    if (!chunk_ && !failed_ && Audio::TryInit()) Decode(nullptr);
    return chunk_;
}

bool AudioClip::Decode(std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk_) {
        failed_ = true;
        std::string why = std::string("cannot decode: ") + Mix_GetError();
        if (error) {
            *error = why;
        } else {
            Log::Warning("AudioClip " + name + ": " + why);
        }
        return false;
    }
    // The chunk has its own decoded samples, so the file's bytes can go. clear() alone would keep
    // the capacity.
    if (!music_) {
        bytes_.clear();
        bytes_.shrink_to_fit();
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The mixer converts a chunk to the device's format on loading, so the length follows from
    // that format and not the file's: at 44100 Hz, 16-bit stereo, a frame is 4 bytes and 176400
    // bytes last one second.
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        if (bytesPerFrame > 0)
            length_ = static_cast<float>(chunk_->alen) / static_cast<float>(bytesPerFrame) / frequency;
    }
    return true;
}

} // namespace engine
