#include "screens/board/BlockFocusItem.h"

#include "screens/board/BlockItemView.h"
#include "screens/board/GameBoard.h"

#include "ui/focus/FocusManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <limits>

using VornPlugin::Focus::FocusItem;
using VornPlugin::Focus::FocusManager;
using VornPlugin::Focus::FocusRoot;

bool BlockFocusItem::IsActive() const {
    if (!FocusItem::IsActive()) return false;
    const BlockItemView* view = gameObject()->GetComponent<BlockItemView>();
    // A block on a floor that is still flying in is not under the player's hand yet.
    return view != nullptr && view->IsPickable() && GameBoard::Ins != nullptr && !GameBoard::Ins->IsFlying();
}

void BlockFocusItem::KeepFocusOnBoard(const std::vector<BlockItemView*>& views, const FocusRoot* boardRoot,
                                      bool fromButtons) {
    if (!FocusManager::HasIns() || !FocusManager::Ins()->Enable()) return;
    FocusManager* manager = FocusManager::Ins();
    FocusItem* current = manager->CurrentFocusItem.Get();
    auto* block = dynamic_cast<BlockFocusItem*>(current);
    if (block != nullptr && block->IsActive()) return;
    const bool onBoard = current == nullptr || current->Root.Get() == boardRoot;
    if (block == nullptr && !(fromButtons && onBoard)) return;

    BlockFocusItem* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (BlockItemView* view : views) {
        auto* item = view != nullptr ? view->gameObject()->GetComponent<BlockFocusItem>() : nullptr;
        if (item == nullptr || !item->IsActive()) continue;
        if (block == nullptr) {
            best = item;
            break;
        }
        const float distance = (item->GetFocusPos(true) - block->GetFocusPos(true)).magnitude();
        if (distance < bestDistance) best = item, bestDistance = distance;
    }
    if (best != nullptr) manager->Focus(best);
}

REGISTER_COMPONENT(BlockFocusItem) { r.Base<FocusItem>(); }
