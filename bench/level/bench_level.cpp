// The level rules at the scale of the shipped levels (the smallest, a middling and the largest):
// dealing a level, and one pick into the store followed by the cover test of every block left on
// the board (what the board does after every pick). Nothing is timed with the timer paused: a
// pause and resume inside the loop costs about as much as what is measured.
#include "game/GameRandom.h"
#include "game/LevelModule.h"

#include "foundation/db/JsonLiteDB.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The shipped levels with the fewest, a middling and the most blocks.
struct Levels {
    VornPlugin::Data::JsonLiteDB::JsonLiteDB db;
    LevelModule rules;
    std::vector<std::pair<int, int>> picked; // level, blocks

    Levels() {
        std::ifstream in(std::string(GAME_SOURCE_ASSETS) + "/Resources/Data.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        db.Load(std::string_view(text.str()));
        rules.LoadTables(db);
        std::vector<std::pair<int, int>> bySize; // blocks, level
        for (LevelData* level : rules.GetLevelDatas()) bySize.emplace_back(level->TotalNum, level->Level);
        if (bySize.empty()) throw std::runtime_error("no levels in Data.json");
        std::sort(bySize.begin(), bySize.end());
        for (std::size_t i : {std::size_t{0}, bySize.size() / 2, bySize.size() - 1})
            picked.emplace_back(bySize[i].second, bySize[i].first);
    }
};

Levels& Shared() {
    static Levels levels;
    return levels;
}

const char* SIZE_NAMES[] = {"smallest", "middle", "largest"};

void Describe(benchmark::State& state, int level, int blocks) {
    state.counters["blocks"] = blocks;
    state.SetLabel(std::string(SIZE_NAMES[state.range(0)]) + ", level " + std::to_string(level));
}

// Dealing a level and clearing the board again, timed together: the clearing is part of every
// deal after the first one, and pausing the timer around it would cost more than it does.
void BM_DealAndClearLevel(benchmark::State& state) {
    Levels& levels = Shared();
    const auto [level, blocks] = levels.picked[static_cast<std::size_t>(state.range(0))];
    GameRandom::Seed(1);
    for (auto _ : state) {
        levels.rules.InitLevel(level);
        benchmark::DoNotOptimize(levels.rules.listBlockData.data());
        levels.rules.ResetLevel();
    }
    Describe(state, level, blocks);
}
BENCHMARK(BM_DealAndClearLevel)->DenseRange(0, 2);

// One pick into the store, the cover test of every block left on the board, and putting the
// block back where it was (a vector erase and push_back) so that every pick sees the same board.
void BM_PickThenCoverEveryBlock(benchmark::State& state) {
    Levels& levels = Shared();
    LevelModule& rules = levels.rules;
    const auto [level, blocks] = levels.picked[static_cast<std::size_t>(state.range(0))];
    GameRandom::Seed(2);
    rules.InitLevel(level);
    auto coverAll = [&rules] {
        int covered = 0;
        for (const auto& [floor, list] : rules.dicFloorsBlock)
            for (const BlockData* b : list) covered += rules.IsBeCovered(10 - b->Floor, b->X, b->Y) ? 1 : 0;
        return covered;
    };
    // A free block on the top of the pile.
    BlockData* pick = nullptr;
    for (BlockData* b : rules.listBlockData)
        if (!rules.IsBeCovered(10 - b->Floor, b->X, b->Y)) pick = b;
    if (!pick) {
        state.SkipWithError("no free block");
        return;
    }
    auto& store = rules.listStoreBlockData;
    for (auto _ : state) {
        rules.SetStoreBlock(pick);
        pick->IsFlyEnd = true;
        benchmark::DoNotOptimize(rules.DestroyThreeBlocks(pick, nullptr, nullptr));
        benchmark::DoNotOptimize(coverAll());
        store.erase(std::find(store.begin(), store.end(), pick));
        rules.FloorBlocks(pick->Floor)->push_back(pick);
        pick->IsFlyEnd = false;
    }
    Describe(state, level, blocks);
    rules.ResetLevel();
}
BENCHMARK(BM_PickThenCoverEveryBlock)->DenseRange(0, 2);

} // namespace

BENCHMARK_MAIN();
