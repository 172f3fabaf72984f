// The level generator: builds every level's floor layouts and face count from a fixed seed, tunes
// each level with the headless player until it is won often enough, and writes the "Data" document.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace levelgen {

struct GenFloor {
    int floor = 0;
    std::vector<std::pair<int, int>> cells; // (row X, column Y)
};

struct GenLevel {
    int level = 0;
    int faces = 0;
    std::vector<GenFloor> floors;
    int Total() const;
    // Deals won by the player over the tuning deals.
    int tunedWins = 0;
    int tunedDeals = 0;
};

struct GenOptions {
    uint64_t seed = 20261231;
    int levels = 120;
    // Deals played per candidate while tuning.
    int tuneDeals = 200;
    // Progress lines.
    std::function<void(const std::string&)> log;
};

std::vector<GenLevel> GenerateLevels(const GenOptions& options);

// One untuned level of the given make, for trying the generator's settings out.
GenLevel TrialLevel(int number, int floors, int faces, int total, double slack, uint64_t seed);
// Deals of the level won by the player.
int WinsOf(const GenLevel& level, int deals, uint64_t seedBase);

// The "Data" document of the levels: tables "Floor" and "Level", one row a line.
std::string ToDataText(const std::vector<GenLevel>& levels);

} // namespace levelgen
