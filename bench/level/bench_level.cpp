// The level rules at the scale of the shipped levels: dealing the level with the most blocks, and
// one pick into the store followed by the cover test of every block left on the board (what the
// board does after every pick).
#include "game/GameRandom.h"
#include "game/LevelModule.h"

#include "foundation/db/JsonLiteDB.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

struct Levels {
    VornPlugin::Data::JsonLiteDB::JsonLiteDB db;
    LevelModule rules;
    int largest = 1;
    int blocks = 0;

    Levels() {
        std::ifstream in(std::string(GAME_SOURCE_ASSETS) + "/Resources/Data.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        db.Load(std::string_view(text.str()));
        rules.LoadTables(db);
        for (LevelData* level : rules.GetLevelDatas()) {
            if (level->TotalNum > blocks) {
                blocks = level->TotalNum;
                largest = level->Level;
            }
        }
        if (blocks == 0) throw std::runtime_error("no levels in Data.json");
    }
};

Levels& Shared() {
    static Levels levels;
    return levels;
}

void BM_DealLargestLevel(benchmark::State& state) {
    Levels& levels = Shared();
    GameRandom::Seed(1);
    for (auto _ : state) {
        levels.rules.InitLevel(levels.largest);
        benchmark::DoNotOptimize(levels.rules.listBlockData.data());
        state.PauseTiming();
        levels.rules.ResetLevel();
        state.ResumeTiming();
    }
    state.counters["blocks"] = levels.blocks;
    state.SetLabel("level " + std::to_string(levels.largest));
}
BENCHMARK(BM_DealLargestLevel);

void BM_PickThenCoverEveryBlock(benchmark::State& state) {
    Levels& levels = Shared();
    LevelModule& rules = levels.rules;
    GameRandom::Seed(2);
    rules.InitLevel(levels.largest);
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
    for (auto _ : state) {
        rules.SetStoreBlock(pick);
        pick->IsFlyEnd = true;
        benchmark::DoNotOptimize(rules.DestroyThreeBlocks(pick, nullptr, nullptr));
        benchmark::DoNotOptimize(coverAll());
        state.PauseTiming();
        // Put the block back where it was, so every pick sees the same board.
        auto& store = rules.listStoreBlockData;
        store.erase(std::find(store.begin(), store.end(), pick));
        auto* list = rules.FloorBlocks(pick->Floor);
        list->push_back(pick);
        pick->IsFlyEnd = false;
        state.ResumeTiming();
    }
    state.counters["blocks"] = levels.blocks;
    rules.ResetLevel();
}
BENCHMARK(BM_PickThenCoverEveryBlock);

} // namespace

BENCHMARK_MAIN();
