// Undo, magic and shuffle on hand-made states, and the block view's part of a pick.
#include "RulesTestSupport.h"

#include "game/GameRandom.h"

#include "engine/core/GameObject.h"

#include <map>

using namespace rulestest;

namespace {

class Props : public ClientShellFixture {
protected:
    // A pick made without a view, recorded for undo like the board does.
    void Pick(BlockData* block, bool land = true) {
        rules.AddCommond(std::make_shared<BlockItemCommand>(block));
        rules.SetStoreBlock(block);
        block->IsFlyEnd = land;
    }
    static std::vector<BlockData*> Of(const std::optional<std::vector<BlockData*>>& picks) {
        return picks ? *picks : std::vector<BlockData*>{};
    }
};

TEST_F(Props, UndoTakesBackTheLastPickFirstAndTheBlockCanBePickedAgain) {
    Board board(rules);
    BlockData* first = board.Add(1, 1, 1, 1);
    BlockData* second = board.Add(1, 1, 2, 2);
    board.Add(1, 1, 3, 3);
    Pick(first);
    Pick(second);
    auto undone = rules.Prop_Revoke(true);
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->Block(), second);
    EXPECT_EQ(game.Prop_RevokeNum, 9);
    EXPECT_EQ(StoreFaces(rules), std::vector<int>{1});
    EXPECT_EQ(rules.FloorBlocks(1)->back(), second); // found last on its floor
    undone->RevokeCommand();
    EXPECT_FALSE(second->IsFlyEnd);

    auto again = rules.Prop_Revoke(false); // the second chance's free undo
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Block(), first);
    EXPECT_EQ(game.Prop_RevokeNum, 9);
    EXPECT_TRUE(rules.listStoreBlockData.empty());
    EXPECT_EQ(rules.Prop_Revoke(true), nullptr); // nothing left
    EXPECT_EQ(game.Prop_RevokeNum, 9);

    EXPECT_EQ(rules.SetStoreBlock(second), 0);
}

TEST_F(Props, UndoIsRefusedWhileTheLastPickedBlockVanishesWithItsTriple) {
    Board board(rules);
    BlockData* block = board.Add(1, 1, 1, 1);
    auto* object = engine::GameObject::Create("block");
    auto* view = object->AddComponent<BlockItem>();
    view->Init(block, nullptr);
    EXPECT_EQ(block->go.Get(), object);
    view->commond = std::make_shared<BlockItemCommand>(view);
    rules.AddCommond(view->commond);
    rules.SetStoreBlock(block);
    view->IsInDestroy = true;
    EXPECT_EQ(rules.Prop_Revoke(true), nullptr);
    EXPECT_EQ(game.Prop_RevokeNum, 10);
    EXPECT_EQ(rules.listBlockItemCommand.size(), 1u);
    // When the view goes, its undo record goes with it.
    engine::Object::DestroyImmediate(object);
    EXPECT_TRUE(rules.listBlockItemCommand.empty());
    EXPECT_EQ(block->go.Get(), nullptr);
}

TEST_F(Props, MagicCompletesTheStoresLastFaceFromTheTopFloorDown) {
    constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6;
    struct Case {
        std::vector<int> store;
        int face; // the face the picks must have; 0: no picks and no prop used
        int picks;
    };
    const std::vector<Case> cases = {
        {{A, A, B, B, C, D}, B, 1}, // six: the last group with a pair
        {{A, B, C, D, E, F}, 0, 0}, // six, no pair
        {{C}, C, 2},
        {{C, C}, C, 1},
        {{A, C}, C, 2},
        {{A, A, B, C, D, E, C}, C, 2}, // seven: the last slot
    };
    for (const Case& c : cases) {
        LevelModule& r = rules;
        Board board(r);
        r.IsCanUseMagic = true;
        for (int face : c.store) board.Stored(face);
        // Two of every face on floor 1, one of every face on floor 2.
        std::map<BlockType, std::vector<BlockData*>> byFloor2;
        for (int face = A; face <= F; ++face) {
            board.Add(1, 1, face, face);
            board.Add(1, 2, face, face);
        }
        for (int face = A; face <= F; ++face)
            byFloor2[static_cast<BlockType>(face)].push_back(board.Add(2, 5, face, face));
        const int before = game.Prop_MagicNum;
        const auto picks = Of(r.Prop_Magic());
        ASSERT_EQ(static_cast<int>(picks.size()), c.picks) << c.store.size();
        if (c.face == 0) {
            EXPECT_EQ(game.Prop_MagicNum, before);
            EXPECT_TRUE(r.IsCanUseMagic);
            continue;
        }
        EXPECT_EQ(game.Prop_MagicNum, before - 1);
        EXPECT_FALSE(r.IsCanUseMagic);
        for (const BlockData* b : picks) EXPECT_EQ(static_cast<int>(b->Type), c.face);
        // The top floor is searched first.
        EXPECT_EQ(picks.front(), byFloor2[static_cast<BlockType>(c.face)].front());
    }
}

TEST_F(Props, MagicOnAnEmptyStorePicksARandomTopBlockAndTwoMoreOfItsFace) {
    GameRandom::Seed(3);
    for (int round = 0; round < 20; ++round) {
        Board board(rules);
        for (int face = 1; face <= 3; ++face)
            for (int n = 0; n < 3; ++n) board.Add(1, n + 1, face, face);
        std::vector<BlockData*> top = {board.Add(2, 1, 1, 1), board.Add(2, 1, 2, 2)};
        const auto picks = Of(rules.Prop_Magic());
        ASSERT_EQ(picks.size(), 3u);
        EXPECT_TRUE(picks[0] == top[0] || picks[0] == top[1]);
        for (const BlockData* b : picks) EXPECT_EQ(b->Type, picks[0]->Type);
        EXPECT_EQ(std::set<const BlockData*>(picks.begin(), picks.end()).size(), 3u);
    }
    Board empty(rules);
    const int before = game.Prop_MagicNum;
    EXPECT_FALSE(rules.Prop_Magic().has_value());
    EXPECT_EQ(game.Prop_MagicNum, before);
}

TEST_F(Props, MagicThatFindsTooFewStaysUsedUntilTheNextTriple) {
    Board board(rules);
    board.Stored(1);
    board.Add(1, 1, 1, 1); // one more of the face, two are needed
    board.Add(1, 1, 2, 2);
    EXPECT_FALSE(rules.Prop_Magic().has_value());
    EXPECT_EQ(game.Prop_MagicNum, 9);
    EXPECT_FALSE(rules.IsCanUseMagic);
}

TEST_F(Props, ShuffleDealsTheBoardFacesAnewAndLeavesTheStore) {
    GameRandom::Seed(11);
    Board board(rules);
    BlockData* stored = board.Stored(7);
    std::vector<BlockData*> onBoard;
    for (int i = 0; i < 12; ++i) onBoard.push_back(board.Add(1 + i % 2, 1 + i / 3, 1 + i % 3, 1 + i % 4));
    auto census = [&] {
        std::map<int, int> count;
        for (const BlockData* b : onBoard) ++count[static_cast<int>(b->Type)];
        return count;
    };
    const auto before = census();
    bool changed = false;
    std::vector<int> original;
    for (const BlockData* b : onBoard) original.push_back(static_cast<int>(b->Type));
    for (int i = 0; i < 5; ++i) {
        rules.Prop_Shuffling();
        EXPECT_EQ(census(), before);
        for (size_t k = 0; k < onBoard.size(); ++k) changed |= static_cast<int>(onBoard[k]->Type) != original[k];
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(stored->Type, BlockType::T_7);
    EXPECT_EQ(game.Prop_ShufflingNum, 5);
}

TEST_F(Props, ShuffleIsAUniformPermutationOfTheBoardFaces) {
    // Six blocks with faces 1, 1, 2, 2, 3, 3: each position gets each face a third of the time.
    // A fixed seed, and a looser second sample should the first be unlucky.
    auto chiSquared = [&](uint64_t seed) {
        GameRandom::Seed(seed);
        Board board(rules);
        std::vector<BlockData*> blocks;
        for (int i = 0; i < 6; ++i) blocks.push_back(board.Add(1, 1, i + 1, 1 + i / 2));
        constexpr int ROUNDS = 3000;
        std::vector<std::vector<int>> counts(6, std::vector<int>(4, 0));
        for (int r = 0; r < ROUNDS; ++r) {
            rules.Prop_Shuffling();
            for (size_t p = 0; p < blocks.size(); ++p) ++counts[p][static_cast<size_t>(blocks[p]->Type)];
        }
        double chi = 0;
        for (const auto& position : counts)
            for (int face = 1; face <= 3; ++face) {
                const double diff = position[static_cast<size_t>(face)] - ROUNDS / 3.0;
                chi += diff * diff / (ROUNDS / 3.0);
            }
        return chi;
    };
    // Chi-squared with 12 degrees of freedom exceeds 32.9 with p = 0.001 and 50 with p of about 2 in a million.
    const double first = chiSquared(2024);
    if (first <= 32.9) return;
    EXPECT_LE(chiSquared(4048), 50.0) << "first sample " << first;
}

// ---------------------------------------------------------------- the block view's part

TEST_F(Props, AViewPicksLandsAndHandsTheEndOfTheLevelToTheDialogs) {
    Board board(rules);
    auto view = [&](BlockData* block) {
        auto* item = engine::GameObject::Create("block")->AddComponent<BlockItem>();
        item->Init(block, nullptr);
        return item;
    };
    for (int face : {1, 2, 3, 4, 5, 6}) board.Stored(face);
    BlockItem* seventh = view(board.Add(1, 1, 1, 7));
    BlockItem* covered = view(board.Add(1, 2, 2, 7));
    covered->SetState(false);
    EXPECT_EQ(covered->Pick(), -1);
    EXPECT_EQ(seventh->Pick(), 6);
    EXPECT_FALSE(seventh->IsCanClick);
    EXPECT_EQ(rules.listBlockItemCommand.size(), 1u);
    EXPECT_EQ(Calls("Sound Block_Fly"), 1);
    covered->SetState(true);
    EXPECT_EQ(covered->Pick(), -1); // seven in the store: every tap is refused
    seventh->Land();
    EXPECT_EQ(Calls("GameFailedPreDialog"), 1); // the second chance first
    EXPECT_TRUE(rules.IsShowPreFailed);
    seventh->Land();
    EXPECT_EQ(Calls("GameFailedDialog"), 1); // then the failure dialog
    EXPECT_EQ(Calls("GameWinDialog"), 0);
    // The views go before the blocks they show.
    engine::Object::DestroyImmediate(seventh->gameObject());
    engine::Object::DestroyImmediate(covered->gameObject());
}

TEST_F(Props, TheLastTripleWinsThroughTheView) {
    rules.LoadTables(*Tables(TablesText({{1, 1, {"1,1", "1,2", "1,3"}}}, {{1, "1", 1}, {2, "1", 1}})));
    rules.InitLevel(1);
    rules.IsLevelStart = true;
    std::vector<BlockItem*> views;
    for (BlockData* block : rules.listBlockData) {
        auto* item = engine::GameObject::Create("block")->AddComponent<BlockItem>();
        item->Init(block, nullptr);
        views.push_back(item);
    }
    for (BlockItem* v : views) ASSERT_GE(v->Pick(), 0);
    views[0]->Land();
    views[1]->Land();
    EXPECT_EQ(views[2]->Land().size(), 3u);
    EXPECT_TRUE(views[2]->IsInDestroy);
    EXPECT_EQ(rules.UnlockMaxLevel, 2);
    EXPECT_EQ(Calls("Sound Game_Win"), 1);
    EXPECT_EQ(Calls("GameWinDialog"), 1); // no clock in the scene: the dialog opens at once
    for (BlockItem* v : views) engine::Object::DestroyImmediate(v->gameObject());
    EXPECT_TRUE(rules.listBlockItemCommand.empty());
}

} // namespace
