// Automatic layout of a rect's children: in a row (HorizontalLayoutGroup), a column
// (VerticalLayoutGroup) or a grid of equal cells (GridLayoutGroup), with padding, spacing and
// alignment; and ContentSizeFitter, which sizes a rect to what its layout group or text needs.
// Layout runs in LateUpdate when something changed (children added, removed, resized or
// switched on and off), or at once through ForceLayout.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine {

class RectTransform;

class LayoutGroup : public Behaviour {
public:
    // left, right, top, bottom
    Vector4 padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Lays the children out now.
    void ForceLayout();
    void SetLayoutDirty() { dirty_ = true; }
    // The size the children need with padding (canvas units).
    virtual Vector2 PreferredSize() const = 0;

    void OnEnable() override { dirty_ = true; }
    void LateUpdate() override;
    void OnTransformChildrenChanged() override { dirty_ = true; }
    void OnRectTransformDimensionsChange() override { dirty_ = true; }

protected:
    virtual void Arrange() = 0;
    RectTransform* rectTransform() const;
    // The active children that take part (rect transforms, not ignoring layout).
    std::vector<RectTransform*> LayoutChildren() const;
    // A child's size as the layout sees it (its LayoutElement's preferred size, else its rect).
    static Vector2 ChildSize(const RectTransform* child);
    // Puts a child's top-left corner at (x, y) below/right of the parent's top-left, at this size.
    static void PlaceChild(RectTransform* child, float x, float y, Vector2 size);

private:
    bool dirty_ = true;
    std::vector<Vector2> lastSizes_;
    std::vector<const RectTransform*> lastChildren_;
};

// Children side by side (horizontal) or one under another (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Sizes the children along each axis (to their preferred size, or to fill with force-expand).
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    Vector2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange() override;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    // Fill rows first (Horizontal) or columns first (Vertical).
    Axis startAxis = Axis::Horizontal;

    Vector2 PreferredSize() const override;
    // Columns and rows for this many cells.
    void GridShape(int cells, int& columns, int& rows) const;

protected:
    void Arrange() override;
};

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sizes the rect now.
    void Fit();
    void LateUpdate() override { Fit(); }
};

} // namespace engine
