// RecyclingGrid: a scrolling grid over any number of items that makes cells only for what the
// viewport shows and reuses them as the list scrolls. Cells are copies of a deactivated template
// object; a derived grid (or the onUpdateCell hook) fills a cell whenever it shows an item.
// It lays out in lines across the scroll direction: rows of `cellsPerLine` cells for a vertical
// list, columns for a horizontal one. It reads the scroll position from its content rect, so a
// ScrollRect on the same viewport drives it by dragging.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class ScrollRect;

// The size a layout wants for its object (here: a grid cell's size).
class LayoutElement : public Behaviour {
public:
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

// One shown cell: its object and the item it shows.
class CellViewsHolder {
public:
    virtual ~CellViewsHolder() = default;
    Ref<GameObject> root;
    RectTransform* rect() const;
    int ItemIndex = -1;
    // After the holder's root was made (once per holder).
    virtual void CollectViews() {}
};

class RecyclingGrid : public Behaviour {
public:
    // ---- parameters (set in the template or before the first reset) ----
    Ref<GameObject> cellTemplate;
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    bool vertical = true;
    int cellsPerLine = 1;
    // Cell size; the template's layout element (or its own rect size) when 0.
    Vector2 cellSize;
    Vector2 spacing;
    // left, right, top, bottom
    Vector4 padding;

    // Called for every cell shown for an item, new or reused (besides UpdateCellViewsHolder).
    std::function<void(CellViewsHolder&)> onUpdateCell;

    // Sets the item count, lays the content out again and refreshes every visible cell.
    void ResetItems(int count);
    // Refreshes every visible cell, keeping the count.
    void Refresh();
    int GetItemsCount() const { return count_; }

    // Puts the item at `normalizedOffsetFromViewportStart` of the viewport (0 its start, 1 its
    // end), the item's point `normalizedPositionOfItemPivotToUse` (0 its start edge) there; at
    // once when duration <= 0, else over that many unscaled seconds. Clamped to the content.
    void SmoothScrollTo(int itemIndex, float duration, float normalizedOffsetFromViewportStart = 0.0f,
                        float normalizedPositionOfItemPivotToUse = 0.0f, std::function<void()> onDone = {});
    void ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart = 0.0f,
                  float normalizedPositionOfItemPivotToUse = 0.0f);
    bool IsSmoothScrolling() const { return smooth_.active; }

    // Distance scrolled from the start (0) to the end (ContentLength - ViewportLength).
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    float ContentLength() const;
    float ViewportLength() const;

    // The cells showing items now, by item index.
    std::vector<CellViewsHolder*> VisibleHolders() const;
    int VisibleCellCount() const { return static_cast<int>(visible_.size()); }
    // Every cell object made so far (shown and kept for reuse).
    int CreatedCellCount() const { return created_; }
    // The holder showing the item, or null.
    CellViewsHolder* GetCellViewsHolderIfVisible(int itemIndex) const;

    // Re-reads the scroll position and shows what the viewport covers now.
    void UpdateVisibleCells();

    void LateUpdate() override;

protected:
    // A holder for a new cell object.
    virtual std::unique_ptr<CellViewsHolder> CreateViewsHolder() { return std::make_unique<CellViewsHolder>(); }
    // Fills a cell for its item.
    virtual void UpdateCellViewsHolder(CellViewsHolder& holder) { (void)holder; }
    // The effective cell size.
    Vector2 CellSize() const;

private:
    int Axis() const { return vertical ? 1 : 0; }
    int Lines() const;
    float Stride() const;
    float ItemStart(int itemIndex) const;
    void LayoutContent();
    CellViewsHolder* Acquire();
    void Place(CellViewsHolder& holder);
    void Show(CellViewsHolder& holder, int itemIndex);
    void RecycleAll();

    int count_ = 0;
    int created_ = 0;
    std::vector<std::unique_ptr<CellViewsHolder>> holders_;
    std::map<int, CellViewsHolder*> visible_;
    std::vector<CellViewsHolder*> spare_;
    float lastOffset_ = -1.0f;
    struct Smooth {
        bool active = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
        std::function<void()> onDone;
    } smooth_;
};

// Links this file's type registrations into programs that only name the types in templates.
void RegisterRecyclingGrid();

} // namespace engine
