// SystemInfo: facts about the device the game runs on.
#pragma once

#include <string>

namespace engine {

class SystemInfo {
public:
    // A stable id of this device: the SHA-1 hex digest of the system's machine id, so the id itself
    // never leaves the machine. Without a machine id, a random id that holds for this run (logged once).
    static std::string DeviceUniqueIdentifier();
};

} // namespace engine
