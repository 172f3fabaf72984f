/*
 * Lays out a level's blocks as views and keeps them in step with the rules. Awake measures the
 * grid and Start builds the views, which FlyIn then brings on floor by floor before the level is
 * marked as started. Each view is in either `listBlocks` or `listStoreBlocks`; picks, undos and
 * resets move it between them or take it out. Rules events redraw cover state, store row and prop
 * buttons, while a replay or a shuffle runs FlyOut, changes the level off-screen and flies in
 * again. Update handles only the clock bar and the stars.
 */
#include "screens/board/GameBoard.h"

#include "screens/board/BlockFocusItem.h"
#include "screens/board/BlockItemView.h"
#include "screens/board/BoardLinks.h"
#include "screens/dialogs/LevelDialogs.h"

#include "game/BlockItemCommand.h"
#include "game/Client.h"
#include "game/GameModule.h"
#include "game/ports/Dialogs.h"
#include "game/ports/Sounds.h"
#include "game/LevelData.h"
#include "game/LevelModule.h"

#include "foundation/localization/LocalizedUtil.h"

#include "ui/focus/FocusManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Looked up anew on each use and null without a client, so callers check the result, and
// coroutines ask again after a wait.
LevelModule* Rules() { return Client::Ins ? Client::Ins->Level() : nullptr; }
GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }

// The wallpaper pictures are a little taller than wide.
constexpr float PAPER_ASPECT = 1.0414258f;

// Refused prop buttons: position shake for 1 s.
constexpr float SHAKE_TIME = 1.0f;
constexpr float SHAKE_STRENGTH = 20.0f;
constexpr int SHAKE_VIBRATO = 20;
constexpr float SHAKE_RANDOMNESS = 50.0f;

// Switches only on a real change, which lets Update call it every frame for each star.
void SetActive(engine::GameObject* go, bool on) {
    if (go != nullptr && go->activeSelf() != on) go->SetActive(on);
}

int RandomInt(int min, int max) {
    int v = static_cast<int>(std::floor(engine::Tween::RandomRange(static_cast<float>(min), static_cast<float>(max))));
    return std::clamp(v, min, max - 1);
}

// A stock of zero or less reads "+", matching the buttons, which open the purchase dialog in that
// case.
std::string Count(int n) { return n > 0 ? std::to_string(n) : std::string("+"); }

} // namespace

void GameBoard::Show() {
    VornUI::UIMod<>* stack = BoardLinks::MenuStack();
    if (stack == nullptr) {
        engine::Log::Error("GameBoard: no menu stack to open the board on");
        return;
    }
    stack->Cover({TEMPLATE}, false);
}

// The layout has to be measured before Start, because SpawnBlock places views with these cell
// sizes.
void GameBoard::Awake() {
    ComputeLayout();
    PlaceStars();
    ShowWallpaper();
}

// The views and the fly-in wait until the screen is live, since the fly-in is a step-wise
// sequence of this behaviour.
void GameBoard::Start() { InitData(); }

void GameBoard::OnEnable() {
    // The flag keeps a second enable from registering the same listeners twice, which would run
    // each handler twice per event.
    if (listening_) return;
    listening_ = true;
    LevelModule::EventOnRefreshGameBoard.Register(EventListener::Of(this, &GameBoard::OnRefreshGameBoard));
    LevelModule::EventOnRePlayLevel.Register(EventListener::Of(this, &GameBoard::OnRePlayLevel));
    GameModule::EventOnRefreshPropNum.Register(EventListener::Of(this, &GameBoard::OnRefreshPropNum));
}

// Mirrors OnEnable entry for entry; a listener added there needs its Remove here, or events would
// still reach a disabled board.
void GameBoard::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    LevelModule::EventOnRefreshGameBoard.Remove(EventListener::Of(this, &GameBoard::OnRefreshGameBoard));
    LevelModule::EventOnRePlayLevel.Remove(EventListener::Of(this, &GameBoard::OnRePlayLevel));
    GameModule::EventOnRefreshPropNum.Remove(EventListener::Of(this, &GameBoard::OnRefreshPropNum));
}

// ---------------------------------------------------------------- layout

void GameBoard::ComputeLayout() {
    if (LeftBottom && RightTop) {
        engine::Vector3 lb = LeftBottom->localPosition();
        engine::Vector3 rt = RightTop->localPosition();
        squareLeft = lb.x;
        squareBottom = lb.y;
        // The distance between the markers is split into equal cells, and fabs keeps the size
        // positive whichever marker lies further along the axis.
        squareSizeX = std::fabs(rt.x - lb.x) / LevelModule::MAX_COLROW_NUM;
        squareSizeY = std::fabs(rt.y - lb.y) / LevelModule::MAX_COLROW_NUM;
    } else {
        engine::Log::Error("GameBoard: the grid markers are missing");
    }
    if (rectStoreLeft && rectStoreRight) {
        storeSizeX = std::fabs(rectStoreRight->localPosition().x - rectStoreLeft->localPosition().x) /
                     LevelModule::MAX_STORE_NUM;
    } else {
        engine::Log::Error("GameBoard: the store markers are missing");
    }
}

void GameBoard::PlaceStars() {
    // Filled before any early return, since Update indexes `starShown_` by star number. It starts
    // from the template's state, so a star that begins hidden sheds no petals.
    starShown_.assign(goStars.size(), false);
    for (std::size_t i = 0; i < goStars.size(); ++i)
        if (goStars[i]) starShown_[i] = goStars[i]->activeSelf();
    if (!sliTime || goStars.size() < 3 || !goStars[0]) return;
    auto* bar = static_cast<engine::RectTransform*>(sliTime->transform());
    float w = bar->rect().width;
    // The 20, 50 and 80 second marks of the 100-second clock.
    const float marks[3] = {w / 5.0f, w / 2.0f, 4.0f * w / 5.0f};
    engine::Transform* first = goStars[0]->transform()->parent();
    if (first == nullptr) return;
    // All three star parents take the height of the first one; only their x differs.
    float y = first->localPosition().y;
    for (int i = 0; i < 3; ++i) {
        engine::Transform* parent = goStars[static_cast<std::size_t>(i)]
                                        ? goStars[static_cast<std::size_t>(i)]->transform()->parent()
                                        : nullptr;
        if (parent != nullptr) parent->SetLocalPosition({marks[i], y, 0.0f});
    }
}

void GameBoard::ShowWallpaper() {
    engine::RawImage* paper = rawPaper.Get();
    GameModule* game = Economy();
    if (paper == nullptr) return;
    int index = game != nullptr ? game->CurrentPaperIndex : 0;
    // Index 0 means no wallpaper, and it is also what a missing game module gives.
    if (index == 0) {
        SetActive(paper->gameObject(), false);
        return;
    }
    paper->SetTexturePath("UI/WallPaper/WallPaper_" + std::to_string(index));
    // A picture that did not load hides the image instead of leaving it blank on screen.
    SetActive(paper->gameObject(), paper->texture() != nullptr);
    auto* rect = paper->rectTransform();
    // The width stays as laid out and the height follows from it: 1000 wide becomes about 1041
    // high.
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, rect->rect().width * PAPER_ASPECT);
}

float GameBoard::ScreenW() const { return static_cast<engine::RectTransform*>(transform())->rect().width; }
float GameBoard::ScreenH() const { return static_cast<engine::RectTransform*>(transform())->rect().height; }

// Floors take the four sides in turn: up, right, down, left. Layer 5 gives 5 % 4 = 1, so it waits
// two screen widths to the right. FlyIn and FlyOut share this, so a floor leaves by the side it
// came from.
engine::Vector3 GameBoard::OffScreen(int layerIndex) const {
    switch (layerIndex % 4) {
    case 0: return {0.0f, 2.0f * ScreenH(), 0.0f};
    case 1: return {2.0f * ScreenW(), 0.0f, 0.0f};
    case 2: return {0.0f, -2.0f * ScreenH(), 0.0f};
    default: return {-2.0f * ScreenW(), 0.0f, 0.0f};
    }
}

// Index 0 is the left marker itself. Callers pass slot + 1, so with a step of 100 slot 0 lies 100
// to the right of the marker and slot 2 lies 300.
engine::Vector2 GameBoard::GetStorePos(int index) const {
    engine::Vector3 left = rectStoreLeft ? rectStoreLeft->localPosition() : engine::Vector3{};
    return {left.x + storeSizeX * static_cast<float>(index), left.y};
}

// Here x counts rows downwards and y counts columns to the right. With cells of 100, (2, 3) lies
// 300 right of and 200 below the corner.
engine::Vector2 GameBoard::Loc2LocPos(float x, float y) const {
    return {squareLeft + squareSizeX * y, squareBottom - squareSizeY * x};
}

// ---------------------------------------------------------------- building

void GameBoard::InitData() {
    LevelModule* rules = Rules();
    if (rules == nullptr || rules->CurrentLevelData == nullptr) {
        engine::Log::Error("GameBoard: no level is set up");
        return;
    }
    // Hidden while the floors are filled, so nothing shows at its final place; FlyIn shows it
    // again once the floors are off-screen. The mask stays up until the last floor has landed.
    SetActive(goBlockParent.Get(), false);
    SetActive(goMask.Get(), true);

    const LevelData& level = *rules->CurrentLevelData;
    // Walks the rules' flat block list in step with the per-floor counts. With floors of 3 and 2
    // blocks, floor 0 takes entries 0 to 2 and floor 1 takes entries 3 and 4.
    std::size_t running = 0;
    for (std::size_t i = 0; i < level.Blocks.size(); ++i) {
        const FloorData* floor = level.Blocks[i];
        std::size_t count = floor != nullptr ? floor->posBlock.size() : 0;
        engine::Transform* layer = i < trsFloor.size() ? trsFloor[i].Get() : nullptr;
        if (layer == nullptr) {
            engine::Log::Error("GameBoard: level " + std::to_string(level.Level) +
                               " has more floors than the board has layers");
            // The skipped floor's blocks still count, or the floors after it would take the wrong
            // entries.
            running += count;
            continue;
        }
        // Each floor sits half a cell further right and down than the one before, so floor 2 is
        // shifted by one whole cell.
        engine::Vector2 offset{squareSizeX * static_cast<float>(i) * 0.5f, -squareSizeY * static_cast<float>(i) * 0.5f};
        for (std::size_t k = 0; k < count && running < rules->listBlockData.size(); ++k, ++running)
            SpawnBlock(rules->listBlockData[running], layer, offset);
    }

    engine::Vector2 parentOffset = rules->GetBlockParentOffset();
    if (goBlockParent)
        goBlockParent->transform()->SetLocalPosition(
            {parentOffset.x * squareSizeX * 0.5f, parentOffset.y * squareSizeY * -0.5f, 0.0f});

    if (txtLevel) txtLevel->SetText(VornPlugin::LocalizedUtil::T("UI_GAMEWINDIALOG_ONUISHOW", rules->CurrentLevel));

    // The cover state is set before the flight, because the fade at the end of each floor's flight
    // goes to that state.
    RefreshBlocks();
    RefreshPropState();
    StartFly(FlyIn());
}

namespace {
// Compares pointers only and never looks into the view, so it also works for one being destroyed.
// A view that is not in the list changes nothing.
void Erase(std::vector<BlockItemView*>& list, const BlockItemView* view) {
    list.erase(std::remove(list.begin(), list.end(), view), list.end());
}
} // namespace

void GameBoard::OnBlockToStore(BlockItemView* view) {
    // The board must know the view is a store view before the rules announce the change, so that
    // the store refresh that the announcement starts already places it.
    Erase(listBlocks, view);
    listStoreBlocks.push_back(view);
}

void GameBoard::OnBlockBackToBoard(BlockItemView* view) {
    Erase(listStoreBlocks, view);
    listBlocks.push_back(view);
}

// The view does not say which list it was in, so both are searched; after ResetData neither holds
// it.
void GameBoard::OnBlockGone(BlockItemView* view) {
    Erase(listStoreBlocks, view);
    Erase(listBlocks, view);
}

// Makes an empty holder and a view for one block. The holder stays on the floor when the view is
// lifted or picked, and it is the parent the view comes back to.
void GameBoard::SpawnBlock(BlockData* data, engine::Transform* layer, engine::Vector2 offset) {
    if (data == nullptr || !goBlock || !goEmpty) return;
    engine::GameObject* holder = engine::GameObject::Instantiate(goEmpty.Get(), layer);
    engine::GameObject* go = engine::GameObject::Instantiate(goBlock.Get(), layer);
    BlockItemView* view = go != nullptr ? go->GetComponent<BlockItemView>() : nullptr;
    // Whichever of the two copies was made is destroyed again, so a bad template leaves no stray
    // objects on the floor.
    if (holder == nullptr || view == nullptr) {
        engine::Log::Error("GameBoard: the block view template has no BlockItemView");
        if (holder) engine::Object::Destroy(holder);
        if (go) engine::Object::Destroy(go);
        return;
    }
    holder->name = "Cell";
    SetActive(holder, true);
    engine::Vector2 cell = Loc2LocPos(static_cast<float>(data->X), static_cast<float>(data->Y));
    // Set while the view is still a child of the floor, as the position is in floor space; Init
    // then moves it under the holder without shifting it. For X 2, Y 3 on floor 1 with cells of
    // 100, that is 350 right of and 250 below the corner.
    go->transform()->SetLocalPosition({cell.x + offset.x, cell.y + offset.y, 0.0f});
    view->Init(data, holder->transform());
    listBlocks.push_back(view);
    go->name = VornPlugin::LocalizedUtil::T("UI_GAMEBOARD_SPAWNBLOCK", data->Floor, data->X, data->Y);
    SetActive(go, true);
}

void GameBoard::ResetData() {
    // Works on a copy with the lists already empty, because a destroyed view calls OnBlockGone,
    // which erases from those lists.
    std::vector<BlockItemView*> all = listBlocks;
    all.insert(all.end(), listStoreBlocks.begin(), listStoreBlocks.end());
    listBlocks.clear();
    listStoreBlocks.clear();
    for (BlockItemView* view : all) {
        if (view == nullptr || !view->IsAlive()) continue;
        // The holder goes at once as well, so that the layers read as empty before the next
        // level's views are made in the same frame.
        if (engine::Transform* holder = view->trsPreParent.Get()) engine::Object::Destroy(holder->gameObject());
        engine::Object::Destroy(view->gameObject());
    }
}

void GameBoard::RefreshBlocks() {
    LevelModule* rules = Rules();
    if (rules == nullptr) return;
    for (BlockItemView* view : listBlocks) {
        if (view == nullptr || view->data == nullptr) continue;
        const BlockData& b = *view->data;
        // The first argument falls as Floor rises: a block on Floor 3 asks with 7. Store views are
        // not in `listBlocks`, so their state is left alone.
        view->SetState(!rules->IsBeCovered(10 - b.Floor, b.X, b.Y));
    }
    // Runs after the loop, since the choice of the next focus depends on which blocks can now be
    // picked.
    BlockFocusItem::KeepFocusOnBoard(listBlocks, GetComponent<VornPlugin::Focus::FocusRoot>(), false);
}

void GameBoard::RefreshPropState() {
    LevelModule* rules = Rules();
    GameModule* game = Economy();
    // Only missing rules stop the redraw; without the game module the stocks count as 0 and read
    // "+".
    if (rules == nullptr) return;
    int level = rules->CurrentLevel;
    struct Prop {
        engine::GameObject* look;
        engine::Transform* button;
        engine::Text* count;
        int unlock;
        int stock;
    };
    const Prop props[3] = {
        {goRevoke.Get(), trsRevoke.Get(), txtRevokeNum.Get(), LevelModule::PROP_REVOKE_UNLOCK_LV,
         game ? game->Prop_RevokeNum : 0},
        {goMagic.Get(), trsMagic.Get(), txtMagicNum.Get(), LevelModule::PROP_MAGIC_UNLOCK_LV,
         game ? game->Prop_MagicNum : 0},
        {goShuffling.Get(), trsShuffling.Get(), txtShufflingNum.Get(), LevelModule::PROP_SHUFFLING_UNLOCK_LV,
         game ? game->Prop_ShufflingNum : 0},
    };
    for (const Prop& p : props) {
        // A prop is open from its unlock level onwards, that level included. The look and the
        // optional "Lock" child always show opposite states.
        bool unlocked = level >= p.unlock;
        SetActive(p.look, unlocked);
        if (p.button != nullptr)
            if (engine::Transform* lock = p.button->Find("Lock")) SetActive(lock->gameObject(), !unlocked);
        if (p.count != nullptr) p.count->SetText(Count(p.stock));
    }
}

// Goes two levels down, from floor to holder to view, so only views lying under their holders are
// reached. One in the store or lifted by a hover keeps its look.
void GameBoard::FlyShowBlocks(int index, bool flag) {
    if (index < 0 || static_cast<std::size_t>(index) >= trsFloor.size() || !trsFloor[static_cast<std::size_t>(index)])
        return;
    for (engine::Transform* holder : trsFloor[static_cast<std::size_t>(index)]->Children()) {
        // A holder destroyed this frame can still be listed under the floor, so dead ones are
        // passed over.
        if (!holder->IsAlive()) continue;
        for (engine::Transform* child : holder->Children())
            if (auto* view = child->gameObject()->GetComponent<BlockItemView>()) view->FlyShow(flag);
    }
}

// Counts holders, not blocks. A picked view leaves its holder behind, so a floor whose blocks are
// all in the store row still takes its turn in the flights.
bool GameBoard::LayerHasCells(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= trsFloor.size() || !trsFloor[static_cast<std::size_t>(index)])
        return false;
    for (engine::Transform* child : trsFloor[static_cast<std::size_t>(index)]->ChildrenView())
        if (child->IsAlive()) return true;
    return false;
}

// ---------------------------------------------------------------- flights

void GameBoard::StartFly(engine::Coroutine routine) {
    // The flights run as coroutines of this behaviour, so none is started while it is disabled or
    // its object is inactive.
    if (!isActiveAndEnabled()) return;
    StartCoroutine(std::move(routine));
}

// Brings the floors in one at a time from the lowest index, each waiting for the one before. Three
// filled floors take three times FLOOR_FLYTIME plus 0.1 s before the level starts.
engine::Coroutine GameBoard::FlyIn() {
    flying_ = true;
    // Every floor goes off-screen before the parent is shown, or the blocks would flash at their
    // final places.
    for (std::size_t i = 0; i < trsFloor.size(); ++i)
        if (trsFloor[i]) trsFloor[i]->SetLocalPosition(OffScreen(static_cast<int>(i)));
    if (trsTopUI) {
        trsTopUI->SetLocalPosition({0.0f, 2.0f * ScreenH(), 0.0f});
        engine::Tween::LocalMoveTo(trsTopUI.Get(), {}, FLOOR_FLYTIME);
    }
    if (trsBottomUI) {
        trsBottomUI->SetLocalPosition({0.0f, -2.0f * ScreenH(), 0.0f});
        engine::Tween::LocalMoveTo(trsBottomUI.Get(), {}, FLOOR_FLYTIME);
    }
    SetActive(goBlockParent.Get(), true);

    for (std::size_t i = 0; i < trsFloor.size(); ++i) {
        int index = static_cast<int>(i);
        // An empty floor costs no waiting time and stays off-screen.
        if (!LayerHasCells(index)) continue;
        // The floor flies in all white and fades to its covered or clickable look only after
        // landing.
        FlyShowBlocks(index, true);
        engine::Tween::LocalMoveTo(trsFloor[i].Get(), {}, FLOOR_FLYTIME);
        ports::Installed<ports::Sounds>::Get().Play("Block_Fly");
        co_await engine::WaitForSeconds(FLOOR_FLYTIME);
        FlyShowBlocks(index, false);
    }

    SetActive(goMask.Get(), false);
    co_await engine::WaitForSeconds(0.1f);
    flying_ = false;
    // The places recorded while the floors were still off-screen are not where an undo must
    // fly back to.
    for (BlockItemView* view : listBlocks)
        if (view != nullptr) view->prePosition = view->transform()->position();
    // Set only after all floors are down and the undo positions have been corrected.
    if (LevelModule* rules = Rules()) rules->IsLevelStart = true;
    // A remote player starts on the blocks rather than on the pause button.
    BlockFocusItem::KeepFocusOnBoard(PickableViews(), GetComponent<VornPlugin::Focus::FocusRoot>(), true);
    OpenGuideWhenDue();
}

// Takes the floors away from the highest index down, then changes the level while nothing is
// visible, and ends by starting a new FlyIn on either path.
engine::Coroutine GameBoard::FlyOut(FlyType type) {
    flying_ = true;
    SetActive(goMask.Get(), true);
    for (int i = static_cast<int>(trsFloor.size()) - 1; i >= 0; --i) {
        if (!LayerHasCells(i)) continue;
        engine::Tween::LocalMoveTo(trsFloor[static_cast<std::size_t>(i)].Get(), OffScreen(i), FLOOR_FLYTIME);
        ports::Installed<ports::Sounds>::Get().Play("Block_Fly");
        // Waiting half a flight lets floors overlap. With a flight time of T, three floors start
        // at 0, T/2 and T.
        co_await engine::WaitForSeconds(FLOOR_FLYTIME * 0.5f);
    }
    if (trsTopUI) engine::Tween::LocalMoveTo(trsTopUI.Get(), {0.0f, 2.0f * ScreenH(), 0.0f}, FLOOR_FLYTIME * 0.5f);
    if (trsBottomUI)
        engine::Tween::LocalMoveTo(trsBottomUI.Get(), {0.0f, -2.0f * ScreenH(), 0.0f}, FLOOR_FLYTIME * 0.5f);
    // The last floor is only halfway when the loop ends; this second half lets it, and the top and
    // bottom bars, finish before the blocks change.
    co_await engine::WaitForSeconds(FLOOR_FLYTIME * 0.5f);

    if (type == FlyType::Shuffling) {
        // The rules deal the new faces here and not on the button press, so the change happens out
        // of sight. Only views in `listBlocks` reload their face afterwards.
        if (LevelModule* rules = Rules()) rules->Prop_Shuffling();
        for (BlockItemView* view : listBlocks)
            if (view != nullptr) view->ShufflingRefresh();
        StartFly(FlyIn());
    } else {
        ResetData();
        // InitData starts the fly-in itself, so this branch does not call StartFly.
        InitData();
    }
    // A shuffle is carried out only in this coroutine, after BtnShuffling has already redrawn the
    // buttons, so the counts are drawn again.
    RefreshPropState();
}

// ---------------------------------------------------------------- events

void GameBoard::OnRefreshGameBoard(ClientEvent&, const EventArgs&) {
    RefreshBlocks();
    // A placement still waiting from an earlier event is dropped, so only the newest one moves the
    // row.
    if (corRefreshStoreBlocks) StopCoroutine(corRefreshStoreBlocks);
    corRefreshStoreBlocks = {};
    if (isActiveAndEnabled()) corRefreshStoreBlocks = StartCoroutine(RefreshStoreBlocks());
}

engine::Coroutine GameBoard::RefreshStoreBlocks() {
    LevelModule* rules = Rules();
    if (rules == nullptr) co_return;
    // Leaves a completed set time to shrink before the remaining blocks close the gap.
    if (rules->IsNeedWaitDestroy) co_await engine::WaitForSeconds(STORE_WAIT_DESTROY);
    rules = Rules();
    if (rules == nullptr) co_return;
    for (BlockItemView* view : std::vector<BlockItemView*>(listStoreBlocks)) {
        // Blocks still flying are left to the tween that Tap gave them; they are placed by a later
        // refresh once they have landed.
        if (view == nullptr || view->data == nullptr || !view->data->IsFlyEnd) continue;
        int slot = rules->GetStoreBlockIndex(view->data);
        if (slot < 0) continue;
        engine::Vector2 pos = GetStorePos(slot + 1);
        // The old move has to stop first, or two tweens would pull the view to different slots.
        engine::Tween::KillTweensOf(view->transform());
        engine::Tween::LocalMoveTo(view->transform(), {pos.x, pos.y, 0.0f}, STORE_MOVE_TIME);
    }
    // Drawn in slot order: everything to the lower layer, then slot by slot to the upper one.
    if (trsStore && trsStoreChild) {
        for (BlockItemView* view : listStoreBlocks)
            if (view != nullptr) view->transform()->SetParent(trsStore.Get(), true);
        for (BlockData* block : rules->listStoreBlockData) {
            engine::GameObject* go = block != nullptr ? block->go.Get() : nullptr;
            auto* view = go != nullptr ? go->GetComponent<BlockItemView>() : nullptr;
            // A view that an undo has already taken out of `listStoreBlocks` must not be pulled
            // back into the row.
            if (view != nullptr &&
                std::find(listStoreBlocks.begin(), listStoreBlocks.end(), view) != listStoreBlocks.end())
                view->transform()->SetParent(trsStoreChild.Get(), true);
        }
    }
    corRefreshStoreBlocks = {};
}

void GameBoard::OnRePlayLevel(ClientEvent&, const EventArgs&) { StartFly(FlyOut(FlyType::RePlay)); }

void GameBoard::OnRefreshPropNum(ClientEvent&, const EventArgs&) { RefreshPropState(); }

// ---------------------------------------------------------------- every frame

void GameBoard::Update() {
    LevelModule* rules = Rules();
    if (rules == nullptr) return;
    if (sliTime) sliTime->SetValue(rules->LeftOverTime / LevelModule::LEVEL_TIME);
    int stars = rules->GetStars();
    for (std::size_t i = 0; i < goStars.size(); ++i) {
        engine::GameObject* star = goStars[i].Get();
        if (star == nullptr) continue;
        // With two stars left, indexes 0 and 1 stay and index 2 goes.
        bool show = static_cast<int>(i) < stars;
        // Fires only in the frame where a star changes from shown to hidden; `starShown_` carries
        // the last state to the next frame.
        if (starShown_[i] && !show) PetalEffect(star);
        SetActive(star, show);
        starShown_[i] = show;
    }
}

// Petals hang on the star's parent, because the star itself is switched off right after this call.
// Three to five are made.
void GameBoard::PetalEffect(engine::GameObject* star) {
    engine::Transform* parent = star->transform()->parent();
    if (parent == nullptr) return;
    int n = RandomInt(3, 6);
    for (int k = 0; k < n; ++k) {
        engine::GameObject* petal = engine::Template::Instantiate(FLOWER_EFFECT, parent);
        if (petal == nullptr) {
            engine::Log::Warning(std::string("GameBoard: no effect ") + FLOWER_EFFECT);
            break;
        }
        engine::Transform* t = petal->transform();
        t->SetLocalScale(engine::Vector3::one());
        t->SetLocalPosition({static_cast<float>(RandomInt(-50, 50)), static_cast<float>(RandomInt(-210, -110)), 0.0f});
        engine::Tween::LocalMoveBy(
            t, {static_cast<float>(RandomInt(-15, 16)), static_cast<float>(RandomInt(-360, -260)), 0.0f}, 5.0f);
        engine::Tween::LocalRotateTo(t, {0.0f, 0.0f, static_cast<float>(RandomInt(-180, 180))}, 2.0f);
        for (engine::Graphic* g : petal->GetComponentsInChildren<engine::Graphic>())
            engine::Tween::FadeTo(g, 0.0f, 3.0f)->SetDelay(2.0f);
        engine::Object::Destroy(petal, 5.0f);
    }
    engine::Tween::KillTweensOf(parent);
    engine::Tween::ShakePosition(parent, 1.0f, 2.5f, 10, 45.0f, false, true);
}

// ---------------------------------------------------------------- buttons

bool GameBoard::Shake(engine::Transform* button, engine::TweenPtr& running) {
    if (button == nullptr) return false;
    if (running && running->IsActive()) return false;
    running =
        engine::Tween::ShakePosition(button, SHAKE_TIME, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true, true);
    return true;
}

void GameBoard::BtnPause() { GamePauseDialog::Show(); }

void GameBoard::BtnRule() { BoardLinks::ShowGuide(GuideType::FirstLevel, true); }

// The checks run from cheapest refusal to real use: a locked prop shakes, an empty stock opens the
// purchase dialog, and a press while blocks are still flying is ignored. Only then are the rules
// asked for a command.
void GameBoard::BtnRevoke() {
    LevelModule* rules = Rules();
    GameModule* game = Economy();
    if (rules == nullptr || game == nullptr) return;
    if (rules->CurrentLevel < LevelModule::PROP_REVOKE_UNLOCK_LV) {
        Shake(trsRevoke.Get(), twRevoke);
        return;
    }
    if (game->Prop_RevokeNum <= 0) {
        BoardLinks::ShowBuyProp(1);
        return;
    }
    if (!rules->isAllBlocksFlyEnd()) return;
    for (BlockItemView* view : listBlocks)
        if (view != nullptr) view->EndHover();
    // An empty command means there was nothing to undo, which shakes the button and shows a tip.
    std::shared_ptr<BlockItemCommand> command = rules->Prop_Revoke(true);
    if (command) {
        PlayRevoke(command);
        RefreshPropState();
    } else if (Shake(trsRevoke.Get(), twRevoke)) {
        ports::Installed<ports::Dialogs>::Get().ShowTip(VornPlugin::LocalizedUtil::T("UI_GAMEBOARD_BTNREVOKE"));
    }
}

// Flies the last picked view back to `prePosition`, the world position noted while it lay on the
// board. The rules' data is put back only on arrival.
void GameBoard::PlayRevoke(const std::shared_ptr<BlockItemCommand>& command) {
    if (!command) return;
    auto* view = dynamic_cast<BlockItemView*>(command->Item.Get());
    if (view == nullptr) {
        // With no view to fly, the data is undone at once and the board redrawn.
        command->RevokeCommand();
        RefreshBlocks();
        return;
    }
    // The returning block may land on a lifted one; nothing stays lifted over it.
    for (BlockItemView* other : listBlocks)
        if (other != nullptr) other->EndHover();
    listStoreBlocks.erase(std::remove(listStoreBlocks.begin(), listStoreBlocks.end(), view), listStoreBlocks.end());
    // The view joins the board list before the flight starts; the search keeps it from being
    // listed twice.
    if (std::find(listBlocks.begin(), listBlocks.end(), view) == listBlocks.end()) listBlocks.push_back(view);
    engine::Tween::KillTweensOf(view->transform());
    engine::Ref<BlockItemView> ref(view);
    engine::Ref<GameBoard> self(this);
    // The lambda holds the command so that it lives until landing, and holds the view and board as
    // Refs because either may be destroyed during the flight.
    engine::Tween::MoveTo(view->transform(), view->prePosition, BlockItem::FLY_TIME)->OnComplete([ref, self, command] {
        BlockItemView* v = ref.Get();
        if (v == nullptr) return;
        if (engine::Transform* holder = v->trsPreParent.Get()) v->transform()->SetParent(holder, true);
        command->RevokeCommand();
        // Taps stay off for the whole flight back, so the block cannot be picked again in mid-air.
        // The refresh after this sees the data already restored.
        v->SetTapTarget(true);
        if (GameBoard* board = self.Get()) board->RefreshBlocks();
    });
}

void GameBoard::BtnMagic() {
    LevelModule* rules = Rules();
    GameModule* game = Economy();
    if (rules == nullptr || game == nullptr) return;
    if (rules->CurrentLevel < LevelModule::PROP_MAGIC_UNLOCK_LV) {
        Shake(trsMagic.Get(), twMagic);
        return;
    }
    if (game->Prop_MagicNum <= 0) {
        BoardLinks::ShowBuyProp(2);
        return;
    }
    if (rules->IsCanUseMagic) {
        auto picks = rules->Prop_Magic();
        if (picks) {
            // IsFlyEnd still set on a chosen block means it is on its way back from the store.
            // Nothing is tapped then, and the flag goes back to true so that a later press is
            // accepted.
            bool returning = std::any_of(picks->begin(), picks->end(),
                                         [](const BlockData* b) { return b != nullptr && b->IsFlyEnd; });
            if (returning) {
                rules->IsCanUseMagic = true;
            } else {
                for (BlockData* block : *picks) {
                    engine::GameObject* go = block != nullptr ? block->go.Get() : nullptr;
                    auto* view = go != nullptr ? go->GetComponent<BlockItemView>() : nullptr;
                    if (view == nullptr) continue;
                    // Magic may choose covered blocks, and Tap refuses any that are not clickable,
                    // so each is made clickable first. From there it takes the same path as a
                    // player's tap.
                    view->SetState(true);
                    view->Tap();
                }
            }
        } else if (Shake(trsMagic.Get(), twMagic)) {
            ports::Installed<ports::Dialogs>::Get().ShowTip(VornPlugin::LocalizedUtil::T("UI_GAMEBOARD_BTNMAGIC"));
        }
    }
    RefreshPropState();
}

void GameBoard::BtnShuffling() {
    LevelModule* rules = Rules();
    GameModule* game = Economy();
    if (rules == nullptr || game == nullptr) return;
    if (rules->CurrentLevel < LevelModule::PROP_SHUFFLING_UNLOCK_LV) {
        Shake(trsShuffling.Get(), twShuffling);
        return;
    }
    if (game->Prop_ShufflingNum <= 0) {
        BoardLinks::ShowBuyProp(3);
        return;
    }
    // Only the flight starts here; the deal itself happens in FlyOut once the floors are away.
    StartFly(FlyOut(FlyType::Shuffling));
    RefreshPropState();
}

void GameBoard::OpenGuideWhenDue() {
    LevelModule* rules = Rules();
    if (rules == nullptr) return;
    struct Due {
        int level;
        GuideType type;
    };
    const Due dues[] = {{1, GuideType::FirstLevel},
                        {LevelModule::PROP_REVOKE_UNLOCK_LV, GuideType::Revoke},
                        {LevelModule::PROP_MAGIC_UNLOCK_LV, GuideType::Magic},
                        {LevelModule::PROP_SHUFFLING_UNLOCK_LV, GuideType::Shuffling}};
    // Shows a guide only while the player has not got beyond that level. On level 1 with
    // UnlockMaxLevel 1 it opens; on a replay with UnlockMaxLevel 4 the test 4 <= 1 fails and it
    // stays closed.
    for (const Due& d : dues)
        if (rules->CurrentLevel == d.level && rules->UnlockMaxLevel <= d.level) BoardLinks::ShowGuide(d.type, false);
}

// ---------------------------------------------------------------- queries

std::vector<BlockItemView*> GameBoard::PickableViews() const {
    std::vector<BlockItemView*> out;
    for (BlockItemView* view : listBlocks)
        if (view != nullptr && view->IsPickable()) out.push_back(view);
    std::stable_sort(out.begin(), out.end(),
                     [](const BlockItemView* a, const BlockItemView* b) { return a->data->Floor > b->data->Floor; });
    return out;
}

engine::Vector2 GameBoard::ScreenPixelOf(const BlockItemView* view) const {
    // No view gives (0, 0), which a caller cannot tell from a real pixel there.
    if (view == nullptr) return {};
    engine::Vector3 c = view->TileWorldCenter();
    return engine::RectTransformUtility::ScreenPointToPixel(engine::RectTransformUtility::WorldToScreenPoint(c));
}
