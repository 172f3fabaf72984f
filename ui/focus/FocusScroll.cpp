/*
 * Turns a focus change into scrolling and marker movement. A focused button calls UpdatePos on its
 * view item, which computes one target for the content; Update then eases the content there while
 * isCanMove_ is set, until arrival, a drag or loss of focus clears it. List cells instead hand the
 * scroller the index stored by UpdateCell, so a cell must be bound before its focus is meaningful.
 * The marker polls its item's position every LateUpdate. Awake and Start fill only references that
 * are still empty.
 */
#include "ui/focus/FocusScroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace VornPlugin::Focus {

using engine::Vector3;

namespace {

engine::RectTransform* OwnRect(engine::Component* c) { return dynamic_cast<engine::RectTransform*>(c->transform()); }

// The nearest T above the component's own object.
template <class T>
T* InAncestors(const engine::Component* c) {
    engine::Transform* p = c->transform()->parent();
    engine::GameObject* parent = p ? p->gameObject() : nullptr;
    return parent ? parent->GetComponentInParent<T>(true) : nullptr;
}

} // namespace

// The pivot sits at localPosition, so each edge is the pivot's share of the size away from it: x
// 10, width 100 and pivot 0.25 give left -15 and right 85. A null rect yields four zeros.
FocusEdges FocusEdges::Of(const engine::RectTransform* rect) {
    FocusEdges e;
    if (!rect) return e;
    const Vector3 p = rect->localPosition();
    const engine::Vector2 s = rect->sizeDelta();
    const engine::Vector2 q = rect->pivot();
    e.LeftX = p.x - s.x * q.x;
    e.RightX = p.x + s.x * (1 - q.x);
    e.TopY = p.y + s.y * (1 - q.y);
    e.BottomY = p.y - s.y * q.y;
    return e;
}

// ---- the nested container ----

void FocusScrollViewFix::Awake() {
    if (!mRect) mRect = OwnRect(this);
}
float FocusScrollViewFix::LeftX() const { return FocusEdges::Of(mRect.Get()).LeftX; }
float FocusScrollViewFix::RightX() const { return FocusEdges::Of(mRect.Get()).RightX; }
float FocusScrollViewFix::TopY() const { return FocusEdges::Of(mRect.Get()).TopY; }
float FocusScrollViewFix::BottomY() const { return FocusEdges::Of(mRect.Get()).BottomY; }

// ---- keeping an element in view ----

void FocusScrollViewItem::Awake() {
    if (!mRect) mRect = OwnRect(this);
    isCanMove_ = false;
}

// mViewRect is filled only along with a view found here. If mView was assigned beforehand,
// mViewRect must be too, or UpdatePos returns without moving anything.
void FocusScrollViewItem::Start() {
    if (!mView) {
        mView = InAncestors<engine::ScrollRect>(this);
        if (mView) mViewRect = OwnRect(mView.Get());
    }
    if (!mViewFix) mViewFix = InAncestors<FocusScrollViewFix>(this);
}

// Element edges are measured from the nested container's top-left corner when there is one.
float FocusScrollViewItem::LeftX() const {
    return FocusEdges::Of(mRect.Get()).LeftX + (mViewFix ? mViewFix->LeftX() : 0.0f);
}
// Adds the container's left edge, not its right: both element edges share one origin, and mixing
// them would distort the element's width.
float FocusScrollViewItem::RightX() const {
    return FocusEdges::Of(mRect.Get()).RightX + (mViewFix ? mViewFix->LeftX() : 0.0f);
}
float FocusScrollViewItem::TopY() const {
    return FocusEdges::Of(mRect.Get()).TopY + (mViewFix ? mViewFix->TopY() : 0.0f);
}
float FocusScrollViewItem::BottomY() const {
    return FocusEdges::Of(mRect.Get()).BottomY + (mViewFix ? mViewFix->TopY() : 0.0f);
}

// The visible part of the content runs from -c.x - W * q.x to W * (1 - q.x) - c.x. With W 400,
// pivot 0 and c.x 0 that is 0 to 400; a right edge at 450 overshoots by 50, so the content goes to
// x -50. An element larger than the view is aligned by its left or top edge when both sides stick
// out, as those are tested first.
void FocusScrollViewItem::UpdatePos() {
    engine::ScrollRect* view = mView.Get();
    engine::RectTransform* content = view ? view->content() : nullptr;
    if (!view || !mRect || !content || !mViewRect) return;
    const Vector3 c = content->localPosition();
    const engine::Rect viewRect = mViewRect->rect();
    const float W = viewRect.width;
    const float H = viewRect.height;
    const engine::Vector2 q = content->pivot();
    offsetX = 0;
    offsetY = 0;
    if (view->horizontal) {
        if (LeftX() < -c.x - W * q.x) {
            offsetX = LeftX() + c.x + W * q.x;
        } else if (RightX() > W * (1 - q.x) - c.x) {
            offsetX = RightX() + c.x - W * (1 - q.x);
        }
        offsetX = -offsetX;
    }
    if (view->vertical) {
        if (c.y - H * (1 - q.y) > -TopY()) {
            offsetY = TopY() + c.y - H * (1 - q.y);
        } else if (c.y + H * q.y < -BottomY()) {
            offsetY = BottomY() + c.y + H * q.y;
        }
        offsetY = -offsetY;
    }
    targetPos = c + Vector3{offsetX, offsetY, 0};
    // Set even when both offsets are zero; Update then stops the view's movement and settles at
    // once.
    isCanMove_ = true;
}

void FocusScrollViewItem::Update() {
    if (!isCanMove_) return;
    engine::ScrollRect* view = mView.Get();
    engine::RectTransform* content = view ? view->content() : nullptr;
    if (!content) return;
    // A drag hands the content back to the player.
    if (view->isDragging()) {
        isCanMove_ = false;
        return;
    }
    view->StopMovement();
    const Vector3 next = Vector3::Lerp(content->localPosition(), targetPos, engine::Time::deltaTime() * 8);
    // Each step covers a share of the remaining distance, so the lerp alone would creep towards
    // the target; the snap ends it exactly there.
    if ((next - targetPos).magnitude() < ARRIVED) {
        content->SetLocalPosition(targetPos);
        isCanMove_ = false;
        return;
    }
    content->SetLocalPosition(next);
}

// ---- buttons inside a scroll view ----

void FocusScrollViewButton::Start() {
    if (!mItem) mItem = gameObject()->GetComponentInParent<FocusScrollViewItem>(true);
}

void FocusScrollViewButton::OnFocused() {
    FocusItem::OnFocused();
    if (mItem) mItem->UpdatePos();
}

void FocusScrollViewButton::OnLostFocuse() {
    FocusItem::OnLostFocuse();
    if (mItem) mItem->SetIsCanMove(false);
}

// The lambda supplies a bonus per candidate: 1500 for a plain focus item beside this button or
// directly under it, 1000 for a button of the same list, otherwise 0.
FocusItem* FocusScrollViewButton::Search(Vector3 direction, const std::vector<FocusItem*>& candidates) {
    constexpr float SCROLL_DOT = 0.45f;
    const engine::GameObject* parent = ParentOf(this);
    const engine::GameObject* itemParent = mItem ? ParentOf(mItem.Get()) : nullptr;
    return SearchScored(direction, candidates, SCROLL_DOT, [&](FocusItem* c, float dot, float) {
        // For unit vectors this means within about 8 degrees of the pressed direction.
        if (!(dot > 0.99f)) return 0.0f;
        auto* other = dynamic_cast<FocusScrollViewButton*>(c);
        if (!other) {
            const engine::GameObject* cParent = ParentOf(c);
            return cParent == parent || cParent == gameObject() ? 1500.0f : 0.0f;
        }
        // Also true for a button whose Start has not yet looked up its view item.
        if (!other->mItem) {
            engine::Log::Error("FocusScrollViewButton : " + c->gameObject()->name + " ViewItem is NULL");
            return 0.0f;
        }
        // Elements of one list: their view items share a parent.
        return itemParent && ParentOf(other->mItem.Get()) == itemParent ? 1000.0f : 0.0f;
    });
}

// ---- cells of a recycling list ----

void FocusScrollerItem::Start() {
    if (!scroller) scroller = gameObject()->GetComponentInParent<VornUI::SimpleScroller>(true);
}

// Cells are reused for other rows, so the index is refreshed on every bind.
void FocusScrollerItem::UpdateCell(VornUI::SimpleViewHolder& holder, const std::any& data) {
    (void)data;
    index = holder.ItemIndex;
}

void FocusScrollerItem::OnFocused() {
    if (!scroller) return;
    if (!scroller->IsSmoothScrolling()) scroller->SmoothScrollTo(index, 0.15f, 0.5f, 0.0f);
    // A request is skipped while the list is still scrolling, so one more attempt follows a frame
    // later.
    if (isActiveAndEnabled()) StartCoroutine(ScrollAgainNextFrame());
}

engine::Coroutine FocusScrollerItem::ScrollAgainNextFrame() {
    co_await engine::NextFrame();
    // The scroller is tested again because it may have gone during the wait, and index is read
    // now, so a rebind in between counts.
    if (scroller && !scroller->IsSmoothScrolling()) scroller->SmoothScrollTo(index, 0.15f, 0.5f, 0.0f);
}

// ---- the marker ----

void FocusFinger::SetData(FocusItem* item) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    _item = item;
}

void FocusFinger::SetPositionDir(engine::Vector2 pos) {
    if (traContent) traContent->SetPosition({pos.x, pos.y, 0});
}

void FocusFinger::LateUpdate() {
    FocusItem* item = _item.Get();
    if (!item || !traContent) return;
    const Vector3 target = item->GetFocusPos(false);
    if (item->UseLerpEffect) {
        const Vector3 at = traContent->position();
        // Capped at 1 so a long frame cannot overshoot: 0.02 s gives 0.3, while 0.1 s would give
        // 1.5. Unscaled time keeps the marker gliding while the game is paused.
        const float t = std::min(engine::Time::unscaledDeltaTime() * 15, 1.0f);
        traContent->SetPosition({at.x + (target.x - at.x) * t, at.y + (target.y - at.y) * t, 0});
    } else {
        traContent->SetPosition({target.x, target.y, 0});
        // The jump lasts one frame; later frames glide until something clears the flag on the item
        // again.
        item->UseLerpEffect = true;
    }
}

} // namespace VornPlugin::Focus
