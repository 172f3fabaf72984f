// The level rules on hand-made boards: the cover test, the store row, triples, the clock and its
// stars, wins, resets and the interstitial count.
#include "RulesTestSupport.h"

#include <set>
#include <tuple>

using namespace rulestest;

namespace {

// ---------------------------------------------------------------- cover test

using Cell = std::tuple<int, int, int>; // floor, row, column

// Four cells with row0, col0 as the lowest row and column: Cells(4, 3, 3) is rows 3 to 4 and
// columns 3 to 4 on floor 4.
std::set<Cell> Cells(int floor, int row0, int col0) {
    return {{floor, row0, col0}, {floor, row0 + 1, col0}, {floor, row0, col0 + 1}, {floor, row0 + 1, col0 + 1}};
}

TEST(CoverTest, ABlockIsCoveredExactlyByTheCellsItsTestLooksAt) {
    struct Case {
        int floor, x, y;
        // The complete set: a cell that is not listed here must leave the block uncovered.
        std::set<Cell> covering;
    };
    auto join = [](std::initializer_list<std::set<Cell>> parts) {
        std::set<Cell> all;
        for (const auto& p : parts) all.insert(p.begin(), p.end());
        return all;
    };
    // The pattern for a block at 5,5 on floor 1: floor 2 covers it from rows and columns 4 to 5,
    // floor 4 from 3 to 4, floor 6 from 2 to 3. Every two floors further up the square moves one
    // cell towards the top left, and floors 3, 5 and 7 do not count.
    const std::vector<Case> cases = {
        {1, 1, 1, Cells(2, 0, 0)},                                         // at the edge only the floor above
        {1, 5, 5, join({Cells(2, 4, 4), Cells(4, 3, 3), Cells(6, 2, 2)})}, // then two and four floors higher
        {2, 5, 5, join({Cells(3, 4, 4), Cells(5, 3, 3)})},
        {3, 5, 5, join({Cells(4, 4, 4), Cells(6, 3, 3)})},
        {4, 5, 5, Cells(5, 4, 4)},                         // from floor 4 up only the floor directly above
        {1, 8, 8, join({Cells(2, 7, 7), Cells(4, 6, 6)})}, // column 9 ends the walk after floor 4
        {1, 9, 5, Cells(2, 8, 4)},                         // row 9 is past the limit for the floors beyond
    };
    for (const Case& c : cases) {
        for (int floor = c.floor + 1; floor <= 7; ++floor) {
            // Rows and columns run from 0 to 10, one past the 9 x 9 grid on each side, so a test
            // that looks at a wrong cell outside the grid is caught too.
            for (int row = 0; row <= 10; ++row) {
                for (int col = 0; col <= 10; ++col) {
                    // A new board for every cell, so that the one block added above is the only
                    // thing that can cover the probe.
                    LevelModule rules;
                    Board board(rules);
                    BlockData* probe = board.Add(c.floor, c.x, c.y);
                    board.Add(floor, row, col);
                    board.Reach(7);
                    const bool expected = c.covering.count({floor, row, col}) > 0;
                    // The cover test takes 10 minus the floor, not the floor itself: floor 1 is
                    // passed as 9 and floor 7 as 3, so a smaller number means a higher floor.
                    ASSERT_EQ(rules.IsBeCovered(10 - probe->Floor, probe->X, probe->Y), expected)
                        << "block on floor " << c.floor << " at " << c.x << "," << c.y << " against floor " << floor
                        << " at " << row << "," << col;
                }
            }
        }
    }
}

TEST(CoverTest, FloorsAboveTheLevelsHighestAreNotLookedAtAndPickedBlocksNoLongerCover) {
    LevelModule rules;
    Board board(rules);
    BlockData* below = board.Add(1, 5, 5);
    BlockData* above = board.Add(2, 5, 5);
    EXPECT_TRUE(rules.IsBeCovered(9, 5, 5));
    EXPECT_FALSE(rules.IsHaveBlock(10 - 3, 5, 5));
    // The pick lands in slot 0 of the empty store and takes the block off floor 2, which is what
    // uncovers the block below.
    EXPECT_EQ(rules.SetStoreBlock(above), 0);
    EXPECT_FALSE(rules.IsBeCovered(10 - below->Floor, below->X, below->Y));
}

// ---------------------------------------------------------------- store row

TEST(StoreRow, APickGoesBehindTheRunOfItsFace) {
    constexpr int A = 1, B = 2, C = 3;
    LevelModule rules;
    Board board(rules);
    board.Stored(A);
    board.Stored(A);
    board.Stored(B);
    BlockData* a = board.Add(1, 1, 1, A);
    BlockData* c = board.Add(1, 1, 2, C);
    // The store holds A, A, B. The new A goes into slot 2, right behind the other two, and B moves
    // on to slot 3.
    EXPECT_EQ(rules.SetStoreBlock(a), 2);
    EXPECT_EQ(StoreFaces(rules), (std::vector<int>{A, A, A, B}));
    // No C is stored yet, so there is no run to join and the block goes to the end.
    EXPECT_EQ(rules.SetStoreBlock(c), 4);
    EXPECT_EQ(StoreFaces(rules), (std::vector<int>{A, A, A, B, C}));
    EXPECT_EQ(rules.GetStoreBlockIndex(c), 4);
    EXPECT_EQ(rules.BlocksNum(), 0); // both left their floor
}

TEST(StoreRow, AFullStoreRefusesAndChangesNothing) {
    LevelModule rules;
    Board board(rules);
    // Every stored block has a different face, so the store is full without a triple.
    for (int face = 1; face <= LevelModule::MAX_STORE_NUM; ++face) board.Stored(face);
    BlockData* extra = board.Add(1, 2, 2, 1);
    const auto before = StoreFaces(rules);
    // A refused pick returns -1 and must leave the block on its floor, even though its face 1 has
    // a block in the store to join.
    EXPECT_EQ(rules.SetStoreBlock(extra), -1);
    EXPECT_EQ(StoreFaces(rules), before);
    EXPECT_EQ(rules.BlocksNum(), 1);
    EXPECT_EQ(rules.GetStoreBlockIndex(extra), -1);
}

// ---------------------------------------------------------------- triples, loss and win

struct Outcome {
    // Counts the calls of the two end actions. The actions hold a pointer to this object, so it
    // must outlive them.
    int lost = 0, won = 0;
    LevelModule::Action Lose() {
        return [this] { ++lost; };
    }
    LevelModule::Action Win() {
        return [this] { ++won; };
    }
};

TEST(Triples, ALandingWhileAFourthOfTheFaceFliesRemovesTheLandedThreeAndDecidesNothing) {
    LevelModule rules;
    Board board(rules);
    board.Add(1, 1, 1, 5); // the board is not empty
    board.Stored(1);
    board.Stored(1);
    // The third and fourth block are stored as still flying. The test lands them one at a time by
    // setting IsFlyEnd before each call.
    BlockData* third = board.Stored(1, false);
    BlockData* fourth = board.Stored(1, false);
    for (int face = 2; face <= 4; ++face) board.Stored(face); // 7 in the store
    // The triple gives 5 seconds, which would make 102, so this start value also tests the cap.
    rules.LeftOverTime = 97.0f;
    // Switched off here so that finding it on afterwards proves that the triple allows magic
    // again.
    rules.IsCanUseMagic = false;
    Outcome outcome;
    third->IsFlyEnd = true;
    auto found = rules.DestroyThreeBlocks(third, outcome.Lose(), outcome.Win());
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(StoreFaces(rules), (std::vector<int>{1, 2, 3, 4}));
    // All four blocks have face 1, so the faces alone cannot tell which one stayed. It must be the
    // one still in the air.
    EXPECT_EQ(rules.listStoreBlockData.front(), fourth);
    EXPECT_TRUE(rules.IsNeedWaitDestroy);
    EXPECT_TRUE(rules.IsCanUseMagic);
    EXPECT_FLOAT_EQ(rules.LeftOverTime, LevelModule::LEVEL_TIME); // +5, capped
    EXPECT_FALSE(rules.isAllBlocksFlyEnd());
    EXPECT_EQ(outcome.lost + outcome.won, 0);

    fourth->IsFlyEnd = true;
    // The fourth block now stands alone among four stored blocks. That is neither a full store nor
    // an empty board, so landing it ends nothing and only clears the wait flag.
    found = rules.DestroyThreeBlocks(fourth, outcome.Lose(), outcome.Win());
    EXPECT_EQ(found.size(), 1u);
    EXPECT_FALSE(rules.IsNeedWaitDestroy);
    EXPECT_EQ(outcome.lost + outcome.won, 0);
}

TEST(Triples, TheSeventhBlockCompletingATripleDoesNotLose) {
    LevelModule rules;
    Board board(rules);
    // A block left on the board, so that removing the triple cannot count as a win.
    board.Add(1, 1, 1, 9);
    for (int face : {1, 1, 2, 3, 4, 5}) board.Stored(face);
    BlockData* seventh = board.Add(1, 2, 2, 1);
    // The seventh block joins the pair of face 1 and takes slot 2. The store is full at this
    // moment, but the triple has to be removed before a loss is decided: 7 - 3 leaves 4.
    ASSERT_EQ(rules.SetStoreBlock(seventh), 2);
    seventh->IsFlyEnd = true;
    Outcome outcome;
    EXPECT_EQ(rules.DestroyThreeBlocks(seventh, outcome.Lose(), outcome.Win()).size(), 3u);
    EXPECT_EQ(rules.listStoreBlockData.size(), 4u);
    EXPECT_EQ(outcome.lost, 0);
    EXPECT_EQ(outcome.won, 0);
}

TEST(Triples, SevenWithoutATripleLosesAndTheLastTripleWins) {
    {
        LevelModule rules;
        Board board(rules);
        board.Add(1, 1, 1, 9);
        for (int face : {1, 1, 2, 3, 4, 5}) board.Stored(face);
        // Face 6 is not in the store yet, so the row fills to seven with nothing better than the
        // pair of face 1.
        BlockData* seventh = board.Add(1, 2, 2, 6);
        rules.SetStoreBlock(seventh);
        seventh->IsFlyEnd = true;
        Outcome outcome;
        EXPECT_TRUE(rules.DestroyThreeBlocks(seventh, outcome.Lose(), outcome.Win()).size() < 3);
        EXPECT_EQ(outcome.lost, 1);
        EXPECT_EQ(outcome.won, 0);
        // Without actions nothing is called and nothing breaks.
        EXPECT_NO_THROW(rules.DestroyThreeBlocks(seventh, nullptr, nullptr));
    }
    {
        LevelModule rules;
        Board board(rules);
        board.Stored(1);
        board.Stored(1);
        // The only block on the board. Picking it empties the floor, and its triple then empties
        // the store; both are needed for the win.
        BlockData* last = board.Add(1, 1, 1, 1);
        rules.SetStoreBlock(last);
        last->IsFlyEnd = true;
        Outcome outcome;
        EXPECT_EQ(rules.DestroyThreeBlocks(last, outcome.Lose(), outcome.Win()).size(), 3u);
        EXPECT_EQ(outcome.won, 1);
        EXPECT_EQ(outcome.lost, 0);
        EXPECT_TRUE(rules.listStoreBlockData.empty());
    }
}

// ---------------------------------------------------------------- clock, stars, win

TEST(Stars, MoreThanEachThresholdLeftGivesItsStars) {
    // The thresholds are strict: 80.01 seconds give three stars, while exactly 80 give two. The
    // same holds at 50 and 20.
    const std::vector<std::pair<float, int>> cases = {{100.0f, 3}, {80.01f, 3}, {80.0f, 2}, {50.01f, 2},
                                                      {50.0f, 1},  {20.01f, 1}, {20.0f, 0}, {0.0f, 0}};
    LevelModule rules;
    for (const auto& [left, stars] : cases) {
        rules.LeftOverTime = left;
        EXPECT_EQ(rules.GetStars(), stars) << left;
    }
}

// Three levels that share one floor of three positions and use one face, so each is a single
// triple.
class LevelWin : public ClientShellFixture {
protected:
    void SetUp() override {
        ClientShellFixture::SetUp();
        rules.LoadTables(*Tables(TablesText({{1, 1, {"1,1", "1,2", "1,3"}}}, {{1, "1", 1}, {2, "1", 1}, {3, "1", 1}})));
    }
    // Wins a level without playing its blocks. The time is set after InitLevel, which puts the
    // clock back to 100.
    void WinAt(int level, float left) {
        rules.InitLevel(level);
        rules.IsLevelStart = true;
        rules.LeftOverTime = left;
        rules.GameWin();
        rules.ResetLevel();
    }
};

TEST_F(LevelWin, AWinWithNoTimeLeftStillCountsAndOnlyTheHighestUnlockedLevelUnlocksTheNext) {
    WinAt(1, 0.0f);
    EXPECT_EQ(rules.GetLevelInfo(1)->StarsCount, 0);
    // 0 stars on level 2 means unlocked but not yet won, which is not the same as locked.
    EXPECT_EQ(rules.GetLevelInfo(2)->StarsCount, 0);
    EXPECT_EQ(rules.UnlockMaxLevel, 2);
    EXPECT_EQ(Calls("Stat 玩家关卡进度 第1关通关=1"), 1);
    EXPECT_EQ(Calls("SetValid"), 1);

    WinAt(1, 90.0f); // an older level: better stars, nothing unlocked
    EXPECT_EQ(rules.GetLevelInfo(1)->StarsCount, 3);
    EXPECT_TRUE(rules.GetLevelInfo(3)->IsLock());
    EXPECT_EQ(rules.UnlockMaxLevel, 2);

    WinAt(1, 30.0f); // worse stars keep the best
    EXPECT_EQ(rules.GetLevelInfo(1)->StarsCount, 3);

    WinAt(2, 60.0f);
    EXPECT_EQ(rules.UnlockMaxLevel, 3);
    EXPECT_EQ(rules.GetLevelInfo(3)->StarsCount, 0);

    WinAt(3, 60.0f); // the last level: nothing further
    EXPECT_EQ(rules.UnlockMaxLevel, 3);
    // Level 1 keeps the 3 stars of its win at 90 seconds. Levels 2 and 3 were won with 60 left,
    // above 50 but not above 80, so they add 2 each.
    EXPECT_EQ(rules.OwnStars(), 3 + 2 + 2);
    EXPECT_FALSE(rules.IsLevelStart);
}

TEST_F(LevelWin, TheClockRunsInGameTimeOnlyWhileTheLevelRuns) {
    rules.InitLevel(1);
    EXPECT_FLOAT_EQ(rules.LeftOverTime, 100.0f);
    // One frame of half a second, which both of the next updates read. Only the second one, after
    // the start, takes it off the clock.
    engine::Time::BeginFrame(0.5f);
    rules.Update();
    EXPECT_FLOAT_EQ(rules.LeftOverTime, 100.0f); // not started yet
    rules.IsLevelStart = true;
    rules.Update();
    EXPECT_FLOAT_EQ(rules.LeftOverTime, 99.5f);
    engine::Time::SetTimeScale(0.0f);
    engine::Time::BeginFrame(0.5f);
    rules.Update();
    EXPECT_FLOAT_EQ(rules.LeftOverTime, 99.5f);
    // The time scale is shared by everything that reads the engine time, so it goes back to 1
    // before the clock is tested further.
    engine::Time::SetTimeScale(1.0f);
    // With 0.2 left, a frame of 0.5 would give -0.3; the clock must stop at 0.
    rules.LeftOverTime = 0.2f;
    engine::Time::BeginFrame(0.5f);
    rules.Update();
    EXPECT_FLOAT_EQ(rules.LeftOverTime, 0.0f); // reaching 0 does not end the level
    EXPECT_TRUE(rules.IsLevelStart);
}

TEST_F(LevelWin, ResetsShowAnInterstitialEveryNth) {
    struct Case {
        int interval;
        std::vector<int> shownAt;
    };
    // An interval of 3 shows at every third reset and 0 never shows. -1 behaves like 1 and shows
    // at each reset.
    const std::vector<Case> cases = {
        {3, {3, 6, 9}}, {0, {}}, {1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {-1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const Case& c : cases) {
        client->Config.ShowInterADInterval = c.interval;
        // The count of plays carries over between resets, so each interval has to start from zero.
        rules.PlayNum = 0;
        std::vector<int> shownAt;
        for (int reset = 1; reset <= 9; ++reset) {
            // Forgets the earlier calls, so that a count of 1 below belongs to this reset.
            calls.clear();
            rules.InitLevel(1);
            rules.ResetLevel();
            if (Calls("ShowInter") == 1) shownAt.push_back(reset);
        }
        EXPECT_EQ(shownAt, c.shownAt) << "interval " << c.interval;
    }
    // Nothing is shown after ads were removed.
    client->Config.ShowInterADInterval = 1;
    // With an interval of 1 every reset would show one, so a count of zero can only come from this
    // flag.
    game.IsNoADS = true;
    calls.clear();
    rules.ResetLevel();
    EXPECT_EQ(Calls("ShowInter"), 0);
}

TEST_F(LevelWin, ResetClearsTheLevelAndReplayDealsItAgain) {
    rules.InitLevel(2);
    rules.IsLevelStart = true;
    rules.IsShowPreFailed = true;
    rules.IsCanUseMagic = false;
    // This pointer is used through the replay and the reset: the blocks are not created anew for a
    // deal, the same objects are put back and given new faces.
    BlockData* block = rules.listBlockData.front();
    rules.SetStoreBlock(block);
    block->IsFlyEnd = true;
    int replays = 0;
    LevelModule::EventOnRePlayLevel.Register(
        EventListener::Named(this, "replay", [&](ClientEvent&, const EventArgs&) { ++replays; }));

    rules.RePlayLevel();
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(rules.CurrentLevel, 2);
    EXPECT_EQ(rules.PlayNum, 1);
    EXPECT_FLOAT_EQ(rules.LeftOverTime, 100.0f);
    EXPECT_FALSE(rules.IsLevelStart);
    EXPECT_FALSE(rules.IsShowPreFailed);
    EXPECT_TRUE(rules.IsCanUseMagic);
    EXPECT_TRUE(rules.listStoreBlockData.empty());
    // All three positions are filled again, including the one whose block was in the store.
    EXPECT_EQ(rules.BlocksNum(), 3);
    EXPECT_FALSE(block->IsFlyEnd);
    // The level has a single face, so the new deal can only give face 1.
    EXPECT_EQ(block->Type, BlockType::T_1);

    // A reset alone, with no new deal: the block loses its face, the lists are empty and the
    // current level falls back to 1, which makes 2 the next.
    rules.ResetLevel();
    EXPECT_EQ(rules.CurrentLevel, 1);
    EXPECT_EQ(rules.CurrentLevelData, nullptr);
    EXPECT_EQ(block->Type, BlockType::NONE);
    EXPECT_TRUE(rules.listBlockData.empty());
    EXPECT_TRUE(rules.dicFloorsBlock.empty());
    EXPECT_EQ(rules.NextLevelIndex(), 2);
}

} // namespace
