// BlockItem: the view of one block on the game board. This is the part the level rules call: the
// bound block, its clickable state, its undo record, the pick and the landing. Drawing, hover and
// the flight tweens are added by the board.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <vector>

struct BlockData;
class BlockItemCommand;

class BlockItem : public engine::Behaviour {
public:
    static constexpr float FLY_TIME = 0.5f;
    static constexpr float SCALE_TIME = 0.2f;

    // Binds the block (and points the block back at this view) and takes `parent` as its holder.
    void Init(BlockData* data, engine::Transform* parent);
    // Clickable or not; records the world position the undo flies back to.
    void SetState(bool isCanClick);
    // A tap: refused (-1) when not clickable or when the store is full; otherwise records the pick
    // for undo and returns the store slot the rules gave.
    int Pick();
    // The block reached its slot: lets the rules remove a triple and decide loss or win. Returns
    // the blocks found (3 when a triple was removed).
    std::vector<BlockData*> Land();

    // The lose action: the second chance once per level, then the failure dialog.
    static void OnLose();
    // The win action: records the win, plays its sound and opens the win dialog 0.2 s later.
    static void OnWin();

    void OnDestroy() override;

    BlockData* data = nullptr;
    std::shared_ptr<BlockItemCommand> commond;
    engine::Ref<engine::Transform> trsPreParent;
    engine::Vector3 prePosition;
    bool IsInDestroy = false;
    bool IsCanClick = true;
};
