#include "ui/UIButtonFeedback.h"

#include "engine/ui/RectTransform.h"

#include <memory>

namespace VornUI {

using engine::PointerEventData;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// ---- the shared part ----

void UIButtonFeedback::Start() {
    if (mStarted) return;
    mStarted = true;
    if (!tweenTarget.Get()) tweenTarget = transform();
    ReadRest(tweenTarget.Get());
}

void UIButtonFeedback::OnDisable() {
    Transform* target = tweenTarget.Get();
    if (!mStarted || !target) return;
    // Hidden in the middle of a press: back at rest at once.
    StopMoving();
    SnapToRest(target);
}

void UIButtonFeedback::OnPointerEnter(PointerEventData&) {
    if (mStarted) GoHover();
}
void UIButtonFeedback::OnPointerDown(PointerEventData&) {
    if (mStarted) GoPressed();
}
void UIButtonFeedback::OnPointerClick(PointerEventData&) {}
void UIButtonFeedback::OnPointerUp(PointerEventData&) {
    if (mStarted) GoRest();
}
void UIButtonFeedback::OnPointerExit(PointerEventData&) {
    if (mStarted) GoRest();
}

void UIButtonFeedback::StopMoving() {
    if (motion_) motion_->Kill();
    motion_.reset();
}

void UIButtonFeedback::Move(std::function<void(float)> apply) {
    StopMoving();
    Transform* target = tweenTarget.Get();
    if (!target) return;
    if (duration <= 0) {
        apply(1.0f);
        return;
    }
    auto progress = std::make_shared<float>(0.0f);
    motion_ = engine::Tween::To<float>([progress] { return *progress; },
                                       [progress, apply](float t) {
                                           *progress = t;
                                           apply(t);
                                       },
                                       1.0f, duration)
                  ->SetEase(engine::Ease::Linear)
                  ->SetIgnoreTimeScale()
                  ->SetTarget(target);
}

// ---- offset ----

void UIButtonOffset::Offset(Vector3 goal) {
    Transform* target = tweenTarget.Get();
    if (!target) return;
    // A UI rectangle moves by its anchored position (x and y); anything else by its local position.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(target)) {
        engine::Vector2 from = rect->anchoredPosition();
        engine::Ref<engine::RectTransform> ref = rect;
        Move([ref, from, goal](float t) {
            if (auto* r = ref.Get()) r->SetAnchoredPosition(engine::Vector2::LerpUnclamped(from, {goal.x, goal.y}, t));
        });
        return;
    }
    Vector3 from = target->localPosition();
    engine::Ref<Transform> ref = target;
    Move([ref, from, goal](float t) {
        if (auto* r = ref.Get()) r->SetLocalPosition(Vector3::LerpUnclamped(from, goal, t));
    });
}

void UIButtonOffset::SnapToRest(Transform* target) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(target))
        rect->SetAnchoredPosition({mPos.x, mPos.y});
    else
        target->SetLocalPosition(mPos);
}

// ---- rotation ----

void UIButtonRotation::Rotation(Quaternion goal) {
    Transform* target = tweenTarget.Get();
    if (!target) return;
    // Angle by angle, without wrapping, as the engine reports them (0 to 360).
    Vector3 from = target->localEulerAngles();
    Vector3 to = goal.eulerAngles();
    engine::Ref<Transform> ref = target;
    Move([ref, from, to](float t) {
        if (auto* r = ref.Get()) r->SetLocalEulerAngles(Vector3::Lerp(from, to, t));
    });
}

// ---- scale ----

void UIButtonScale::Scale(Vector3 goal) {
    Transform* target = tweenTarget.Get();
    if (!target) return;
    Vector3 from = target->localScale();
    engine::Ref<Transform> ref = target;
    Move([ref, from, goal](float t) {
        if (auto* r = ref.Get()) r->SetLocalScale(Vector3::LerpUnclamped(from, goal, t));
    });
}

// ---- activate ----

void UIButtonActivate::OnPointerClick(PointerEventData&) {
    if (engine::GameObject* g = target.Get()) g->SetActive(state);
}

} // namespace VornUI
