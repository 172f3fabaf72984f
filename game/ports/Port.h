// Ports: the small abstract classes through which the rules reach what lies above the game layer
// (service modules, dialogs, sounds, the back end). The game declares them and calls them; the layers
// above implement them, so a call to a method that does not exist fails the build.
//
// Two kinds:
// - module ports (Ads, Stats): implemented by a client module and found through the client's module
//   list (`Client::Port<P>()`);
// - installed ports (Dialogs, Sounds, BackEnd): one implementation installed by the layer that owns it
//   (`ports::Installed<P>::Install`).
// Until an implementation is there, each port answers through its fallback, which logs once per call
// and does the harmless thing (no tip, no sound, no video).
#pragma once

#include <string>

namespace ports {

// Logs "<what> is not available in this build" once per process for each distinct text.
void LogMissingOnce(const std::string& what);

// The fallback of a port; every port header specialises it.
template <class P>
P& Fallback();

// The one installed implementation of an installed port, or its fallback.
template <class P>
class Installed {
public:
    static P& Get() { return current_ != nullptr ? *current_ : Fallback<P>(); }
    // Null takes the implementation out again (tests, shutdown).
    static void Install(P* implementation) { current_ = implementation; }
    static bool IsInstalled() { return current_ != nullptr; }

private:
    static inline P* current_ = nullptr;
};

} // namespace ports
