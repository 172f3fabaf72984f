// The desktop program: parses the command line and runs the game's frame loop.
#include "engine/core/Log.h"

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::strtol(argv[++i], nullptr, 10);
    }
    engine::Log::Info("tripletiles starting" + (frames >= 0 ? " for " + std::to_string(frames) + " frames" : std::string()));
    return 0;
}
