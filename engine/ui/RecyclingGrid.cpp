/*
 * Shows a long list through a small set of cell objects: the content's scroll offset decides which
 * item indices the viewport covers, cells outside that range are recycled, and recycled or new
 * ones are filled for the items that came in. ResetItems sets the count and the content's length;
 * after that SetScrollOffset, or LateUpdate when something else moved the content, leads to
 * UpdateVisibleCells, which works through Acquire and Show. holders_ owns the holders and never
 * drops one, so the plain pointers kept in visible_ and spare_ stay valid as the vector grows.
 */
#include "engine/ui/RecyclingGrid.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Null when root refers to no object. The cast is unchecked, so the cell template has to carry a
// RectTransform.
RectTransform* CellViewsHolder::rect() const {
    GameObject* g = root.Get();
    return g ? static_cast<RectTransform*>(g->transform()) : nullptr;
}

namespace {

float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

} // namespace

// Each axis is settled on its own: a positive cellSize wins, then a positive preferred size from
// the template's LayoutElement, then the template's own rect. With cellSize (0, 40),
// preferredWidth 120 and an own rect of 100 by 30 the result is (120, 40).
Vector2 RecyclingGrid::CellSize() const {
    Vector2 size = cellSize;
    if (GameObject* t = cellTemplate.Get()) {
        Vector2 own;
        if (t->transform()->IsRectTransform()) {
            Rect r = static_cast<RectTransform*>(t->transform())->rect();
            own = {r.width, r.height};
        }
        LayoutElement* le = t->GetComponent<LayoutElement>();
        if (size.x <= 0) size.x = le && le->preferredWidth > 0 ? le->preferredWidth : own.x;
        if (size.y <= 0) size.y = le && le->preferredHeight > 0 ? le->preferredHeight : own.y;
    }
    // A zero-sized cell would make every item visible at once.
    if (!(size.x >= 1.0f)) size.x = 1.0f;
    // The negated comparison, here as for x, also turns NaN into 1.
    if (!(size.y >= 1.0f)) size.y = 1.0f;
    return size;
}

// Rounds up, so a partly filled last line counts: 10 items at 3 per line give (10 + 2) / 3 = 4
// lines.
int RecyclingGrid::Lines() const {
    int perLine = std::max(1, cellsPerLine);
    return (count_ + perLine - 1) / perLine;
}

float RecyclingGrid::Stride() const { return AxisOf(CellSize(), Axis()) + AxisOf(spacing, Axis()); }

float RecyclingGrid::ItemStart(int itemIndex) const {
    float lead = vertical ? padding.z : padding.x;
    int line = itemIndex / std::max(1, cellsPerLine);
    return lead + static_cast<float>(line) * Stride();
}

float RecyclingGrid::ContentLength() const {
    int lines = Lines();
    float lead = vertical ? padding.z : padding.x;
    float tail = vertical ? padding.w : padding.y;
    // Without this case the gap term below would subtract one spacing, as it counts one gap fewer
    // than lines.
    if (lines == 0) return lead + tail;
    return lead + tail + static_cast<float>(lines) * AxisOf(CellSize(), Axis()) +
           static_cast<float>(lines - 1) * AxisOf(spacing, Axis());
}

float RecyclingGrid::ViewportLength() const {
    RectTransform* v = viewport.Get();
    if (!v) return 0.0f;
    Rect r = v->rect();
    return vertical ? r.height : r.width;
}

// Content moves up (positive y) as a vertical list scrolls, but left (negative x) as a horizontal
// one does, hence the sign change. SetScrollOffset applies the same mapping in reverse.
float RecyclingGrid::ScrollOffset() const {
    RectTransform* c = content.Get();
    if (!c) return 0.0f;
    return vertical ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

void RecyclingGrid::SetScrollOffset(float offset) {
    RectTransform* c = content.Get();
    if (!c) return;
    float maxOffset = std::max(0.0f, ContentLength() - ViewportLength());
    // Has to come before the clamp, which would let NaN through.
    if (!std::isfinite(offset)) offset = 0.0f;
    offset = std::clamp(offset, 0.0f, maxOffset);
    Vector2 p = c->anchoredPosition();
    if (vertical)
        p.y = offset;
    else
        p.x = -offset;
    c->SetAnchoredPosition(p);
    UpdateVisibleCells();
}

void RecyclingGrid::LayoutContent() {
    RectTransform* c = content.Get();
    if (!c) return;
    // The content hangs from the viewport's start edge and grows along the scroll direction.
    if (vertical) {
        // Stretched anchors with a size delta of 0 make the content as wide as its parent. The
        // pivot on the start edge makes anchored position 0 mean unscrolled, which ScrollOffset
        // relies on.
        c->SetAnchorMin({0.0f, 1.0f});
        c->SetAnchorMax({1.0f, 1.0f});
        c->SetPivot({0.5f, 1.0f});
        c->SetSizeDelta({0.0f, ContentLength()});
    } else {
        c->SetAnchorMin({0.0f, 0.0f});
        c->SetAnchorMax({0.0f, 1.0f});
        c->SetPivot({0.0f, 0.5f});
        c->SetSizeDelta({ContentLength(), 0.0f});
    }
}

// Hides the shown cells and makes them spares. With visible_ empty, the next UpdateVisibleCells
// fills every cell it shows again, even for an index that was visible before.
void RecyclingGrid::RecycleAll() {
    for (auto& [index, holder] : visible_) {
        (void)index;
        if (GameObject* g = holder->root.Get()) g->SetActive(false);
        holder->ItemIndex = -1;
        spare_.push_back(holder);
    }
    visible_.clear();
}

void RecyclingGrid::ResetItems(int count) {
    if (count < 0) count = 0;
    // A running smooth scroll ends here without calling its onDone; its target was computed for
    // the old count.
    smooth_.active = false;
    RecycleAll();
    count_ = count;
    LayoutContent();
    // Keeps the scroll position where the new count allows it.
    SetScrollOffset(ScrollOffset());
    UpdateVisibleCells();
}

void RecyclingGrid::Refresh() {
    // Works on a copy, since filling a cell can run code that scrolls or resets the grid and so
    // changes visible_. A holder recycled meanwhile has ItemIndex -1 and is skipped below.
    auto holders = VisibleHolders();
    for (CellViewsHolder* h : holders) {
        if (h->root && h->ItemIndex >= 0 && h->ItemIndex < count_) Show(*h, h->ItemIndex);
    }
}

CellViewsHolder* RecyclingGrid::Acquire() {
    // Spares whose object no longer exists are dropped on the way, so only a holder with a live
    // root is reused.
    while (!spare_.empty()) {
        CellViewsHolder* h = spare_.back();
        spare_.pop_back();
        if (h->root) return h;
    }
    GameObject* t = cellTemplate.Get();
    RectTransform* c = content.Get();
    if (!t || !c) return nullptr;
    GameObject* cell = GameObject::Instantiate(t, c, false);
    if (!cell) return nullptr;
    cell->name = t->name;
    auto holder = CreateViewsHolder();
    // The root must be set before CollectViews, which may look up the cell's parts through it.
    holder->root = cell;
    holder->CollectViews();
    holders_.push_back(std::move(holder));
    ++created_;
    return holders_.back().get();
}

// Reads ItemIndex, so the caller sets that first. Both directions anchor the cell to the content's
// upper-left corner, where positions down the content are negative y.
void RecyclingGrid::Place(CellViewsHolder& holder) {
    RectTransform* r = holder.rect();
    if (!r) return;
    Vector2 size = CellSize();
    int perLine = std::max(1, cellsPerLine);
    int across = holder.ItemIndex % perLine;
    float along = ItemStart(holder.ItemIndex);
    Vector2 pivot = r->pivot();
    r->SetAnchorMin({0.0f, 1.0f});
    r->SetAnchorMax({0.0f, 1.0f});
    r->SetSizeDelta(size);
    if (vertical) {
        // The pivot term turns the cell's left edge into its pivot position: left padding 10,
        // width 50, spacing 5 and pivot 0.5 put the second cell of a row at 10 + 55 + 25 = 90.
        float x = padding.x + static_cast<float>(across) * (size.x + spacing.x) + pivot.x * size.x;
        float y = -along - (1.0f - pivot.y) * size.y;
        r->SetAnchoredPosition({x, y});
    } else {
        float x = along + pivot.x * size.x;
        float y = -padding.z - static_cast<float>(across) * (size.y + spacing.y) - (1.0f - pivot.y) * size.y;
        r->SetAnchoredPosition({x, y});
    }
}

// The cell is placed and active before it is filled; the virtual fill runs ahead of the
// onUpdateCell hook, so the hook can override what it set.
void RecyclingGrid::Show(CellViewsHolder& holder, int itemIndex) {
    holder.ItemIndex = itemIndex;
    Place(holder);
    if (GameObject* g = holder.root.Get(); g && !g->activeSelf()) g->SetActive(true);
    UpdateCellViewsHolder(holder);
    if (onUpdateCell) onUpdateCell(holder);
}

void RecyclingGrid::UpdateVisibleCells() {
    float offset = ScrollOffset();
    lastOffset_ = offset;
    int first = 0, last = -1;
    if (count_ > 0 && content) {
        float stride = Stride();
        float lead = vertical ? padding.z : padding.x;
        float view = ViewportLength();
        int lines = Lines();
        float cell = AxisOf(CellSize(), Axis());
        // A line is seen from its start edge up to its far edge (not its far gap).
        int firstLine = static_cast<int>(std::floor((offset - lead) / stride));
        if (firstLine >= 0 && lead + static_cast<float>(firstLine) * stride + cell <= offset) ++firstLine;
        int lastLine = static_cast<int>(std::ceil((offset + view - lead) / stride)) - 1;
        // Content pulled past its ends gives lines out of range; the clamp then keeps the nearest
        // line shown. count_ > 0 ensures at least one line, so the bounds are valid.
        firstLine = std::clamp(firstLine, 0, lines - 1);
        lastLine = std::clamp(lastLine, 0, lines - 1);
        int perLine = std::max(1, cellsPerLine);
        first = firstLine * perLine;
        last = std::min(count_ - 1, (lastLine + 1) * perLine - 1);
    }
    // Cells that left the view go to the spares first, so the new ones reuse them.
    for (auto it = visible_.begin(); it != visible_.end();) {
        // A holder whose object is gone leaves as well, so its item gets another cell in the loop
        // below.
        if (it->first < first || it->first > last || !it->second->root) {
            if (GameObject* g = it->second->root.Get()) g->SetActive(false);
            it->second->ItemIndex = -1;
            spare_.push_back(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        // Cells that stay in view are not filled again; changed data needs Refresh or ResetItems.
        if (visible_.count(i)) continue;
        CellViewsHolder* h = Acquire();
        // lastOffset_ is already up to date, so LateUpdate does not retry, or log again, until the
        // offset changes.
        if (!h) {
            Log::Error("RecyclingGrid on " + name() + ": no cell template or content to show items");
            return;
        }
        visible_[i] = h;
        Show(*h, i);
    }
}

std::vector<CellViewsHolder*> RecyclingGrid::VisibleHolders() const {
    std::vector<CellViewsHolder*> out;
    out.reserve(visible_.size());
    for (auto& [index, holder] : visible_) {
        (void)index;
        out.push_back(holder);
    }
    return out;
}

CellViewsHolder* RecyclingGrid::GetCellViewsHolderIfVisible(int itemIndex) const {
    auto found = visible_.find(itemIndex);
    return found == visible_.end() ? nullptr : found->second;
}

void RecyclingGrid::ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart,
                             float normalizedPositionOfItemPivotToUse) {
    SmoothScrollTo(itemIndex, 0.0f, normalizedOffsetFromViewportStart, normalizedPositionOfItemPivotToUse);
}

void RecyclingGrid::SmoothScrollTo(int itemIndex, float duration, float normalizedOffsetFromViewportStart,
                                   float normalizedPositionOfItemPivotToUse, std::function<void()> onDone) {
    if (count_ <= 0) {
        if (onDone) onDone();
        return;
    }
    itemIndex = std::clamp(itemIndex, 0, count_ - 1);
    float cell = AxisOf(CellSize(), Axis());
    // Lines up a point of the item with a point of the viewport. For an item starting at 120, a
    // cell of 50, a view of 100 and both factors 0.5, the target is 120 + 25 - 50 = 95, which
    // centres the item.
    float target = ItemStart(itemIndex) + normalizedPositionOfItemPivotToUse * cell -
                   normalizedOffsetFromViewportStart * ViewportLength();
    float maxOffset = std::max(0.0f, ContentLength() - ViewportLength());
    if (!std::isfinite(target)) target = 0.0f;
    target = std::clamp(target, 0.0f, maxOffset);
    if (auto* sr = GetComponent<ScrollRect>()) sr->StopMovement();
    if (!(duration > 0.0f)) {
        smooth_.active = false;
        SetScrollOffset(target);
        if (onDone) onDone();
        return;
    }
    smooth_.active = true;
    smooth_.from = ScrollOffset();
    smooth_.to = target;
    smooth_.duration = duration;
    smooth_.elapsed = 0.0f;
    smooth_.onDone = std::move(onDone);
}

void RecyclingGrid::LateUpdate() {
    if (smooth_.active) {
        smooth_.elapsed += Time::unscaledDeltaTime();
        float t = std::min(1.0f, smooth_.elapsed / smooth_.duration);
        // Smoothstep: slow at both ends, exactly 0 and 1 at the limits; t = 0.25 gives about
        // 0.156.
        float eased = t * t * (3.0f - 2.0f * t);
        if (auto* sr = GetComponent<ScrollRect>()) sr->StopMovement();
        SetScrollOffset(smooth_.from + (smooth_.to - smooth_.from) * eased);
        if (t >= 1.0f) {
            smooth_.active = false;
            // The callback is moved out and the state cleared before the call, so it can start
            // another smooth scroll without that being wiped afterwards.
            auto done = std::move(smooth_.onDone);
            smooth_.onDone = nullptr;
            if (done) done();
        }
        return;
    }
    // Catches content moved from outside, such as by a ScrollRect drag, and costs only a
    // comparison while nothing moves.
    if (ScrollOffset() != lastOffset_) UpdateVisibleCells();
}

REGISTER_COMPONENT(LayoutElement) {
    r.Field("preferredWidth", &LayoutElement::preferredWidth);
    r.Field("preferredHeight", &LayoutElement::preferredHeight);
}

REGISTER_COMPONENT(RecyclingGrid) {
    r.Field("cellTemplate", &RecyclingGrid::cellTemplate);
    r.Field("viewport", &RecyclingGrid::viewport);
    r.Field("content", &RecyclingGrid::content);
    r.Field("vertical", &RecyclingGrid::vertical);
    r.Field("cellsPerLine", &RecyclingGrid::cellsPerLine);
    r.Field("cellSize", &RecyclingGrid::cellSize);
    r.Field("spacing", &RecyclingGrid::spacing);
    r.Field("padding", &RecyclingGrid::padding);
    r.Method("ResetItems", &RecyclingGrid::ResetItems);
    r.Method("Refresh", &RecyclingGrid::Refresh);
}

void RegisterRecyclingGrid() {}

} // namespace engine
