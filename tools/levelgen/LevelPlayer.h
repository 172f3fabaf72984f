// The headless player: plays a level through the level rules with a plain strategy (complete a
// triple when it can, then go for faces it can finish, then uncover the most blocks, and keep new
// faces out of a filling store), to measure how often a level is won over many deals.
#pragma once

#include <cstdint>

class LevelModule;

namespace levelgen {

struct PlayOptions {
    // Use each prop the level offers once per deal (undo from level 10, magic from 15, shuffle
    // from 20), when stuck.
    bool useProps = false;
    // Record a win in the rules (stars, unlocking, save) as the board does.
    bool recordWin = false;
    // Leave the level as it ended instead of resetting it.
    bool keepLevel = false;
};

struct PlayResult {
    bool won = false;
    int picks = 0;
};

// Deals the level with the seed and plays it to its end; the rules are reset afterwards unless
// the options keep the level.
PlayResult PlayDeal(LevelModule& rules, int level, uint64_t seed, const PlayOptions& options = {});

// Deals won out of `deals`, with the seeds seedBase, seedBase + 1, ...
int CountWins(LevelModule& rules, int level, int deals, uint64_t seedBase, const PlayOptions& options = {});

} // namespace levelgen
