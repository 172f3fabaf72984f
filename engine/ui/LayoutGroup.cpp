/*
 * Measures a rect's active children and places them in a row, a column or a grid, and fits a rect
 * to the size its content wants. LateUpdate compares the children with the snapshot of the last
 * layout and calls ForceLayout when something differs; that runs the subclass's Arrange, which
 * puts each child in place with PlaceChild. PreferredSize makes the same measurements without
 * moving anything, and ContentSizeFitter reads it to size the group's own rect. Positions are
 * counted from the parent's top-left corner with y growing downwards until PlaceChild converts
 * them.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingGrid.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform* LayoutGroup::rectTransform() const {
    return transform()->IsRectTransform() ? static_cast<RectTransform*>(transform()) : nullptr;
}

// Keeps the order of the transform's children, which is the order they are laid out in.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->Children()) {
        if (!t->IsAlive() || !t->IsRectTransform() || !t->gameObject()->activeSelf()) continue;
        out.push_back(static_cast<RectTransform*>(t));
    }
    return out;
}

Vector2 LayoutGroup::ChildSize(const RectTransform* child) {
    Vector2 size = child->rect().size();
    if (auto* le = child->gameObject()->GetComponent<LayoutElement>()) {
        // A negative preferred size means not set; each axis falls back to the rect on its own.
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, Vector2 size) {
    // With both anchors on the parent's top-left corner the anchors span nothing, so sizeDelta is
    // the size itself.
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    child->SetSizeDelta(size);
    Vector2 pivot = child->pivot();
    // The anchored position is that of the pivot, and y points up. A 100 by 40 child with a
    // centred pivot, wanted at (10, 20), gets (60, -40).
    child->SetAnchoredPosition({x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)});
}

void LayoutGroup::ForceLayout() {
    if (!rectTransform()) return;
    Arrange();
    dirty_ = false;
    lastChildren_.clear();
    lastSizes_.clear();
    // The snapshot is taken after Arrange, so it holds the sizes the layout itself produced; taken
    // before, the group's own resizing would look like a change on the next LateUpdate.
    for (RectTransform* c : LayoutChildren()) {
        lastChildren_.push_back(c);
        lastSizes_.push_back(ChildSize(c));
    }
}

void LayoutGroup::LateUpdate() {
    if (!dirty_) {
        // Children switched on or off, or resized, change the layout without telling the parent.
        auto children = LayoutChildren();
        if (children.size() != lastChildren_.size()) {
            dirty_ = true;
        } else {
            for (std::size_t i = 0; i < children.size() && !dirty_; ++i) {
                // Old pointers are only compared, never followed, so a child destroyed since then
                // does no harm here. Comparing by index also notices a changed order.
                dirty_ = children[i] != lastChildren_[i] || !(ChildSize(children[i]) == lastSizes_[i]);
            }
        }
    }
    if (dirty_) ForceLayout();
}

// ---- rows and columns ----

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    // Sums sizes along the main axis and takes the largest across it. A column of 100 by 20 and 80
    // by 30 children with spacing 5 and padding 10 on every side wants 120 by 75.
    auto children = LayoutChildren();
    float along = 0, across = 0;
    for (RectTransform* c : children) {
        Vector2 s = ChildSize(c);
        along += vertical_ ? s.y : s.x;
        across = std::max(across, vertical_ ? s.x : s.y);
    }
    if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
    float padX = padding.x + padding.y, padY = padding.z + padding.w;
    return vertical_ ? Vector2{across + padX, along + padY} : Vector2{along + padX, across + padY};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform* self = rectTransform();
    auto children = LayoutChildren();
    if (children.empty()) return;
    Rect r = self->rect();
    float innerW = r.width - padding.x - padding.y, innerH = r.height - padding.z - padding.w;
    float innerAlong = vertical_ ? innerH : innerW, innerAcross = vertical_ ? innerW : innerH;
    bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vector2> sizes;
    float total = 0;
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(c));
        total += vertical_ ? sizes.back().y : sizes.back().x;
    }
    float gaps = spacing * static_cast<float>(children.size() - 1);
    // Force-expanded children share the space left over along the main axis.
    float extra = expandAlong && controlAlong
                      ? std::max(0.0f, innerAlong - total - gaps) / static_cast<float>(children.size())
                      : 0.0f;
    // The children now fill the space, so the alignment offset below comes out as 0.
    if (extra > 0) total = innerAlong - gaps;
    // The alignment value is read as a 3 by 3 table, row by row: 5 gives column 2 and row 1, which
    // is right-aligned and halfway down.
    int column = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    float alongAlign = vertical_ ? row * 0.5f : column * 0.5f;
    float acrossAlign = vertical_ ? column * 0.5f : row * 0.5f;
    // Clamped at 0: children that need more than the space start at the padding and run over the
    // far edge, whatever the alignment.
    float pos = std::max(0.0f, innerAlong - total - gaps) * alongAlign;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vector2 s = sizes[i];
        // References into s, so the changes below reach PlaceChild while sizes[i] keeps the
        // measured value.
        float& along = vertical_ ? s.y : s.x;
        float& across = vertical_ ? s.x : s.y;
        if (controlAlong) along += extra;
        if (controlAcross && expandAcross) across = innerAcross;
        float acrossPos = (innerAcross - across) * acrossAlign;
        float x = padding.x + (vertical_ ? acrossPos : pos);
        float y = padding.z + (vertical_ ? pos : acrossPos);
        PlaceChild(children[i], x, y, s);
        pos += along + spacing;
    }
}

// ---- grid ----

void GridLayoutGroup::GridShape(int cells, int& columns, int& rows) const {
    RectTransform* self = rectTransform();
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        // Rounds up, so a part-filled row counts: 7 cells in 3 columns take (7 + 2) / 3 = 3 rows.
        rows = (cells + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = (cells + rows - 1) / rows;
    } else {
        float width = self ? self->rect().width - padding.x - padding.y : cellSize.x;
        // The last cell has no gap after it, hence one spacing added to the width: 320 with cells
        // of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps a rounding error from
        // losing a column that just fits.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = (cells + columns - 1) / columns;
    }
    columns = std::max(1, columns);
    rows = std::max(0, rows);
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int columns = 1, rows = 0;
    int cells = static_cast<int>(LayoutChildren().size());
    GridShape(cells, columns, rows);
    // Asks only for columns that hold a cell: 2 cells in a 5-column grid want the width of 2.
    columns = std::min(columns, std::max(1, cells));
    float w = columns * cellSize.x + std::max(0, columns - 1) * spacing.x + padding.x + padding.y;
    float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y + padding.z + padding.w;
    return {w, h};
}

void GridLayoutGroup::Arrange() {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 1, rows = 1;
    GridShape(n, columns, rows);
    Rect r = rectTransform()->rect();
    // A single part-filled row is aligned by the cells it has, not by the full column count.
    int usedColumns = std::min(columns, n);
    float gridW = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    float gridH = rows * cellSize.y + (rows - 1) * spacing.y;
    int column = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    float x0 = padding.x + std::max(0.0f, r.width - padding.x - padding.y - gridW) * column * 0.5f;
    float y0 = padding.z + std::max(0.0f, r.height - padding.z - padding.w - gridH) * row * 0.5f;
    for (int i = 0; i < n; ++i) {
        // Going down the columns, cell 4 of a grid with 3 rows lands in column 1, row 1. GridShape
        // gives at least one row for n > 0, so the division is valid.
        int cx = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int cy = startAxis == Axis::Horizontal ? i / columns : i % rows;
        PlaceChild(children[static_cast<std::size_t>(i)], x0 + cx * (cellSize.x + spacing.x),
                   y0 + cy * (cellSize.y + spacing.y), cellSize);
    }
}

// ---- fitter ----

void ContentSizeFitter::Fit() {
    Transform* t = transform();
    if (!t->IsRectTransform()) return;
    auto* rt = static_cast<RectTransform*>(t);
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    Vector2 wanted = rt->rect().size();
    // A layout group takes precedence over a text on the same object; with neither, the rect keeps
    // its size.
    if (auto* group = GetComponent<LayoutGroup>()) {
        wanted = group->PreferredSize();
    } else if (auto* text = GetComponent<Text>()) {
        if (horizontalFit != FitMode::Unconstrained) wanted.x = text->preferredWidth();
        // The height of a wrapped text depends on its width: size the width first.
        if (horizontalFit != FitMode::Unconstrained)
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, wanted.x);
        if (verticalFit != FitMode::Unconstrained) wanted.y = text->preferredHeight();
    } else {
        return;
    }
    // Fit runs on every LateUpdate; the tolerance keeps tiny float differences from resizing the
    // rect, and so marking its layout group dirty, each frame.
    if (horizontalFit != FitMode::Unconstrained && std::fabs(rt->rect().width - wanted.x) > 0.01f) {
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, wanted.x);
    }
    if (verticalFit != FitMode::Unconstrained && std::fabs(rt->rect().height - wanted.y) > 0.01f) {
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, wanted.y);
    }
}

} // namespace engine
