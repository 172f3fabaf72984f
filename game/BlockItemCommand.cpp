/*
 * Undoes a pick on the block's side, using the view's block and falling back on the stored one
 * when the view is gone or unbound.
 */
#include "game/BlockItemCommand.h"

#include "game/BlockItem.h"
#include "game/LevelData.h"

BlockItemCommand::BlockItemCommand(BlockItem* item) : Item(item), Data(item != nullptr ? item->data : nullptr) {}

BlockData* BlockItemCommand::Block() const {
    if (BlockItem* item = Item.Get(); item != nullptr && item->data != nullptr) return item->data;
    return Data;
}

void BlockItemCommand::RevokeCommand() {
    if (BlockData* block = Block()) block->IsFlyEnd = false;
    if (BlockItem* item = Item.Get()) {
        item->SetState(true);
        // This may release the last reference to this record, so no member may be used afterwards.
        item->commond = nullptr;
    }
}
