/*
 * Re-measures the focused element in every LateUpdate, so the marker keeps fitting a target that
 * moves or changes size. The element's rectangle comes from an active ForceFocusPos, else from
 * Target, else from the item's own transform.
 */
#include "screens/common/FocusMarkerFit.h"

#include "ui/focus/FocusScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

using VornPlugin::Focus::FocusFinger;
using VornPlugin::Focus::FocusItem;

void FocusMarkerFit::Awake() {
    if (engine::RectTransform* frame = Frame.Get()) {
        // Saved before LateUpdate first overwrites the frame's size.
        defaultWidth_ = frame->sizeDelta().x;
        defaultHeight_ = frame->sizeDelta().y;
    }
}

void FocusMarkerFit::LateUpdate() {
    engine::RectTransform* frame = Frame.Get();
    FocusItem* item = FocusFinger::Ins ? FocusFinger::Ins->_item.Get() : nullptr;
    if (!frame || !item) return;
    const engine::RectTransform* rect = item->Target.Get();
    if (item->ForceFocusPos && item->ForceFocusPos->gameObject()->activeSelf()) rect = item->ForceFocusPos.Get();
    if (!rect) rect = dynamic_cast<const engine::RectTransform*>(item->transform());
    if (!rect || !frame->parent()) return;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // The element's size in the marker's own units.
    const engine::Vector3 size = frame->parent()->InverseTransformVector(corners[2] - corners[0]);
    float w = std::fabs(size.x), h = std::fabs(size.y);
    // With the default margin a 200 x 80 element gives 224 x 104; one 720 wide gets the saved
    // size, without margin.
    if (w > MaxSide || h > MaxSide) {
        w = defaultWidth_;
        h = defaultHeight_;
    } else {
        w += 2 * Margin;
        h += 2 * Margin;
    }
    frame->SetSizeDelta({w, h});
    // Uses the final size: 224 x 104 puts the hand at (100, -48).
    if (engine::RectTransform* hand = Hand.Get()) hand->SetAnchoredPosition({w * 0.5f - 12.0f, -h * 0.5f + 4.0f});
}
