// SimpleScroller: the game's grid list over a list of data items, on the engine's recycling grid.
// Cells are copies of a template object whose root carries an ISimpleCellView (a SimpleCellView
// subclass such as a level or shop row); each shown cell gets its item through UpdateCell.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/RecyclingGrid.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace VornUI {

// One visible cell: its root object and the data index it shows (ItemIndex).
class SimpleViewHolder : public engine::CellViewsHolder {};

class ISimpleCellView {
public:
    virtual ~ISimpleCellView() = default;
    // `data` holds a copy of the item (the list's element type), or nothing when the index is
    // past the end of a list that shrank without a reset.
    virtual void UpdateCell(SimpleViewHolder& holder, const std::any& data) = 0;
};

class SimpleCellView : public engine::Behaviour, public ISimpleCellView {
public:
    void UpdateCell(SimpleViewHolder& holder, const std::any& data) override {
        (void)holder;
        (void)data;
    }
};

// The caller's list itself, seen through its count and its items.
class SimpleList {
public:
    SimpleList() = default;
    template <class T>
    SimpleList(std::shared_ptr<std::vector<T>> list) {
        if (!list) return;
        count_ = [list] { return static_cast<int>(list->size()); };
        at_ = [list](int i) { return std::any(list->at(static_cast<std::size_t>(i))); };
        clear_ = [list] { list->clear(); };
    }
    int Count() const { return count_ ? count_() : 0; }
    // The item at i, or nothing when out of range.
    std::any At(int i) const { return (i >= 0 && i < Count()) ? at_(i) : std::any(); }
    void Clear() const {
        if (clear_) clear_();
    }
    bool IsSet() const { return static_cast<bool>(count_); }

private:
    std::function<int()> count_;
    std::function<std::any(int)> at_;
    std::function<void()> clear_;
};

class SimpleScroller : public engine::RecyclingGrid {
public:
    // The cell size is the template's own size times its scale.
    bool __AUTO_ITEM_SIZE = true;

    const SimpleList& Data() const { return data_; }
    // Sets the list alone: the grid is not refreshed.
    void SetData(SimpleList list) { data_ = std::move(list); }

    // Shows the list: stores it and resets the grid to its count.
    void SetDatas(SimpleList list);
    // Empties the list (the caller's own) and resets the grid to no items.
    void ClearActive();

    void Awake() override;

protected:
    std::unique_ptr<engine::CellViewsHolder> CreateViewsHolder() override {
        return std::make_unique<SimpleViewHolder>();
    }
    void UpdateCellViewsHolder(engine::CellViewsHolder& holder) override;

private:
    SimpleList data_;
    bool reportedMissingView_ = false;
};

} // namespace VornUI
