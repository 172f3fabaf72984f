#include "ui/UIButtonFeedback.h"

#include "ui/Tweeners.h"

namespace VornUI {

using engine::PointerEventData;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The goal's motion is always linear, whatever ease the tweener was left with.
template <class T>
void Linear(T* tweener) {
    if (tweener) tweener->easeType = EaseType::linear;
}

// The first tweener of type T on the target, if any, put at `rest` and disabled.
template <class T, class V>
void StopTweenerAt(Transform* target, const V& rest) {
    T* tweener = target->gameObject()->GetComponent<T>();
    if (!tweener) return;
    tweener->SetValue(rest);
    tweener->SetEnabled(false);
}

} // namespace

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
    StopAtRest(target);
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

// ---- offset ----

void UIButtonOffset::Offset(Vector3 goal) {
    if (Transform* target = tweenTarget.Get())
        Linear(TweenPosition::Begin(target->gameObject(), duration, goal, false));
}

void UIButtonOffset::StopAtRest(Transform* target) { StopTweenerAt<TweenPosition>(target, mPos); }

// ---- rotation ----

void UIButtonRotation::Rotation(Quaternion goal) {
    if (Transform* target = tweenTarget.Get())
        Linear(TweenRotation::Begin(target->gameObject(), duration, goal, false));
}

void UIButtonRotation::StopAtRest(Transform* target) { StopTweenerAt<TweenRotation>(target, mRot); }

// ---- scale ----

void UIButtonScale::Scale(Vector3 goal) {
    if (Transform* target = tweenTarget.Get()) Linear(TweenScale::Begin(target->gameObject(), duration, goal));
}

void UIButtonScale::StopAtRest(Transform* target) { StopTweenerAt<TweenScale>(target, mScale); }

// ---- activate ----

void UIButtonActivate::OnPointerClick(PointerEventData&) {
    if (engine::GameObject* g = target.Get()) g->SetActive(state);
}

} // namespace VornUI
