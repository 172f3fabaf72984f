// Sounds: the effects the rules play by name ("Block_Fly", "Block_Destroy", "Game_Win", "GetCoin").
// Installed by the screens' audio.
#pragma once

#include "game/ports/Port.h"

#include <string>

namespace ports {

class Sounds {
public:
    virtual ~Sounds() = default;
    virtual void Play(const std::string& sound) = 0;
};

class NoSounds : public Sounds {
public:
    void Play(const std::string&) override { LogMissingOnce("Sound effects"); }
};

template <>
inline Sounds& Fallback<Sounds>() {
    static NoSounds none;
    return none;
}

} // namespace ports
