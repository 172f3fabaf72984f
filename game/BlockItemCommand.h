// BlockItemCommand: the undo record of one pick. It names the picked block's view and, so that the
// rules can undo without a view (headless play), the block itself.
#pragma once

#include "engine/core/Ref.h"

class BlockItem;
struct BlockData;

class BlockItemCommand {
public:
    BlockItemCommand() = default;
    explicit BlockItemCommand(BlockItem* item);
    // A pick made without a view.
    explicit BlockItemCommand(BlockData* data) : Data(data) {}

    // The block of the pick: the view's block when there is a view.
    BlockData* Block() const;
    // After the rules undid the pick: the block becomes a board block again (not landed, clickable,
    // no undo record). The flight back belongs to the board.
    void RevokeCommand();

    engine::Ref<BlockItem> Item;
    BlockData* Data = nullptr;
};
