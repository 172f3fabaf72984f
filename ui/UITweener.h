// UITweener: the base of the small tween components that animate one property of their object
// (alpha, colour, position, rotation, scale, size, slider, text, transform, volume). Once enabled
// it advances a factor from 0 to 1 (or back) over `duration` seconds after `delay`, shapes it with
// an easing and an optional curve, and hands it to the member's OnUpdate. Templates place and set
// them; screens replay them when shown; code restarts them through each member's Begin.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/tween/AnimationCurve.h"
#include "ui/EaseManager.h"
#include "ui/EventDelegate.h"

#include <cmath>

namespace VornUI {

namespace AnimationOrTween {
enum class Trigger {
    OnClick = 0,
    OnHover = 1,
    OnPress = 2,
    OnHoverTrue = 3,
    OnHoverFalse = 4,
    OnPressTrue = 5,
    OnPressFalse = 6,
    OnActivate = 7,
    OnActivateTrue = 8,
    OnActivateFalse = 9,
    OnDoubleClick = 10,
    OnSelect = 11,
    OnSelectTrue = 12,
    OnSelectFalse = 13,
};
enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };
enum class EnableCondition { DoNothing = 0, EnableThenPlay = 1 };
enum class DisableCondition { DisableAfterReverse = -1, DoNotDisable = 0, DisableAfterForward = 1 };
} // namespace AnimationOrTween

// The unscaled clock: goes on while the game's time scale is 0.
class RealTime {
public:
    // Unscaled seconds since start-up.
    static float time();
    // Unscaled length of the last frame.
    static float deltaTime();
};

class UITweener : public engine::Behaviour {
public:
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    // ---- settings (templates set them) ----
    EaseType easeType = EaseType::linear;
    Style style = Style::Once;
    // Applied after the easing (beyond its end keys it goes on along their slopes); a curve
    // without keys is skipped.
    engine::AnimationCurve animationCurve = IdentityCurve();
    // True: the unscaled clock of RealTime; false: the game's scaled clock.
    bool ignoreTimeScale = true;
    // Seconds to wait after the first update step before the progress starts.
    float delay = 0.0f;
    // Seconds of one pass from 0 to 1.
    float duration = 1.0f;
    // Begin prefers tweeners of group 0.
    int tweenGroup = 0;
    // Run when a Once run ends (one-shot entries on the first end only).
    EventDelegate::List onFinished;

    // The tweener whose finish notification is running, or null.
    static inline UITweener* current = nullptr;

    // The signed progress per second, recomputed when `duration` changed.
    float amountPerDelta();
    float tweenFactor() const { return mFactor; }
    // Stores the factor clamped to 0..1; samples nothing.
    void SetTweenFactor(float value);
    AnimationOrTween::Direction direction() {
        return amountPerDelta() < 0.0f ? AnimationOrTween::Direction::Reverse : AnimationOrTween::Direction::Forward;
    }

    // Sets the direction, enables the component and runs one update step at once.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Turns the current direction round (forward from factor 0) and enables; no step runs.
    void Toggle();
    // Back to the start of the current direction (factor 1 when playing in reverse), sampled
    // there; the delay counts again from the next step.
    void ResetToBeginning();
    // Eases `factor` (clamped to 0..1) and hands it to OnUpdate.
    void Sample(float factor, bool isFinished);

    void AddOnFinished(EventDelegate::Callback callback) { EventDelegate::Add(&onFinished, std::move(callback)); }
    void AddOnFinished(const EventDelegate::Ptr& entry) { EventDelegate::Add(&onFinished, entry); }
    // The list then holds that one entry.
    void SetOnFinished(EventDelegate::Callback callback) { EventDelegate::Set(&onFinished, std::move(callback)); }
    void SetOnFinished(const EventDelegate::Ptr& entry) { EventDelegate::Set(&onFinished, entry); }
    // Removes the first equal entry, also from the notification that is running.
    void RemoveOnFinished(const EventDelegate::Ptr& entry);

    virtual void SetEndToCurrentValue() {}
    virtual void SetStartToCurrentValue() {}

    // A T on the object reset for a new forward run of `duration` seconds: the first T of group 0
    // (a new one when there is none). At a duration of 0 or less it samples the end at once and
    // is left disabled.
    template <class T>
    static T* Begin(engine::GameObject* go, float duration);

    // The identity curve: two keys, (0, 0) and (1, 1), with slopes that make it a straight line.
    static engine::AnimationCurve IdentityCurve();

    void Start() override { DoUpdate(); }
    void Update() override { DoUpdate(); }
    void OnDisable() override { mStarted = false; }

protected:
    // For the members' Begin, once their values are set: a duration of 0 or less shows the end at
    // once and leaves the tweener disabled.
    void EndAtOnceWithoutDuration();
    // Writes the member's property for the eased factor.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

    bool mStarted = false;
    float mStartTime = 0.0f;
    float mDuration = 0.0f;
    float mAmountPerDelta = 1000.0f;
    float mFactor = 0.0f;
    // The entries being notified, while a notification runs.
    EventDelegate::List* mTemp = nullptr;

private:
    // One update step (the frame's, the start's, or Play's).
    void DoUpdate();
    void NotifyFinished();
};

template <class T>
T* UITweener::Begin(engine::GameObject* go, float duration) {
    if (go == nullptr) return nullptr;
    T* comp = go->GetComponent<T>();
    if (comp != nullptr && comp->tweenGroup != 0) {
        comp = nullptr;
        for (T* c : go->GetComponents<T>()) {
            if (c->tweenGroup == 0) {
                comp = c;
                break;
            }
        }
    }
    if (comp == nullptr) comp = go->AddComponent<T>();
    UITweener* t = comp;
    t->mStarted = false;
    t->duration = duration;
    t->mFactor = 0.0f;
    t->mAmountPerDelta = std::fabs(t->amountPerDelta());
    t->style = Style::Once;
    t->animationCurve = IdentityCurve();
    t->SetEnabled(true);
    t->EndAtOnceWithoutDuration();
    return comp;
}

} // namespace VornUI
