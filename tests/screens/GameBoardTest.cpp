// The game board on a headless window: floors flying in, covers drawn grey, the store row closing
// its gaps, refused props, undo, shuffle, and levels played through taps at screen positions.
#include "BoardTestSupport.h"

#include "screens/money/MoneyDialogs.h"

#include "engine/render/Material.h"
#include "engine/render/PixelBuffer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <map>

namespace boardtest {
namespace {

// Level 1: one free row of nine. Level 2: four floors stacked in the middle. Levels 5, 10 and 20:
// the free row again, for the props.
std::string TestTables() {
    // A floor is {id, floor, cells} and a level is {level, floor ids, faces}. Level 2 is the one
    // with covered blocks and holds 9 + 4 + 1 + 1 = 15 blocks, a multiple of three as triples
    // need. The free row has nine cells, row 5, columns 1 to 9, so a test can name nine faces in
    // column order.
    return TablesText({{1, 1, Cells(5, 5, 1, 9)},
                       {10, 1, Cells(4, 6, 4, 6)},
                       {11, 2, Cells(4, 5, 4, 5)},
                       {12, 3, Cells(4, 4, 4, 4)},
                       {13, 4, Cells(3, 3, 4, 4)}},
                      {{1, {1}, 3},  {2, {10, 11, 12, 13}, 3},
                       {3, {1}, 3},  {4, {1}, 3},
                       {5, {1}, 3},  {6, {1}, 3},
                       {7, {1}, 3},  {8, {1}, 3},
                       {9, {1}, 3},  {10, {1}, 3},
                       {11, {1}, 3}, {12, {1}, 3},
                       {13, {1}, 3}, {14, {1}, 3},
                       {15, {1}, 3}, {16, {1}, 3},
                       {17, {1}, 3}, {18, {1}, 3},
                       {19, {1}, 3}, {20, {1}, 3}});
}

// Only x and y are compared; z is ignored. The default tolerance of half a unit absorbs the
// rounding of a finished tween.
bool Near(Vector3 a, Vector3 b, float eps = 0.5f) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }

// Adds the small tables to the board fixture, with helpers that speak in columns and store slots.
// The helpers go through GameBoard::Ins, so a test has to call Play before it uses them.
class GameBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        LoadTables(TestTables());
    }
    // Width and height are in the board's own layout units, not window pixels.
    float W() const { return static_cast<RectTransform*>(GameBoard::Ins->transform())->rect().width; }
    float H() const { return static_cast<RectTransform*>(GameBoard::Ins->transform())->rect().height; }
    // The view of the block at row 5, column `col` of the free row.
    BlockItemView* RowView(int col) {
        // The search goes through the rules' list rather than the board's views, so a block
        // already picked into the store is still found by its original column.
        for (BlockData* b : rules.listBlockData)
            if (b->X == 5 && b->Y == col) return ViewOf(b);
        return nullptr;
    }
    void Tap(BlockItemView* view) {
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_NE(view, nullptr);
        TapPixel(GameBoard::Ins->ScreenPixelOf(view));
    }
    // Slots count from 1 here while GetStoreBlockIndex counts from 0, so a block with store index
    // 2 rests at StoreLocal(3).
    Vector3 StoreLocal(int index) const {
        Vector2 p = GameBoard::Ins->GetStorePos(index);
        return {p.x, p.y, 0.0f};
    }
};

TEST_F(GameBoardTest, FloorsFlyInFromAboveRightBelowAndLeftInLayerOrder) {
    GameBoard* board = Play(2);
    ASSERT_NE(board, nullptr);
    ASSERT_GE(board->trsFloor.size(), 4u);
    // Starting offsets by layer, two board sizes away: above, right, below, left.
    const Vector3 away[4] = {{0, 2 * H(), 0}, {2 * W(), 0, 0}, {0, -2 * H(), 0}, {-2 * W(), 0, 0}};
    EXPECT_TRUE(board->goMask->activeSelf());
    EXPECT_FALSE(rules.IsLevelStart);
    // Each layer waits off-screen on its own side until the layers before it have landed.
    for (int layer = 0; layer < 4; ++layer) {
        for (int later = layer + 1; later < 4; ++later)
            EXPECT_TRUE(Near(board->trsFloor[static_cast<std::size_t>(later)]->localPosition(), away[later]))
                << "layer " << later << " while layer " << layer << " flies";
        // The product with the starting offset is positive while the layer is still on the side it
        // came from. For layer 1 that is p.x * 2W > 0, which turns to zero on landing.
        Vector3 p = board->trsFloor[static_cast<std::size_t>(layer)]->localPosition();
        // On its way in along its own axis.
        EXPECT_GT(p.x * away[layer].x + p.y * away[layer].y, 0.0f) << "layer " << layer;
        // One flight time per turn of the loop lands exactly one layer, so the next turn finds the
        // following layer at the start of its own flight.
        Seconds(GameBoard::FLOOR_FLYTIME);
        EXPECT_TRUE(Near(board->trsFloor[static_cast<std::size_t>(layer)]->localPosition(), {})) << "layer " << layer;
    }
    WaitFlyIn();
    EXPECT_TRUE(rules.IsLevelStart);
    EXPECT_FALSE(board->goMask->activeSelf());
    EXPECT_TRUE(Near(board->trsTopUI->localPosition(), {}));
    EXPECT_TRUE(Near(board->trsBottomUI->localPosition(), {}));
}

TEST_F(GameBoardTest, WallpaperIsHiddenForIndexZeroAndKeepsItsAspectOtherwise) {
    struct Case {
        int index;
        bool shown;
    };
    for (Case c : {Case{0, false}, Case{3, true}}) {
        game.CurrentPaperIndex = c.index;
        GameBoard* board = Play(1);
        ASSERT_NE(board, nullptr);
        RawImage* paper = board->rawPaper.Get();
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->gameObject()->activeSelf(), c.shown) << c.index;
        if (c.shown) {
            Rect r = paper->rectTransform()->rect();
            // The height follows from the width by the picture's ratio: a width of 720 would give
            // about 749.8.
            EXPECT_NEAR(r.height, r.width * 1.0414258f, 0.5f);
        }
        // The page is closed and the level reset so that the next case opens its board with its
        // own wallpaper index.
        stack->Back(true);
        rules.ResetLevel();
        Frames(1);
    }
}

TEST_F(GameBoardTest, CoveredBlocksAreDrawnGreyAndFreeOnesInColour) {
    // The grey look must hold for every face, so give the covered ones the most colourful.
    GameBoard* board = Play(2);
    WaitFlyIn();
    int covered = 0, free = 0;
    for (BlockItemView* view : board->listBlocks) {
        const BlockData& b = *view->data;
        // The rules count layers from the top down, hence 10 - Floor: the top floor 4 becomes 6
        // and the bottom floor 1 becomes 9.
        bool isCovered = rules.IsBeCovered(10 - b.Floor, b.X, b.Y);
        EXPECT_EQ(view->IsCanClick, !isCovered) << b.Floor << ":" << b.X << "," << b.Y;
        EXPECT_EQ(view->imgIcon->material() == Material::Grey(), isCovered);
        (isCovered ? covered : free)++;
    }
    // Both counts must be above zero, or the loop could pass without having seen one of the two
    // kinds.
    EXPECT_GT(covered, 0);
    EXPECT_GT(free, 0);

    // On screen: the covered floor-1 block at (6,6) peeks out below the floor above; its pixels
    // carry no colour, while the free top block's face does.
    UISystem::RenderFrame(*device);
    PixelBuffer frame = device->ReadPixels();
    // The spread between the strongest and weakest channel measures colour: (120,120,120) gives 0
    // and (200,80,60) gives 140. Grey may reach 12 below, to leave room for rounding.
    auto saturation = [&](Vector2 px) {
        PixelRGBA c = frame.GetPixel(static_cast<int>(px.x), static_cast<int>(px.y));
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    };
    BlockItemView* low = nullptr;
    BlockItemView* top = nullptr;
    for (BlockItemView* v : board->listBlocks) {
        if (v->data->Floor == 1 && v->data->X == 6 && v->data->Y == 6) low = v;
        if (v->data->Floor == 4) top = v;
    }
    ASSERT_NE(low, nullptr);
    ASSERT_NE(top, nullptr);
    Vector2 lowPx = board->ScreenPixelOf(low);
    // squareSizeX is in units of a 720 wide layout, so it is scaled to the window: at 360 pixels a
    // cell is half as many pixels as units.
    float cell = board->squareSizeX * device->Width() / 720.0f;
    // The lower right quarter of (6,6) is not under any floor-2 block.
    EXPECT_LE(saturation({lowPx.x + cell * 0.3f, lowPx.y + cell * 0.3f}), 12);
    int best = 0;
    Vector2 topPx = board->ScreenPixelOf(top);
    // Takes the strongest colour of 25 points around the centre, because a single point may fall
    // on a pale part of the face.
    for (int dx = -8; dx <= 8; dx += 4)
        for (int dy = -8; dy <= 8; dy += 4) best = std::max(best, saturation({topPx.x + dx, topPx.y + dy}));
    EXPECT_GT(best, 40);
}

TEST_F(GameBoardTest, StoreClosesTheGapOnlyAfterTheTripleHasVanished) {
    // Columns 1..9 of the free row: A A B A B B C C C.
    GameBoard* board = Play(1, {1, 1, 2, 1, 2, 2, 3, 3, 3});
    WaitFlyIn();
    for (int col : {1, 2, 3}) {
        Tap(RowView(col));
        Seconds(0.6f);
    }
    BlockItemView* b = RowView(3);
    // The store now reads A A B, so B has index 2 and rests in slot 3.
    ASSERT_EQ(rules.GetStoreBlockIndex(b->data), 2);
    EXPECT_TRUE(Near(b->transform()->localPosition(), StoreLocal(3)));

    // The fourth A goes in front of B, which moves right at once.
    Tap(RowView(4));
    // Long enough for B's slide of 1/6 s to end, yet short enough that the new A is still in
    // flight and the triple still stands.
    Seconds(0.25f);
    EXPECT_EQ(rules.GetStoreBlockIndex(b->data), 3);
    EXPECT_TRUE(Near(b->transform()->localPosition(), StoreLocal(4)));

    // It lands: the triple goes, and B waits 0.2 s before sliding to the front in 1/6 s.
    for (int i = 0; i < 60 && rules.listStoreBlockData.size() != 1; ++i) Frames(1);
    // The loop above steps single frames to stop on the one where the triple leaves the rules. The
    // waits below are measured from that frame; the limit of 60 frames is one second.
    ASSERT_EQ(rules.listStoreBlockData.size(), 1u);
    EXPECT_EQ(rules.GetStoreBlockIndex(b->data), 0);
    // At 0.15 s of the 0.2 s wait B must still be in slot 4, although its index is already 0.
    Seconds(0.15f);
    EXPECT_TRUE(Near(b->transform()->localPosition(), StoreLocal(4))) << "moved before the triple vanished";
    // The remaining 0.05 s of the wait, the slide itself, and 0.05 s to spare.
    Seconds(0.05f + GameBoard::STORE_MOVE_TIME + 0.05f);
    EXPECT_TRUE(Near(b->transform()->localPosition(), StoreLocal(1)));
    EXPECT_EQ(board->listStoreBlocks.size(), 1u);
    Frames(2);
    // Counted over both parents, so a view of the vanished triple left under either one would
    // show.
    EXPECT_EQ(board->trsStoreChild->childCount() + board->trsStore->childCount(), 1);
}

TEST_F(GameBoardTest, QuickTapsEachFlyAndAPushedFlyingBlockEndsInItsNewSlot) {
    // Columns: A B A ...
    GameBoard* board = Play(1, {1, 2, 1, 3, 3, 3, 2, 2, 1});
    WaitFlyIn();
    Tap(RowView(1));
    Seconds(0.6f);
    BlockItemView* b = RowView(2);
    Tap(b);
    // Three frames are 0.05 s, so B is well short of its slot when the next tap comes.
    Frames(3);
    // The second A goes in front of the flying B.
    Tap(RowView(3));
    EXPECT_EQ(rules.GetStoreBlockIndex(b->data), 2);
    EXPECT_EQ(board->listStoreBlocks.size(), 3u);
    // Covers the flight of the second A, and also a B that is sent on to slot 3 after it had set
    // out for slot 2.
    Seconds(0.5f + 0.2f + GameBoard::STORE_MOVE_TIME);
    EXPECT_TRUE(Near(RowView(1)->transform()->localPosition(), StoreLocal(1)));
    EXPECT_TRUE(Near(RowView(3)->transform()->localPosition(), StoreLocal(2)));
    EXPECT_TRUE(Near(b->transform()->localPosition(), StoreLocal(3)));
    // Drawn in slot order.
    ASSERT_EQ(board->trsStoreChild->childCount(), 3);
    // Later siblings are drawn over earlier ones, so the child order has to follow the slots and
    // not the order of the taps, which was A, B, A.
    EXPECT_EQ(board->trsStoreChild->GetChild(2), b->transform());
}

TEST_F(GameBoardTest, RefusedPropButtonShakesOnceForTwoTapsWithinASecond) {
    struct Case {
        int level;
        const char* button;
        int tips;
    };
    // At level 5 the three buttons refuse with a shake alone. Revoke at level 10 finds an empty
    // store and adds a tip, which must appear once for the two taps.
    const Case cases[] = {{5, "Revoke", 0}, {5, "Magic", 0}, {5, "Shuffling", 0}, {10, "Revoke", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at level " + std::to_string(c.level));
        calls.clear();
        GameBoard* board = Play(c.level);
        WaitFlyIn();
        // The map keeps pointers to the board's tween members, not copies, so *shake shows the
        // tween the board holds after a later tap.
        std::map<std::string, std::pair<Transform*, TweenPtr*>> buttons = {
            {"Revoke", {board->trsRevoke.Get(), &board->twRevoke}},
            {"Magic", {board->trsMagic.Get(), &board->twMagic}},
            {"Shuffling", {board->trsShuffling.Get(), &board->twShuffling}}};
        auto [button, shake] = buttons[c.button];
        // Noted before the first tap: a shake restarted halfway could leave the button off its
        // place.
        Vector3 rest = button->localPosition();
        TapObject(button);
        ASSERT_TRUE(*shake);
        TweenPtr first = *shake;
        // The second tap falls at 0.5 s, inside the shake. With the 0.6 s further down, 1.1 s have
        // passed since the first tap and the shake is over.
        Seconds(0.5f);
        TapObject(button);
        EXPECT_EQ(*shake, first) << "shaken again";
        EXPECT_EQ(Calls("Tip"), c.tips);
        Seconds(0.6f);
        EXPECT_TRUE(Near(button->localPosition(), rest));
        // Once the shake is over a tap shakes it again.
        TapObject(button);
        EXPECT_NE(*shake, first);
        // Lets the last shake end before the board is closed under it.
        Seconds(1.1f);
        stack->Back(true);
        rules.ResetLevel();
        Frames(1);
    }
}

TEST_F(GameBoardTest, RevokeDoesNothingWhileABlockFliesThenUndoesTheLandedPick) {
    GameBoard* board = Play(10, {1, 2, 3, 1, 2, 3, 1, 2, 3});
    WaitFlyIn();
    BlockItemView* view = RowView(2);
    // The world position is noted, since the view changes its parent on the way to the store and
    // back and local positions would not compare.
    Vector3 home = view->transform()->position();
    Tap(view);
    Frames(2);
    // Earlier records are dropped so that the count of tips covers this press alone.
    calls.clear();
    board->BtnRevoke();
    EXPECT_FALSE(board->twRevoke) << "shook while a block flew";
    EXPECT_EQ(Calls("Tip"), 0);
    EXPECT_EQ(game.Prop_RevokeNum, 10);
    // The pick is in the rules as soon as it is tapped, even though the block is still flying.
    EXPECT_EQ(rules.listStoreBlockData.size(), 1u);

    Seconds(0.6f);
    // The same press with the block landed: the stock goes from 10 to 9 and the store empties at
    // once, while the view needs the time below to fly home.
    board->BtnRevoke();
    EXPECT_EQ(game.Prop_RevokeNum, 9);
    EXPECT_TRUE(rules.listStoreBlockData.empty());
    Seconds(0.6f);
    EXPECT_TRUE(Near(view->transform()->position(), home));
    // An undone block has to look as if it was never picked, or the second tap at the end would be
    // ignored.
    EXPECT_TRUE(view->IsCanClick);
    EXPECT_TRUE(view->IsTapTarget());
    EXPECT_FALSE(view->data->IsFlyEnd);
    EXPECT_EQ(view->commond, nullptr);
    auto pickable = board->PickableViews();
    EXPECT_NE(std::find(pickable.begin(), pickable.end(), view), pickable.end());
    // It can be picked again.
    Tap(view);
    EXPECT_EQ(rules.listStoreBlockData.size(), 1u);
}

TEST_F(GameBoardTest, ShuffleKeepsTheFacesOnTheBoardAndShowsItsGuideAgain) {
    // Keeps Frames from closing the guide this test looks at. Open sets the flag again, so the
    // next test is not affected.
    dismissGuides = false;
    GameBoard* board = Play(20, {1, 2, 3, 1, 2, 3, 1, 2, 3});
    for (float t = 0; t < 6.0f && board->IsFlying(); t += DT) Frames(1);
    // Gives the index of the first visible guide page, or -1 when no guide is open or no page is
    // active.
    auto guidePage = [] {
        GuideDialog* d = Find<GuideDialog>();
        for (std::size_t i = 0; d != nullptr && i < d->Guides.size(); ++i)
            if (d->Guides[i] && d->Guides[i]->gameObject()->activeSelf()) return static_cast<int>(i);
        return -1;
    };
    ASSERT_EQ(guidePage(), 3); // the shuffle's guide
    stack->Back(true);
    Frames(1);
    std::map<int, int> before;
    // Faces are counted, not places, since a shuffle may move them anywhere. Here each of the
    // faces 1, 2 and 3 has a count of 3.
    for (BlockData* b : rules.listBlockData) before[static_cast<int>(b->Type)]++;
    board->BtnShuffling();
    EXPECT_TRUE(board->goMask->activeSelf());
    Seconds(1.0f);
    // The second after the press gives the floors time to leave, so this waits for their return.
    WaitFlyIn();
    std::map<int, int> after;
    for (BlockItemView* v : board->listBlocks) after[static_cast<int>(v->data->Type)]++;
    EXPECT_EQ(after, before);
    EXPECT_EQ(game.Prop_ShufflingNum, 9);
    EXPECT_EQ(guidePage(), 3);
}

TEST_F(GameBoardTest, HoverLiftsOnlyFreeBlocks) {
    GameBoard* board = Play(2);
    WaitFlyIn();
    BlockItemView* covered = nullptr;
    BlockItemView* free = nullptr;
    for (BlockItemView* v : board->listBlocks) {
        if (v->data->Floor == 4) free = v;
        if (v->data->Floor == 1 && v->data->X == 6 && v->data->Y == 6) covered = v;
    }
    ASSERT_NE(covered, nullptr);
    ASSERT_NE(free, nullptr);
    // Event positions count from the bottom of the window and pixels from the top: in a window 640
    // high, pixel row 100 becomes 540.
    auto moveTo = [&](Vector2 px) { events->PointerMove(-1, {px.x, static_cast<float>(Screen::height()) - px.y}); };
    float cell = board->squareSizeX * device->Width() / 720.0f;
    // The uncovered corner of the grey block.
    Vector2 corner = board->ScreenPixelOf(covered) + Vector2{cell * 0.3f, cell * 0.3f};
    moveTo(corner);
    Seconds(0.3f);
    // A covered block keeps its parent and its size under the pointer.
    EXPECT_EQ(covered->transform()->parent(), covered->trsPreParent.Get());
    EXPECT_FLOAT_EQ(covered->trsImg->localScale().x, 1.0f);

    moveTo(board->ScreenPixelOf(free));
    Seconds(0.3f);
    // A lifted block is moved under trsAbove, so it is drawn over its neighbours; trsPreParent
    // remembers where it goes back.
    EXPECT_EQ(free->transform()->parent(), board->trsAbove.Get());
    EXPECT_NEAR(free->trsImg->localScale().x, BlockItemView::HOVER_SCALE, 1e-3);
    // A point in the window's corner, away from the blocks, so the pointer leaves the lifted one.
    moveTo({2, 2});
    Seconds(0.3f);
    EXPECT_EQ(free->transform()->parent(), free->trsPreParent.Get());
    EXPECT_NEAR(free->trsImg->localScale().x, 1.0f, 1e-3);
}

TEST_F(GameBoardTest, MagicPicksTheBlocksThatCompleteTheTriple) {
    // Face 1 lies in columns 1, 5 and 9. The tap takes the first, and the prop has to find the
    // other two.
    GameBoard* board = Play(15, {1, 2, 3, 2, 1, 3, 3, 2, 1});
    WaitFlyIn();
    Tap(RowView(1));
    Seconds(0.6f);
    board->BtnMagic();
    EXPECT_EQ(game.Prop_MagicNum, 9);
    // The store counts 3 while the two picks still fly; the triple is removed only after they
    // land.
    EXPECT_EQ(rules.listStoreBlockData.size(), 3u);
    // Once until the next triple is removed: a press while the picks fly does nothing, not even
    // a shake.
    board->BtnMagic();
    EXPECT_EQ(game.Prop_MagicNum, 9);
    EXPECT_FALSE(board->twMagic);
    Seconds(0.8f);
    EXPECT_TRUE(rules.listStoreBlockData.empty());
    // Nine blocks less the completed triple leave 6.
    EXPECT_EQ(board->listBlocks.size(), 6u);
    for (BlockItemView* v : board->listBlocks) EXPECT_NE(v->data->Type, BlockType::T_1);
}

TEST_F(GameBoardTest, WinDialogAsksForARatingOnlyAfterItsStarsAndOncePerRun) {
    struct Case {
        int plays;
        bool support;
        bool asked;
    };
    // The dialog asks only when both hold: three plays and review support. Each of the first two
    // cases fails one of them.
    for (Case c : {Case{2, true, false}, Case{3, false, false}, Case{3, true, true}}) {
        SCOPED_TRACE(std::to_string(c.plays) + (c.support ? " with" : " without") + " review support");
        // Set again per case, because asking clears IsFirstPraise.
        game.IsFirstPraise = true;
        game.IsAlreadyPraise = false;
        client->Config.SupportReview = c.support;
        Play(1);
        WaitFlyIn();
        rules.PlayNum = c.plays;
        rules.LeftOverTime = 30.0f; // one star
        GameWinDialog::Show();
        Frames(1);
        GameWinDialog* win = Find<GameWinDialog>();
        ASSERT_NE(win, nullptr);
        // Each of the three stars takes its half second, shown or not, then 0.1 s.
        Seconds(1.55f);
        // The question is due at 3 * 0.5 + 0.1 = 1.6 s. With the frame stepped after Show, this
        // check falls at about 1.57 s and the next one at about 1.67 s.
        EXPECT_EQ(Find<PraiseDialog>(), nullptr);
        Seconds(0.1f);
        EXPECT_EQ(Find<PraiseDialog>() != nullptr, c.asked);
        EXPECT_EQ(game.IsFirstPraise, !c.asked);
        int shown = 0;
        for (auto& st : win->goStars) shown += st->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        if (c.asked) {
            // This Back closes the question; the one further down closes the win dialog beneath
            // it.
            stack->Back(true);
            Frames(1);
            // A second win in the same run does not ask again.
            stack->Back(true);
            Frames(1);
            GameWinDialog::Show();
            Seconds(2.0f);
            EXPECT_EQ(Find<PraiseDialog>(), nullptr);
        }
        while (stack->Pages.size() > 0) stack->Back(true);
        // The stack is empty by now, whichever dialogs the case opened, so the next case starts
        // from no pages and no dealt level.
        rules.ResetLevel();
        Frames(1);
    }
}

TEST_F(GameBoardTest, ALostStarDropsPetalsThatGoAgain) {
    GameBoard* board = Play(1);
    WaitFlyIn();
    // The petals are added beside the star, under its parent, so they are counted as the growth in
    // that parent's children.
    Transform* slot = board->goStars[2]->transform()->parent();
    int before = slot->childCount();
    // At 79 s the third star is lost and the second still stands.
    rules.LeftOverTime = 79.0f;
    Frames(1);
    EXPECT_FALSE(board->goStars[2]->activeSelf());
    EXPECT_TRUE(board->goStars[1]->activeSelf());
    int petals = slot->childCount() - before;
    EXPECT_GE(petals, 3);
    EXPECT_LE(petals, 5);
    // Hidden already: no more petals on later frames.
    Frames(5);
    EXPECT_EQ(slot->childCount() - before, petals);
    // Stops the level's clock, so the remaining time does not run down during the 5.2 s in which
    // the petals disappear.
    rules.IsLevelStart = false;
    Seconds(5.2f);
    EXPECT_EQ(slot->childCount(), before);
}

TEST_F(GameBoardTest, EmptyPropStockShowsPlusAndOffersThePurchase) {
    GameBoard* board = Play(20);
    WaitFlyIn();
    EXPECT_EQ(board->txtRevokeNum->text(), "10");
    game.Prop_RevokeNum = 0;
    game.Prop_ShufflingNum = 0;
    // The stock was changed directly in the fields, so the event has to be raised for the labels
    // to be drawn anew.
    GameModule::EventOnRefreshPropNum.Trigger();
    EXPECT_EQ(board->txtRevokeNum->text(), "+");
    EXPECT_EQ(board->txtShufflingNum->text(), "+");
    EXPECT_EQ(board->txtMagicNum->text(), "10");
    // Each opens the purchase dialog of its prop over the board.
    for (auto [press, type] : {std::pair{&GameBoard::BtnRevoke, 1}, std::pair{&GameBoard::BtnShuffling, 3}}) {
        (board->*press)();
        // Calls the button's method through the member pointer of the pair; the number beside it
        // is the prop type the offer must carry, 1 for revoke and 3 for shuffle.
        Frames(1);
        BuyPropDialog* offer = Find<BuyPropDialog>();
        ASSERT_NE(offer, nullptr) << type;
        EXPECT_EQ(offer->type, type);
        stack->Back(true);
        Frames(1);
    }
    EXPECT_EQ(Find<BuyPropDialog>(), nullptr);
    // With no stock the press must not have started a shuffle, which would set the floors flying.
    EXPECT_FALSE(board->IsFlying());
}

// A greedy player: a face already twice in the store first, then once, then whatever is free.
BlockItemView* Choose(GameBoard* board, const LevelModule& rules) {
    // A face not in the store reads as 0. With A A B stored and B, C, A free, the scores are 1, 0
    // and 2, so A is taken.
    std::map<BlockType, int> inStore;
    for (BlockData* b : rules.listStoreBlockData) inStore[b->Type]++;
    BlockItemView* best = nullptr;
    int bestScore = -1;
    for (BlockItemView* v : board->PickableViews()) {
        int score = inStore[v->data->Type];
        // The strict comparison keeps the first of equal candidates. Starting from -1 lets a score
        // of 0 win, so null comes back only when nothing can be picked.
        if (score > bestScore) best = v, bestScore = score;
    }
    return best;
}

TEST_F(GameBoardTest, ALevelPlayedByTapsEndsInTheWinDialogWithItsStars) {
    // Replaces the small tables from SetUp, so a real level is played.
    LoadShippedTables();
    GameBoard* board = Play(1);
    WaitFlyIn();
    for (int step = 0; step < 200 && !Find<GameWinDialog>(); ++step) {
        // Nothing may be free to pick for a moment; the step then only lets time pass. The loop
        // ends after 200 steps, or 60 s of game time, if no win comes.
        if (BlockItemView* v = Choose(board, rules)) Tap(v);
        Seconds(0.3f);
    }
    GameWinDialog* win = Find<GameWinDialog>();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(board->listBlocks.empty());
    EXPECT_EQ(rules.UnlockMaxLevel, 2);
    int stars = rules.GetLevelInfo(1)->StarsCount;
    EXPECT_EQ(stars, 3);
    // Hidden stars take their time too, so the wait is for three whatever the level earned.
    Seconds(3 * GameWinDialog::STAR_TIME + 0.2f);
    int shown = 0;
    for (auto& s : win->goStars) shown += s->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, stars);
    EXPECT_NE(win->txtLevel->text().find('1'), std::string::npos);

    // Next level, by tapping the dialog's button.
    Transform* next = win->transform()->Find("Content/BG/BottomBtn/NextLevel");
    ASSERT_NE(next, nullptr);
    Seconds(0.5f);
    TapObject(next);
    Frames(2);
    EXPECT_EQ(rules.CurrentLevel, 2);
    EXPECT_EQ(Find<GameWinDialog>(), nullptr);
    WaitFlyIn();
    // The same board object is used for level 2 and must show as many views as the rules have
    // dealt blocks.
    EXPECT_EQ(board->listBlocks.size(), rules.listBlockData.size());
}

TEST_F(GameBoardTest, FirstLossOffersTheSecondChanceAndTheNextOneTheFailure) {
    // Seven different faces fill the store without a triple.
    GameBoard* board = Play(3, {1, 2, 3, 4, 5, 6, 7, 1, 1});
    WaitFlyIn();
    for (int col = 1; col <= 7; ++col) {
        Tap(RowView(col));
        // Shorter than a flight, so several blocks are in the air together and the loss has to
        // wait for the last one.
        Seconds(0.1f);
    }
    Seconds(0.6f);
    GameFailedPreDialog* pre = Find<GameFailedPreDialog>();
    ASSERT_NE(pre, nullptr);
    // This flag is what separates the two losses: once it is set, a full store leads to the
    // failure dialog.
    EXPECT_TRUE(rules.IsShowPreFailed);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // With the tray full no tap gets through.
    Tap(RowView(8));
    EXPECT_EQ(rules.listStoreBlockData.size(), 7u);

    // The video's reward: three picks go back and the dialog closes.
    pre->OnExtraReward();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Seconds(0.8f);
    // Seven less three leaves 4. The revoke stock checked below stays at 10, so the reward costs
    // no prop.
    EXPECT_EQ(rules.listStoreBlockData.size(), 4u);
    EXPECT_EQ(Find<GameFailedPreDialog>(), nullptr);
    EXPECT_EQ(game.Prop_RevokeNum, 10);

    // The three picks that went back are the latest ones, from columns 5 to 7. Picking them again
    // fills the store with seven different faces once more.
    for (int col = 5; col <= 7; ++col) {
        Tap(RowView(col));
        Seconds(0.1f);
    }
    Seconds(0.6f);
    EXPECT_EQ(Find<GameFailedPreDialog>(), nullptr);
    GameFailedDialog* failed = Find<GameFailedDialog>();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // Replay: the dialog goes, the clock runs again, the floors fly out and the level comes anew.
    Seconds(0.5f);
    TapObject(failed->transform()->Find("Content/BG/BottomBtn/RePlay"));
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Replay clears the flag, so the new attempt has its second chance again.
    EXPECT_FALSE(rules.IsShowPreFailed);
    Seconds(1.0f);
    WaitFlyIn();
    // The row is dealt anew with its nine blocks, and nothing remains of the full store.
    EXPECT_EQ(board->listBlocks.size(), 9u);
    EXPECT_TRUE(board->listStoreBlocks.empty());
}

TEST_F(GameBoardTest, PauseStopsTheClockUntilItClosesAndSwitchesTheMusic) {
    GameBoard* board = Play(1);
    WaitFlyIn();
    Seconds(0.5f);
    // Read after half a second of play, so the clock is known to be running before it is stopped.
    float left = rules.LeftOverTime;
    Transform* pause = board->transform()->Find("TopUI/Top/Pause");
    ASSERT_NE(pause, nullptr);
    TapObject(pause);
    Frames(1);
    GamePauseDialog* dialog = Find<GamePauseDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Frames are still stepped here, but at time scale 0 the level's clock gains nothing from
    // them.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(rules.LeftOverTime, left);

    // Taps work while time stands still. The switch goes from 1 to 0 and back, and its two
    // pictures must swap with it.
    TapObject(dialog->togMusic->transform());
    EXPECT_EQ(Volumes::Music(), 0.0f);
    EXPECT_TRUE(dialog->goMusicOff->activeSelf());
    EXPECT_FALSE(dialog->goMusicOn->activeSelf());
    TapObject(dialog->togMusic->transform());
    EXPECT_EQ(Volumes::Music(), 1.0f);

    TapObject(dialog->transform()->Find("Content/BG/BottomBtn/Continue"));
    Frames(2);
    EXPECT_EQ(Find<GamePauseDialog>(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Seconds(0.5f);
    EXPECT_LT(rules.LeftOverTime, left);
}

} // namespace
} // namespace boardtest
