// Focus inside scroll views and the focus marker. A FocusScrollViewButton is a focus item inside
// a scroll view: when focused, its FocusScrollViewItem moves the view's content just enough to
// show the element (FocusScrollViewFix corrects elements inside a nested container). A
// FocusScrollerItem sits in a cell of a SimpleScroller and asks the list to scroll to its cell.
// FocusFinger is the highlight picture that follows the focused item.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "foundation/util/Singleton.h"
#include "ui/SimpleScroller.h"
#include "ui/focus/FocusItem.h"

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

namespace VornPlugin::Focus {

// Edges of a rectangle in its parent's space.
struct FocusEdges {
    float LeftX = 0, RightX = 0, TopY = 0, BottomY = 0;
    static FocusEdges Of(const engine::RectTransform* rect);
};

// The nested container an element of the content sits in.
class FocusScrollViewFix : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> mRect;
    void Awake() override;
    float LeftX() const;
    float RightX() const;
    float TopY() const;
    float BottomY() const;
};

// Keeps an element of a scroll view's content in view while its button has the focus.
class FocusScrollViewItem : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> mRect;
    engine::Ref<engine::RectTransform> mViewRect;
    engine::Ref<engine::ScrollRect> mView;
    engine::Ref<FocusScrollViewFix> mViewFix;
    float offsetX = 0;
    float offsetY = 0;
    engine::Vector3 targetPos;

    bool IsCanMove() const { return isCanMove_; }
    void SetIsCanMove(bool value) { isCanMove_ = value; }

    float LeftX() const;
    float RightX() const;
    float TopY() const;
    float BottomY() const;
    // Where the content must go so the element is fully shown; starts moving it there.
    void UpdatePos();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The content is moved to targetPos until this close, or until the player drags.
    static constexpr float ARRIVED = 0.5f;
    bool isCanMove_ = false;
};

class FocusScrollViewButton : public FocusItem {
public:
    engine::Ref<FocusScrollViewItem> mItem;
    void Start() override;
    void OnFocused() override;
    void OnLostFocuse() override;
    FocusItem* Search(engine::Vector3 direction, const std::vector<FocusItem*>& candidates) override;
};

// A focus item in a recycling list's cell: focusing it scrolls the list to the cell.
class FocusScrollerItem : public FocusItem, public VornUI::ISimpleCellView {
public:
    int index = 0;
    engine::Ref<VornUI::SimpleScroller> scroller;
    void Start() override;
    void OnFocused() override;
    void UpdateCell(VornUI::SimpleViewHolder& holder, const std::any& data) override;

private:
    engine::Coroutine ScrollAgainNextFrame();
};

// The highlight that follows the focused item: jumps onto an item a re-choice picked, glides
// between items moved to with the arrows.
class FocusFinger : public Singleton<FocusFinger> {
public:
    engine::Ref<engine::RectTransform> traContent;
    engine::Ref<FocusItem> _item;
    void SetData(FocusItem* item);
    void SetPositionDir(engine::Vector2 pos);
    void LateUpdate() override;
};

// Registers the focus components with the type registry (RegisterTypes calls it).
void RegisterFocusTypes();

} // namespace VornPlugin::Focus
