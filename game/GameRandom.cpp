/*
 * Range and Next pull 64-bit values from one generator shared by the whole process, and Seed
 * restarts it, so for a given seed each draw shifts what later callers get.
 */
#include "game/GameRandom.h"

#include <random>

namespace {
// xoshiro256** with a splitmix64 seeding: the same seed gives the same deals on every platform.
struct State {
    uint64_t s[4];
    State() {
        std::random_device device;
        Seed((static_cast<uint64_t>(device()) << 32) ^ device());
    }
    // The mixing steps are reversible and the four running seeds differ, so the four words differ
    // too. The state can therefore not become all zero, which Next could never leave.
    void Seed(uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

State& Generator() {
    static State state;
    return state;
}
} // namespace

uint64_t GameRandom::Next() { return Generator().Next(); }

void GameRandom::Seed(uint64_t seed) { Generator().Seed(seed); }

int GameRandom::Range(int min, int max) {
    if (max <= min) return min;
    // Widening to 64 bits first keeps max - min from overflowing int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value of the range equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For Range(1, 7) span is 6 and limit is 2^64 - 4, so the top four values are drawn again.
    uint64_t value;
    do value = Next();
    while (value >= limit);
    return static_cast<int>(min + static_cast<int64_t>(value % span));
}
