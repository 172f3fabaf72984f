/*
 * Lays out a grid of equal cells and keeps live objects only for the rows near the viewport.
 * SetDatas and ClearActive go through ResetItems, which sizes the content and forces a rebuild,
 * while LateUpdate checks each frame whether scrolling has changed the range of shown indices.
 * UpdateVisible moves cells between holders_ and spare_, Place positions them and Refresh hands
 * them their data. Awake has to run first, since it finds or creates the viewport and content that
 * the rest depends on.
 */
#include "screens/menu/SimpleScroller.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void SimpleScroller::Awake() {
    if (!scrollRect) scrollRect = gameObject()->GetComponent<ScrollRect>();
    if (GameObject* cell = cellTemplate.Get()) {
        // The template is measured before it is hidden. Its scale counts too: a 200 wide cell at
        // scale 0.5 gives a cellSize.x of 100.
        if (__AUTO_ITEM_SIZE) {
            if (auto* rt = dynamic_cast<RectTransform*>(cell->transform())) {
                Vector3 s = rt->localScale();
                cellSize = {rt->rect().width * s.x, rt->rect().height * s.y};
            }
        }
        cell->SetActive(false);
    }
    RectTransform* view = scrollRect ? scrollRect->viewport() : nullptr;
    if (!view) {
        GameObject* go = GameObject::Create("ViewPort", std::make_unique<RectTransform>(), transform());
        view = static_cast<RectTransform*>(go->transform());
        view->Stretch();
        if (scrollRect) scrollRect->SetViewport(view);
    }
    viewport_ = view;
    RectTransform* content = scrollRect ? scrollRect->content() : nullptr;
    if (!content) {
        GameObject* go = GameObject::Create("Content", std::make_unique<RectTransform>(), view);
        content = static_cast<RectTransform*>(go->transform());
        if (scrollRect) scrollRect->SetContent(content);
    }
    // Anchoring and pivoting the content at its top edge makes sizeDelta.y its full height and a
    // growing anchored y a scroll downwards. ResetItems, ScrollTo and UpdateVisible all rely on
    // this.
    content->SetAnchorMin({0.0f, 1.0f});
    content->SetAnchorMax({1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    content_ = content;
}

RectTransform* SimpleScroller::Viewport() const { return viewport_.Get(); }
RectTransform* SimpleScroller::Content() const { return content_.Get(); }
Vector2 SimpleScroller::ItemSize() const { return cellSize; }

int SimpleScroller::Columns() const {
    if (columns > 0) return columns;
    RectTransform* view = Viewport();
    float width = view ? view->rect().width : 0.0f;
    // One spacing is added to the width because n cells have only n - 1 gaps. With width 320,
    // cells of 100 and spacing 10, 330 / 110 gives 3 columns.
    int fit = static_cast<int>(std::floor((width + spacing.x) / std::max(1.0f, cellSize.x + spacing.x)));
    return std::max(1, fit);
}

void SimpleScroller::SetDatas(std::shared_ptr<DataList> list) {
    // A null list becomes a fresh empty one, so Data can be dereferenced on the next line.
    Data = list ? std::move(list) : std::make_shared<DataList>();
    ResetItems(static_cast<int>(Data->size()));
}

void SimpleScroller::ClearActive() {
    if (Data) Data->clear();
    ResetItems(0);
}

void SimpleScroller::ResetItems(int count) {
    count_ = count;
    RectTransform* content = Content();
    if (content) {
        int cols = Columns();
        // Rounds up, so a part-filled last row still counts: 7 items in 3 columns give (7 + 2) / 3
        // = 3 rows.
        int rows = (count + cols - 1) / cols;
        float height = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y + 2 * padding : 0.0f;
        content->SetSizeDelta({0.0f, height});
        Vector2 pos = content->anchoredPosition();
        float viewH = Viewport() ? Viewport()->rect().height : 0.0f;
        // Keeps the scroll position across a reset where it still fits, and pulls it back when the
        // new list is shorter.
        pos.y = std::clamp(pos.y, 0.0f, std::max(0.0f, height - viewH));
        content->SetAnchoredPosition(pos);
    }
    UpdateVisible(true);
}

void SimpleScroller::RefreshVisibleCells() {
    for (auto& holder : holders_) Refresh(holder);
}

void SimpleScroller::ScrollTo(int itemIndex, float duration, float offset) {
    RectTransform* content = Content();
    RectTransform* view = Viewport();
    if (!content || !view) return;
    // Integer division finds the row: item 7 in 3 columns is in row 2. With rows 110 apart and no
    // padding or offset, y is 220, but content of 330 in a viewport of 300 limits it to 30.
    int row = std::max(0, itemIndex) / Columns();
    float viewH = view->rect().height;
    float contentH = content->sizeDelta().y;
    float y = padding + row * (cellSize.y + spacing.y) - offset * viewH;
    y = std::clamp(y, 0.0f, std::max(0.0f, contentH - viewH));
    // Leftover scroll momentum would otherwise keep moving the content away from the target.
    if (scrollRect) scrollRect->StopMovement();
    if (duration <= 0.0f) {
        content->SetAnchoredPosition({content->anchoredPosition().x, y});
        UpdateVisible(false);
    } else {
        // No cell update is needed here, because LateUpdate follows the content while the tween
        // moves it.
        Tween::AnchorPosTo(content, {content->anchoredPosition().x, y}, duration);
    }
}

void SimpleScroller::LateUpdate() { UpdateVisible(false); }

void SimpleScroller::UpdateVisible(bool force) {
    RectTransform* content = Content();
    RectTransform* view = Viewport();
    GameObject* cell = cellTemplate.Get();
    if (!content || !view || !cell) {
        // Logged only on a forced update, or the per-frame call would repeat it endlessly.
        if (force && count_ > 0 && !cell) Log::Error("SimpleScroller " + gameObject()->name + " has no cell template");
        return;
    }
    int cols = Columns();
    float rowH = cellSize.y + spacing.y;
    float top = content->anchoredPosition().y - padding;
    float viewH = view->rect().height;
    // With rows 110 apart, a top of 250 and a viewport of 300, the visible rows are 2 to 4, and
    // the margins widen this to rows 1 to 6. An empty list gives first 0 and last -1, so the loop
    // below creates nothing.
    int firstRow = std::max(0, static_cast<int>(std::floor(top / rowH)) - 1);
    int lastRow = static_cast<int>(std::ceil((top + viewH) / rowH)) + 1;
    int first = std::min(count_, firstRow * cols);
    int last = std::min(count_, (lastRow + 1) * cols) - 1;
    if (!force && first == firstShown_ && last == lastShown_) return;
    firstShown_ = first;
    lastShown_ = last;

    // Cells that left the range go back to the spare list.
    std::vector<SimpleViewHolder> kept;
    for (auto& holder : holders_) {
        if (!holder.root) continue;
        // A forced update keeps no cell: all go through the spare list and are placed and
        // refreshed again, since their data may have changed under the same index.
        if (!force && holder.ItemIndex >= first && holder.ItemIndex <= last) {
            kept.push_back(holder);
        } else {
            holder.root->SetActive(false);
            spare_.push_back(holder.root);
        }
    }
    holders_ = std::move(kept);
    for (int index = first; index <= last; ++index) {
        bool shown = std::any_of(holders_.begin(), holders_.end(),
                                 [index](const SimpleViewHolder& h) { return h.ItemIndex == index; });
        if (shown) continue;
        GameObject* root = nullptr;
        // A spare whose object has since been destroyed yields null and is dropped; a clone is
        // made only when no usable spare remains.
        while (!spare_.empty() && !root) {
            root = spare_.back().Get();
            spare_.pop_back();
        }
        if (!root) {
            root = Template::Clone(cell, content);
            root->name = cell->name;
        }
        SimpleViewHolder holder;
        holder.root = root;
        Place(holder, index);
        // Clones come from a hidden template and spares were switched off, so both need
        // activating.
        root->SetActive(true);
        Refresh(holder);
        holders_.push_back(holder);
    }
}

void SimpleScroller::Place(SimpleViewHolder& holder, int index) {
    holder.ItemIndex = index;
    auto* rt = dynamic_cast<RectTransform*>(holder.root->transform());
    if (!rt) return;
    int cols = Columns();
    int col = index % cols;
    int row = index / cols;
    rt->SetAnchorMin({0.5f, 1.0f});
    rt->SetAnchorMax({0.5f, 1.0f});
    rt->SetPivot({0.5f, 0.5f});
    // Centres the columns on the content's middle: 3 columns with a pitch of 110 stand at -110, 0
    // and 110. The y value is negative because rows run down from the top edge, and half a cell is
    // added because the pivot is the cell's centre.
    float x = (col - (cols - 1) * 0.5f) * (cellSize.x + spacing.x);
    float y = -(padding + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f);
    rt->SetAnchoredPosition({x, y});
}

void SimpleScroller::Refresh(SimpleViewHolder& holder) {
    GameObject* root = holder.root.Get();
    if (!root || !Data || holder.ItemIndex < 0) return;
    ISimpleCellView* view = root->GetComponent<ISimpleCellView>();
    if (!view) {
        Log::Error("The cell template of " + gameObject()->name + " has no cell view on its root");
        return;
    }
    // Stands in when the shared list has become shorter than count_, so a cell view must accept an
    // empty std::any.
    static const std::any NONE;
    const std::any& item =
        holder.ItemIndex < static_cast<int>(Data->size()) ? (*Data)[static_cast<std::size_t>(holder.ItemIndex)] : NONE;
    view->UpdateCell(holder, item);
}
