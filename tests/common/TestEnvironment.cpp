// Every test program runs without a display or a sound card unless a test asks for one itself.
// Set before main() so that even static objects see it; a value already in the environment wins.
#include <cstdlib>

namespace {

const bool kHeadlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

} // namespace
