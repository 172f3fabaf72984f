/*
 * Turns a rules block into a visible tile and a tap into a flight to the store row. Tap first
 * checks that the pick is allowed, then tells the board, asks the rules through Pick, and starts a
 * tween whose end calls OnLand, where a completed set shrinks and is destroyed. Hovering only
 * moves the view between its holder and the board's hover layer. Board lists are changed only
 * through BlockHost calls, and their order around Pick matters.
 */
#include "screens/board/BlockItemView.h"

#include "screens/board/GameBoard.h"

#include "game/Client.h"
#include "game/LevelData.h"
#include "game/LevelModule.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UGUIGrey.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

LevelModule* Rules() { return Client::Ins ? Client::Ins->Level() : nullptr; }

const engine::Color GREY{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace

// The base binds `data` before ShufflingRefresh reads it. Re-parenting keeps the world position,
// so the caller must have placed the view already.
void BlockItemView::Init(BlockData* block, engine::Transform* parent) {
    BlockItem::Init(block, parent);
    if (parent != nullptr) transform()->SetParent(parent, true);
    ShufflingRefresh();
}

void BlockItemView::ShufflingRefresh() {
    engine::Image* icon = imgIcon.Get();
    if (icon == nullptr || data == nullptr) return;
    // The sprite name ends in the numeric type, so a block of Type 7 loads Icon_Block_7.
    icon->SetSprite(
        engine::SpriteAtlas::LoadSprite("UI/Atlas/Icon/Icon_Block_" + std::to_string(static_cast<int>(data->Type))));
}

void BlockItemView::SetState(bool isCanClick) {
    BlockItem::SetState(isCanClick);
    ApplyLook(isCanClick);
}

void BlockItemView::ApplyLook(bool white) {
    // Covered blocks are drawn from the desaturated texture as well as tinted, so a covered face
    // never reads as a pickable one whatever its colours.
    for (engine::Graphic* g :
         {static_cast<engine::Graphic*>(imgIcon.Get()), static_cast<engine::Graphic*>(TileImage())}) {
        if (g == nullptr) continue;
        // A fade left running from FlyShow would overwrite the colour set below.
        engine::Tween::KillTweensOf(g);
        VornUI::UGUIGrey::SetGreyMaterail(g, !white);
        g->SetColor(white ? engine::Color::white() : GREY);
    }
}

void BlockItemView::FlyShow(bool flag) {
    if (flag) {
        ApplyLook(true);
        return;
    }
    // The target is read when the fade starts; a later SetState kills this fade and sets its own
    // look at once.
    engine::Color target = IsCanClick ? engine::Color::white() : GREY;
    for (engine::Graphic* g :
         {static_cast<engine::Graphic*>(imgIcon.Get()), static_cast<engine::Graphic*>(TileImage())}) {
        if (g == nullptr) continue;
        engine::Tween::KillTweensOf(g);
        VornUI::UGUIGrey::SetGreyMaterail(g, !IsCanClick);
        engine::Tween::ColorTo(g, target, FLYSHOW_TIME);
    }
}

engine::Image* BlockItemView::TileImage() const {
    engine::RectTransform* tile = trsImg.Get();
    return tile != nullptr ? tile->gameObject()->GetComponent<engine::Image>() : nullptr;
}

void BlockItemView::SetTapTarget(bool on) {
    if (engine::Image* tile = TileImage()) tile->raycastTarget = on;
}

bool BlockItemView::IsTapTarget() const {
    engine::Image* tile = TileImage();
    return tile != nullptr && tile->raycastTarget;
}

engine::Vector3 BlockItemView::TileWorldCenter() const {
    engine::RectTransform* tile = trsImg.Get();
    if (tile == nullptr) return transform()->position();
    engine::Vector3 corners[4];
    tile->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so their mean is the centre whatever the pivot: (0,0) and
    // (100,80) give (50,40).
    return (corners[0] + corners[2]) * 0.5f;
}

void BlockItemView::OnPointerEnter(engine::PointerEventData&) {
    BlockHost* board = Host();
    engine::Transform* above = board != nullptr ? board->HoverLayer() : nullptr;
    // The `hovered_` test makes a repeated enter a no-op, and covered blocks never lift.
    if (!IsCanClick || hovered_ || above == nullptr) return;
    hovered_ = true;
    transform()->SetParent(above, true);
    if (engine::RectTransform* tile = trsImg.Get()) {
        if (twScale_) twScale_->Kill();
        twScale_ = engine::Tween::ScaleTo(tile, HOVER_SCALE, SCALE_TIME);
    }
}

void BlockItemView::OnPointerExit(engine::PointerEventData&) {
    // A lifted block that an undo has covered meanwhile still comes down when the pointer leaves.
    EndHover();
}

void BlockItemView::EndHover() {
    if (!hovered_) return;
    hovered_ = false;
    // The world position is kept both on lifting and here, so the tile changes only its draw order
    // and scale.
    if (engine::Transform* holder = trsPreParent.Get()) transform()->SetParent(holder, true);
    if (engine::RectTransform* tile = trsImg.Get()) {
        if (twScale_) twScale_->Kill();
        twScale_ = engine::Tween::ScaleTo(tile, 1.0f, SCALE_TIME);
    }
}

void BlockItemView::OnPointerClick(engine::PointerEventData&) { Tap(); }

BlockHost* BlockItemView::Host() { return GameBoard::Ins; }

// Returns true once the flight has started, not when the block has landed.
bool BlockItemView::Tap() {
    LevelModule* rules = Rules();
    BlockHost* board = Host();
    if (rules == nullptr || board == nullptr || data == nullptr || !IsCanClick) return false;
    if (static_cast<int>(rules->listStoreBlockData.size()) >= LevelModule::MAX_STORE_NUM) return false;

    SetTapTarget(false);
    // Cleared directly instead of through EndHover, which would put the view back under its holder
    // just as it leaves for the store.
    hovered_ = false;
    // Before the pick: the board must know the view is a store view when the rules announce it.
    board->OnBlockToStore(this);
    // The flight target below is a local position, so the parent has to change before the tween is
    // made.
    if (engine::Transform* layer = board->StoreLayer()) transform()->SetParent(layer, true);

    int slot = Pick();
    if (slot < 0) {
        // Not expected after the checks above; put the view back rather than leave it stranded.
        board->OnBlockBackToBoard(this);
        if (engine::Transform* holder = trsPreParent.Get()) transform()->SetParent(holder, true);
        SetTapTarget(true);
        return false;
    }

    // Slot 0 is drawn one step right of the left store marker, hence the +1.
    engine::Vector2 target = board->StorePosition(slot + 1);
    auto flight = engine::Sequence::Create();
    flight->Append(engine::Tween::LocalMoveTo(transform(), {target.x, target.y, 0.0f}, FLY_TIME));
    if (engine::RectTransform* tile = trsImg.Get()) {
        // The flight scales the tile back to 1 itself; a hover tween still running would fight it.
        if (twScale_) twScale_->Kill();
        twScale_ = nullptr;
        flight->Join(engine::Tween::ScaleTo(tile, 1.0f, SCALE_TIME));
    }
    flight->SetTarget(gameObject());
    // The view may be destroyed in mid-flight, so the callback goes through a Ref and does nothing
    // if it is gone.
    engine::Ref<BlockItemView> self(this);
    flight->OnComplete([self] {
        if (BlockItemView* view = self.Get()) view->OnLand();
    });
    return true;
}

void BlockItemView::OnLand() {
    std::vector<BlockData*> found = Land();
    // Any count other than DESTROY_NUM means no set was completed, and the landed block simply
    // stays in the row.
    if (static_cast<int>(found.size()) != LevelModule::DESTROY_NUM) return;
    for (BlockData* block : found) {
        engine::GameObject* go = block != nullptr ? block->go.Get() : nullptr;
        BlockItemView* view = go != nullptr ? go->GetComponent<BlockItemView>() : nullptr;
        if (view == nullptr) continue;
        engine::Ref<engine::GameObject> target(go);
        // Without a tile the whole object shrinks instead, so the destroying callback still has a
        // tween to hang on.
        engine::Transform* tile =
            view->trsImg.Get() ? static_cast<engine::Transform*>(view->trsImg.Get()) : go->transform();
        engine::Tween::KillTweensOf(tile);
        engine::Tween::ScaleTo(tile, 0.0f, SCALE_TIME)->OnComplete([target] {
            if (engine::GameObject* g = target.Get()) engine::Object::Destroy(g);
        });
    }
}

void BlockItemView::OnDestroy() {
    // The board drops its pointers first, while the view is still whole.
    if (BlockHost* board = Host()) board->OnBlockGone(this);
    BlockItem::OnDestroy();
}
