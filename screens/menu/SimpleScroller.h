// SimpleScroller: a vertical grid list over a list of data items that builds only the cells in
// view (plus a row either side) and reuses them as the list scrolls. SimpleCellView is the base of
// its cells: each shown cell is handed its item through UpdateCell.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <any>
#include <memory>
#include <vector>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

// One visible cell: its object and the data index it shows.
struct SimpleViewHolder {
    engine::Ref<engine::GameObject> root;
    int ItemIndex = -1;
};

class ISimpleCellView {
public:
    virtual ~ISimpleCellView() = default;
    virtual void UpdateCell(SimpleViewHolder& holder, const std::any& data) = 0;
};

class SimpleCellView : public engine::Behaviour, public ISimpleCellView {
public:
    void UpdateCell(SimpleViewHolder& holder, const std::any& data) override {
        (void)holder;
        (void)data;
    }
};

class SimpleScroller : public engine::Behaviour {
public:
    using DataList = std::vector<std::any>;

    // The cell template (an object of the screen, hidden at creation; its root carries the cell view).
    engine::Ref<engine::GameObject> cellTemplate;
    // The scroll view whose content holds the cells (found on this object when not set).
    engine::Ref<engine::ScrollRect> scrollRect;
    // Cells per row; 0 fits as many as the viewport's width takes.
    int columns = 0;
    engine::Vector2 spacing{0.0f, 0.0f};
    // Space above the first row and below the last.
    float padding = 0.0f;
    // The cell size is the template's own size times its scale; otherwise cellSize.
    bool __AUTO_ITEM_SIZE = true;
    engine::Vector2 cellSize{100.0f, 100.0f};

    // The caller's list itself: changing it changes what cells shown later read, not the count.
    std::shared_ptr<DataList> Data = std::make_shared<DataList>();

    // Stores the list and resets the grid to its count (every visible cell is refreshed).
    void SetDatas(std::shared_ptr<DataList> list);
    // Empties the list (the caller's too) and shows no cell.
    void ClearActive();
    // Refreshes every visible cell without changing the count.
    void RefreshVisibleCells();
    // Scrolls so that the item's row starts `offset` (0..1 of the viewport) from the top; a
    // duration of 0 jumps.
    void ScrollTo(int itemIndex, float duration = 0.0f, float offset = 0.0f);

    int ItemCount() const { return count_; }
    int Columns() const;
    // The shown cells (for tests and the screens that look into them).
    const std::vector<SimpleViewHolder>& Holders() const { return holders_; }

    void Awake() override;
    void LateUpdate() override;

private:
    engine::RectTransform* Viewport() const;
    engine::RectTransform* Content() const;
    engine::Vector2 ItemSize() const;
    void ResetItems(int count);
    void UpdateVisible(bool force);
    void Place(SimpleViewHolder& holder, int index);
    void Refresh(SimpleViewHolder& holder);

    int count_ = 0;
    int firstShown_ = -1;
    int lastShown_ = -1;
    std::vector<SimpleViewHolder> holders_;
    std::vector<engine::Ref<engine::GameObject>> spare_;
    engine::Ref<engine::RectTransform> viewport_;
    engine::Ref<engine::RectTransform> content_;
};
