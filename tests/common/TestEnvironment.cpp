// Every test program runs without a display or a sound card unless a test asks for one itself.
// Set before main() so that even static objects see it; a value already in the environment wins.
// The programs are offline too: nothing a test starts reaches for a real back end, and a test that
// talks to its own local server says that the network is there.
#include "engine/net/WebRequest.h"

#include <cstdlib>

namespace {

const bool kHeadlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::WebRequest::Settings().reachability = 0;
    return true;
}();

} // namespace
