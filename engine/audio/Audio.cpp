#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int FIRST_CHANNELS = 16;
constexpr int MAX_CHANNELS = 128;
constexpr int MUSIC_CHANNEL = -2; // the channel of a voice on the music stream

struct AudioState {
    bool tried = false;
    SDL_Thread* opener = nullptr; // the background open, while it has not been waited for
    SDL_atomic_t openerDone{};    // set by the opener as its last step
    std::string openError;        // what the open said when it failed (logged on the main thread)
    bool available = false;
    std::uint64_t pauseHook = 0;
    std::uint64_t nextId = 1;
    // The start that owns each channel (0: none of ours), and the one that owns the music stream.
    std::vector<std::uint64_t> owners;
    std::uint64_t musicOwner = 0;
};

// Never destroyed: sources that outlive main (held by other statics) still stop cleanly.
AudioState& State() {
    static AudioState* s = new AudioState();
    return *s;
}

int MixVolume(float volume) { return static_cast<int>(std::lround(Mathf::Clamp01(volume) * MIX_MAX_VOLUME)); }

bool Owns(const Audio::Voice& v) {
    auto& s = State();
    if (v.channel == MUSIC_CHANNEL) return v.id != 0 && s.musicOwner == v.id;
    return v.id != 0 && v.channel >= 0 && static_cast<std::size_t>(v.channel) < s.owners.size() &&
           s.owners[static_cast<std::size_t>(v.channel)] == v.id;
}

int FreeChannel() {
    auto& s = State();
    for (std::size_t i = 0; i < s.owners.size(); ++i) {
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    }
    if (s.owners.size() >= MAX_CHANNELS) return -1;
    int more = static_cast<int>(std::min<std::size_t>(s.owners.size() * 2, MAX_CHANNELS));
    int first = static_cast<int>(s.owners.size());
    s.owners.resize(static_cast<std::size_t>(Mix_AllocateChannels(more)), 0);
    return static_cast<int>(s.owners.size()) > first ? first : -1;
}

// Opens the subsystem and the mixer; empty on success, otherwise why not. Touches no state of
// ours, so it can run on the opener thread.
std::string OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why.empty() ? "the mixer did not open" : why;
    }
    Mix_Init(MIX_INIT_OGG); // WAV needs nothing; without OGG support .ogg clips fail to load, logged
    return {};
}

} // namespace

void Audio::OpenInBackground() {
    auto& s = State();
    AudioClip::RegisterLoader();
    if (s.tried || s.opener != nullptr) return;
    SDL_AtomicSet(&s.openerDone, 0);
    // An SDL thread, not a std::thread: SDL frees what it keeps per thread only for its own.
    s.opener = SDL_CreateThread(
        [](void*) {
            State().openError = OpenDevice();
            SDL_AtomicSet(&State().openerDone, 1);
            return 0;
        },
        "audio-open", nullptr);
    if (s.opener == nullptr) Log::Info(std::string("Audio: opening the device on this thread: ") + SDL_GetError());
}

bool Audio::Opening() {
    auto& s = State();
    return s.opener != nullptr && SDL_AtomicGet(&s.openerDone) == 0;
}

bool Audio::TryInit() { return Opening() ? false : Init(); }

bool Audio::Init() {
    auto& s = State();
    AudioClip::RegisterLoader();
    if (s.tried) return s.available;
    s.tried = true;
    if (s.opener != nullptr) {
        SDL_WaitThread(s.opener, nullptr);
        s.opener = nullptr;
    } else {
        s.openError = OpenDevice();
    }
    if (!s.openError.empty()) {
        Log::Warning("Audio: no sound device (" + s.openError + "); sounds stay silent");
        return false;
    }
    s.owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(FIRST_CHANNELS)), 0);
    s.available = true;
    if (s.pauseHook == 0) {
        s.pauseHook = Application::AddPauseHook([](bool paused) {
            if (!State().available) return;
            if (paused) {
                Mix_Pause(-1);
                Mix_PauseMusic();
            } else {
                Mix_Resume(-1);
                Mix_ResumeMusic();
            }
        });
    }
    return true;
}

bool Audio::IsAvailable() { return State().available; }

void Audio::Shutdown() {
    auto& s = State();
    if (s.opener != nullptr) Init(); // a device still opening is closed like an open one
    if (s.pauseHook != 0) {
        Application::RemoveHook(s.pauseHook);
        s.pauseHook = 0;
    }
    if (s.available) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.owners.clear();
    s.musicOwner = 0;
    s.available = false;
    s.tried = false;
}

int Audio::PlayingChannels() {
    if (!State().available) return 0;
    return Mix_Playing(-1) + (State().musicOwner != 0 && Mix_PlayingMusic() ? 1 : 0);
}

void Audio::StopAll() {
    auto& s = State();
    if (!s.available) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    std::fill(s.owners.begin(), s.owners.end(), 0);
    s.musicOwner = 0;
}

Audio::Voice Audio::Start(Mix_Chunk* chunk, bool loop, float volume) {
    if (!chunk || !(volume > 0.0f) || !Init()) return {};
    int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("Audio: every channel is busy; a sound was dropped");
        return {};
    }
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning(std::string("Audio: a sound would not play: ") + Mix_GetError());
        return {};
    }
    auto& s = State();
    Voice v{channel, s.nextId++};
    s.owners[static_cast<std::size_t>(channel)] = v.id;
    return v;
}

Audio::Voice Audio::StartMusic(Mix_Music* music, float volume) {
    if (!music || !(volume > 0.0f) || !Init()) return {};
    auto& s = State();
    if (s.musicOwner != 0 && Mix_PlayingMusic()) return {};
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(music, -1) != 0) {
        Log::Warning(std::string("Audio: the music would not play: ") + Mix_GetError());
        return {};
    }
    Voice v{MUSIC_CHANNEL, s.nextId++};
    s.musicOwner = v.id;
    return v;
}

bool Audio::IsPlaying(const Voice& voice) {
    if (!State().available || !Owns(voice)) return false;
    return voice.channel == MUSIC_CHANNEL ? Mix_PlayingMusic() != 0 : Mix_Playing(voice.channel) != 0;
}

void Audio::Stop(const Voice& voice) {
    if (!State().available || !Owns(voice)) return;
    if (voice.channel == MUSIC_CHANNEL) {
        Mix_HaltMusic();
        State().musicOwner = 0;
        return;
    }
    Mix_HaltChannel(voice.channel);
    State().owners[static_cast<std::size_t>(voice.channel)] = 0;
}

void Audio::SetVolume(const Voice& voice, float volume) {
    if (!State().available || !Owns(voice)) return;
    if (voice.channel == MUSIC_CHANNEL) {
        Mix_VolumeMusic(MixVolume(volume));
    } else {
        Mix_Volume(voice.channel, MixVolume(volume));
    }
}

} // namespace engine
