// Audio: the sound device and its mixing channels. The device opens once, on first use or by
// Init(); without one (no sound hardware, a headless machine without the dummy driver) every
// sound plays silently after a single logged line, and nothing else changes.
#pragma once

#include <cstdint>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class Audio {
public:
    // Opens SDL's audio subsystem and the mixer; later calls answer the first result until
    // Shutdown. Also registers the .wav and .ogg loaders of AudioClip.
    static bool Init();
    // Starts opening the device on a worker thread, so the probe of the sound hardware runs while
    // the first scene loads; the next Init (or the first sound) waits for it and answers its result.
    static void OpenInBackground();
    // The background open is still at work (sounds cannot start yet).
    static bool Opening();
    // As Init, but false at once, without waiting, while the background open is at work.
    static bool TryInit();
    static bool IsAvailable();
    // Stops every sound and closes the device (the end of the program, tests).
    static void Shutdown();
    // Channels that are sounding now (paused ones included), the music stream counted as one.
    static int PlayingChannels();
    static void StopAll();

    // ---- for AudioSource ----
    // A started sound: its channel and the number of that start (a channel is reused later).
    struct Voice {
        int channel = -1;
        std::uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
    };
    // Starts the chunk on a free channel at `volume` (0..1). Nothing starts (an empty voice)
    // without a device or chunk, or at volume 0.
    static Voice Start(Mix_Chunk* chunk, bool loop, float volume);
    // Starts the mixer's one music stream, looping, at `volume`; an empty voice without a device
    // or music, at volume 0, or while another start holds the stream (the caller then plays the
    // sound as a chunk).
    static Voice StartMusic(_Mix_Music* music, float volume);
    static bool IsPlaying(const Voice& voice);
    static void Stop(const Voice& voice);
    static void SetVolume(const Voice& voice, float volume);
};

} // namespace engine
