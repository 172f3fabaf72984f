// BlockHost: what a block view needs of the board it lies on: where it is lifted to under the
// pointer, where it flies to, and telling the board that it moved between the board and the store
// or went. The board implements it; the view never edits the board's lists itself.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

class BlockItemView;

class BlockHost {
public:
    virtual ~BlockHost() = default;
    // The layer a hovered block is lifted into, and the layer of the store row (null when missing).
    virtual engine::Transform* HoverLayer() const = 0;
    virtual engine::Transform* StoreLayer() const = 0;
    // Where store index `index` is drawn, in board space.
    virtual engine::Vector2 StorePosition(int index) const = 0;
    // The view left the board for the store; it came back (the pick was refused); it is gone.
    virtual void OnBlockToStore(BlockItemView* view) = 0;
    virtual void OnBlockBackToBoard(BlockItemView* view) = 0;
    virtual void OnBlockGone(BlockItemView* view) = 0;
};
