// BlockFocusItem: a block of the board as a remote-control focus item. It may take the focus only
// while a tap would pick its block (on the board, uncovered, not flying), and it keeps the focus on
// the board as blocks are picked and uncovered.
#pragma once

#include "ui/focus/FocusItem.h"

#include <vector>

class BlockItemView;

class BlockFocusItem : public VornPlugin::Focus::FocusItem {
public:
    bool IsActive() const override;

    // With navigation on: when the focused block can no longer be picked, the focus goes to the
    // pickable block nearest to it; with `fromButtons`, also when the focus is on another item of
    // `boardRoot` (or on nothing), it goes to the first pickable block of `views`.
    static void KeepFocusOnBoard(const std::vector<BlockItemView*>& views,
                                 const VornPlugin::Focus::FocusRoot* boardRoot, bool fromButtons);
};
