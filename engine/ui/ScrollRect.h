// ScrollRect: a scroll view. Dragging moves the content inside the viewport (which clips it when
// it carries a Mask or RectMask2D); on release the content coasts on (inertia) and springs back
// when pulled past its ends (elastic), or stays inside them (clamped). The scroll wheel moves it
// too. normalizedPosition is (0, 0) at the bottom-left end, (1, 1) at the top-right end.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* r);
    // The viewport; its own rect when unset.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* r) { viewport_ = r; }

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);

    UIEvent<Vector2> onValueChanged;
    std::vector<PersistentCall> onValueChangedCalls() const { return onValueChanged.persistentCalls; }
    void SetOnValueChangedCalls(std::vector<PersistentCall> calls) {
        onValueChanged.persistentCalls = std::move(calls);
    }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
    };
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);
    float NormalizedAxis(int axis) const;
    void NotifyIfMoved();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
    mutable Bounds viewBounds_;
    mutable Bounds contentBounds_;
};

} // namespace engine
