/*
 * Plays a dealt level without any screen, by calling the level rules directly and choosing picks
 * by score. PlayDeal seeds the random source, sets up the level and hands it to a Player, whose
 * Run loop asks Choose for a block, may spend a prop, and passes the block to Take. Take drives
 * the rules, which report back through callbacks that set the won and lost flags Run reads. The
 * block lists belong to the rules and are shared by pointer, so code that changes them while
 * looking ahead must put them back.
 */
#include "tools/levelgen/LevelPlayer.h"

#include "game/BlockItemCommand.h"
#include "game/GameRandom.h"
#include "game/LevelModule.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace levelgen {
namespace {

// The cover test takes 10 minus the block's floor, so a block on floor 3 is asked about as 7.
bool Covered(const LevelModule& rules, const BlockData* b) { return rules.IsBeCovered(10 - b->Floor, b->X, b->Y); }

// Blocks whose cover test can look at a block at (floor, x, y): the cells it examines on the floors
// below, as the rules walk them.
template <class F>
void ForEachWatcher(const LevelModule& rules, const BlockData* b, F&& visit) {
    // For a block on floor 6 at (2, 3) this visits floor 5 at X 2-3 and Y 3-4, floor 3 at X 3-4
    // and Y 4-5, then floor 1 at X 4-5 and Y 5-6. A floor without a list is skipped, while a
    // number below 1 ends the walk because later ones are lower still.
    for (int k = 0; k <= 2; ++k) {
        const int floor = b->Floor - 1 - 2 * k;
        if (floor < 1) break;
        const auto* list = rules.FloorBlocks(floor);
        if (list == nullptr) continue;
        for (BlockData* other : *list) {
            const int dx = other->X - b->X - k, dy = other->Y - b->Y - k;
            if ((dx == 0 || dx == 1) && (dy == 0 || dy == 1)) visit(other);
        }
    }
}

// The covered blocks that the removal of `b` would free.
std::vector<BlockData*> Freed(LevelModule& rules, BlockData* b) {
    // Blocks that are covered now are collected first, so that those already free are not counted
    // as freed.
    std::vector<BlockData*> watchers;
    ForEachWatcher(rules, b, [&](BlockData* w) {
        if (Covered(rules, w)) watchers.push_back(w);
    });
    std::vector<BlockData*> freed;
    if (watchers.empty()) return freed;
    auto* list = rules.FloorBlocks(b->Floor);
    auto at = std::find(list->begin(), list->end(), b);
    const auto index = at - list->begin();
    // Takes the block out for real and runs the cover test again. The block must be in its floor's
    // list, and it goes back at the same index so that the order FreeBlocks sees does not change
    // between candidates.
    list->erase(at);
    for (BlockData* w : watchers)
        if (!Covered(rules, w)) freed.push_back(w);
    list->insert(list->begin() + index, b);
    return freed;
}

struct Player {
    // PlayDeal fills the first two members by position, so their order matters.
    LevelModule& rules;
    PlayOptions options;
    bool lost = false;
    bool won = false;
    bool revokeLeft = false, magicLeft = false, shuffleLeft = false;

    std::vector<BlockData*> FreeBlocks() const {
        std::vector<BlockData*> free;
        for (const auto& [floor, list] : rules.dicFloorsBlock)
            for (BlockData* b : list)
                if (!Covered(rules, b)) free.push_back(b);
        return free;
    }

    int StoreCount(BlockType face) const {
        int n = 0;
        for (const BlockData* b : rules.listStoreBlockData)
            if (b->Type == face) ++n;
        return n;
    }

    int picks = 0;

    void Take(BlockData* b) {
        ++picks;
        // The undo record is added before the block enters the store, so a losing pick can still
        // be revoked.
        rules.AddCommond(std::make_shared<BlockItemCommand>(b));
        rules.SetStoreBlock(b);
        // No view moves the block here, so its flight is marked as finished at once.
        b->IsFlyEnd = true;
        // Run tests the flags as soon as Take returns, so it relies on these callbacks having run
        // by then.
        const auto removed = rules.DestroyThreeBlocks(
            b, [this] { lost = true; },
            [this] {
                won = true;
                if (options.recordWin) rules.GameWin();
            });
        if (static_cast<int>(removed.size()) == LevelModule::DESTROY_NUM) {
            // On screen the removed blocks' views go and take their undo records with them.
            auto& commands = rules.listBlockItemCommand;
            commands.erase(std::remove_if(commands.begin(), commands.end(),
                                          [&](const std::shared_ptr<BlockItemCommand>& c) {
                                              return std::find(removed.begin(), removed.end(), c->Block()) !=
                                                     removed.end();
                                          }),
                           commands.end());
        }
    }

    // The pick the strategy makes, or null when nothing is free.
    BlockData* Choose() {
        const std::vector<BlockData*> free = FreeBlocks();
        if (free.empty()) return nullptr;
        const int size = static_cast<int>(rules.listStoreBlockData.size());
        // Both tables are indexed by the face value itself, which must therefore lie between 0 and
        // 28.
        std::array<int, 29> inStore{}, onTop{};
        for (const BlockData* b : rules.listStoreBlockData) ++inStore[static_cast<size_t>(b->Type)];
        for (const BlockData* b : free) ++onTop[static_cast<size_t>(b->Type)];

        BlockData* best = nullptr;
        long bestScore = -1000000;
        for (BlockData* b : free) {
            const auto face = static_cast<size_t>(b->Type);
            const int have = inStore[face];
            // What the pick uncovers counts double when it matches a face already waiting in the store.
            long reveal = 0;
            for (const BlockData* r : Freed(rules, b))
                reveal += inStore[static_cast<size_t>(r->Type)] > 0 || r->Type == b->Type ? 2 : 1;
            long score = 0;
            if (have == 2) {
                score = 1000000 + reveal; // completes a triple
            } else if (have + onTop[face] >= 3 && size + (3 - have) <= LevelModule::MAX_STORE_NUM) {
                score = 100000 + have * 1000 + reveal * 10; // a triple it can finish from the top
            } else {
                // With 4 blocks stored, a new face that frees two unmatched blocks scores 20 - 24
                // = -4, and a face held once that frees nothing scores 15, so the second is
                // picked.
                score = reveal * 10 + (have == 1 ? 15 : 0);
                // A new face in a filling store is what loses games.
                if (have == 0) score -= 6L * size;
                if (size + 1 >= LevelModule::MAX_STORE_NUM) score -= 50000;
            }
            // The strict comparison keeps the first of equal candidates, which makes the choice
            // depend on list order.
            if (score > bestScore) {
                bestScore = score;
                best = b;
            }
        }
        return best;
    }

    // A prop when the next pick would be hopeless; true when one was used.
    bool TryProp() {
        if (!options.useProps) return false;
        if (magicLeft && rules.IsCanUseMagic) {
            // The flag is cleared before the call, so a magic prop that yields nothing is still
            // spent and the shuffle gets its turn.
            magicLeft = false;
            if (auto picks = rules.Prop_Magic()) {
                for (BlockData* b : *picks) {
                    // The picks can end the game part way, and the rest must then stay untouched.
                    if (lost || won) break;
                    Take(b);
                }
                return true;
            }
        }
        if (shuffleLeft) {
            shuffleLeft = false;
            rules.Prop_Shuffling();
            return true;
        }
        return false;
    }

    bool Run() {
        const int level = rules.CurrentLevel;
        revokeLeft = level >= LevelModule::PROP_REVOKE_UNLOCK_LV;
        magicLeft = level >= LevelModule::PROP_MAGIC_UNLOCK_LV;
        shuffleLeft = level >= LevelModule::PROP_SHUFFLING_UNLOCK_LV;
        while (!won) {
            const int size = static_cast<int>(rules.listStoreBlockData.size());
            BlockData* pick = Choose();
            if (pick == nullptr) break;
            const bool completes = StoreCount(pick->Type) == 2;
            // With at most two places left and no triple to complete, a prop comes before the
            // pick. The board has changed after it, so the loop starts over and chooses again.
            if (!completes && size >= LevelModule::MAX_STORE_NUM - 2 && TryProp()) continue;
            Take(pick);
            if (lost) {
                // Undo the losing pick once and look again with a prop.
                if (options.useProps && revokeLeft && rules.Prop_Revoke(false)) {
                    revokeLeft = false;
                    pick->IsFlyEnd = false;
                    lost = false;
                    if (!TryProp()) {
                        Take(pick);
                    }
                    if (lost) break;
                    continue;
                }
                break;
            }
        }
        return won;
    }
};

} // namespace

PlayResult PlayDeal(LevelModule& rules, int level, uint64_t seed, const PlayOptions& options) {
    // Seeding comes before InitLevel so that the same seed gives the same deal.
    GameRandom::Seed(seed);
    rules.InitLevel(level);
    rules.IsLevelStart = true;
    Player player{rules, options};
    PlayResult result;
    result.won = player.Run();
    result.picks = player.picks;
    if (!options.keepLevel) rules.ResetLevel();
    return result;
}

int CountWins(LevelModule& rules, int level, int deals, uint64_t seedBase, const PlayOptions& options) {
    int wins = 0;
    // A base of 5 with 100 deals plays seeds 5 to 104, so two levels measured with the same base
    // face the same seeds.
    for (int i = 0; i < deals; ++i)
        if (PlayDeal(rules, level, seedBase + static_cast<uint64_t>(i), options).won) ++wins;
    return wins;
}

} // namespace levelgen
