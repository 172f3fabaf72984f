#include "tools/levelgen/LevelGen.h"

#include "tools/levelgen/LevelPlayer.h"

#include "foundation/db/JsonLiteDB.h"
#include "game/LevelModule.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace levelgen {
namespace {

constexpr int BOARD = 9;

// SplitMix64: small and the same everywhere, so the file is reproducible.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Range(int min, int max) {
        return max <= min ? min : min + static_cast<int>(Next() % static_cast<uint64_t>(max - min));
    }
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
};

using Cell = std::pair<int, int>;
using CellSet = std::set<Cell>;

// Upper cells are stacked: each sits on all four cells it overlaps on the floor below, so what looks
// covered on screen is exactly what the cover test finds covered.
// Cells that hold nothing up on the next floor.
bool Supports(const CellSet& above, const Cell& c) {
    for (int dx = -1; dx <= 0; ++dx)
        for (int dy = -1; dy <= 0; ++dy)
            if (above.count({c.first + dx, c.second + dy})) return true;
    return false;
}

struct Shape {
    std::vector<CellSet> floors;
    int Total() const {
        int t = 0;
        for (const auto& f : floors) t += static_cast<int>(f.size());
        return t;
    }
};

// A stacked layout of `floorCount` floors and about `total` cells: a full pyramid on a centred base,
// worn down by taking away mirrored pairs of cells that hold nothing up, while the column under one
// top cell stays whole so that every floor keeps at least one cell. `slack` is how much bigger than
// `total` the full pyramid is (more slack: a more ragged, more open layout).
Shape BuildShape(int floorCount, int total, double slack, Rng& rng) {
    floorCount = std::clamp(floorCount, 1, BOARD);
    auto capacity = [&](int w, int h) {
        int c = 0;
        for (int k = 0; k < floorCount; ++k) c += std::max(0, w - k) * std::max(0, h - k);
        return c;
    };
    int w = floorCount, h = floorCount;
    while (capacity(w, h) < total * slack && (w < BOARD || h < BOARD)) (w <= h && w < BOARD) ? ++w : ++h;
    const int r0 = 1 + (BOARD - h) / 2, c0 = 1 + (BOARD - w) / 2;
    Shape shape;
    for (int k = 0; k < floorCount; ++k) {
        CellSet floor;
        for (int x = r0; x < r0 + h - k; ++x)
            for (int y = c0; y < c0 + w - k; ++y) floor.insert({x, y});
        shape.floors.push_back(std::move(floor));
    }
    // The column under a middle top cell: top cell (tx, ty) on floor k rests on rows tx .. tx + (top - k).
    const int top = floorCount - 1;
    const int tx = r0 + (h - floorCount) / 2, ty = c0 + (w - floorCount) / 2;
    auto inCore = [&](int k, const Cell& c) {
        const int span = top - k;
        return c.first >= tx && c.first <= tx + span && c.second >= ty && c.second <= ty + span;
    };
    auto loose = [&](int k, const Cell& c) {
        if (inCore(k, c)) return false;
        return k + 1 >= floorCount || !Supports(shape.floors[static_cast<size_t>(k) + 1], c);
    };
    while (shape.Total() > total) {
        std::vector<std::pair<int, Cell>> options;
        for (int k = 0; k < floorCount; ++k)
            for (const auto& c : shape.floors[static_cast<size_t>(k)])
                if (loose(k, c)) options.push_back({k, c});
        if (options.empty()) break;
        const auto [k, c] = options[static_cast<size_t>(rng.Range(0, static_cast<int>(options.size())))];
        auto& floor = shape.floors[static_cast<size_t>(k)];
        floor.erase(c);
        const Cell mirror{c.first, 2 * c0 + w - 1 - k - c.second};
        if (shape.Total() > total && floor.count(mirror) && loose(k, mirror)) floor.erase(mirror);
    }
    return shape;
}

// Trims cells that hold nothing up (top floors first) until the count is a multiple of 3.
void TrimToTriples(Shape& shape, Rng& rng) {
    while (shape.Total() % 3 != 0 || shape.Total() < 3) {
        if (shape.Total() < 3) return;
        bool removed = false;
        for (size_t f = shape.floors.size(); f-- > 0 && !removed;) {
            CellSet& floor = shape.floors[f];
            const CellSet empty;
            const CellSet& above = f + 1 < shape.floors.size() ? shape.floors[f + 1] : empty;
            std::vector<Cell> loose;
            for (const auto& c : floor)
                if (!Supports(above, c)) loose.push_back(c);
            if (loose.empty() || (floor.size() == 1 && f + 1 < shape.floors.size())) continue;
            floor.erase(loose[static_cast<size_t>(rng.Range(0, static_cast<int>(loose.size())))]);
            if (floor.empty()) shape.floors.pop_back();
            removed = true;
        }
        if (!removed) return;
    }
}

GenLevel ToLevel(int number, int faces, const Shape& shape) {
    GenLevel level;
    level.level = number;
    level.faces = faces;
    for (size_t f = 0; f < shape.floors.size(); ++f) {
        GenFloor floor;
        floor.floor = static_cast<int>(f) + 1;
        floor.cells.assign(shape.floors[f].begin(), shape.floors[f].end());
        level.floors.push_back(std::move(floor));
    }
    return level;
}

// What a level asks for before tuning: floors, faces, blocks and how open the layout is.
struct Plan {
    int floors;
    int faces;
    int total;
    double slack;
};

int Triples(double blocks) { return 3 * std::max(1, static_cast<int>(std::lround(blocks / 3))); }

Plan PlanFor(int n, int count) {
    if (n == 1) return {2, 3, 18, 1.3};
    if (n <= 10) {
        // The first games: a floor more every few levels, a face more every other level.
        const int floors = 2 + (n - 1) / 4;
        const int faces = 3 + n / 2;
        return {floors, faces, Triples(faces * 3 * (1.6 + 0.05 * n)), 1.5};
    }
    const double t = count > 11 ? static_cast<double>(n - 11) / (count - 11) : 1.0; // 0 .. 1
    const int base = std::min(28, static_cast<int>(std::lround(8 + 22 * t)));       // 8 .. 28
    switch (n % 4) {
    case 0: // wide: few floors, many faces
        return {3 + (n % 8 == 0 ? 1 : 0), base, Triples(base * 3 * 1.45), 1.5};
    case 2: { // tall: up to seven floors of fewer faces
        const int floors = std::min(7, 5 + static_cast<int>(std::lround(3 * t)));
        return {floors, std::max(8, base / 2 + 3), Triples(110 + 60 * t), 1.5};
    }
    default: { // between the two
        const int floors = 4 + static_cast<int>(std::lround(2 * t));
        const int faces = std::max(8, base * 3 / 4);
        return {floors, faces, Triples(faces * 3 * 1.7), 1.6};
    }
    }
}

} // namespace

int WinsOf(const GenLevel& level, int deals, uint64_t seedBase) {
    VornPlugin::Data::JsonLiteDB::JsonLiteDB db;
    db.Load(std::string_view(ToDataText({level})));
    LevelModule rules;
    rules.LoadTables(db);
    return CountWins(rules, level.level, deals, seedBase);
}

GenLevel TrialLevel(int number, int floors, int faces, int total, double slack, uint64_t seed) {
    Rng rng(seed);
    Shape shape = BuildShape(floors, total, slack, rng);
    TrimToTriples(shape, rng);
    return ToLevel(number, std::min(faces, shape.Total() / 3), shape);
}

int GenLevel::Total() const {
    int t = 0;
    for (const auto& f : floors) t += static_cast<int>(f.cells.size());
    return t;
}

std::vector<GenLevel> GenerateLevels(const GenOptions& options) {
    std::vector<GenLevel> levels;
    Rng rng(options.seed);
    for (int n = 1; n <= options.levels; ++n) {
        const Plan plan = PlanFor(n, options.levels);
        // The share of deals the player should win: the first ten are a player's first games and
        // must almost always be won; after them the band falls gently towards one game in two.
        double low = 0.98, high = 1.0;
        if (n > 10) {
            const double t = options.levels > 11 ? static_cast<double>(n - 11) / (options.levels - 11) : 1.0;
            const double centre = 0.92 - 0.40 * t;
            low = std::max(0.45, centre - 0.08);
            high = centre + 0.08;
        }
        int faces = plan.faces;
        GenLevel best;
        int bestWins = -1;
        double bestMiss = 2.0;
        for (int attempt = 0; attempt < 40; ++attempt) {
            Rng shapeRng(rng.Next());
            Shape shape = BuildShape(plan.floors, plan.total, plan.slack, shapeRng);
            TrimToTriples(shape, shapeRng);
            if (shape.Total() < 3) continue;
            const int usable = std::min(faces, shape.Total() / 3);
            GenLevel candidate = ToLevel(n, usable, shape);
            const int wins = WinsOf(candidate, options.tuneDeals, 1000003ull * static_cast<uint64_t>(n) + 17);
            const double share = static_cast<double>(wins) / options.tuneDeals;
            const double miss = share < low ? low - share : (share > high ? share - high : 0.0);
            if (miss < bestMiss) {
                bestMiss = miss;
                bestWins = wins;
                best = candidate;
            }
            if (miss == 0.0) break;
            if (share > high) {
                // Too easy: a face more, while the blocks allow it.
                if (faces < 28 && faces < shape.Total() / 3) ++faces;
            } else if (attempt >= 3 && attempt % 2 == 1 && faces > 3) {
                // Too hard: a few layouts are tried as planned, then every other miss takes a face away.
                --faces;
            }
        }
        best.tunedWins = bestWins;
        best.tunedDeals = options.tuneDeals;
        if (options.log)
            options.log("level " + std::to_string(n) + ": " + std::to_string(best.floors.size()) + " floors, " +
                        std::to_string(best.faces) + " faces, " + std::to_string(best.Total()) + " blocks, won " +
                        std::to_string(bestWins) + "/" + std::to_string(options.tuneDeals));
        levels.push_back(std::move(best));
    }
    return levels;
}

std::string ToDataText(const std::vector<GenLevel>& levels) {
    // Appends only: string sums of literals trip a false overlap warning of the compiler at -O2.
    std::string floorRows, levelRows;
    int floorId = 0;
    for (const GenLevel& level : levels) {
        std::string ids;
        for (const GenFloor& floor : level.floors) {
            ++floorId;
            if (!floorRows.empty()) floorRows.append(",\n");
            floorRows.append("[").append(std::to_string(floorId)).append(",").append(std::to_string(floor.floor));
            floorRows.append(",").append(std::to_string(floor.cells.size())).append(",\"[");
            for (size_t i = 0; i < floor.cells.size(); ++i) {
                if (i) floorRows.append(",");
                floorRows.append("\\\"").append(std::to_string(floor.cells[i].first)).append(",");
                floorRows.append(std::to_string(floor.cells[i].second)).append("\\\"");
            }
            floorRows.append("]\"]");
            if (!ids.empty()) ids.append(",");
            ids.append(std::to_string(floorId));
        }
        if (!levelRows.empty()) levelRows.append(",\n");
        levelRows.append("[").append(std::to_string(level.level)).append(",").append(std::to_string(level.level));
        levelRows.append(",").append(std::to_string(level.Total())).append(",\"").append(ids).append("\",");
        levelRows.append(std::to_string(level.faces)).append("]");
    }
    std::string text;
    text.append("{\n\"Floor\":{\"Columes\":[\"ID\",\"Floor\",\"BlockNum\",\"posBlock\"],\"Values\":[\n");
    text.append(floorRows);
    text.append(
        "\n]},\n\"Level\":{\"Columes\":[\"ID\",\"Level\",\"TotalNum\",\"Blocks\",\"BlockTypeNum\"],\"Values\":[\n");
    text.append(levelRows);
    text.append("\n]}\n}\n");
    return text;
}

} // namespace levelgen
