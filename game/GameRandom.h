// GameRandom: the game's random draws (deals, shuffles, magic picks). One generator for the run,
// seeded from the device at start; tests and tools seed it to replay a deal.
#pragma once

#include <cstdint>

class GameRandom {
public:
    // A uniform integer in [min, max); min when the range is empty.
    static int Range(int min, int max);
    // Restarts the sequence from a seed.
    static void Seed(uint64_t seed);
    // The next raw 64-bit value.
    static uint64_t Next();
};
