/*
 * Scrolls a content rect inside a viewport by drag, wheel, inertia and spring-back. UpdateBounds
 * measures both rectangles in the viewport's local space, and CalculateOffset derives from them
 * the correction that brings the content back to the view's edges, so the bounds have to be fresh
 * before it is called. A drag records its start in OnBeginDrag and moves the content in OnDrag;
 * LateUpdate turns that movement into a velocity and, once the drag is over, glides or springs
 * with it. NotifyIfMoved compares against prevPosition_, which the velocity estimate also uses.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Damps a pull past the edge: it follows the pointer at first and approaches viewSize without
// reaching it. In a view of 200, a pull of 100 gives (1 - 1 / 1.275) * 200, about 43. The sign of
// the pull is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

// Critically damped spring towards target; velocity carries over between calls. dt must be above
// 0, as it is divided by below.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Polynomial approximation of e^-x, which stays stable for large time steps.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step passed the target; it then lands exactly there and the velocity becomes
    // 0, so the content does not swing around the edge.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

} // namespace

// Falls back to this object's own rect when no viewport was set; null if that is not a
// RectTransform either.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return transform()->IsRectTransform() ? static_cast<RectTransform*>(transform()) : nullptr;
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewport();
    RectTransform* c = content_.Get();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = {vr.min(), vr.max()};
    if (!c) {
        // Equal bounds make every offset 0 when there is no content.
        contentBounds_ = viewBounds_;
        return;
    }
    Vector3 corners[4];
    // Going through world space takes the content's scale and rotation into account; the result is
    // the box around its four corners.
    c->GetWorldCorners(corners);
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& w : corners) {
        Vector3 p = view->InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    contentBounds_ = {lo, hi};
    // Content smaller than the view is treated as view-sized, placed by the content's pivot.
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = AxisOf(viewBounds_.size(), axis) - AxisOf(contentBounds_.size(), axis);
        if (excess > 0) {
            float p = AxisOf(pivot, axis);
            // With a view 300 high, content 100 high and pivot y 1, the excess of 200 goes
            // entirely below the content, so it rests at the top instead of being pulled to the
            // bottom edge.
            Axis(contentBounds_.min, axis) -= excess * p;
            Axis(contentBounds_.max, axis) += excess * (1.0f - p);
        }
    }
}

// Returns what must be added after moving the content by delta so that no gap shows at the view's
// edges. For a view from 0 to 200 and content from 0 to 500, a delta of 30 leaves a gap on the
// left and yields -30. Content bounds are at least view-sized, so an axis has a gap on one side at
// most.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 lo = contentBounds_.min + delta, hi = contentBounds_.max + delta;
    if (horizontal) {
        if (lo.x > viewBounds_.min.x)
            offset.x = viewBounds_.min.x - lo.x;
        else if (hi.x < viewBounds_.max.x)
            offset.x = viewBounds_.max.x - hi.x;
    }
    if (vertical) {
        if (hi.y < viewBounds_.max.y)
            offset.y = viewBounds_.max.y - hi.y;
        else if (lo.y > viewBounds_.min.y)
            offset.y = viewBounds_.min.y - lo.y;
    }
    return offset;
}

// Axes that are switched off keep their current position. The bounds are measured again after a
// move, as they would otherwise describe the old place.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (!(position == now)) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Stops a glide at once. Elastic content that is out of range still springs back, since
    // LateUpdate also acts on a non-zero offset.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    pointerStartLocal_ = Vector2::zero();
    // From where the press began, so the content stays under the finger once the drag starts.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.pressPosition, pointerStartLocal_);
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, local)) return;
    UpdateBounds();
    // The drag is measured in the viewport's space; the content moves in its parent's.
    Vector2 pointerDelta = local - pointerStartLocal_;
    // Computed from the start of the drag rather than step by step, so the damping below does not
    // build up over events.
    Vector2 position = contentStartPosition_ + pointerDelta;
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has already put the content at the edge; subtracting the damped part lets it
        // stick out again. A pull of 100 past the edge in a view of 200 shows about 43.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // velocity_ is kept, and LateUpdate continues the movement from it.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1;
    if (vertical && !horizontal) {
        // With one scroll axis, the stronger wheel direction drives it: a scrollDelta of (3, 1)
        // becomes (3, -1) and then (0, 3) for a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may step past the edge here; LateUpdate brings it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    NotifyIfMoved();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // Runs only when out of range or still moving, and never with dt 0, which SmoothDamp could not
    // divide by.
    if (!dragging_ && (!(offset == Vector2::zero()) || !(velocity_ == Vector2::zero())) && dt > 0) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                float speed = v;
                float smooth = elasticity;
                Axis(position, axis) = SmoothDamp(AxisOf(position, axis), AxisOf(position, axis) + AxisOf(offset, axis),
                                                  speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                v = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, so the glide does
                // not depend on the frame rate: at 0.1, a speed of 1000 is 100 a second later.
                // Below 1 it is cut to 0, or it would fade without end.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Measured from the content's unmoved position, which the bounds still describe.
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends in the newest speed by dt * 10, a weight of 0.2 at 0.02 seconds, so one jerky
        // frame does not decide the throw. This must precede NotifyIfMoved, which overwrites
        // prevPosition_.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    NotifyIfMoved();
}

// The first position seen is only recorded; later changes raise onValueChanged.
void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (hasPrev_ && now == prevPosition_) return;
    bool first = !hasPrev_;
    prevPosition_ = now;
    hasPrev_ = true;
    if (!first) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetContent(RectTransform* r) {
    content_ = r;
    // Recording the new content's position keeps the swap itself from being reported as a scroll.
    hasPrev_ = r != nullptr;
    if (r) prevPosition_ = r->anchoredPosition();
}

void ScrollRect::OnEnable() {
    if (RectTransform* c = content_.Get()) {
        // Movement made while disabled is thereby neither reported nor taken for drag speed.
        prevPosition_ = c->anchoredPosition();
        hasPrev_ = true;
    }
}

void ScrollRect::OnDisable() {
    // A drag flag left set would keep LateUpdate from gliding or springing back after the object
    // is enabled again.
    dragging_ = false;
    velocity_ = Vector2::zero();
}

float ScrollRect::NormalizedAxis(int axis) const {
    UpdateBounds();
    float contentSize = AxisOf(contentBounds_.size(), axis), viewSize = AxisOf(viewBounds_.size(), axis);
    float viewMin = AxisOf(viewBounds_.min, axis), contentMin = AxisOf(contentBounds_.min, axis);
    // Nothing is hidden, so the division below would be by about 0; the answer is just one end or
    // the other.
    if (contentSize <= viewSize + 1e-4f) return viewMin > contentMin ? 1.0f : 0.0f;
    // 0 has the left or bottom edges aligned, 1 the right or top ones. A view from 0 to 200 over
    // content from -100 to 400 gives 100 / 300, about 0.33.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content_.Get();
    if (!c) return;
    UpdateBounds();
    float contentSize = AxisOf(contentBounds_.size(), axis), viewSize = AxisOf(viewBounds_.size(), axis);
    float hidden = contentSize - viewSize;
    // Inverse of NormalizedAxis: in that example a value of 0.5 wants the content's minimum at
    // -150, a delta of -50. The value is not clamped.
    float contentMin = AxisOf(viewBounds_.min, axis) - value * hidden;
    float delta = contentMin - AxisOf(contentBounds_.min, axis);
    Vector2 position = c->anchoredPosition();
    if (std::fabs(delta) > 0.001f) {
        Axis(position, axis) += delta;
        // Set directly, so this also works on an axis closed to dragging. Clearing the speed keeps
        // a glide from carrying the content on.
        c->SetAnchoredPosition(position);
        Axis(velocity_, axis) = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}
void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedAxis(v.x, 0);
    SetNormalizedAxis(v.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

} // namespace engine
