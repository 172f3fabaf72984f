// RectTransform: a transform that lays itself out in its parent's rectangle by anchors, pivot,
// anchored position and size delta, as UI elements do. Children are laid out again and the
// object's behaviours hear OnRectTransformDimensionsChange whenever the rectangle's size changes.
//
// Template "rect" member (all optional): {"anchorMin": [x, y], "anchorMax": [x, y],
// "pivot": [x, y], "anchoredPosition": [x, y], "sizeDelta": [w, h], "offsetMin": [x, y],
// "offsetMax": [x, y], "size": [w, h] (size with the current anchors), "stretch": true
// (anchors 0,0-1,1 and both offsets 0)}. Pairs may also be objects {"x":..,"y":..}.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <string>

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    // The lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Anchors (0,0)-(1,1) with both offsets 0: fills the parent.
    void Stretch();
    // Gives the rect this size along the axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Corners in local / world space: left-bottom, left-top, right-top, right-bottom.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Lays this rect out in its parent again (and its children, when the size changed).
    void ForceUpdateRectTransforms();

    bool IsRectTransform() const override { return true; }
    std::string Kind() const override { return "RectTransform"; }
    void CopyFrom(const Transform& other) override;
    void ApplyTemplate(const VornPlugin::Data::Json::JObject& json) override;
    void OnParentChanged(Transform* oldParent) override;
    void OnPlacementChanged() override;

protected:
    WorldPlacement CaptureWorldPlacement() const override;
    void RestoreWorldPlacement(const WorldPlacement& placement) override;

private:
    // The parent's rectangle in the parent's local space; empty at the origin without a rect parent.
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    // Recomputes the size from the anchors and the local position from the anchored position.
    void Layout();
    void PlaceFromAnchored();
    void SizeChanged();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 size_{100.0f, 100.0f};
    bool placing_ = false;
    mutable bool reparenting_ = false;
    bool restored_ = false;
};

// Screen points are pixels with the origin at the bottom-left of the window; the UI world has
// its origin at the window's centre, one unit per pixel.
struct RectTransformUtility {
    static Vector2 ScreenToWorld(Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(Vector3 world);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
    // Converts between the window's top-left pixel convention and screen points.
    static Vector2 PixelToScreenPoint(Vector2 pixel);
    static Vector2 ScreenPointToPixel(Vector2 screenPoint);
};

} // namespace engine
