/*
 * Prepares the grid's parts on waking and binds list items to visible cells. SetDatas and
 * ClearActive change the stored list first and then reset the grid to its count, because
 * UpdateCellViewsHolder reads items back from that list by index.
 */
#include "ui/SimpleScroller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace VornUI {

using engine::GameObject;
using engine::RectTransform;

void SimpleScroller::Awake() {
    if (GameObject* cell = cellTemplate.Get()) {
        cell->SetActive(false);
        auto* layout = cell->GetOrAddComponent<engine::LayoutElement>();
        // A template 200 wide at scale 0.5 asks for a width of 100. The type check guards the cast
        // below.
        if (__AUTO_ITEM_SIZE && cell->transform()->IsRectTransform()) {
            engine::Rect r = static_cast<RectTransform*>(cell->transform())->rect();
            engine::Vector3 scale = cell->transform()->localScale();
            layout->preferredWidth = r.width * scale.x;
            layout->preferredHeight = r.height * scale.y;
        }
    }
    if (!viewport) {
        auto rect = std::make_unique<RectTransform>();
        // Taken before the move, which leaves the unique_ptr empty.
        RectTransform* r = rect.get();
        GameObject::Create("ViewPort", std::move(rect), transform());
        r->Stretch();
        viewport = r;
    }
    // Comes after the viewport, which becomes its parent.
    if (!content) {
        auto rect = std::make_unique<RectTransform>();
        RectTransform* r = rect.get();
        GameObject::Create("Content", std::move(rect), viewport->transform());
        content = r;
    }
    ResetItems(0);
}

void SimpleScroller::SetDatas(SimpleList list) {
    data_ = std::move(list);
    ResetItems(data_.Count());
}

void SimpleScroller::ClearActive() {
    data_.Clear();
    ResetItems(0);
}

void SimpleScroller::UpdateCellViewsHolder(engine::CellViewsHolder& holder) {
    GameObject* root = holder.root.Get();
    // Every cell view on the root hears the binding (a focus item in the cell keeps its index too).
    std::vector<ISimpleCellView*> views;
    if (root) views = root->GetComponents<ISimpleCellView>();
    if (views.empty()) {
        // Logged once per scroller; a null root ends here too.
        if (!reportedMissingView_) {
            reportedMissingView_ = true;
            engine::Log::Error("SimpleScroller on " + name() + ": the cell template has no cell view on its root");
        }
        return;
    }
    // Fetched once, so the views of one cell share the same copy.
    const std::any data = data_.At(holder.ItemIndex);
    for (ISimpleCellView* view : views) view->UpdateCell(static_cast<SimpleViewHolder&>(holder), data);
}

} // namespace VornUI
