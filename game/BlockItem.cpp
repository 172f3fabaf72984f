/*
 * Connects one block's view to the level rules. Init has to bind a block first, because Pick and
 * Land give up without one. Pick claims a store slot and leaves an undo record; Land lets the
 * rules look for a triple and hands them OnLose and OnWin to call. The rules are looked up through
 * Client::Ins on every call, so without a client these methods return early.
 */
#include "game/BlockItem.h"

#include "game/BlockItemCommand.h"
#include "game/Client.h"
#include "game/ports/Dialogs.h"
#include "game/ports/Sounds.h"
#include "game/LevelData.h"
#include "game/LevelModule.h"
#include "game/Utility.h"

#include "engine/core/GameObject.h"

namespace {
LevelModule* Rules() { return Client::Ins ? Client::Ins->Level() : nullptr; }
} // namespace

void BlockItem::Init(BlockData* block, engine::Transform* parent) {
    data = block;
    if (data != nullptr) data->go = gameObject();
    trsPreParent = parent;
}

void BlockItem::SetState(bool isCanClick) {
    IsCanClick = isCanClick;
    prePosition = transform()->position();
}

int BlockItem::Pick() {
    LevelModule* rules = Rules();
    if (rules == nullptr || data == nullptr || !IsCanClick) return -1;
    // Tested before the sound and the lock, so a tap refused by a full store leaves the block
    // clickable.
    if (static_cast<int>(rules->listStoreBlockData.size()) >= LevelModule::MAX_STORE_NUM) return -1;
    ports::Installed<ports::Sounds>::Get().Play("Block_Fly");
    IsCanClick = false;
    commond = std::make_shared<BlockItemCommand>(this);
    rules->AddCommond(commond);
    return rules->SetStoreBlock(data);
}

std::vector<BlockData*> BlockItem::Land() {
    LevelModule* rules = Rules();
    if (rules == nullptr || data == nullptr) return {};
    data->IsFlyEnd = true;
    auto found = rules->DestroyThreeBlocks(data, &BlockItem::OnLose, &BlockItem::OnWin);
    if (static_cast<int>(found.size()) == LevelModule::DESTROY_NUM) {
        IsInDestroy = true;
        ports::Installed<ports::Sounds>::Get().Play("Block_Destroy");
    }
    return found;
}

void BlockItem::OnLose() {
    LevelModule* rules = Rules();
    if (rules == nullptr) return;
    // Until the flag is reset, the first loss opens the pre-failure dialog and raises it, and the
    // second opens the final one.
    if (rules->IsShowPreFailed) {
        ports::Installed<ports::Dialogs>::Get().ShowGameFailed();
    } else {
        ports::Installed<ports::Dialogs>::Get().ShowGameFailedPre();
        rules->IsShowPreFailed = true;
    }
}

void BlockItem::OnWin() {
    LevelModule* rules = Rules();
    if (rules == nullptr) return;
    rules->GameWin();
    ports::Installed<ports::Sounds>::Get().Play("Game_Win");
    auto showWin = [] { ports::Installed<ports::Dialogs>::Get().ShowGameWin(); };
    // Without Utility there is nothing to run the delay, so the dialog opens at once instead of
    // being lost.
    if (Utility::Ins != nullptr)
        Utility::Ins->Delay(showWin, 0.2f);
    else
        showWin();
}

void BlockItem::OnDestroy() {
    if (commond && Client::Ins != nullptr)
        if (LevelModule* rules = Rules()) rules->RemoveCommond(this);
    // Clears the link only while it still names this object; a block since bound to another view
    // keeps that one.
    if (data != nullptr && data->go.RawUnchecked() == gameObject()) data->go = nullptr;
    if (engine::Transform* holder = trsPreParent.Get()) engine::Object::Destroy(holder->gameObject());
}
