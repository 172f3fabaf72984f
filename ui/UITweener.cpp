/*
 * Moves a tween's factor along step by step and hands the eased value to OnUpdate. Start, Update
 * and Play all run DoUpdate, which waits out the delay, adds the signed rate to mFactor and calls
 * Sample. The sign of mAmountPerDelta is the direction, so Play, Toggle and ping-pong turn a run
 * by changing that sign. When a Once run ends, NotifyFinished runs the callbacks, and the static
 * `current` lets one notification run at a time.
 */
#include "ui/UITweener.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace VornUI {

float RealTime::time() { return engine::Time::unscaledTime(); }
float RealTime::deltaTime() { return engine::Time::unscaledDeltaTime(); }

namespace {

// Overshooting easings leave the curve's keys behind; past either end the curve goes on along the
// slope of its end key, so the identity curve passes them through unchanged.
float ThroughCurve(const engine::AnimationCurve& curve, float t) {
    // Needs at least one key, which Sample checks. With the identity curve an eased 1.1 gives 1 +
    // 1 * 0.1 = 1.1.
    const engine::Keyframe& first = curve.keys().front();
    const engine::Keyframe& last = curve.keys().back();
    if (t < first.time) return first.value + first.outTangent * (t - first.time);
    if (t > last.time) return last.value + last.inTangent * (t - last.time);
    return curve.Evaluate(t);
}

} // namespace

engine::AnimationCurve UITweener::IdentityCurve() {
    return engine::AnimationCurve({engine::Keyframe(0.0f, 0.0f, 0.0f, 1.0f), engine::Keyframe(1.0f, 1.0f, 1.0f, 0.0f)});
}

float UITweener::amountPerDelta() {
    // The old sign survives a new duration: 0.5 seconds gives 2 per second, or -2 in reverse. A
    // duration of 0 or less takes the rate 1000.
    if (duration != mDuration) {
        mDuration = duration;
        float rate = duration > 0.0f ? 1.0f / duration : 1000.0f;
        mAmountPerDelta = std::fabs(rate) * (mAmountPerDelta < 0.0f ? -1.0f : 1.0f);
    }
    return mAmountPerDelta;
}

void UITweener::SetTweenFactor(float value) { mFactor = engine::Mathf::Clamp01(value); }

void UITweener::Play(bool forward) {
    mAmountPerDelta = std::fabs(amountPerDelta());
    if (!forward) mAmountPerDelta = -mAmountPerDelta;
    SetEnabled(true);
    DoUpdate();
}

void UITweener::Toggle() {
    // A run that ended forward stands at 1 and turns back; at 0 it goes forward whatever the sign
    // was.
    if (mFactor > 0.0f)
        mAmountPerDelta = -amountPerDelta();
    else
        mAmountPerDelta = std::fabs(amountPerDelta());
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    mStarted = false;
    mFactor = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void UITweener::EndAtOnceWithoutDuration() {
    if (duration > 0.0f) return;
    Sample(1.0f, true);
    SetEnabled(false);
}

void UITweener::Sample(float factor, bool isFinished) {
    float f = engine::Mathf::Clamp01(factor);
    float eased = EaseManager::EasingFromType(0.0f, 1.0f, f, easeType);
    if (animationCurve.length() > 0) eased = ThroughCurve(animationCurve, eased);
    OnUpdate(eased, isFinished);
}

void UITweener::DoUpdate() {
    const float delta = ignoreTimeScale ? RealTime::deltaTime() : engine::Time::deltaTime();
    const float now = ignoreTimeScale ? RealTime::time() : engine::Time::time();
    if (!mStarted) {
        mStarted = true;
        mStartTime = now + delay;
    }
    if (now < mStartTime) return;

    mFactor += amountPerDelta() * delta;
    if (style == Style::Loop) {
        // 1.25 wraps to 0.25; the overshoot is kept so that the pace stays even.
        if (mFactor > 1.0f) mFactor -= std::floor(mFactor);
    } else if (style == Style::PingPong) {
        if (mFactor > 1.0f) {
            // 1.25 reflects to 0.75 and the run turns back; below, -0.25 reflects to 0.25.
            mFactor = 1.0f - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        } else if (mFactor < 0.0f) {
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }

    if (style != Style::Once) {
        Sample(mFactor, false);
        return;
    }
    // A factor of exactly 0 or 1 still counts as running; the end comes on the step that passes
    // it.
    if (duration != 0.0f && mFactor >= 0.0f && mFactor <= 1.0f) {
        Sample(mFactor, false);
        return;
    }
    mFactor = engine::Mathf::Clamp01(mFactor);
    Sample(mFactor, true);
    // Disabling comes before the notification, so a callback that replays this tweener leaves it
    // enabled.
    if (duration == 0.0f || (mFactor == 1.0f && mAmountPerDelta > 0.0f) || (mFactor == 0.0f && mAmountPerDelta < 0.0f))
        SetEnabled(false);
    NotifyFinished();
}

void UITweener::NotifyFinished() {
    // A tweener that ends inside another one's notification sends none.
    if (current != nullptr) return;
    current = this;
    // Moved out so that callbacks can add to onFinished during the run; mTemp lets
    // RemoveOnFinished reach the moved entries too.
    EventDelegate::List notified = std::move(onFinished);
    onFinished = {};
    mTemp = &notified;
    // A failing callback is logged; the entries still standing go back into the list.
    EventDelegate::ExecuteCaught(mTemp);
    for (const EventDelegate::Ptr& entry : notified) {
        if (entry) EventDelegate::Add(&onFinished, entry, entry->oneShot);
    }
    mTemp = nullptr;
    current = nullptr;
}

void UITweener::RemoveOnFinished(const EventDelegate::Ptr& entry) {
    EventDelegate::Remove(&onFinished, entry);
    if (mTemp != nullptr) EventDelegate::Remove(mTemp, entry);
}

} // namespace VornUI
